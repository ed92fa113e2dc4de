#include "core/services/FormulaListService.h"

namespace vx {

namespace {
IFormulaList* installed[2] = {nullptr, nullptr};
}  // namespace

IFormulaList& FormulaList(TFormulaListKind kind) {
  static TFormulaListStandIn standIns[2];
  const int k = kind == TFormulaListKind::Formulas ? 0 : 1;
  return installed[k] ? *installed[k] : standIns[k];
}

void SetFormulaList(TFormulaListKind kind, IFormulaList* list) {
  installed[kind == TFormulaListKind::Formulas ? 0 : 1] = list;
}

std::vector<TFormulaMenuGroup> FormulaMenuGroups(const IFormulaList& list) {
  std::vector<TFormulaMenuGroup> groups;
  for (int i = 0; i < list.Count(); ++i) {
    TFormulaItem item;
    if (!list.GetItem(i, item)) continue;
    TFormulaMenuGroup* g = nullptr;
    if (!item.MenuGroup.empty())
      for (auto& existing : groups)
        if (existing.Group == item.MenuGroup) g = &existing;
    if (!g) {
      groups.push_back({item.MenuGroup, {}});
      g = &groups.back();
    }
    g->Indexes.push_back(i);
  }
  return groups;
}

}  // namespace vx
