#include "platform/fs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/fs/InPlaceWrite.h"
#include "platform/fs/NewFileMode.h"
#include "platform/fs/ReadOnlyTarget.h"
#include "platform/fs/StaleSaves.h"
#include "platform/fs/StreamWrite.h"
#include "platform/fs/WholeRead.h"

namespace vx {
namespace {

std::function<void(const std::string&)>& SaveHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// "What "Path": <the system's reason>", the reason also kept as the error's code.
std::system_error OsError(const std::string& What, const std::string& Path) {
  const int error = errno;
  return std::system_error(error, std::generic_category(), What + " \"" + Path + "\"");
}

std::string FolderOf(const std::string& Path) {
  auto slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return Path.substr(0, slash);
}

// The longest name a folder entry takes.
constexpr size_t kNameMax = 255;

// A file of no name in the system's temporary folder: it goes with its descriptor, whatever ends
// the program.
FileDescriptor UnnamedFile() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd) return fd;
  std::string name = folder + "/.vx-stream-XXXXXX";
  fd.Reset(::mkostemp(name.data(), O_CLOEXEC));
  if (fd) ::unlink(name.c_str());
  return fd;
}

}  // namespace

std::string TemporaryTemplate(const std::string& Path, std::string_view Suffix) {
  const auto slash = Path.rfind('/');
  std::string name = Path.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t room = kNameMax - 1 - std::min(Suffix.size(), kNameMax - 1);
  if (name.size() > room) {
    size_t cut = room;
    // Not inside a character: its continuation bytes go with it.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return FolderOf(Path) + "/." + name + std::string(Suffix);
}

std::string SaveTargetOf(const std::string& Path) {
  std::string target = Path;
  // As many links as the system itself follows; a loop stops there and fails at the open.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) break;
    const std::string link(buf.data(), size_t(n));
    target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
  }
  return target;
}

void SyncFolderOf(const std::string& Path) {
  FileDescriptor dir(::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.Get());
}

void SetAtomicSaveHook(std::function<void(const std::string&)> Hook) {
  SaveHook() = std::move(Hook);
}

AtomicSave::AtomicSave(std::string PathIn, bool FlushIn)
    : Path(SaveTargetOf(PathIn)), Flush(FlushIn) {
  if (IsStreamTarget(Path)) {
    // Nothing is put beside a pipe or a device (its folder may be the system's): the data waits
    // in a file of no name, which writers given TempPath reach through the process's own list
    // of its open files.
    Stream = true;
    Fd = UnnamedFile();
    if (!Fd) throw OsError("Cannot create a temporary file for", Path);
    Temp = "/proc/self/fd/" + std::to_string(Fd.Get());
    return;
  }
  // What a save killed half-way left of an earlier save of this file goes first.
  RemoveStaleSaveTemporaries(Path);
  std::string temp = SaveTemporaryTemplate(Path);
  Fd = CreateSaveTemporary(temp);
  if (!Fd) throw OsError("Cannot create a temporary file for", Path);
  Temp = std::move(temp);
  // Its lock is held until the file is in place or gone: nobody takes it for a leftover
  // meanwhile. The lock belongs to the open file, so the copy keeps it after the writing
  // descriptor is closed.
  Lock.Reset(::fcntl(Fd.Get(), F_DUPFD_CLOEXEC, 0));
}

AtomicSave::~AtomicSave() {
  Fd.Reset();
  if (!Committed && !Stream) ::unlink(Temp.c_str());
}

void AtomicSave::Write(std::string_view Data) {
  const char* p = Data.data();
  size_t left = Data.size();
  while (left > 0) {
    const ssize_t n = ::write(Fd.Get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("Cannot write", Path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::string AtomicSave::Written() const {
  std::string out;
  for (;;) {
    char buf[65536];
    const ssize_t n = ::pread(Fd.Get(), buf, sizeof buf, off_t(out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("Cannot read", Path);
    }
    if (n == 0) return out;
    out.append(buf, size_t(n));
  }
}

bool AtomicSave::Finish() {
  // The new file is the file being replaced to its users: its owner, group and permissions
  // (mkstemp makes 0600, the saving user's); a file made anew gets what the umask gives.
  bool renamed = true;
  struct stat st;
  if (::stat(Path.c_str(), &st) != 0)
    ::fchmod(Fd.Get(), NewFileMode());
  else if (S_ISREG(st.st_mode))
    renamed = TakeTargetsPlace(Fd.Get(), AT_FDCWD, Path, st);
  else
    ::fchmod(Fd.Get(), st.st_mode & 07777);
  // A file written in place is flushed there; this one is only read back.
  if (Flush && renamed && ::fsync(Fd.Get()) != 0) throw OsError("Cannot flush", Path);
  if (Fd.Close() != 0) throw OsError("Cannot close", Path);
  return renamed;
}

void AtomicSave::Commit() {
  if (Stream) {
    if (SaveHook()) SaveHook()(Temp);
    WriteIntoStream(Path, Written());
    return;
  }
  RefuseReadOnlyTarget(Path);
  if (!Finish()) {
    // The temporary file goes with the guard once its bytes are in the file.
    WriteInPlace(Path, Temp, Flush, [this] {
      if (SaveHook()) SaveHook()(Temp);
    });
    return;
  }
  if (SaveHook()) SaveHook()(Temp);
  if (::rename(Temp.c_str(), Path.c_str()) != 0) throw OsError("Cannot replace", Path);
  Committed = true;
  if (Flush) SyncFolderOf(Path);
}

bool AtomicSave::CommitIfAbsent() {
  if (Stream) return false;
  Finish();
  if (SaveHook()) SaveHook()(Temp);
  if (::link(Temp.c_str(), Path.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throw OsError("Cannot create", Path);
  }
  SyncFolderOf(Path);
  return true;  // the temporary name goes with the guard; the data stays under Path
}

void WriteFileAtomically(const std::string& Path, std::string_view Data) {
  WriteFileAtomically(Path,
                      [Data](const std::function<void(std::string_view)>& Put) { Put(Data); });
}

void WriteScratchFile(const std::string& Path, std::string_view Data) {
  AtomicSave save(Path, false);
  save.Write(Data);
  save.Commit();
}

void WriteFileAtomically(
    const std::string& Path,
    const std::function<void(const std::function<void(std::string_view)>&)>& Produce) {
  AtomicSave save(Path);
  Produce([&save](std::string_view Data) { save.Write(Data); });
  save.Commit();
}

std::string ReadWholeFile(const std::string& Path) {
  FileDescriptor fd = OpenForReading(Path);
  std::string out;
  struct stat st;
  size_t expected =
      ::fstat(fd.Get(), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  out.resize(expected + 1);  // one more: the end of the file is seen without growing
  size_t have = 0;
  for (;;) {
    if (have == out.size()) out.resize(out.size() * 2 + 65536);
    ssize_t n = ::read(fd.Get(), out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("Cannot read", Path);
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  out.resize(have);
  return out;
}

}  // namespace vx
