#include "core/settings/ProgramSettings.h"

#include "core/settings/Vxini.h"

namespace vx {

void TProgramSettings::Load() {
  LiveBarCount = ReadVXIniInteger("Livedata", "BarCount", 100);
  ShowLastPrice = ReadVXIniBool("Display", "LastPrice", true);
  PopUpAlerts = ReadVXIniBool("Alerts", "popUp", false);
  TimerVisible = ReadVXIniBool("options", "TimerVisible", true);
  UseSnap = ReadVXIniBool("options", "UseSnap", true);
  SnapWeight = ReadVXIniInteger("options", "snap weight", 5);
  ShowIndicatorValues = ReadVXIniBool("options", "ShowIndicatorValues", true);
  ShowChartIndicatorValues = ReadVXIniBool("options", "ShowChartIndicatorValues", true);
}

void TProgramSettings::SetLiveBarCount(int32_t count) {
  LiveBarCount = count;
  WriteVXIniInteger("Livedata", "BarCount", count);
}

void TProgramSettings::SavePopUpAlerts() const { WriteVXIniBool("Alerts", "popUp", PopUpAlerts); }

void TProgramSettings::SetTimerVisible(bool visible) {
  TimerVisible = visible;
  WriteVXIniBool("options", "TimerVisible", visible);
}

}  // namespace vx
