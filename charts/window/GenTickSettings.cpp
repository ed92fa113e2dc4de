/*
 * Carries the tick-bar choices between the desk ini file and a settings struct, and turns them
 * into the options a tick chart takes. Reading and writing go through one field table, so a key
 * renamed there changes for both. The range check asks the enabling rule which fields the chosen
 * mode uses, so a bad number in a disabled field does not hold the dialog open.
 */
#include "charts/window/GenTickSettings.h"

#include "core/settings/Folders.h"
#include "core/settings/IniFields.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

constexpr const char* kSection = "GenTick";

TIniFields<TGenTickSettings> GenTickFields() {
  using R = TGenTickSettings;
  using F = TIniField<R>;
  static const F f[] = {F::Switch("Extend last bar", &R::ExtendLastBar, true),
                        F::Integer("Extend Percent", &R::ExtendPercent, 10),
                        F::Switch("Is Bars per day", &R::IsBarsPerDay, true),
                        F::Integer("Bars per day", &R::BarsPerDay, 10),
                        F::Integer("Minutes per bar", &R::MinutesPerBar, 10)};
  return f;
}

}  // namespace

TGenTickSettings ReadGenTickSettings() {
  TGenTickSettings s;
  ReadIniFields(IniFile(RootPath(GetDeskIniName())), kSection, s, GenTickFields());
  return s;
}

void SaveGenTickSettings(const TGenTickSettings& s) {
  IniFile ini(RootPath(GetDeskIniName()));
  WriteIniFields(ini, kSection, s, GenTickFields());
  ini.UpdateFile();
}

TTickBarOptions TickBarChoice(const TGenTickSettings& s) {
  TTickBarOptions c;
  c.IsDay = c.IsEvening = true;
  c.IsBarsPerDay = s.IsBarsPerDay;
  // One number serves both modes and IsBarsPerDay tells how to read it: 15 minutes per bar travels
  // in BarsPerDay as 15.
  c.BarsPerDay = s.IsBarsPerDay ? s.BarsPerDay : s.MinutesPerBar;
  // In minutes mode a stored 25 percent gives 25 while merging is on and 0 while it is off.
  c.ExtendPct = s.IsBarsPerDay ? 99 : (s.ExtendLastBar ? s.ExtendPercent : 0);
  return c;
}

TGenTickField InvalidGenTickField(const TGenTickSettings& s) {
  const TGenTickEnabling e = GenTickEnabling(s.IsBarsPerDay);
  if (e.BarsPerDay && !kBarsPerDayRange.Holds(s.BarsPerDay)) return TGenTickField::BarsPerDay;
  if (e.MinutesPerBar && !kMinutesPerBarRange.Holds(s.MinutesPerBar))
    return TGenTickField::MinutesPerBar;
  if (e.Merge && !kExtendPercentRange.Holds(s.ExtendPercent)) return TGenTickField::ExtendPercent;
  return TGenTickField::None;
}

TGenTickEnabling GenTickEnabling(bool barsPerDay) {
  TGenTickEnabling e;
  e.BarsPerDay = barsPerDay;
  e.MinutesPerBar = e.Merge = !barsPerDay;
  return e;
}

}  // namespace vx
