// The eraser: one click on an object within five pixels removes it, its whole group, or every
// other member of its group, after an undo snapshot; the eraser stays for the next click. Erase
// all empties the pane's root group at once.
#pragma once

#include "tools/LineTool.h"

namespace vx {

enum TEraseMode : uint8_t {
  emOne = 0,       // the object
  emGroup = 1,     // the group that holds it (the object alone when it lies in the root group)
  emAll = 2,       // everything (EraseAll)
  emKeepOne = 3,   // every other member of its group
};

class TEraseTool : public TLineTool {
 public:
  // Cursor by mode (1, 2 or 48), hit distance five pixels, clicks never snapped to pivots.
  TEraseTool(IToolPane& pane, TEraseMode mode);
  void ApplyCursor() override;
  TLineToolState FirstClick(vx::TChartPoint point) override;
  // Frees every object of the pane after one undo snapshot; nothing when there is none.
  void EraseAll();

  TEraseMode EraseMode;
};

}  // namespace vx
