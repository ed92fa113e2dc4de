#include "tools/lists/EditList.h"

#include <algorithm>
#include <cctype>

#include "core/settings/Vxini.h"

namespace vx {

void SortSymbolList(std::vector<std::string>& items) {
  std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  });
}

void TEditListModel::Load() {
  items_.clear();
  bool sorted = false;
  ReadIniList(section_, items_, sorted);
  Selected = items_.empty() ? -1 : 0;
  SetSorted(sorted);
}

void TEditListModel::Save() const { WriteIniList(section_, items_, sorted_); }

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

void EditSymbolHistory(IEditListDialog& dialog, const std::function<void()>& reloadLists) {
  dialog.Execute();
  if (reloadLists) reloadLists();
}

}  // namespace vx
