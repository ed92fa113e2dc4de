/*
 * Names the places where one user's feed programs and main program meet, and fills the record they
 * share. The names built here end in the real user id, so users of one machine do not collide.
 * BarUpdateSocketName rests on UserSocketFolder, which puts each candidate folder through
 * FolderFault; an empty result travels up with its reason in error. WriteSharedBar stands apart
 * and needs a buffer of kRecordSize bytes.
 */
#include "platform/sharebar/SharedBarLayout.h"

#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bytes/LittleEndian.h"

namespace vx::sharebar {

std::string SharedMemoryName() { return "/VX_SHAREBAR-" + std::to_string(::getuid()); }

namespace {

// Why Folder cannot hold this user's sockets; empty when it can.
std::string FolderFault(const std::string& folder) {
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link and judge its target instead.
  if (::lstat(folder.c_str(), &st) != 0) return std::string("cannot be read: ") + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::getuid())
    return "belongs to user " + std::to_string(st.st_uid) + ", not to this user (" +
           std::to_string(::getuid()) + ")";
  // One permission bit for group or others is enough: 0755 & 077 leaves 055 and is refused, 0700
  // leaves 0.
  if (st.st_mode & 077) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    return std::string("can be entered by other users (mode ") + mode + ")";
  }
  return {};
}

}  // namespace

std::string UserSocketFolder(std::string& error) {
  error.clear();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unfit runtime folder is no error: its fault is dropped and the temporary folder is tried.
  if (runtime && runtime[0] == '/' && FolderFault(runtime).empty()) return runtime;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/vx-" + std::to_string(::getuid());
  // A name that exists already passes here, whoever made it, and is judged by FolderFault below.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "The folder \"" + folder + "\" cannot be made: " + std::strerror(errno) + ".";
    return {};
  }
  const std::string fault = FolderFault(folder);
  if (fault.empty()) return folder;
  error = "The folder \"" + folder + "\" " + fault +
          ": another user could take the program's local sockets there. Have it removed (rm -r " +
          folder + ") or set XDG_RUNTIME_DIR to a folder of this user's own.";
  return {};
}

std::string BarUpdateSocketName(std::string& error) {
  const std::string folder = UserSocketFolder(error);
  return folder.empty() ? std::string() : folder + "/VX_BAR_UPDATE-" + std::to_string(::getuid());
}

namespace {
void PutText(unsigned char* at, std::size_t size, const std::string& text) {
  // "es" in a 26-byte field becomes two letters and 24 blanks, with no terminating zero.
  std::memset(at, ' ', size);
  std::memcpy(at, text.data(), std::min(size, text.size()));
}
}  // namespace

void WriteSharedBar(unsigned char* r, const TSharedBarFields& f) {
  // Clears the bytes no field covers, 0 to 3 and 62 to 63.
  std::memset(r, 0, kRecordSize);
  PutText(r + kSymbolOffset, kSymbolSize, f.Symbol);
  PutText(r + kIntervalOffset, kIntervalSize, f.Interval);
  PutText(r + kKeyOffset, kKeySize, f.Key);
  const float values[6] = {f.Open, f.High, f.Low, f.Close, f.Volume, f.OpenInterest};
  for (int i = 0; i < 6; ++i) le::PutF32(r + kOpenOffset + 4 * i, values[i]);
  le::Put32(r + kDateOffset, uint32_t(f.Date));
  le::Put32(r + kTimeOffset, uint32_t(f.Time));
  le::PutF64(r + kDateTimeOffset, f.DateTime);
}

}  // namespace vx::sharebar
