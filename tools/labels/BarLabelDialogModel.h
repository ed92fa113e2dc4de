// "Bar Date-Price Label Options" without its window: what a bar label shows ([BarLabelOptions]),
// and the choice to label the primary pivots' highs and lows at once ("Auto").
#pragma once

#include "core/settings/Vxdesk.h"

namespace vx {

class TBarLabelDialogModel {
 public:
  static constexpr int kHelpContext = 10002;
  // Reads the options; on charts that are not daily the calendar-day count is off and cannot be
  // ticked; "Auto" and its two boxes need primary swings.
  TBarLabelDialogModel(char periodicity, bool hasPrimarySwings);

  TBarLabelOptions Options;
  bool DeltaCDEnabled = true;
  bool PivotControlsEnabled = false;
  bool LabelHighs = false, LabelLows = false;
  bool AutoLabel = false;  // after closing: "Auto" was pressed

  bool Ok();    // saves the options; AutoLabel off
  bool Auto();  // saves the options; AutoLabel on
};

}  // namespace vx
