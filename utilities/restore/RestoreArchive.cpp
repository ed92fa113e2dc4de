#include "utilities/restore/RestoreArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "platform/zip/AppendedZip.h"

namespace vx {
namespace {

constexpr const char* RestoreIniName = "vxRestore.ini";
constexpr zip_uint64_t MaxIniSize = 1 << 20;

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string ZipErrorText(zip_t* Archive) { return zip_strerror(Archive); }

std::string OsText(const std::string& What, const std::string& Path) {
  return What + " \"" + Path + "\": " + std::strerror(errno);
}

// Reads entry Index whole into memory (at most Limit bytes).
std::string ReadEntry(zip_t* Archive, zip_uint64_t Index, zip_uint64_t Limit) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(Archive, Index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > Limit)
    return {};
  zip_file_t* f = zip_fopen_index(Archive, Index, 0);
  if (!f) return {};
  std::string text(st.size, '\0');
  zip_int64_t n = zip_fread(f, text.data(), st.size);
  zip_fclose(f);
  if (n < 0) return {};
  text.resize(size_t(n));
  return text;
}

bool IsLinkEntry(zip_t* Archive, zip_uint64_t Index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(Archive, Index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

mode_t EntryMode(zip_t* Archive, zip_uint64_t Index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(Archive, Index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX) {
    const mode_t mode = (attributes >> 16) & 0777;
    if (mode != 0) return mode;
  }
  return 0644;
}

// Writes one entry to a temporary file in Target's folder, with the entry's permissions and
// date, and hands it to Batch, which puts it in place.
void WriteEntry(zip_t* Archive, zip_uint64_t Index, const std::string& Target, AtomicBatch& Batch) {
  const std::string folder = std::filesystem::path(Target).parent_path().string();
  std::string tmpl = TemporaryTemplate(Target, ".restore-XXXXXX");
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) throw RestoreError(OsText("Cannot create a file in", folder));
  const std::string tmp = tmpl;
  auto fail = [&](const std::string& Text) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return RestoreError(Text);
  };
  zip_file_t* f = zip_fopen_index(Archive, Index, 0);
  if (!f) throw fail("Cannot read \"" + Target + "\" from the archive: " + ZipErrorText(Archive));
  std::vector<char> buf(1 << 16);
  for (;;) {
    zip_int64_t n = zip_fread(f, buf.data(), buf.size());
    if (n < 0) {
      std::string why = zip_file_strerror(f);
      zip_fclose(f);
      throw fail("Cannot read \"" + Target + "\" from the archive: " + why);
    }
    if (n == 0) break;
    const char* p = buf.data();
    size_t left = size_t(n);
    while (left > 0) {
      ssize_t w = ::write(fd, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        zip_fclose(f);
        throw fail(OsText("Cannot write", Target));
      }
      p += w;
      left -= size_t(w);
    }
  }
  zip_fclose(f);
  ::fchmod(fd, EntryMode(Archive, Index));
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(Archive, Index, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)) {
    struct timespec times[2];
    times[0].tv_sec = st.mtime;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::futimens(fd, times);
  }
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    throw RestoreError(OsText("Cannot write", Target));
  }
  Batch.Adopt(Target, tmp);
}

// Flushes the batch's files to disk and renames each over its target: a power cut leaves the
// old file or the new, never part of one.
void PutInPlace(AtomicBatch& Batch) {
  const std::vector<std::string> failed = Batch.Commit();
  if (!failed.empty()) {
    const std::string more =
        failed.size() > 1 ? " and " + std::to_string(failed.size() - 1) + " more files" : "";
    throw RestoreError("Cannot write \"" + failed.front() + "\"" + more + " to the disk.");
  }
}

void MakeFolders(const std::filesystem::path& Folder) {
  std::error_code ec;
  std::filesystem::create_directories(Folder, ec);
  if (ec || !std::filesystem::is_directory(Folder))
    throw RestoreError("Cannot create the folder \"" + Folder.string() + "\": " + ec.message());
}

}  // namespace

std::string ReadRestorePath(const std::string& IniText) {
  bool inSection = false;
  size_t at = 0;
  while (at <= IniText.size()) {
    size_t end = IniText.find_first_of("\r\n", at);
    if (end == std::string::npos) end = IniText.size();
    const std::string line = Trim(IniText.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close != std::string::npos)
        inSection = vx::SameTextAscii(Trim(line.substr(1, close - 1)), "restore");
      continue;
    }
    const size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos ||
        !vx::SameTextAscii(Trim(line.substr(0, eq)), "path"))
      continue;
    std::string value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

