// The "Swing updates" question asked before automatic swings are turned into editable manual
// swings: the update rules (fewest bars and smallest swing in percent) with which the primary
// and, when there are reference swings, the reference file will be extended to new bars. The Qt
// layer implements the dialog and the program hands it down with its services; tests hand their
// own. Without one the answer is Cancel.
#pragma once

#include <cstdint>

namespace vx {

struct TSwingUpdateRules {
  int32_t PrimaryMinBars = 0;
  double PrimaryMinPercent = 0;
  bool ReferenceVisible = false;  // the reference fields are shown (there are reference swings)
  int32_t ReferenceMinBars = 0;
  double ReferenceMinPercent = 0;
};

class TConvertSwingsDialog {
 public:
  virtual ~TConvertSwingsDialog() = default;
  // Shows the dialog with the proposed rules; true on OK with the rules chosen, false (Rules
  // untouched) otherwise.
  virtual bool Ask(TSwingUpdateRules& rules) = 0;
};

inline bool AskSwingUpdateRules(TConvertSwingsDialog* dialog, TSwingUpdateRules& rules) {
  return dialog && dialog->Ask(rules);
}

}  // namespace vx
