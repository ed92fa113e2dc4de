#pragma once
// Who may write a file, judged as the system judges it for a user other than the one running:
// a save of another user's that was cut off is put back only when that user could have written
// the file itself, so that a journal never makes one user's program write what its maker could
// not.
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx {

struct TUser {
  uid_t Uid = 0;
  std::vector<gid_t> Groups;  // the primary group among them
};

// The user Uid with the groups the user database gives; the running user with the groups the
// process runs with.
TUser UserOf(uid_t Uid);

// The running user as the program's checks see it (RunningUserForTests when one is set).
TUser RunningUser();

// Whether User may write the open file Fd by its owner, group and permissions, or by its access
// list where it has one. The superuser may write any file.
bool MayWrite(const TUser& User, int Fd);

// Whether the running user may write the open file Fd: as the system says when it is opened for
// writing, unless a test stands in another user (then as MayWrite says).
bool RunningUserMayWrite(int Fd);

// Why a user other than the owner of the file of state St (or the superuser) could have written
// it: its group or others may write it (where it has an access list, the group's bits are the
// list's mask, which bounds every user and group the list names), or it has more than one name
// (another could have given it this one). None when no one else could have: a file a save made
// for its own use, as it made it.
std::optional<std::string> WhyOthersCouldWrite(const struct stat& St);

// The name of the user Uid as the user database gives it, else "user <number>".
std::string UserName(uid_t Uid);

// Tests: a user stands in for the running one, and the user database answers for some users
// (none: the system's answer). Empty functions: the system again.
void SetRunningUserForTests(std::optional<TUser> User);
void SetUserLookupForTests(std::function<std::optional<TUser>(uid_t)> Lookup);

}  // namespace vx
