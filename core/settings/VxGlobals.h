#pragma once
// Program-wide values read once from the main settings file at start-up, and the single
// connection-status window of the quote service.
#include <cstdint>
#include <functional>

namespace vx {

class TConnectionStatusForm;

extern int32_t LiveBarCount;           // [Livedata] BarCount, 100
extern bool ShowLastPrice;             // [Display] LastPrice, true
extern bool PopUpAlerts;               // [Alerts] popUp, false
extern bool TimerVisible;              // [options] TimerVisible, true
extern bool UseSnap;                   // [options] UseSnap, true
// [options] "snap weight", 5: the drawing tools' price snapping in percent of the price range.
extern int32_t SnapWeight;
extern bool ShowIndicatorValues;       // [options] ShowIndicatorValues, true
extern bool ShowChartIndicatorValues;  // [options] ShowChartIndicatorValues, true
extern TConnectionStatusForm* ConnectionStatusForm;

void LoadGlobalSettings();
void SetLiveBarCount(int32_t N);
void SavePopUpAlerts();
void SetTimerVisible(bool Flag);

// Makes the window through Factory (installed by the quote-service layer), once; the window lives
// until the program ends. When there is no factory or it returns none, the message box says so
// and the result is false. Installing returns the factory it replaces.
std::function<TConnectionStatusForm*()> SetConnectionStatusFormFactory(
    std::function<TConnectionStatusForm*()> Factory);
bool EnsureConnectionStatusForm();
// Whether a quote-service layer installed the factory (the program's start stays quiet without).
bool HasConnectionStatusFormFactory();

}  // namespace vx
