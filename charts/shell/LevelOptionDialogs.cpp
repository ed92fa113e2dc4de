#include "charts/shell/LevelOptionDialogs.h"

#include <array>

#include "core/services/MessagePrompt.h"

namespace vx {

namespace {

std::array<TLevelOptionsRunner, 3>& Runners() {
  static std::array<TLevelOptionsRunner, 3> runners;
  return runners;
}

}  // namespace

void RegisterLevelOptionsDialog(TLevelOptionsDialog dialog, TLevelOptionsRunner runner) {
  Runners()[static_cast<size_t>(dialog)] = std::move(runner);
}

std::string LevelOptionsMissingText(TLevelOptionsDialog dialog) {
  static const char* const names[] = {"Previous Day Levels", "Daily Pivot Levels",
                                      "Wave Band Options"};
  return std::string("The ") + names[static_cast<size_t>(dialog)] + " cannot be shown.";
}

bool RunLevelOptionsDialog(TLevelOptionsDialog dialog, QWidget* owner, TVxChartBox* pane) {
  const TLevelOptionsRunner& run = Runners()[static_cast<size_t>(dialog)];
  if (run) return run(owner, pane);
  ShowMessageBox(LevelOptionsMissingText(dialog));
  return false;
}

}  // namespace vx
