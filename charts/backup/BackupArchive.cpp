#include "charts/backup/BackupArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "charts/backup/BackupFileRead.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "platform/zip/AppendedZip.h"

namespace vx {

namespace fs = std::filesystem;

const char* const BackupStubName = "bin/VXBackupSEA";

namespace {

constexpr const char* RestoreIniName = "vxRestore.ini";
constexpr const char* TempZipName = "vxBackupTemp.zip";

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool WildMatch(const char* n, const char* m) {
  // Iterative '*' / '?' match with one backtrack point.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*m == '?' || (*m && *m != '*' && Lower(*m) == Lower(*n))) {
      ++n;
      ++m;
    } else if (*m == '*') {
      star = m++;
      resume = n;
    } else if (star) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*m == '*') ++m;
  return *m == '\0';
}

bool NameLess(const std::string& a, const std::string& b) {
  const bool lt = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                               [](char x, char y) { return Lower(x) < Lower(y); });
  const bool gt = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                               [](char x, char y) { return Lower(x) < Lower(y); });
  return lt || (!gt && a < b);
}

void Collect(const fs::path& Folder, const std::string& Mask, bool Recurse,
             std::vector<std::string>& Out, std::vector<std::string>* Folders,
             std::vector<TBackupLeftOut>* LeftOut) {
  std::error_code ec;
  if (Folders) {
    std::string folder = Folder.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    Folders->push_back(folder);
  }
  std::vector<std::string> names;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.') names.push_back(std::move(name));
  }
  // A folder that cannot be listed would leave its files out unseen: it is reported as any
  // other item that cannot be read.
  if (ec) {
    std::string folder = Folder.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (LeftOut)
      LeftOut->push_back({folder, ec.message(), true});
    else
      ShowMessageBox(ItemFailedMessage(folder));
  }
  std::sort(names.begin(), names.end(), NameLess);
  std::vector<fs::path> folders;
  for (const std::string& name : names) {
    const fs::path path = Folder / name;
    const fs::file_status own = fs::symlink_status(path, ec);
    if (fs::is_directory(own)) {
      if (Recurse) folders.push_back(path);
      continue;
    }
    // A link is taken unless it leads to a folder: one that leads nowhere is reported when it
    // cannot be read. So is what is no file to copy (a named pipe, a socket, a device), when it
    // is opened: as a file that cannot be read, it is named as left out.
    if (fs::is_symlink(own) && fs::is_directory(fs::status(path, ec))) continue;
    if (MatchesBackupMask(name, Mask)) Out.push_back(path.string());
  }
  for (const fs::path& sub : folders) Collect(sub, Mask, Recurse, Out, Folders, LeftOut);
}

std::string TempRoot() {
  const char* t = std::getenv("TMPDIR");
  std::string root = t && *t ? t : "/tmp";
  if (root.back() != '/') root += '/';
  return root;
}

struct ProgressState {
  TBackupProgress* Progress;
};

void ZipProgress(zip_t*, double Fraction, void* Data) {
  auto* s = static_cast<ProgressState*>(Data);
  s->Progress->SetProgress(Fraction);
  s->Progress->Flush();
}

// A file of the archive (BackupFileRead.h). One that cannot be opened or read when the archive
// is written, or that changes while it is read, fails the archive and is named in Failed with the
// reason, so that the archive can be written again without it.
struct FileSource {
  explicit FileSource(std::string Path) : File(std::move(Path)) {}
  TBackupFileRead File;
  std::vector<TBackupLeftOut>* Failed = nullptr;
  zip_error_t Error{};
};

