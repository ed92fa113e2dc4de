// The user's library of saved alert conditions ("MyAlerts.xml" of the Formulas folder) as the
// My Alerts dialog works it: entries by group, saving under a group and name (asking before an
// entry is replaced), deleting, moving within a group and deleting a group, and when each
// command is enabled.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vx {

class TFormulaList;

class TMyAlertsModel {
 public:
  explicit TMyAlertsModel(TFormulaList& list) : list_(list) {}

  // Each group once ("<Not Grouped>" for entries without one).
  std::vector<std::string> Groups() const;
  // The names of the group's entries in list order, each with its position in the list.
  std::vector<std::pair<std::string, int>> Entries(const std::string& group) const;
  std::string Comment(int index) const;
  std::string Template(int index) const;
  std::string Name(int index) const;
  // The entry's group, "<Not Grouped>" for none.
  std::string Group(int index) const;

  // Saves the condition as the entry Name of Group (both trimmed; the comment too; the group
  // "<Not Grouped>" saves the entry without one). An entry of
  // that group and name (case ignored) is replaced after the question "... alread exists."; the
  // new entry comes last. False when the user kept the old entry or the file could not be
  // written (said in a message).
  bool Save(const std::string& group, const std::string& name, const std::string& comment,
            const std::string& clauseTemplate);
  // After the question: false when the user kept the entry.
  bool Delete(int index);
  // The entry at Row of the group's entries and its neighbour exchange places; the row it moved
  // to (Row when it could not move).
  int Move(const std::string& group, int row, int delta);
  // After the question: every entry of the group (case ignored) is deleted. "<Not Grouped>"
  // names no entry's group, so it deletes nothing.
  bool DeleteGroup(const std::string& group);

  // ---- When the commands are enabled ----
  struct TSelection {
    bool PanelVisible = false;
    bool GroupSelected = false;
    int EntryRow = -1;  // in the alerts list
    int EntryCount = 0;
  };
  static bool CanEdit(const TSelection& s) { return !s.PanelVisible && s.EntryRow >= 0; }
  static bool CanDelete(const TSelection& s) { return CanEdit(s); }
  static bool CanMoveUp(const TSelection& s) { return CanEdit(s) && s.EntryRow > 0; }
  static bool CanMoveDown(const TSelection& s) {
    return CanEdit(s) && s.EntryRow < s.EntryCount - 1;
  }
  static bool CanDeleteGroup(const TSelection& s) { return !s.PanelVisible && s.GroupSelected; }
  static bool CanClose(const TSelection& s) { return !s.PanelVisible; }
  // The panel is open and both the trimmed group and the trimmed name are not empty.
  static bool CanSave(bool panelVisible, const std::string& group, const std::string& name);

 private:
  bool Write();
  TFormulaList& list_;
};

}  // namespace vx
