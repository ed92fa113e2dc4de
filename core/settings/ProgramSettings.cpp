/*
 * Loads the program's options from VX.INI and writes single ones back, both through the table
 * kFields. Load passes every row to ReadIniFields; the setters change the member first, then
 * SaveOption finds that member's row and writes it. Each load or save opens the file anew by its
 * path under the root.
 */
#include "core/settings/ProgramSettings.h"

#include <variant>

#include "core/settings/Folders.h"
#include "core/settings/IniFields.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

using R = TProgramSettings;
using F = TIniField<R>;

// The defaults are the record's own.
const R kDefaults{};

// Each option with the section that holds it: the one description of its reading and writing.
struct TSectionField {
  const char* Section;
  F Field;
};

// A new option needs a row here: without one, Load leaves the member alone and SaveOption returns
// without writing.
const TSectionField kFields[] = {
    {"Livedata", F::Integer("BarCount", &R::LiveBarCount, kDefaults.LiveBarCount)},
    {"Display", F::Switch("LastPrice", &R::ShowLastPrice, kDefaults.ShowLastPrice)},
    {"Alerts", F::Switch("popUp", &R::PopUpAlerts, kDefaults.PopUpAlerts)},
    {"options", F::Switch("TimerVisible", &R::TimerVisible, kDefaults.TimerVisible)},
    {"options", F::Switch("UseSnap", &R::UseSnap, kDefaults.UseSnap)},
    {"options", F::Integer("snap weight", &R::SnapWeight, kDefaults.SnapWeight)},
    {"options",
     F::Switch("ShowIndicatorValues", &R::ShowIndicatorValues, kDefaults.ShowIndicatorValues)},
    {"options", F::Switch("ShowChartIndicatorValues", &R::ShowChartIndicatorValues,
                          kDefaults.ShowChartIndicatorValues)},
};

// The option of Member written to VX.INI, as it stands in Settings.
template <class M>
void SaveOption(const R& settings, M R::*member) {
  for (const TSectionField& f : kFields) {
    // Member pointers of different types cannot be compared, so get_if first drops rows of another
    // type. For TimerVisible the int32_t rows give null, and the bool rows are compared until its
    // own is found.
    const auto* m = std::get_if<M R::*>(&f.Field.Member);
    if (!m || *m != member) continue;
    IniFile ini(GetVXIniPath());
    // A span of one row, so no other option is written along with it.
    WriteIniFields(ini, f.Section, settings, TIniFields<R>(&f.Field, 1));
    ini.UpdateFile();
    return;
  }
}

}  // namespace

void TProgramSettings::Load() {
  const IniFile ini(GetVXIniPath());
  for (const TSectionField& f : kFields)
    ReadIniFields(ini, f.Section, *this, TIniFields<R>(&f.Field, 1));
}

void TProgramSettings::SetLiveBarCount(int32_t count) {
  LiveBarCount = count;
  SaveOption(*this, &R::LiveBarCount);
}

// Takes no value: PopUpAlerts must already hold the new state when this is called.
void TProgramSettings::SavePopUpAlerts() const { SaveOption(*this, &R::PopUpAlerts); }

void TProgramSettings::SetTimerVisible(bool visible) {
  TimerVisible = visible;
  SaveOption(*this, &R::TimerVisible);
}

}  // namespace vx
