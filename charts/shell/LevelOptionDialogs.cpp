#include "charts/shell/LevelOptionDialogs.h"

#include <array>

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

bool RunLevelOptionsDialog(TLevelOptionsDialog dialog, QWidget* owner, TVxChartBox* pane) {
  const TLevelOptionsRunner& run = Runners()[static_cast<size_t>(dialog)];
  return run ? run(owner, pane) : true;
}

}  // namespace vx
