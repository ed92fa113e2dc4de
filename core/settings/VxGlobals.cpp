/*
 * Keeps program-wide settings in plain globals, which LoadGlobalSettings fills from the main
 * settings file, and makes the connection-status window on demand through an installed factory.
 * The defaults stand both at the definitions and in LoadGlobalSettings, so a new default has to go
 * into both. The Set functions change the global and the file together, while SavePopUpAlerts
 * stores whatever the caller has assigned to PopUpAlerts.
 */
#include "core/settings/VxGlobals.h"

#include <utility>

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"

namespace vx {

int32_t LiveBarCount = 100;
bool ShowLastPrice = true;
bool PopUpAlerts = false;
bool TimerVisible = true;
bool UseSnap = true;
int32_t SnapWeight = 5;
bool ShowIndicatorValues = true;
bool ShowChartIndicatorValues = true;
TConnectionStatusForm* ConnectionStatusForm = nullptr;

namespace {
// A local static is built on first use, so a factory can be installed even from another file's
// static initialiser.
std::function<TConnectionStatusForm*()>& Factory() {
  static std::function<TConnectionStatusForm*()> f;
  return f;
}
}  // namespace

void LoadGlobalSettings() {
  ConnectionStatusForm = nullptr;
  LiveBarCount = ReadVXIniInteger("Livedata", "BarCount", 100);
  ShowLastPrice = ReadVXIniBool("Display", "LastPrice", true);
  PopUpAlerts = ReadVXIniBool("Alerts", "popUp", false);
  TimerVisible = ReadVXIniBool("options", "TimerVisible", true);
  UseSnap = ReadVXIniBool("options", "UseSnap", true);
  SnapWeight = ReadVXIniInteger("options", "snap weight", 5);
  ShowIndicatorValues = ReadVXIniBool("options", "ShowIndicatorValues", true);
  ShowChartIndicatorValues = ReadVXIniBool("options", "ShowChartIndicatorValues", true);
}

void SetLiveBarCount(int32_t N) {
  LiveBarCount = N;
  WriteVXIniInteger("Livedata", "BarCount", N);
}

void SavePopUpAlerts() { WriteVXIniBool("Alerts", "popUp", PopUpAlerts); }

void SetTimerVisible(bool Flag) {
  TimerVisible = Flag;
  WriteVXIniBool("options", "TimerVisible", Flag);
}

std::function<TConnectionStatusForm*()> SetConnectionStatusFormFactory(
    std::function<TConnectionStatusForm*()> F) {
  return std::exchange(Factory(), std::move(F));
}

bool HasConnectionStatusFormFactory() { return static_cast<bool>(Factory()); }

bool EnsureConnectionStatusForm() {
  if (ConnectionStatusForm) return true;
  TConnectionStatusForm* form = nullptr;
  try {
    // A factory that throws counts as one that returns none. The pointer then stays null, and the
    // next call tries again.
    if (Factory()) form = Factory()();
  } catch (...) {
    form = nullptr;
  }
  if (!form) {
    ShowMessageBox(
        "The connection to the quote service failed." + MessageLineBreak +
        "Please run the VX Installer to make sure that the quote service utility is installed.");
    return false;
  }
  ConnectionStatusForm = form;
  return true;
}

}  // namespace vx
