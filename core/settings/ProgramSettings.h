// The program-wide options of the main settings file, read once at start (Load) and kept by the
// program's services; a command that changes one writes it back. One table in the source gives
// each option's section, key and kind; the defaults are the members' initial values.
#pragma once

#include <cstdint>

namespace vx {

struct TProgramSettings {
  int32_t LiveBarCount = 100;            // [Livedata] BarCount
  bool ShowLastPrice = true;             // [Display] LastPrice
  bool PopUpAlerts = false;              // [Alerts] popUp
  bool TimerVisible = true;              // [options] TimerVisible
  bool UseSnap = true;                   // [options] UseSnap
  // [options] "snap weight": the drawing tools' price snapping in percent of the price range.
  int32_t SnapWeight = 5;
  bool ShowIndicatorValues = true;       // [options] ShowIndicatorValues
  bool ShowChartIndicatorValues = true;  // [options] ShowChartIndicatorValues

  // Every option from VX.INI (the defaults above where a key is missing).
  void Load();
  // The option set and written to VX.INI.
  void SetLiveBarCount(int32_t count);
  void SavePopUpAlerts() const;
  void SetTimerVisible(bool visible);
};

}  // namespace vx
