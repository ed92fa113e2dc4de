// The chart window's object menu without the window: what the menu shows for the object a right
// click hit, and what each object command does to the pane's objects. A command acts on the hit
// object, on the group that holds it (any group but the pane's root group), or on a price-time
// square that stands for its own member lines.
#pragma once

#include <string>

namespace vx {

class TLine;
class TLineSet;

// The items of the object menu as they show for one object.
struct TObjectMenuState {
  bool Grouped = false;
  bool EraseEnabled = false;
  bool EraseGroupEnabled = false;
  bool KeepMeEnabled = false;
  std::string AlertCaption;  // "Make ... alert ..." or "Alert"
  bool AlertEnabled = false;
  bool ColorVisible = false;
  bool GroupColorVisible = false;
  bool CopyEnabled = false;  // "Copy" and "Move"
  bool ThickVisible = false, ThickChecked = false;
  bool GroupThickVisible = false, GroupThickChecked = false;
  bool EditTextVisible = false;
  bool MoveGroupVerticallyVisible = false;
  bool MoveSelectionVisible = false;
};

// AddTextWindow: the main window's add-text window exists, so an edited text can be placed anew
// ("Edit..." shows only then, and only for text objects).
TObjectMenuState ObjectMenuState(TLine& object, TLineSet& root, bool addTextWindow);

// The group holding Object directly, when it is not the root group; nullptr otherwise.
TLineSet* OwningGroup(const TLine& object, TLineSet& root);
// Object is grouped: it lies in a group other than the root group, or it acts as a group itself
// (a price-time square hit on its outline while it holds lines).
bool IsGrouped(TLine& object, TLineSet& root);
// What "Erase Group" removes and a nudge moves: the owning group, else the object itself.
TLine& GroupOrObject(TLine& object, TLineSet& root);
// What "Group Color" and "Group Thick" change: a price-time square that is the object itself,
// else the owning group; nullptr when there is neither.
TLineSet* StyledGroup(TLine& object, TLineSet& root);

// "Thick": 1 becomes 3, any other width 1.
inline int ToggledWidth(int width) { return width == 1 ? 3 : 1; }

// "Keep me": every other member of the object's group is freed. The root group is never the group:
// when the object lies directly in it, an object acting as its own group loses its member lines
// and stays; anything else changes nothing. True when something was freed.
bool KeepOnly(TLine& object, TLineSet& root);

}  // namespace vx
