/*
 * Works out whether a user may write an open file from the user's numbers and groups, not by
 * trying a write, so it can answer for users other than the one running. UserOf gathers the
 * groups, and MayWrite weighs them against the file's access list, or its mode bits when no list
 * can be read. A replaced running user or lookup sits in one shared, locked place that is asked
 * before the system.
 */
#include "platform/fs/UserAccess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace vx {
namespace {

struct TSeams {
  std::mutex Lock;
  std::optional<TUser> Running;
  std::function<std::optional<TUser>(uid_t)> Lookup;
};

TSeams& Seams() {
  static TSeams seams;
  return seams;
}

// The user database's entry of Uid: its name and primary group; none when it has none.
std::optional<std::pair<std::string, gid_t>> Entry(uid_t Uid) {
  // The strings in pw point into buf, so the name is copied out before buf goes.
  std::vector<char> buf(16384);
  struct passwd pw, *found = nullptr;
  if (::getpwuid_r(Uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return std::nullopt;
  return std::make_pair(std::string(pw.pw_name), pw.pw_gid);
}

// An access list as the system keeps it in the attribute "system.posix_acl_access": a version,
// then entries of a kind, permissions and a user or group number, little-endian.
constexpr uint32_t kAclVersion = 2;
enum : uint16_t {
  kUserObj = 0x01,
  kUser = 0x02,
  kGroupObj = 0x04,
  kGroup = 0x08,
  kMask = 0x10,
  kOther = 0x20,
};
constexpr uint16_t kWrite = 2;

struct TAclEntry {
  uint16_t Tag = 0, Perm = 0;
  uint32_t Id = 0;
};

// The last byte is the highest: 0x34, 0x12 gives 0x12 first, then 0x1234. At most four bytes fit
// the result.
uint32_t Little(const unsigned char* P, int Bytes) {
  uint32_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = v << 8 | P[i];
  return v;
}

// The entries of Fd's access list; none when it has none (or it cannot be read).
std::optional<std::vector<TAclEntry>> AccessList(int Fd) {
  std::vector<unsigned char> buf(4096);
  const ssize_t n = ::fgetxattr(Fd, "system.posix_acl_access", buf.data(), buf.size());
  // A failed read gives -1 and ends here too. Past the 4-byte version each entry takes 8 bytes, so
  // 28 bytes hold three.
  if (n < 4 || (n - 4) % 8 != 0 || Little(buf.data(), 4) != kAclVersion) return std::nullopt;
  std::vector<TAclEntry> entries;
  for (ssize_t at = 4; at < n; at += 8)
    entries.push_back({uint16_t(Little(&buf[size_t(at)], 2)),
                       uint16_t(Little(&buf[size_t(at) + 2], 2)), Little(&buf[size_t(at) + 4], 4)});
  return entries;
}

bool InGroup(const TUser& User, gid_t Group) {
  return std::find(User.Groups.begin(), User.Groups.end(), Group) != User.Groups.end();
}

}  // namespace

// Lookup runs with the lock held, so it must not call back into the functions here that take it.
// When it gives none, the system is asked.
TUser UserOf(uid_t Uid) {
  {
    TSeams& s = Seams();
    std::lock_guard hold(s.Lock);
    if (s.Lookup)
      if (std::optional<TUser> user = s.Lookup(Uid)) return *user;
  }
  TUser user{Uid, {}};
  // The process's own groups come from the kernel, since they can differ from those the database
  // lists.
  if (Uid == ::geteuid()) {
    user.Groups.push_back(::getegid());
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> more(size_t(std::max(n, 0)));
    if (n > 0 && ::getgroups(n, more.data()) == n)
      user.Groups.insert(user.Groups.end(), more.begin(), more.end());
    return user;
  }
  const auto entry = Entry(Uid);
  if (!entry) return user;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  // When the array is too small, the call fails and sets count to the number needed, so a second
  // try has room.
  if (::getgrouplist(entry->first.c_str(), entry->second, groups.data(), &count) < 0) {
    groups.resize(size_t(count));
    if (::getgrouplist(entry->first.c_str(), entry->second, groups.data(), &count) < 0) count = 0;
  }
  groups.resize(size_t(std::max(count, 0)));
  user.Groups = groups;
  // Keeps the primary group even when both tries failed and left the list empty.
  if (!InGroup(user, entry->second)) user.Groups.push_back(entry->second);
  return user;
}

TUser RunningUser() {
  {
    TSeams& s = Seams();
    std::lock_guard hold(s.Lock);
    if (s.Running) return *s.Running;
  }
  return UserOf(::geteuid());
}

bool MayWrite(const TUser& User, int Fd) {
  if (User.Uid == 0) return true;
  struct stat st;
  if (::fstat(Fd, &st) != 0) return false;
  if (const std::optional<std::vector<TAclEntry>> acl = AccessList(Fd)) {
    // The order the system takes them in: the owner, a named user (within the mask), the groups
    // (any one that matches, within the mask), the others.
    uint16_t mask = 7;
    // Without a mask entry, 7 leaves permissions as they are. With mask 4, an entry of 6 gives 6 &
    // 4 & 2 = 0: no write.
    for (const TAclEntry& e : *acl)
      if (e.Tag == kMask) mask = e.Perm;
    // The first class that fits decides: an owner whose entry lacks write is refused even where a
    // group or the others have it.
    if (User.Uid == st.st_uid) {
      for (const TAclEntry& e : *acl)
        if (e.Tag == kUserObj) return e.Perm & kWrite;
      return false;
    }
    for (const TAclEntry& e : *acl)
      if (e.Tag == kUser && e.Id == User.Uid) return e.Perm & mask & kWrite;
    bool matched = false;
    for (const TAclEntry& e : *acl) {
      const bool mine = (e.Tag == kGroupObj && InGroup(User, st.st_gid)) ||
                        (e.Tag == kGroup && InGroup(User, gid_t(e.Id)));
      if (!mine) continue;
      if (e.Perm & mask & kWrite) return true;
      matched = true;
    }
    // A user in some listed group never falls through to the others' entry, even if that one
    // grants write.
    if (matched) return false;
    for (const TAclEntry& e : *acl)
      if (e.Tag == kOther) return e.Perm & kWrite;
    return false;
  }
  if (User.Uid == st.st_uid) return st.st_mode & S_IWUSR;
  if (InGroup(User, st.st_gid)) return st.st_mode & S_IWGRP;
  return st.st_mode & S_IWOTH;
}

bool RunningUserMayWrite(int Fd) {
  TSeams& s = Seams();
  std::unique_lock hold(s.Lock);
  // With no replaced user the file is not looked at, so true says nothing about its permissions.
  if (!s.Running) return true;
  const TUser user = *s.Running;
  hold.unlock();
  return MayWrite(user, Fd);
}

std::optional<std::string> WhyOthersCouldWrite(const struct stat& St) {
  // On a file with an access list the group bits show its mask, so write granted to a named user
  // or group is caught here too.
  if (St.st_mode & (S_IWGRP | S_IWOTH)) return "others than its owner may write it";
  if (St.st_nlink > 1) return "it has " + std::to_string(St.st_nlink) + " names";
  return std::nullopt;
}

std::string UserName(uid_t Uid) {
  const auto entry = Entry(Uid);
  return entry ? entry->first : "user " + std::to_string(Uid);
}

void SetRunningUserForTests(std::optional<TUser> User) {
  TSeams& s = Seams();
  std::lock_guard hold(s.Lock);
  s.Running = std::move(User);
}

void SetUserLookupForTests(std::function<std::optional<TUser>(uid_t)> Lookup) {
  TSeams& s = Seams();
  std::lock_guard hold(s.Lock);
  s.Lookup = std::move(Lookup);
}

}  // namespace vx