std::optional<std::string> SafeEntryPath(const std::string& Name) {
  if (Name.empty() || Name.front() == '/') return std::nullopt;
  std::string out;
  size_t at = 0;
  while (at < Name.size()) {
    size_t slash = Name.find('/', at);
    const std::string part =
        Name.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    at = slash == std::string::npos ? Name.size() : slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    if (!out.empty()) out += '/';
    out += part;
  }
  if (out.empty()) return std::nullopt;
  if (Name.back() == '/') out += '/';
  return out;
}

TRestoreArchive::TRestoreArchive(const std::string& FilePath) : Path(FilePath) {
  auto where = LocateZipInFile(Path);
  if (!where) throw RestoreError("No backup archive found in \"" + Path + "\".");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_file_create(Path.c_str(), where->Base, -1, &error);
  if (source) {
    Archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!Archive) zip_source_free(source);
  }
  if (!Archive) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw RestoreError("Cannot open the backup archive in \"" + Path + "\": " + text);
  }
  zip_error_fini(&error);
  // Only the ini at the archive's root counts.
  const zip_int64_t count = zip_get_num_entries(Archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(Archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (name && vx::SameTextAscii(name, RestoreIniName)) {
      IniIndex = i;
      break;
    }
  }
}

TRestoreArchive::~TRestoreArchive() {
  if (Archive) zip_discard(Archive);
}

std::string TRestoreArchive::RestorePath() {
  if (IniIndex < 0) return {};
  return ReadRestorePath(ReadEntry(Archive, zip_uint64_t(IniIndex), MaxIniSize));
}

TRestoreArchive::Result TRestoreArchive::ExtractAll(
    const std::string& Base, const std::function<void(const std::string&)>& Say) {
  Result result;
  const std::filesystem::path base(Base);
  // One flush to disk for all files in place of one per file.
  AtomicBatch batch;
  try {
    const zip_int64_t count = zip_get_num_entries(Archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      if (i == IniIndex) continue;
      // The stored bytes of the name, whatever their encoding: the path the backup read.
      const char* raw = zip_get_name(Archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
      const std::string name = raw ? raw : "";
      auto relative = SafeEntryPath(name);
      if (!relative || IsLinkEntry(Archive, zip_uint64_t(i))) {
        result.Refused.push_back(name);
        Say("Skipped \"" + name + "\": it would be written outside the destination.");
        continue;
      }
      const std::filesystem::path entry = base / *relative;
      if (relative->back() == '/') {
        MakeFolders(entry);
        continue;
      }
      MakeFolders(entry.parent_path());
      // A file reached through a symbolic link is restored into the file the link names: a
      // rename over the link would replace the link with a plain file.
      const std::string target = SaveTargetOf(entry.string());
      std::error_code ec;
      if (std::filesystem::is_directory(std::filesystem::symlink_status(target, ec)))
        throw RestoreError("Cannot replace the folder \"" + target + "\" with a file.");
      WriteEntry(Archive, zip_uint64_t(i), target, batch);
      ++result.Files;
    }
  } catch (const RestoreError&) {
    // The files written before the failure stay restored.
    PutInPlace(batch);
    throw;
  }
  PutInPlace(batch);
  return result;
}

int RunRestorer(const std::string& Self, const std::vector<std::string>& Args, std::istream& In,
                std::ostream& Out) {
  Out << "Vexor Restore" << std::endl;
  std::string dest;
  for (size_t i = 0; i < Args.size(); ++i) {
    if (Args[i] == "--dest" && i + 1 < Args.size()) {
      dest = Args[++i];
    } else if (Args[i].rfind("--dest=", 0) == 0) {
      dest = Args[i].substr(7);
    } else {
      Out << "Usage: VXBackupSEA [--dest FOLDER]" << std::endl;
      return 2;
    }
  }
  try {
    TRestoreArchive archive(Self);
    const std::string path = archive.RestorePath();
    // The backup records an absolute root; its files are stored relative to "/".
    if (path.empty() || path.front() != '/') {
      Out << "Unable to determine destination for VX restore." << std::endl;
      std::string line;
      std::getline(In, line);
      return 1;
    }
    std::string base = dest.empty() ? std::string("/") : dest;
    if (!dest.empty()) MakeFolders(base);
    auto result =
        archive.ExtractAll(base, [&](const std::string& Text) { Out << Text << std::endl; });
    Out << result.Files << " files restored from the backup of " << path
        << (dest.empty() ? std::string() : " under " + dest) << "." << std::endl;
    return result.Refused.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    Out << e.what() << std::endl;
    return 1;
  }
}

}  // namespace vx
