#pragma once
// The option dialogs the right button opens on the swing panel: "Previous Day Levels" and "Daily
// Pivot Levels" (the desk settings the day levels read) and "Wave Band Options" (the wave bands'
// ranges and colours). The owner of the panel's buttons adds a runner for each when it is built;
// a dialog without one says it cannot be shown and counts as cancelled: nothing was chosen.
#include <array>
#include <functional>
#include <string>

class QWidget;

namespace vx {

class TVxChartBox;

enum class TLevelOptionsDialog { PreviousDayLevels, DailyPivotLevels, WaveBands };

// Shows the dialog modally over Owner for the active price pane; true on OK (the settings
// written, the wave bands' ranges and colours taken).
using TLevelOptionsRunner = std::function<bool(QWidget* owner, TVxChartBox* pane)>;

// The dialogs of one swing panel, which go with it.
class TLevelOptionsDialogs {
 public:
  // Replaces the runner of a dialog (an empty function removes it).
  void Register(TLevelOptionsDialog dialog, TLevelOptionsRunner runner);
  bool Has(TLevelOptionsDialog dialog) const;
  bool Run(TLevelOptionsDialog dialog, QWidget* owner, TVxChartBox* pane) const;

 private:
  std::array<TLevelOptionsRunner, 3> runners_;
};
// What a dialog without a runner says: "The Wave Band Options cannot be shown."
std::string LevelOptionsMissingText(TLevelOptionsDialog dialog);

}  // namespace vx
