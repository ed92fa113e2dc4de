/*
 * Keeps one callable per dialog in an array indexed by the enum's value. Run calls the one
 * registered, or shows a message and returns false, which a caller cannot tell from a cancelled
 * dialog.
 */
#include "charts/shell/LevelOptionDialogs.h"

#include "core/services/MessagePrompt.h"

namespace vx {

void TLevelOptionsDialogs::Register(TLevelOptionsDialog dialog, TLevelOptionsRunner runner) {
  runners_[static_cast<size_t>(dialog)] = std::move(runner);
}

bool TLevelOptionsDialogs::Has(TLevelOptionsDialog dialog) const {
  return static_cast<bool>(runners_[static_cast<size_t>(dialog)]);
}

std::string LevelOptionsMissingText(TLevelOptionsDialog dialog) {
  // Must follow the order of TLevelOptionsDialog; a new dialog needs a name here and a larger
  // runners_ array.
  static const char* const names[] = {"Previous Day Levels", "Daily Pivot Levels",
                                      "Wave Band Options"};
  return std::string("The ") + names[static_cast<size_t>(dialog)] + " cannot be shown.";
}

bool TLevelOptionsDialogs::Run(TLevelOptionsDialog dialog, QWidget* owner,
                               TVxChartBox* pane) const {
  // A copy: the runner may replace or remove itself while its dialog is open.
  const TLevelOptionsRunner run = runners_[static_cast<size_t>(dialog)];
  if (run) return run(owner, pane);
  ShowMessageBox(LevelOptionsMissingText(dialog));
  return false;
}

}  // namespace vx
