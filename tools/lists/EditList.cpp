/*
 * Edits a copy of a stored list and keeps the list as it was read beside it, so that Save() can
 * hand both to WriteIniListEdit() and have just the user's changes applied. Load() must come
 * first; every edit then keeps Selected on a sensible item.
 */
#include "tools/lists/EditList.h"

#include <algorithm>

#include "core/settings/Vxini.h"

namespace vx {

void TEditListModel::Load() {
  ReadIniList(section_, read_, readSorted_);
  items_ = read_;
  Selected = items_.empty() ? -1 : 0;
  // Sorts items_ but not read_, which must stay as stored for Save() to compare with.
  SetSorted(readSorted_);
}

void TEditListModel::Save() const {
  WriteIniListEdit(section_, read_, readSorted_, items_, sorted_);
}

// The selection follows its text, not its index; among equal texts it lands on the first.
void TEditListModel::Sort() {
  const std::string selected = CanDelete() ? items_[std::size_t(Selected)] : std::string();
  SortSymbolList(items_);
  if (!selected.empty())
    Selected = int(std::find(items_.begin(), items_.end(), selected) - items_.begin());
}

void TEditListModel::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (sorted_) Sort();
}

void TEditListModel::Delete() {
  if (!CanDelete()) return;
  // With three items and Selected 2, the selection moves to 1; deleting the sole item gives -1, no
  // selection.
  items_.erase(items_.begin() + Selected);
  // The item now at its place, or the new last one.
  if (Selected >= int(items_.size())) Selected = int(items_.size()) - 1;
}

void TEditListModel::MoveUp() {
  if (!CanMoveUp()) return;
  std::swap(items_[std::size_t(Selected)], items_[std::size_t(Selected - 1)]);
  --Selected;
}

void TEditListModel::MoveDown() {
  if (!CanMoveDown()) return;
  std::swap(items_[std::size_t(Selected)], items_[std::size_t(Selected + 1)]);
  ++Selected;
}

// The lists are reloaded whatever Execute() returns, and an empty function is skipped.
void EditSymbolHistory(IEditListDialog& dialog, const std::function<void()>& reloadLists) {
  dialog.Execute();
  if (reloadLists) reloadLists();
}

}  // namespace vx
