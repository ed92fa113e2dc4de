// Day levels on intraday charts: the previous day's open, close, low and high, and the daily
// pivot levels, as price-level objects of the root set rebuilt from the desk settings.
#include "charts/panes/ui/ChartBox.h"
#include "charts/panes/DayLevels.h"
#include "core/settings/Folders.h"
#include "objects/PriceLevel.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

constexpr TColor kDayLevelSilver = 12632256;

enum TDayLevelLabel : int {
  dlPrevHigh = 26,
  dlPrevLow = 27,
  dlPrevOpen = 28,
  dlPrevClose = 29,
  dlS1 = 39,
  dlR1 = 40,
  dlS2 = 41,
  dlR2 = 42,
};

}  // namespace

std::string TVxChartBox::DeskSettingsPath() const {
  return DeskSettingsFile.empty() ? GetRootFolder() + GetDeskIniName() : DeskSettingsFile;
}

bool TVxChartBox::PreviousDayRange(TPreviousDayRange& range) const {
  return Chart && vx::PreviousDayRange(*Chart, range);
}

void TVxChartBox::AddDayLevel(bool isPivotLevel, int bar, float price, bool printLabels,
                              int labelKind, TColor colour, bool thick) {
  if (!Chart) return;
  const TChartPoint point{Chart->Bar(bar).Date, price};
  std::unique_ptr<TPrice> level;
  if (isPivotLevel)
    level = TPreviousDayLevelsPrice::CreateAt(&Objects, point);
  else
    level = TLastDayProjectionPrice::CreateAt(&Objects, point);
  level->LabelType = static_cast<uint8_t>(printLabels ? labelKind : 0);
  level->Color = colour;
  if (thick) level->Width = 3;
  RootSet().Add(std::move(level));
}

void TVxChartBox::AddLastDayProjection() {
  if (!IsIntraday()) return;
  RootSet().RemoveLastDayProjections();
  {
    const IniFile ini(DeskSettingsPath());
    const char* section = "Last Day Projection";
    DayLevelPrintLabels = ini.ReadBool(section, "PrintLabels", true);
    DayLevelHigh = ini.ReadBool(section, "high", true);
    DayLevelLow = ini.ReadBool(section, "low", true);
    DayLevelOpen = ini.ReadBool(section, "open", true);
    DayLevelClose = ini.ReadBool(section, "close", true);
    DayLevelColor = ini.ReadInteger(section, "Line Color", kDayLevelSilver);
  }
  TPreviousDayRange day;
  if (PreviousDayRange(day)) {
    auto add = [&](int bar, float price, int kind) {
      AddDayLevel(false, bar, price, DayLevelPrintLabels, kind, DayLevelColor, false);
    };
    if (DayLevelOpen) add(day.FirstBar, Chart->Bar(day.FirstBar).Open, dlPrevOpen);
    if (DayLevelClose) add(day.LastBar, Chart->Bar(day.LastBar).Close, dlPrevClose);
    if (DayLevelLow) add(day.LowBar, day.Low, dlPrevLow);
    if (DayLevelHigh) add(day.HighBar, day.High, dlPrevHigh);
  }
  Refresh();
}

void TVxChartBox::ClearLastDayProjection() {
  RootSet().RemoveLastDayProjections();
  Refresh();
}

void TVxChartBox::AddDailyPivotLevels() {
  if (!IsIntraday()) return;
  RootSet().RemovePreviousDayLevels();
  const IniFile ini(DeskSettingsPath());
  const char* section = "Daily Pivot Levels";
  const bool printLabels = ini.ReadBool(section, "PrintLabels", true);
  const bool s1 = ini.ReadBool(section, "S1", true), r1 = ini.ReadBool(section, "R1", true);
  const bool s2 = ini.ReadBool(section, "S2", true), r2 = ini.ReadBool(section, "R2", true);
  const TColor colour = ini.ReadInteger(section, "Line Color", kDayLevelSilver);
  const bool thick = ini.ReadBool(section, "Thick", false);
  TPreviousDayRange day;
  if (PreviousDayRange(day)) {
    // The open and close of the previous day's last bar, as the levels have always been taken.
    const TBarValues last = Chart->Bar(day.LastBar);
    const TDailyPivotLevels l = DailyPivotLevels(day.High, day.Low, last.Close, last.Open);
    const int at = day.LastBar + 1;  // the first bar of the last day
    auto add = [&](bool on, double price, int kind) {
      if (on) AddDayLevel(true, at, static_cast<float>(price), printLabels, kind, colour, thick);
    };
    add(r1, l.R1, dlR1);
    add(s1, l.S1, dlS1);
    add(r2, l.R2, dlR2);
    add(s2, l.S2, dlS2);
  }
  Refresh();
}

void TVxChartBox::ClearDailyPivotLevels() {
  RootSet().RemovePreviousDayLevels();
  Refresh();
}

}  // namespace vx
