// Names and counts the numbered undo copies of one window's state.
//
// Copies live in a folder of the user's own (mode 0700, checked to belong to the user), and
// every manager's base name carries random characters, so no other user can foresee or take
// over a copy and two windows made in the same second never share names.
#pragma once

#include <string>

namespace vx {

class TUndoManager {
 public:
  TUndoManager();

  // The name for a new copy; the count grows by one.
  std::string PushFileName();
  // The newest copy's name, the count shrinking by one; empty when there is none.
  std::string PopFileName();
  bool CanUndo() const { return Count > 0; }
  // Forgets the copies (the files stay until overwritten or deleted at start-up).
  void Clear() { Count = 0; }
  std::string GetFileName(int n) const;

  const std::string& GetBaseName() const { return BaseName; }
  int GetCount() const { return Count; }

 private:
  std::string BaseName;
  int Count = 0;
};

// The folder of this user's undo copies, made on first use; empty when it cannot be made safely.
std::string UndoFolder();
// Deletes every undo copy (VX*Undo*.~#~) of this user's earlier and current runs; a copy that
// cannot be deleted stays. Returns the number deleted.
int DeleteUndoFiles();

}  // namespace vx