zip_int64_t ReadFileSource(void* Data, void* Out, zip_uint64_t Length, zip_source_cmd_t Command) {
  auto* s = static_cast<FileSource*>(Data);
  auto fail = [s](int ZipError, int SystemError, const std::string& Why) {
    zip_error_set(&s->Error, ZipError, SystemError);
    s->Failed->push_back({s->File.Path(), Why});
    return zip_int64_t(-1);
  };
  switch (Command) {
    case ZIP_SOURCE_OPEN:
      return s->File.Open() ? 0 : fail(ZIP_ER_OPEN, 0, s->File.Why());
    case ZIP_SOURCE_READ: {
      const ssize_t n = s->File.Read(Out, size_t(std::min<zip_uint64_t>(Length, 1 << 30)));
      if (n < 0) return fail(ZIP_ER_READ, errno, std::strerror(errno));
      if (n == 0 && !s->File.Unchanged())  // written to while it was read: no sound copy
        return fail(ZIP_ER_CHANGED, 0, "it changed while it was read");
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      s->File.Close();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, Out, Length, &s->Error);
      if (!st) return -1;
      zip_stat_init(st);
      struct stat now;
      if (::stat(s->File.Path().c_str(), &now) == 0) {
        st->size = zip_uint64_t(now.st_size);
        st->mtime = now.st_mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      }
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->Error, Out, Length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->Error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->Error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

zip_source_t* NewFileSource(zip_t* Archive, const std::string& Path,
                            std::vector<TBackupLeftOut>& Failed) {
  auto* s = new FileSource(Path);
  s->Failed = &Failed;
  zip_error_init(&s->Error);
  zip_source_t* source = zip_source_function(Archive, ReadFileSource, s);
  if (!source) {
    zip_error_fini(&s->Error);
    delete s;
  }
  return source;
}

}  // namespace

TBackupPatterns BackupPatterns(const std::string& Root) {
  TBackupPatterns p;
  for (const char* rel : {"db/*.*", "sets/*.*", "*.ini", "VXSets/*.*", "Formulas/*.*",
                          "templates/*.tpl", "alerts/*.*", "Dates/*.*", "Export/*.*"})
    p.Plain.push_back(Root + rel);
  p.Recursive.push_back(Root + "Groups/*.*");
  return p;
}

std::string BackupFileName(const std::string& Chosen) {
  const size_t slash = Chosen.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = Chosen.rfind('.');
  // A leading '.' marks a hidden name, not an extension.
  if (dot == std::string::npos || dot <= nameStart) return Chosen + ".exe";
  return Chosen.substr(0, dot) + ".exe";
}

bool MatchesBackupMask(const std::string& Name, const std::string& Mask) {
  if (Mask == "*.*" || Mask == "*") return true;
  return WildMatch(Name.c_str(), Mask.c_str());
}

std::vector<std::string> CollectBackupFiles(const std::string& Pattern, bool Recurse,
                                            std::vector<std::string>* Folders,
                                            std::vector<TBackupLeftOut>* LeftOut) {
  const size_t slash = Pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : Pattern.substr(0, slash + 1);
  const std::string mask = Pattern.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string resolved = folder;
  if (folder.size() > 1) {
    // Each folder name matched without regard to case, from the file-system root down.
    resolved = folder.front() == '/' ? vx::ResolvePathCase("/", folder.substr(1))
                                     : vx::ResolvePathCase("", folder);
  }
  std::vector<std::string> out;
  std::error_code ec;
  if (fs::is_directory(resolved, ec)) Collect(resolved, mask, Recurse, out, Folders, LeftOut);
  return out;
}

std::string BackupEntryName(const std::string& AbsolutePath) {
  size_t start = AbsolutePath.find_first_not_of('/');
  return start == std::string::npos ? std::string() : AbsolutePath.substr(start);
}

std::string RestoreIniText(const std::string& Root) { return "[restore]\npath=" + Root + "\n"; }

std::string BackupFailedMessage() {
  return "Unable to create self extracting archive." + MessageLineBreak +
         "Be sure VXBackupSEA.EXE is available in BIN directory," + MessageLineBreak +
         " and that there is enough space on the destination drive.";
}

std::string ItemFailedMessage(const std::string& Item) {
  return "An error occurred processing " + Item;
}

std::string ArchiveWriteFailedMessage(const std::string& Why) {
  return "Unable to create self extracting archive." + MessageLineBreak + Why;
}

std::string BackupEndMessage(const std::vector<TBackupLeftOut>& LeftOut) {
  if (LeftOut.empty()) return "Backup complete";
  std::string text = "These were not backed up:";
  size_t files = 0, folders = 0;
  for (const TBackupLeftOut& item : LeftOut) {
    text += MessageLineBreak + (item.Folder ? "the folder " : "") + item.Path + ": " + item.Reason;
    ++(item.Folder ? folders : files);
  }
  auto count = [](size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::string left = files ? count(files, "file") : "";
  if (folders) left += (files ? " and " : "") + count(folders, "folder");
  return text + MessageLineBreak + "Backup incomplete: " + left +
         (files + folders == 1 ? " was" : " were") + " left out.";
}

TBackupArchiver::TBackupArchiver(std::string R, std::string S)
    : Root(std::move(R)), Stub(std::move(S)) {
  std::string tmpl = TempRoot() + "vxbackup-XXXXXX";
  if (!::mkdtemp(tmpl.data()))
    throw std::runtime_error("Cannot create a temporary folder: " +
                             std::string(std::strerror(errno)));
  Temp = tmpl + "/";  // mkdtemp makes it 0700: only this user reaches the zip and the ini
}

TBackupArchiver::~TBackupArchiver() {
  std::error_code ec;
  fs::remove_all(Temp, ec);
}

std::string TBackupArchiver::WriteRestoreIni() {
  const std::string path = Temp + RestoreIniName;
  vx::WriteFileAtomically(path, RestoreIniText(Root));
  return path;
}

bool TBackupArchiver::MakeBackupArchive(const std::string& FileName,
                                        const std::vector<std::string>& Plain,
                                        const std::vector<std::string>& Recursive,
                                        TBackupProgress& Progress) {
  leftOut_.clear();
  std::string iniPath;
  try {
    iniPath = WriteRestoreIni();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  const std::string zipPath = Temp + TempZipName;
  ::unlink(zipPath.c_str());
  const std::string target = BackupFileName(FileName);
  Progress.SetStatus("Creating self-extracting archive: " + target);
  Progress.Flush();

  // Every file once, in pattern order; one that cannot be opened now is reported and left out.
  struct Item {
    std::string Path, Entry;
    mode_t Mode;
  };
  std::vector<Item> items;
  // The folders of the patterns come back with the files, empty ones included; the root is
  // made by the restore anyway.
  auto listFolder = [&](const std::string& Folder) {
    struct stat st;
    if (Folder == Root || ::stat(Folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    items.push_back({Folder, BackupEntryName(Folder), st.st_mode});
  };
  auto list = [&](const std::string& Path, const std::string& Entry) {
    struct stat st;
    std::string why;
    const int fd = OpenRegularFile(Path, st, why);
    if (fd < 0) {
      leftOut_.push_back({Path, why});
      return;
    }
    ::close(fd);
    items.push_back({Path, Entry, st.st_mode});
  };
  for (const bool recurse : {false, true}) {
    for (const std::string& pattern : recurse ? Recursive : Plain) {
      std::vector<std::string> folders;
      const std::vector<std::string> files =
          CollectBackupFiles(pattern, recurse, &folders, &leftOut_);
      for (const std::string& folder : folders) listFolder(folder);
      for (const std::string& file : files) list(file, BackupEntryName(file));
    }
  }
  list(iniPath, RestoreIniName);

  // The files are read while the archive is written. One that is gone, unreadable or written to
  // by then fails the whole archive: it is noted and the archive written again without it.
  std::vector<TBackupLeftOut> failed;
  for (;;) {
    int error = 0;
    zip_t* za = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, error);
      ShowMessageBox(zip_error_strerror(&ze));
      zip_error_fini(&ze);
      return false;
    }
    std::vector<std::string> refused;  // by the archive itself
    for (const Item& item : items) {
      if (S_ISDIR(item.Mode)) {
        const zip_int64_t index = zip_dir_add(za, item.Entry.c_str(), ZIP_FL_ENC_GUESS);
        if (index >= 0)
          zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                           zip_uint32_t(item.Mode & 0xFFFF) << 16);
        continue;
      }
      // Names are stored as the file system spells them, marked UTF-8 only when they are.
      zip_source_t* src = NewFileSource(za, item.Path, failed);
      const zip_int64_t index =
          src ? zip_file_add(za, item.Entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) : -1;
      if (index < 0) {
        if (src) zip_source_free(src);
        leftOut_.push_back({item.Path, zip_strerror(za)});
        refused.push_back(item.Path);
        continue;
      }
      zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(item.Mode & 0xFFFF) << 16);
      // A light deflate: on table text about a fifth of the default level's time for an
      // archive some 13% larger, which counts when a root holds years of data.
      zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 3);
    }
    for (const std::string& path : refused)
      std::erase_if(items, [&](const Item& item) { return item.Path == path; });
    ProgressState state{&Progress};
    zip_register_progress_callback_with_state(za, 0.01, ZipProgress, nullptr, &state);
    const size_t known = failed.size();
    if (zip_close(za) == 0) break;
    const std::string why = zip_strerror(za);
    zip_discard(za);
    if (failed.size() == known ||
        std::any_of(failed.begin() + long(known), failed.end(),
                    [&](const TBackupLeftOut& f) { return f.Path == iniPath; })) {
      ShowMessageBox(why);
      return false;
    }
    for (size_t i = known; i < failed.size(); ++i) {
      leftOut_.push_back(failed[i]);
      std::erase_if(items, [&](const Item& item) { return item.Path == failed[i].Path; });
    }
  }

  Progress.SetStatus("Copying file to final destination. This may take a minute or so.");
  Progress.Flush();
  if (Stub.empty()) {
    ShowMessageBox(BackupFailedMessage());
    return false;
  }
  try {
    vx::JoinSelfExtracting(Stub, zipPath, target);
  } catch (const std::exception& e) {
    ShowMessageBox(ArchiveWriteFailedMessage(e.what()));
    return false;
  }
  return true;
}

std::string BackupRoot() {
  std::string root = GetRootFolder();
  std::error_code ec;
  fs::path abs = fs::absolute(root.empty() ? fs::path(".") : fs::path(root), ec).lexically_normal();
  std::string out = abs.string();
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string BackupStubPath() {
  const std::string path = RootPath(BackupStubName);
  std::error_code ec;
  return fs::is_regular_file(path, ec) ? path : std::string();
}

}  // namespace vx
