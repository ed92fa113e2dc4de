/*
 * Adds price levels taken from the previous day to an intraday pane. Both Add methods follow one
 * path: remove the earlier levels of their kind, so that repeated calls do not pile up, read the
 * options from the desk settings, find the previous day's range, add a level for each enabled
 * option and refresh. On a pane that is not intraday they return before removing anything. Without
 * a previous day the old levels go and no new ones come.
 */
#include "charts/panes/ui/ChartBoxDayLevels.h"

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/DayLevels.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "objects/PriceLevel.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// These numbers are stored in a level's LabelType, which is cast to eight bits, so they must stay
// below 256. 0 is written when labels are off and cannot serve as a kind.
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

std::string TChartBoxDayLevels::DeskSettingsPath() const {
  // A settings file named on the pane takes precedence over the desk file in the root folder.
  return box_.DeskSettingsFile.empty() ? GetRootFolder() + GetDeskIniName() : box_.DeskSettingsFile;
}

bool TChartBoxDayLevels::PreviousDayRange(TPreviousDayRange& range) const {
  return box_.Chart && vx::PreviousDayRange(*box_.Chart, range);
}

void TChartBoxDayLevels::AddDayLevel(bool isPivotLevel, int bar, float price, bool printLabels,
                                     int labelKind, TColor colour, bool thick) {
  if (!box_.Chart) return;
  // The level is anchored at the date of the given bar, so the bar number must be valid in the
  // chart.
  const TChartPoint point{box_.Chart->Bar(bar).Date, price};
  std::unique_ptr<TPrice> level;
  if (isPivotLevel)
    level = TPreviousDayLevelsPrice::CreateAt(&box_.Objects, point);
  else
    level = TLastDayProjectionPrice::CreateAt(&box_.Objects, point);
  level->LabelType = static_cast<uint8_t>(printLabels ? labelKind : 0);
  level->Color = colour;
  if (thick) level->Width = 3;
  // Ownership passes to the root set; the local pointer is empty afterwards.
  box_.RootSet().Add(std::move(level));
}

void TChartBoxDayLevels::AddLastDayProjection() {
  if (!box_.IsIntraday()) return;
  box_.RootSet().RemoveLastDayProjections();
  {
    // The settings are read anew on each call and copied into the pane's fields, which keep them
    // after this block.
    const TLastDayProjectionOptions o(IniFile{DeskSettingsPath()});
    box_.DayLevelPrintLabels = o.PrintLabels;
    box_.DayLevelHigh = o.High;
    box_.DayLevelLow = o.Low;
    box_.DayLevelOpen = o.Open;
    box_.DayLevelClose = o.Close;
    box_.DayLevelColor = o.LineColor;
  }
  TPreviousDayRange day;
  if (PreviousDayRange(day)) {
    auto add = [&](int bar, float price, int kind) {
      AddDayLevel(false, bar, price, box_.DayLevelPrintLabels, kind, box_.DayLevelColor, false);
    };
    // Each level starts at the bar its price comes from: open at the day's first bar, close at its
    // last, low and high at the bars that reached them.
    if (box_.DayLevelOpen) add(day.FirstBar, box_.Chart->Bar(day.FirstBar).Open, dlPrevOpen);
    if (box_.DayLevelClose) add(day.LastBar, box_.Chart->Bar(day.LastBar).Close, dlPrevClose);
    if (box_.DayLevelLow) add(day.LowBar, day.Low, dlPrevLow);
    if (box_.DayLevelHigh) add(day.HighBar, day.High, dlPrevHigh);
  }
  box_.Refresh();
}

void TChartBoxDayLevels::ClearLastDayProjection() {
  box_.RootSet().RemoveLastDayProjections();
  box_.Refresh();
}

void TChartBoxDayLevels::AddDailyPivotLevels() {
  if (!box_.IsIntraday()) return;
  box_.RootSet().RemovePreviousDayLevels();
  const TDailyPivotLevelsOptions o(IniFile{DeskSettingsPath()});
  const bool printLabels = o.PrintLabels, s1 = o.S1, r1 = o.R1, s2 = o.S2, r2 = o.R2;
  const TColor colour = o.LineColor;
  const bool thick = o.Thick;
  TPreviousDayRange day;
  if (PreviousDayRange(day)) {
    // The open and close of the previous day's last bar, as the levels have always been taken.
    const TBarValues last = box_.Chart->Bar(day.LastBar);
    // The close is passed before the open.
    const TDailyPivotLevels l = DailyPivotLevels(day.High, day.Low, last.Close, last.Open);
    // This bar exists because a previous day is found only when a later day has real bars. If the
    // previous day ends at bar 78, the pivot levels are anchored at bar 79, outside the day they
    // are computed from.
    const int at = day.LastBar + 1;  // the first bar of the last day
    auto add = [&](bool on, double price, int kind) {
      if (on) AddDayLevel(true, at, static_cast<float>(price), printLabels, kind, colour, thick);
    };
    add(r1, l.R1, dlR1);
    add(s1, l.S1, dlS1);
    add(r2, l.R2, dlR2);
    add(s2, l.S2, dlS2);
  }
  box_.Refresh();
}

void TChartBoxDayLevels::ClearDailyPivotLevels() {
  box_.RootSet().RemovePreviousDayLevels();
  box_.Refresh();
}

}  // namespace vx
