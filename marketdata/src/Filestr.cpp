/*
 * Holds a path as plain text and works on it in place, with a binary input stream, a folder scan
 * and a two-digit number inside the text as additions. Edits to the text touch no file; the disk
 * is consulted when the path is tested, resolved, opened or scanned. Block reads, seeks and the
 * length need a successful open first, and the number calls need a cursor set.
 */
#include "marketdata/src/Filestr.h"

#include "marketdata/src/PathRules.h"

namespace vx::mkt {

bool StrItem::CutAtLastSeparator() {
  const auto pos = path_.rfind(kPathSep);
  if (pos == std::string::npos || pos == 0 || pos == path_.size() - 1) return false;
  path_.resize(pos);
  return true;
}

void StrItem::EnsureSeparator() {
  if (!path_.empty() && path_.back() != kPathSep) path_ += kPathSep;
}

void StrItem::AppendName(const std::string& name) { path_ += name; }

void StrItem::AppendExtension(const std::string& ext) {
  path_ += '.';
  path_ += ext;
}

bool StrItem::Exists() const { return IsPlainFile(path_); }

std::string StrItem::RealPath() const { return ResolveCase(path_); }

bool StrItem::FindFirst(const std::string& dir, const std::string& mask) {
  // The scan covers dir and leaves the path text alone. The names are stored here, so files added
  // later do not show up in FindNext.
  entries_ = ScanFolder(dir, mask);
  pos_ = 0;
  return FindNext();
}

bool StrItem::FindNext() {
  if (pos_ >= entries_.size()) {
    found_.clear();
    return false;
  }
  found_ = entries_[pos_++];
  return true;
}

bool StrFile::OpenBinary() {
  // An ifstream that is already open refuses another open, so the earlier file is closed first.
  if (stream_.is_open()) stream_.close();
  const std::string real = ResolveCase(path_);
  if (!IsPlainFile(real)) return false;
  stream_.open(real, std::ios::binary);
  return stream_.is_open();
}

bool StrFile::ReadBlock(void* buffer, std::size_t size) {
  if (!stream_.is_open()) return false;
  stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(stream_.gcount()) == size;
}

bool StrFile::SeekTo(int64_t offset) {
  if (!stream_.is_open()) return false;
  // A short read leaves the fail bit set, and seekg does nothing while it is set.
  stream_.clear();
  stream_.seekg(offset);
  return static_cast<bool>(stream_);
}

int64_t StrFile::Length() {
  if (!stream_.is_open()) return -1;
  const auto here = stream_.tellg();
  stream_.seekg(0, std::ios::end);
  const int64_t len = stream_.tellg();
  stream_.seekg(here);
  return len;
}

bool StrDirectory::ReadNumber() {
  // The npos test has to come first: npos + 2 wraps round to 1 and would pass the length test.
  if (cursor_ == std::string::npos || cursor_ + 2 > path_.size()) return false;
  const char hi = path_[cursor_], lo = path_[cursor_ + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return false;
  number_ = (hi - '0') * 10 + (lo - '0');
  return true;
}

bool StrDirectory::SetNumber(int n) {
  if (cursor_ == std::string::npos || cursor_ + 2 > path_.size() || n < 0 || n > 99) return false;
  number_ = n;
  // Overwrites two characters, so the text keeps its length and the cursor stays valid: 7 is
  // written as "07", 42 as "42".
  path_[cursor_] = char('0' + n / 10);
  path_[cursor_ + 1] = char('0' + n % 10);
  return true;
}

}  // namespace mkt
