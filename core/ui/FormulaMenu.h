// A formula list as menu items: one item per formula in list order, in the submenu of its group
// or straight in the menu when it has none.
#pragma once

#include <functional>

class QMenu;

namespace vx {

class IFormulaList;

// Adds, for every formula of the list, a visible item with the formula's caption and hint whose
// data (its tag) is the formula's index and whose click calls OnClick with that index. A
// formula's group is the menu's first submenu whose title equals the group without regard to
// case, made at the end of the menu when there is none; an empty group puts the item into Menu.
void FillFormulaMenu(QMenu* menu, const IFormulaList& list, std::function<void(int)> onClick);

}  // namespace vx
