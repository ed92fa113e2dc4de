#include "utilities/restore/RestoreArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/BeneathRoot.h"
#include "platform/fs/NewFileMode.h"
#include "platform/fs/PathCase.h"
#include "platform/fs/StaleSaves.h"
#include "platform/zip/AppendedZip.h"

namespace vx {
namespace {

constexpr const char* RestoreIniName = "vxRestore.ini";
constexpr zip_uint64_t MaxIniSize = 1 << 20;
// Files written before they are put in place together (each holds an open descriptor).
constexpr std::size_t kBatchFiles = 256;

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string FolderOf(const std::string& Path) {
  const auto slash = Path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : Path.substr(0, slash);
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

bool UnixAttributes(zip_t* Archive, zip_uint64_t Index, zip_uint32_t& Attributes) {
  zip_uint8_t system = 0;
  return zip_file_get_external_attributes(Archive, Index, 0, &system, &Attributes) == 0 &&
         system == ZIP_OPSYS_UNIX;
}

bool IsLinkEntry(zip_t* Archive, zip_uint64_t Index) {
  zip_uint32_t attributes = 0;
  return UnixAttributes(Archive, Index, attributes) && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The permissions an entry is restored with: the stored ones less the user's umask, never
// set-user-id, set-group-id or sticky (an archive is outside input).
mode_t EntryMode(zip_t* Archive, zip_uint64_t Index, mode_t Default, mode_t Umask) {
  zip_uint32_t attributes = 0;
  mode_t mode = Default;
  if (UnixAttributes(Archive, Index, attributes) && ((attributes >> 16) & 0777) != 0)
    mode = (attributes >> 16) & 0777;
  return mode & ~Umask & 0777;
}

// Writes one entry to a temporary file beside its place, with the entry's permissions and date,
// and hands it to Batch, which puts it in place. Shown is the file's whole path for messages.
void WriteEntry(zip_t* Archive, zip_uint64_t Index, const TBeneathRoot::TPlace& Place,
                const std::string& Shown, mode_t Mode, AtomicBatch& Batch) {
  const int dir = Place.Folder->Get();
  std::string tmp;
  FileDescriptor fd = CreateSaveTemporaryAt(dir, Place.Name, tmp);
  if (!fd) {
    const std::string folder = FolderOf(Shown);
    throw RestoreError(OsText("Cannot create a file in", folder));
  }
  FileDescriptor lock(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
  auto fail = [&](const std::string& Text) {
    fd.Reset();
    ::unlinkat(dir, tmp.c_str(), 0);
    return RestoreError(Text);
  };
  zip_file_t* f = zip_fopen_index(Archive, Index, 0);
  if (!f) throw fail("Cannot read \"" + Shown + "\" from the archive: " + ZipErrorText(Archive));
  std::vector<char> buf(1 << 16);
  for (;;) {
    zip_int64_t n = zip_fread(f, buf.data(), buf.size());
    if (n < 0) {
      std::string why = zip_file_strerror(f);
      zip_fclose(f);
      throw fail("Cannot read \"" + Shown + "\" from the archive: " + why);
    }
    if (n == 0) break;
    const char* p = buf.data();
    size_t left = size_t(n);
    while (left > 0) {
      ssize_t w = ::write(fd.Get(), p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        const std::string text = OsText("Cannot write", Shown);
        zip_fclose(f);
        throw fail(text);
      }
      p += w;
      left -= size_t(w);
    }
  }
  zip_fclose(f);
  ::fchmod(fd.Get(), Mode);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(Archive, Index, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)) {
    struct timespec times[2];
    times[0].tv_sec = st.mtime;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::futimens(fd.Get(), times);
  }
  if (fd.Close() != 0) throw fail(OsText("Cannot write", Shown));
  // A file standing there stays the same file to its users, as a save keeps it.
  Batch.AdoptAt(Place.Folder, tmp, Place.Name, Shown, std::move(lock), true);
}

// Flushes the batch's files to disk and puts each in place: renamed over the old file, or where
// that would change the file for its users, written over it with a whole copy kept aside
// meanwhile; a power cut leaves the old file or the new, never part of one. The files that could
// not be put in place.
std::vector<std::string> PutInPlace(AtomicBatch& Batch) { return Batch.Commit(); }

void MakeFolders(const std::filesystem::path& Folder) {
  std::error_code ec;
  std::filesystem::create_directories(Folder, ec);
  if (ec || !std::filesystem::is_directory(Folder))
    throw RestoreError("Cannot create the folder \"" + Folder.string() + "\": " + ec.message());
}

// Relative without the leading folder Within ("a/b/" takes "a/b/c" to "c"); false when Relative
// does not lie in it.
bool StripFolder(const std::string& Within, std::string& Relative) {
  if (Within.empty()) return true;
  if (Relative.compare(0, Within.size(), Within) != 0) return false;
  Relative.erase(0, Within.size());
  return true;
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

std::optional<std::string> NormalRestoreRoot(const std::string& Path) {
  if (Path.empty() || Path.front() != '/') return std::nullopt;
  std::string out = "/";
  size_t at = 0;
  while (at < Path.size()) {
    size_t slash = Path.find('/', at);
    if (slash == std::string::npos) slash = Path.size();
    const std::string part = Path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    out += part + "/";
  }
  return out;
}

TRestoreArchive::Result TRestoreArchive::ExtractAll(
    const std::string& Root, const std::function<void(const std::string&)>& Say,
    const std::string& Within) {
  Result result;
  const TBeneathRoot root(Root);
  const std::string shownRoot = Root.size() > 1 && Root.back() == '/' ? Root : Root + "/";
  const mode_t umask = UserUmask();
  std::string within;
  if (!Within.empty()) {
    // A folder that is no plain path would take no entry out, or every one: none is taken.
    const auto folder = SafeEntryPath(Within);
    if (!folder) throw RestoreError("The folder \"" + Within + "\" is not a plain path.");
    within = *folder;
    if (within.back() != '/') within += '/';
  }
  auto refuse = [&](const std::string& Name, const std::string& Why) {
    result.Refused.push_back(Name);
    Say("Skipped \"" + Name + "\": " + Why + ".");
  };
  // An entry that cannot be written is named with the reason, and the restore goes on.
  auto fail = [&](const std::string& Name, const std::string& Why) {
    result.Failed.push_back(Name);
    Say("Not restored \"" + Name + "\": " + Why);
  };
  auto refuseAt = [&](const std::string& Name, TBeneathRoot::TResult How,
                      const TBeneathRoot::TPlace& Place) {
    if (How == TBeneathRoot::TResult::Outside)
      return refuse(Name, "outside the destination" +
                              (Place.Link.empty()
                                   ? std::string()
                                   : ", through the link \"" + shownRoot + Place.Link + "\""));
    if (How == TBeneathRoot::TResult::Loop)
      return refuse(Name, "too many symbolic links at \"" + shownRoot + Place.Shown + "\"");
    if (How == TBeneathRoot::TResult::NotFolder && !Place.Shown.empty())
      return fail(Name, "Cannot replace \"" + shownRoot + Place.Shown + "\" with a folder.");
    errno = Place.Error;
    fail(Name, OsText("Cannot create the folder", shownRoot + Place.Shown));
  };
  // One flush to disk for many files in place of one per file; the open folders and locked
  // temporary files of a batch are bounded. Its files count once they are in place.
  AtomicBatch batch;
  std::vector<std::pair<std::string, std::string>> batchFiles;  // entry name, path shown
  auto putInPlace = [&] {
    const std::vector<std::string> lost = PutInPlace(batch);
    for (const std::string& shown : batch.OwnersLost()) result.OwnersNotKept.push_back(shown);
    for (const auto& [name, shown] : batchFiles) {
      if (std::find(lost.begin(), lost.end(), shown) == lost.end())
        ++result.Files;
      else
        fail(name, "Cannot flush \"" + shown + "\" to the disk or put it in place.");
    }
    batchFiles.clear();
  };
  const zip_int64_t count = zip_get_num_entries(Archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (i == IniIndex) continue;
    const zip_uint64_t index = zip_uint64_t(i);
    // The stored bytes of the name, whatever their encoding: the path the backup read.
    const char* raw = zip_get_name(Archive, index, ZIP_FL_ENC_RAW);
    const std::string name = raw ? raw : "";
    auto relative = SafeEntryPath(name);
    if (relative && IsLinkEntry(Archive, index)) {
      refuse(name, "symbolic link, not restored");
      continue;
    }
    if (!relative || !StripFolder(within, *relative)) {
      refuse(name, "outside the destination");
      continue;
    }
    if (relative->empty()) continue;  // the root itself
    try {
      TBeneathRoot::TPlace place;
      if (relative->back() == '/') {
        // A folder is made so that its files can be restored into it.
        const auto how = root.OpenFolder(
            *relative, true, EntryMode(Archive, index, 0777, umask) | 0700, place);
        if (how != TBeneathRoot::TResult::Ok) refuseAt(name, how, place);
        else ++result.Folders;
        continue;
      }
      const auto how = root.Resolve(*relative, true, place);
      if (how != TBeneathRoot::TResult::Ok) {
        refuseAt(name, how, place);
        continue;
      }
      const std::string shown = shownRoot + place.Shown;
      struct stat st;
      if (::fstatat(place.Folder->Get(), place.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISDIR(st.st_mode)) {
        fail(name, "Cannot replace the folder \"" + shown + "\" with a file.");
        continue;
      }
      WriteEntry(Archive, index, place, shown, EntryMode(Archive, index, 0644, umask), batch);
      batchFiles.emplace_back(name, shown);
    } catch (const RestoreError& e) {
      fail(name, e.what());
      continue;
    }
    if (batch.Size() >= kBatchFiles) putInPlace();
  }
  putInPlace();
  return result;
}

int RunRestorer(const std::string& Self, const std::vector<std::string>& Args, std::istream& In,
                std::ostream& Out) {
  Out << "Vexor Restore" << std::endl;
  static const char* const kUsage =
      "Usage: VXBackupSEA [--dest FOLDER]\n"
      "Restores the backup's files to the places they were backed up from.\n"
      "  --dest FOLDER   restores them under FOLDER instead\n"
      "  --help          print this text and end\n";
  std::string dest;
  for (size_t i = 0; i < Args.size(); ++i) {
    if (Args[i] == "--help") {
      Out << kUsage << std::flush;
      return 0;
    }
  }
  for (size_t i = 0; i < Args.size(); ++i) {
    // An empty folder (an unset variable in a script) is no folder: taken as none, it would
    // restore over the backed-up root itself.
    std::string fault;
    if (Args[i] == "--dest" && i + 1 < Args.size() && !Args[i + 1].empty()) {
      dest = Args[++i];
    } else if (Args[i].rfind("--dest=", 0) == 0 && Args[i].size() > 7) {
      dest = Args[i].substr(7);
    } else if (Args[i] == "--dest" || Args[i] == "--dest=") {
      fault = "option --dest needs a value";
    } else if (Args[i].rfind("--", 0) == 0) {
      fault = "unknown option " + Args[i];
    } else {
      fault = "unexpected argument " + Args[i];
    }
    if (!fault.empty()) {
      Out << "VXBackupSEA: " << fault << '\n' << kUsage << std::flush;
      return 2;
    }
  }
  try {
    TRestoreArchive archive(Self);
    const std::string recorded = archive.RestorePath();
    if (recorded.empty()) {
      Out << "Unable to determine destination for VX restore." << std::endl;
      std::string line;
      std::getline(In, line);
      return 1;
    }
    // The backup records an absolute root; its files are stored relative to "/". A root that is
    // not one plain absolute path could name any folder: nothing is restored.
    const std::optional<std::string> path = NormalRestoreRoot(recorded);
    if (!path) {
      Out << "The backup records its folder as \"" << recorded
          << "\", which is not an absolute path without \"..\": nothing was restored."
          << std::endl;
      return 1;
    }
    // Nothing is written outside the destination: the folder named, else the root the backup
    // recorded, whose entries are the only ones taken.
    const std::string root = dest.empty() ? *path : dest;
    MakeFolders(root);
    auto result = archive.ExtractAll(
        root, [&](const std::string& Text) { Out << Text << std::endl; },
        dest.empty() ? path->substr(1) : std::string());
    Out << result.Files << (result.Files == 1 ? " file" : " files")
        << " restored from the backup of " << *path
        << (dest.empty() ? std::string() : " under " + dest) << "." << std::endl;
    for (const std::string& shown : result.OwnersNotKept)
      Out << "\"" << shown
          << "\" is restored as this user's file: its owner and group could not be kept."
          << std::endl;
    const std::size_t left = result.Refused.size() + result.Failed.size();
    if (left > 0)
      Out << left << (left == 1 ? " entry" : " entries") << " not restored." << std::endl;
    return left == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    Out << e.what() << std::endl;
    return 1;
  }
}

std::string OwnProgramFile() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
}

}  // namespace vx
