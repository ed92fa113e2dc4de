#include "platform/fs/LockHolders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/fs/UserAccess.h"

namespace vx {

namespace {

// The system's list of locks, read whole.
std::string SystemLocks() {
  std::ifstream in("/proc/locks");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The processes the list names as holding a whole-file lock on the file, each once.
std::vector<pid_t> HoldersListed(const std::string& List, const struct stat& File) {
  std::vector<pid_t> pids;
  std::istringstream locks(List);
  // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10953233 0 EOF"; a waiting request has "->" after the
  // number.
  for (std::string line; std::getline(locks, line);) {
    std::istringstream in(line);
    std::string number, kind, mode, access, where;
    pid_t pid = 0;
    if (!(in >> number >> kind) || kind != "FLOCK") continue;
    if (!(in >> mode >> access >> pid >> where)) continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (inode != File.st_ino || major != ::major(File.st_dev) || minor != ::minor(File.st_dev))
      continue;
    if (std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(pid);
  }
  return pids;
}

}  // namespace

std::vector<TLockHolder> LockHolders(const std::string& LockPath) {
  std::vector<TLockHolder> holders;
  struct stat file {};
  if (::stat(LockPath.c_str(), &file) != 0) return holders;
  // The system writes its list a page at a time, and between pages other programs' locks and
  // unlocks move its lines: one may come twice or be missed. A few readings find the holder
  // almost always; a list that names none of them says nothing wrong.
  constexpr int kReadings = 4;
  std::vector<pid_t> pids;
  for (int i = 0; i < kReadings && pids.empty(); ++i) pids = HoldersListed(SystemLocks(), file);
  for (const pid_t pid : pids) {
    TLockHolder holder;
    holder.Pid = pid;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, holder.Program);
    struct stat process {};
    if (::stat(("/proc/" + std::to_string(pid)).c_str(), &process) == 0 &&
        process.st_uid != ::geteuid())
      holder.User = UserName(process.st_uid);
    holders.push_back(std::move(holder));
  }
  return holders;
}

std::string LockHolderText(const TLockHolder& Holder) {
  std::string text = "process " + std::to_string(Holder.Pid);
  if (!Holder.Program.empty()) text = Holder.Program + " (" + text + ")";
  if (!Holder.User.empty()) text += " of " + Holder.User;
  return text;
}

}  // namespace vx
