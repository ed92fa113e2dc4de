/*
 * Settles which object or group a menu command touches, and what the menu shows for the object
 * hit. OwningGroup is the base of the rest: it turns the root group into null, so no command takes
 * the whole pane for a group. Where an object can stand for its own lines, that case is tested
 * beside the owner.
 */
#include "charts/window/ObjectCommands.h"

#include "objects/LineSet.h"
#include "objects/ObjectAlerts.h"
#include "objects/PriceTimeSquare.h"
#include "objects/TextObjects.h"

namespace vx {

TLineSet* OwningGroup(const TLine& object, TLineSet& root) {
  TLineSet* owner = root.FindOwnerSet(&object);
  return owner == &root ? nullptr : owner;
}

bool IsGrouped(TLine& object, TLineSet& root) {
  return OwningGroup(object, root) != nullptr || object.ActsAsGroup();
}

TLine& GroupOrObject(TLine& object, TLineSet& root) {
  TLineSet* owner = OwningGroup(object, root);
  return owner ? *owner : object;
}

TLineSet* StyledGroup(TLine& object, TLineSet& root) {
  // The square is tested before its owner, so one lying inside another group still has its own
  // lines styled.
  if (auto* square = dynamic_cast<TPTSqrLineSet*>(&object)) return square;
  return OwningGroup(object, root);
}

bool KeepOnly(TLine& object, TLineSet& root) {
  TLineSet* group = OwningGroup(object, root);
  // The cast gives null for an object that acts as a group without being a line set, and nothing
  // is then freed.
  if (!group && object.ActsAsGroup()) group = dynamic_cast<TLineSet*>(&object);
  if (!group) return false;
  // The count before and after tells whether anything went: a group holding only this object
  // reports false.
  const int before = group->Count();
  group->ClearExcept(&object);
  return group->Count() != before;
}

TObjectMenuState ObjectMenuState(TLine& object, TLineSet& root, bool addTextWindow) {
  TObjectMenuState s;
  TLineSet* owner = OwningGroup(object, root);
  s.Grouped = owner != nullptr || object.ActsAsGroup();
  s.GroupColorVisible = s.Grouped;
  s.ColorVisible = object.CanChangeColor();
  s.EraseEnabled = object.CanErase();
  s.EraseGroupEnabled = s.KeepMeEnabled = s.Grouped;
  s.EditTextVisible = addTextWindow && dynamic_cast<TText*>(&object) != nullptr;
  s.CopyEnabled = object.CanCopy();
  s.AlertEnabled = object.CanMakeAlert();
  s.AlertCaption = MakeAlertCaption(object);
  s.ThickVisible = object.CanThicken();
  s.ThickChecked = object.Width > 1;
  s.GroupThickVisible = s.Grouped && object.CanThicken();
  s.GroupThickChecked = s.ThickChecked;
  // An object that acts as a group may have no owner, so Grouped alone does not allow the owner to
  // be asked.
  s.MoveSelectionVisible = object.CanMoveSelection() || (s.Grouped && owner && owner->CanMoveSelection());
  s.MoveGroupVerticallyVisible =
      object.CanMoveGroupVertically() || (s.Grouped && owner && owner->CanMoveGroupVertically());
  return s;
}

}  // namespace vx
