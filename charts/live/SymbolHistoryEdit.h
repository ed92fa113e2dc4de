// "Edit Symbol History": the remembered symbols of the live-data panel (VX.INI list section
// "Symbols") edited in the "Edit List" dialog: delete, move up or down, sort; OK writes them back.
// The shell reaches the dialog through IEditListDialog and reloads its lists afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vx {

// The order of a sorted symbol list: without regard to case, as the list boxes sort; equal
// texts keep their order.
void SortSymbolList(std::vector<std::string>& items);

// The list as the dialog shows it.
class TEditListModel {
 public:
  explicit TEditListModel(std::string section = "Symbols") : section_(std::move(section)) {}
  void Load();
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
