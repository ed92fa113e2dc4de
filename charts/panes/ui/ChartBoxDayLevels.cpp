// Day levels on intraday charts: the previous day's open, close, low and high, and the daily
// pivot levels, as price-level objects of the root set rebuilt from the desk settings.
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/DayLevels.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "objects/PriceLevel.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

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
    const TLastDayProjectionOptions o(IniFile{DeskSettingsPath()});
    DayLevelPrintLabels = o.PrintLabels;
    DayLevelHigh = o.High;
    DayLevelLow = o.Low;
    DayLevelOpen = o.Open;
    DayLevelClose = o.Close;
    DayLevelColor = o.LineColor;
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
  const TDailyPivotLevelsOptions o(IniFile{DeskSettingsPath()});
  const bool printLabels = o.PrintLabels, s1 = o.S1, r1 = o.R1, s2 = o.S2, r2 = o.R2;
  const TColor colour = o.LineColor;
  const bool thick = o.Thick;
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
