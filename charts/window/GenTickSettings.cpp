#include "charts/window/GenTickSettings.h"

#include "core/settings/Folders.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {
constexpr const char* kSection = "GenTick";
}

TGenTickSettings ReadGenTickSettings() {
  const IniFile ini(RootPath(GetDeskIniName()));
  TGenTickSettings s;
  s.ExtendLastBar = ini.ReadBool(kSection, "Extend last bar", true);
  s.ExtendPercent = ini.ReadInteger(kSection, "Extend Percent", 10);
  s.IsBarsPerDay = ini.ReadBool(kSection, "Is Bars per day", true);
  s.BarsPerDay = ini.ReadInteger(kSection, "Bars per day", 10);
  s.MinutesPerBar = ini.ReadInteger(kSection, "Minutes per bar", 10);
  return s;
}

void SaveGenTickSettings(const TGenTickSettings& s) {
  IniFile ini(RootPath(GetDeskIniName()));
  ini.WriteBool(kSection, "Extend last bar", s.ExtendLastBar);
  ini.WriteInteger(kSection, "Extend Percent", s.ExtendPercent);
  ini.WriteBool(kSection, "Is Bars per day", s.IsBarsPerDay);
  ini.WriteInteger(kSection, "Bars per day", s.BarsPerDay);
  ini.WriteInteger(kSection, "Minutes per bar", s.MinutesPerBar);
  ini.UpdateFile();
}

TTickBarOptions TickBarChoice(const TGenTickSettings& s) {
  TTickBarOptions c;
  c.IsDay = c.IsEvening = true;
  c.IsBarsPerDay = s.IsBarsPerDay;
  c.BarsPerDay = s.IsBarsPerDay ? s.BarsPerDay : s.MinutesPerBar;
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
