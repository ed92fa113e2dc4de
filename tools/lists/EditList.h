// The "Edit List" dialog without its widgets: a list of texts kept as a VX.INI list section
// (keys "0", "1", ..., "last item", "Sorted"), edited by delete, move up or down and sort; OK
// writes it back. "Edit Symbol History" edits the remembered symbols of the live-data panel
// ("Symbols"); the shell reaches the dialog through IEditListDialog and reloads its lists after.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/settings/Vxini.h"

namespace vx {

// The list as the dialog shows it.
class TEditListModel {
 public:
  explicit TEditListModel(std::string section = "Symbols") : section_(std::move(section)) {}
  const std::string& Section() const { return section_; }
  // The section's items (read unsorted, then sorted when its flag says so), the first selected.
  void Load();
  // Writes the edit against the section as stored now (WriteIniListEdit): the items deleted go,
  // the order given holds for the others, "Sorted" is written when it was changed, and the items
  // another program added meanwhile (a symbol of a chart opened) stay.
  void Save() const;

  const std::vector<std::string>& Items() const { return items_; }
  bool Sorted() const { return sorted_; }
  int Selected = -1;

  void SetSorted(bool sorted);
  void Delete();
  void MoveUp();
  void MoveDown();
  bool CanDelete() const { return Selected >= 0 && Selected < int(items_.size()); }
  bool CanMoveUp() const { return !sorted_ && Selected > 0 && Selected < int(items_.size()); }
  bool CanMoveDown() const {
    return !sorted_ && Selected >= 0 && Selected + 1 < int(items_.size());
  }

 private:
  void Sort();
  std::string section_;
  std::vector<std::string> items_;
  bool sorted_ = false;
  // The section as Load read it.
  std::vector<std::string> read_;
  bool readSorted_ = false;
};

class IEditListDialog {
 public:
  virtual ~IEditListDialog() = default;
  // Shows the dialog modally; true when the list was written.
  virtual bool Execute() = 0;
};

// The command: the dialog, then the symbol and interval lists are reloaded.
void EditSymbolHistory(IEditListDialog& dialog, const std::function<void()>& reloadLists);

}  // namespace vx
