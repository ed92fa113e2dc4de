// Tests: users of a group that share a folder. Run as root, a child process becomes another user
// of the group in earnest; the program's checks take a user the test names for the one running
// (platform/fs/UserAccess.h), so that any user may stand for "another user" of the same files.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/fs/UserAccess.h"
#include "platform/testsupport/FileKeeping.h"

namespace vx {

// The group the users share, and two users: the one who owns the files and saves them, and one
// who reads them next. The running test's own group and user save when it cannot make files of
// others (the reader then stands in for another user alone).
struct TTeam {
  gid_t Group;
  uid_t Saver, Reader;
};

inline TTeam TeamOfTest() {
  if (::geteuid() == 0) return {kOtherGroup, kOtherUser, kOtherUser + 1};
  return {::getegid(), ::geteuid(), ::geteuid() + 1};
}

// Makes the running process User, a member of Group alone, where it can (run as root).
inline void BecomeUser(uid_t User, gid_t Group) {
  if (::geteuid() != 0) return;
  if (::setgroups(1, &Group) != 0 || ::setgid(Group) != 0 || ::setuid(User) != 0) ::_exit(120);
}

// For the life of the object the program's checks take the team's reader for the running user,
// a member of the group or (InGroup false) not, and know the saver as a member.
class TScopedTeamUser {
 public:
  explicit TScopedTeamUser(const TTeam& Team, bool InGroup = true) {
    const TUser reader{Team.Reader,
                       InGroup ? std::vector<gid_t>{Team.Group} : std::vector<gid_t>{}};
    SetRunningUserForTests(reader);
    SetUserLookupForTests([Team, reader](uid_t Uid) -> std::optional<TUser> {
      if (Uid == Team.Saver) return TUser{Uid, {Team.Group}};
      if (Uid == Team.Reader) return reader;
      return std::nullopt;
    });
  }
  ~TScopedTeamUser() {
    SetRunningUserForTests(std::nullopt);
    SetUserLookupForTests(nullptr);
  }
  TScopedTeamUser(const TScopedTeamUser&) = delete;
  TScopedTeamUser& operator=(const TScopedTeamUser&) = delete;
};

// Gives Path the saver for its owner and the team's group (where the test may), and Mode.
inline bool GiveToTeam(const std::string& Path, const TTeam& Team, mode_t Mode) {
  if (::geteuid() == 0 && ::chown(Path.c_str(), Team.Saver, Team.Group) != 0) return false;
  return ::chmod(Path.c_str(), Mode) == 0;
}

// The umask for the life of the object.
class TScopedUmask {
 public:
  explicit TScopedUmask(mode_t Mask) : previous_(::umask(Mask)) {}
  ~TScopedUmask() { ::umask(previous_); }
  TScopedUmask(const TScopedUmask&) = delete;
  TScopedUmask& operator=(const TScopedUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace vx
