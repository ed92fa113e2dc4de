/*
 * Keeps paths within kMaxPath, reads files through C streams and walks folders by mask. Opening a
 * file builds the path from its pieces, resolves it to the case found on disk and checks that it
 * is a regular file before the stream is made. Reads and seeks then test IsOpen first and report
 * failure on a closed file. A folder walk takes its whole list of names on the first call and
 * hands them out one by one until it is reset.
 */
#include "marketdata/src/DiskItem.h"

#include <sys/stat.h>

#include "marketdata/src/PathRules.h"

namespace vx::mkt {

bool DiskItem::SetPath(const std::string& text) {
  // The old path goes first, so a text that is too long leaves an empty path, not the previous
  // one.
  path_.clear();
  return Append(text);
}

bool DiskItem::Append(const std::string& text) {
  if (path_.size() + text.size() > kMaxPath) return false;
  path_ += text;
  return true;
}

bool DiskItem::AppendPath(const std::string& name) {
  if (!path_.empty() && path_.back() != kPathSep) {
    if (!Append(std::string(1, kPathSep))) return false;
    if (!Append(name)) {
      // Takes the separator back, so a failed call leaves the path as it was: 250 characters plus
      // a 10-character name grow to 251, the name is refused, and 250 remain.
      path_.pop_back();
      return false;
    }
    return true;
  }
  return Append(name);
}

bool DiskItem::AppendExtension(const std::string& ext) {
  // The 1 counts the dot. Checking the full length up front means dot and extension go in together
  // or not at all.
  if (path_.size() + 1 + ext.size() > kMaxPath) return false;
  path_ += '.';
  path_ += ext;
  return true;
}

bool DiskItem::ParentDir() {
  const auto pos = path_.rfind(kPathSep);
  if (pos == std::string::npos || pos == 0 || pos == path_.size() - 1) return false;
  path_.resize(pos);
  return true;
}

File::~File() { CloseFile(); }

int32_t File::OpenIn(const std::string& dir, const std::string* name, const char* mode) {
  if (IsOpen()) return -3;
  if (!SetPath(dir)) return -9;
  if (name && !AppendPath(*name)) return -9;
  if (path_.empty()) return -9;
  const std::string real = ResolveCase(path_);
  struct stat st {};
  // The type is checked because fopen can succeed on a folder in read mode.
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -2;
  // Text mode and binary mode are the same here; ReadLine drops the "\r" of CR LF lines.
  std::string m(mode ? mode : "rb");
  for (auto& c : m)
    if (c == 't') c = 'b';
  stream_ = std::fopen(real.c_str(), m.c_str());
  if (!stream_) return -2;
  open_ = true;
  openedPath_ = real;
  return 0;
}

void File::CloseFile() {
  // Goes by the stream and not by the open flag, since Reset clears the flag while the stream
  // still has to be closed.
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  open_ = false;
}

bool File::ReadRecord(void* buffer, std::size_t size) {
  if (!IsOpen()) return false;
  return std::fread(buffer, 1, size, stream_) == size;
}

bool File::ReadLine(std::string& line) {
  line.clear();
  if (!IsOpen()) return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(stream_)) != EOF) {
    // Tells an empty line from the end of the file: a lone "\n" gives true with an empty text. A
    // last line without a line end is delivered too.
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  StripLineEnd(line);
  return true;
}

bool File::Seek(int64_t offset, int origin) {
  return IsOpen() && fseeko(stream_, static_cast<off_t>(offset), origin) == 0;
}

int64_t File::Tell() const { return IsOpen() ? static_cast<int64_t>(ftello(stream_)) : -1; }

int64_t File::FileLength() const {
  if (!IsOpen()) return -1;
  struct stat st {};
  if (::fstat(fileno(stream_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool File::AtEnd() const {
  if (!IsOpen()) return true;
  // The end shows only when a read fails, so one character is read and pushed back, which leaves
  // the position unchanged.
  const int c = std::fgetc(stream_);
  if (c == EOF) return true;
  std::ungetc(c, stream_);
  return false;
}

void Directory::Reset() {
  first_ = true;
  entries_.clear();
  pos_ = 0;
  found_.clear();
}

std::string Directory::Next(const std::string& mask) {
  // The mask counts only on this first call; later calls walk the stored list whatever mask they
  // pass.
  if (first_) {
    first_ = false;
    // A mask may carry folder components of its own ("sub/*.dat").
    std::string dir = path_, m = mask;
    const auto cut = mask.rfind(kPathSep);
    if (cut != std::string::npos) {
      dir = dir.empty() ? mask.substr(0, cut) : dir + kPathSep + mask.substr(0, cut);
      m = mask.substr(cut + 1);
    }
    entries_ = ScanFolder(dir.empty() ? std::string(".") : dir, m);
    pos_ = 0;
  }
  if (pos_ >= entries_.size()) {
    found_.clear();
    return {};
  }
  found_ = entries_[pos_++];
  return found_;
}

}  // namespace mkt
