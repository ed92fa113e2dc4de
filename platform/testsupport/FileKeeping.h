// Tests: what a save must keep of the file it replaces (its owner, group, permissions and the
// file behind its names), another user and group to give a file to (numbers only: no named user
// need exist), and the copies kept beside a file while it is written in place
// ("<name>.old-<time>").
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testsupport/KeptCopies.h"

namespace vx {

inline constexpr uid_t kOtherUser = 12345;
inline constexpr gid_t kOtherGroup = 23456;

struct TFileKeeping {
  uid_t Owner = 0;
  gid_t Group = 0;
  mode_t Mode = 0;
  nlink_t Names = 0;
  ino_t Inode = 0;
  bool operator==(const TFileKeeping& O) const {
    return std::tie(Owner, Group, Mode, Names, Inode) ==
           std::tie(O.Owner, O.Group, O.Mode, O.Names, O.Inode);
  }
  friend std::ostream& operator<<(std::ostream& Out, const TFileKeeping& K) {
    return Out << "owner " << K.Owner << ", group " << K.Group << ", mode 0" << std::oct << K.Mode
               << std::dec << ", " << K.Names << " names, inode " << K.Inode;
  }
};

// Path's state; the inode only when Inode (a rename gives a file a new one).
inline TFileKeeping FileKeepingOf(const std::string& Path, bool Inode = false) {
  struct stat st {};
  if (::stat(Path.c_str(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_nlink, Inode ? st.st_ino : 0};
}

inline std::vector<std::string> CopiesBeforeWrite(const std::string& Path) {
  return KeptCopies(Path, ".old-");
}

// What only a save cut off leaves beside a file, by its name: its temporary file, the journal
// of a write in place, the copy kept meanwhile.
inline bool IsSaveLeftoverName(const std::string& Name) {
  for (const char* mark : {".vxsave-", ".vxjournal-", ".old-"})
    if (Name.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace vx
