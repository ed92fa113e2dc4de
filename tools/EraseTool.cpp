/*
 * Turns a click into a hit test on the pane's root group and removes what the mode names. The
 * click handler returns its current state on each path, so the tool goes on expecting a first
 * click. The undo snapshot comes before the removal, because the copy must still hold the object.
 * Erasing everything needs no click.
 */
#include "tools/EraseTool.h"

#include "objects/LineSet.h"

namespace vx {

TEraseTool::TEraseTool(IToolPane& pane, TEraseMode mode) : TLineTool(pane), EraseMode(mode) {
  CursorNumber = crEraseOne;
  ApplyCursor();
  Tolerance = 5;
  DisablePivotSnap();
}

void TEraseTool::ApplyCursor() {
  switch (EraseMode) {
    case emOne:
      CursorNumber = crEraseOne;
      break;
    case emGroup:
      CursorNumber = crEraseGroup;
      break;
    case emKeepOne:
      CursorNumber = crEraseKeep;
      break;
    default:
      return;
  }
  TLineTool::ApplyCursor();
}

TLineToolState TEraseTool::FirstClick(vx::TChartPoint point) {
  if (OwnerList->Count() == 0) return State;
  // Starts one past the limit: with tolerance 5 it is 6, and a result of 5 or less counts as a
  // hit.
  int best = Tolerance + 1;
  vx::TLine* hit = OwnerList->HitTest(point.X, point.Y, best);
  if (!hit || best > Tolerance) return State;
  SaveUndoSnapshot();
  switch (EraseMode) {
    case emOne:
      OwnerList->Remove(hit);
      break;
    case emGroup: {
      vx::TLineSet* group = OwnerList->FindOwnerSet(hit);
      OwnerList->Remove(group && group != OwnerList ? group : hit);
      break;
    }
    case emKeepOne: {
      vx::TLineSet* group = OwnerList->FindOwnerSet(hit);
      if (group && group != OwnerList) group->ClearExcept(hit);
      break;
    }
    default:
      break;
  }
  RefreshChart();
  return State;
}

void TEraseTool::EraseAll() {
  if (OwnerList->Count() == 0) return;
  // Everything drawn would be lost beyond recall otherwise.
  SaveUndoSnapshot();
  OwnerList->Clear();
  RefreshChart();
}

}  // namespace vx
