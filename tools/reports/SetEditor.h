// "Create and Edit Sets" without its widgets: the kind shown, its current set file and grid, and
// the loads, saves, deletes and leave question of the editor, with the messages it shows. The
// shipped default sets are never replaced or deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/reports/Setscomn.h"

namespace vx {

extern const char* const kCannotReplaceDefault;      // "Cannot replace the default set. Use Save As..."
extern const char* const kCannotReplaceDefaultName;  // "... Use a different file name"
extern const char* const kCannotDeleteDefault;       // "Cannot delete the default set."
extern const char* const kLeaveQuestion;             // "For your changes to take effect ..."

class TSetEditor {
 public:
  // The remembered kind and its remembered set; the CT2 check box from VxDesk.Ini.
  TSetEditor();

  int Kind() const { return kind_; }
  // Another kind: its files and its remembered set (false when the user keeps the changes).
  bool SelectKind(int kind);
  // "Untitled" before a set is loaded; else the file's name up to its first '.'.
  std::string SetName() const;
  const std::string& CurrentFile() const { return file_; }
  std::vector<std::string> Files() const { return ListSetFiles(kind_); }

  TGridRows Grid;
  bool Modified = false;
  bool UseInternal = false;  // the CT2 page's "* Show As Internal Ratios"
  // The cell the last failed range check stopped at.
  std::optional<TGridCell> BadCell;

  // The set file (a name in the sets folder or a path) into the grid; false after the message of
  // a file that cannot be read.
  bool LoadSet(const std::string& file);
  // "&Load Set" of a listed name: remembered as the kind's set.
  bool LoadListed(const std::string& name);
  // "&Save" to the current file (false when there is none: "Save &As" is wanted). The save is
  // made against the file as it is then: the rows changed here since the set was read (or last
  // saved) go in, the other rows keep what another program saved meanwhile (the grid takes
  // them). A row another program changed as well, each its own way, or a file it deleted, is
  // told and nothing is written.
  bool Save();
  // "Save &As" under a name in the sets folder; false after a message or a No. Onto the set's
  // own file it saves as Save does.
  bool SaveAs(const std::string& name);
  // "&Delete Set" of a listed name after the question.
  bool Delete(const std::string& name);
  // True when nothing is unsaved or the user leaves anyway.
  bool ConfirmLeave();

 private:
  bool Check();
  // Writes the grid to the current file against what it holds (Save); false after a message.
  bool WriteAgainstStored();
  int kind_ = 0;
  std::string file_;
  // The grid as the current file held it when it was read or last saved; none when the file
  // could not be read.
  std::optional<TGridRows> read_;
};

}  // namespace vx
