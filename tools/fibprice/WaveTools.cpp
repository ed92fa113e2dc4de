/*
 * Projects the targets of a coming wave from primary pivots: each tool class supplies a table of
 * lists whose offsets count from the chosen pivot n, and the base class turns them into levels.
 * FirstClick finds n, checks that enough pivots precede it and has BuildWaveProjections fill the
 * own set; SecondClick trims that set if asked and hands it to FinishGroup. UpFlag, set by the
 * first click, decides which side is trimmed.
 */
#include "tools/fibprice/WaveTools.h"

#include <cmath>

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdesk.h"
#include "core/swings/SwingsManager.h"
#include "tools/fibprice/EndOfWaveDialogModel.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/PriceLevel.h"

namespace vx {

const char* const kSwingFileNeeded =
    "A swing file must be loaded to use\n\rEnd Of Wave price projections.";
const char* const kPivotTooCloseToStart =
    "Chosen pivot is too close \n\rto the beginning of Swing File.";

// Rounds by counting ticks: ratio 0.382, range 20 and base 110 give 117.64, which is 470.56 ticks
// of 0.25, so 471 ticks or 117.75.
float WaveLevel(float ratio, float range, float base, float tick) {
  const float level = ratio * range + base;
  if (!(tick > 0)) return level;
  return tick * std::nearbyint(level / tick);
}

TFibWave2Tool::TFibWave2Tool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor,
                             int32_t retColor, bool report, bool trim, bool labels,
                             bool useCloses)
    : TProjectionTool(pane, reportGrid, retColor, report),
      RetColor(retColor),
      AppColor(appColor),
      UseCloses(useCloses),
      Labels(labels),
      Trim(trim) {
  CursorNumber = crWave2;
  ApplyCursor();
}

// The base constructor has already applied the wave 2 cursor, so each body sets its own number and
// applies it again.
#define VX_WAVE_TOOL(Class, Cursor)                                                            \
  Class::Class(IToolPane& pane, ICPPGridForm* reportGrid, int32_t appColor, int32_t retColor, \
               bool report, bool trim, bool labels, bool useCloses)                          \
      : TFibWave2Tool(pane, reportGrid, appColor, retColor, report, trim, labels, useCloses) { \
    CursorNumber = Cursor;                                                                    \
    ApplyCursor();                                                                            \
  }
VX_WAVE_TOOL(TFibWave3Tool, crWave3)
VX_WAVE_TOOL(TFibWave4Tool, crWave4)
VX_WAVE_TOOL(TFibWave5Tool, crWave5)
VX_WAVE_TOOL(TFibWaveCTool, crWaveC)
#undef VX_WAVE_TOOL

// ---- The lists of each wave: range From - To, base and start, report pivots ----

std::vector<TWaveList> TFibWave2Tool::Lists() const {
  // The range is signed, start minus end: pivots 100 and 120 give -20, so ratio 0.5 falls back
  // from 120 to 110.
  return {{"FibWave2RetW1", false, -1, 0, 0, {-1, 0, 0}}};
}

std::vector<TWaveList> TFibWave3Tool::Lists() const {
  return {{"FibWave3AppW1", true, -1, -2, 0, {-2, -1, 0}},
          {"FibWave3RetW2", false, -1, 0, 0, {-1, 0, 0}}};
}

// The last list retraces the whole run since n-3: with pivots 100, 120, 110, 140 its range is -40,
// and ratio 0.5 gives 120.
std::vector<TWaveList> TFibWave4Tool::Lists() const {
  return {{"FibWave4AppW2", true, -1, -2, 0, {-2, -1, 0}},
          {"FibWave4RetW3", false, -1, 0, 0, {-1, 0, 0}},
          {"FibWave4RetW1_3", false, -3, 0, 0, {-3, 0, 0}}};
}

// The farthest offset, -4, is why this tool needs n of at least 5: pivot indexes start at 1. The
// last list is based on n-2, not on n, so its lines also start there.
std::vector<TWaveList> TFibWave5Tool::Lists() const {
  return {{"FibWave5AppW1", true, -3, -4, 0, {-4, -3, 0}},
          {"FibWave5AppW1_3", true, -1, -4, 0, {-4, -1, 0}},
          {"FibWave5RetW4", false, -1, 0, 0, {-1, 0, 0}},
          {"FibWave3_5RetW2", false, -3, -2, -2, {-3, -2, -2}}};
}

std::vector<TWaveList> TFibWaveCTool::Lists() const {
  return {{"FibWaveCAppWA", true, -1, -2, 0, {-2, -1, 0}},
          {"FibWaveCRetWB", false, -1, 0, 0, {-1, 0, 0}}};
}

// ---- Clicks ----

TChartPoint TFibWave2Tool::PivotPoint(int k, const TChartPoint& clicked) const {
  TPivotRef ref;
  if (!PrimaryPivot(k, ref)) return clicked;
  // The price is read from the chart's bar at the pivot's date, not from the price stored in the
  // pivot.
  const TBarValues bar = BarAtDate(ref.Bar.Date);
  const float price = UseCloses ? bar.Close : ref.IsHigh() ? bar.High : bar.Low;
  return PointAt(bar.Date, price);
}

TLineToolState TFibWave2Tool::FirstClick(TChartPoint point) {
  TSwingsManager* swings = Swings();
  if (!swings || !swings->HasPrimary()) {
    ShowMessageBox(kSwingFileNeeded);
    // Returning the current state keeps the tool waiting for another first click.
    return State;
  }
  const TBar bar = SwingBarAt(point.Date);
  const int n = swings->Pivots().NearestPrimaryPivotIndex(bar);
  if (n < MinimumPivotIndex()) {
    ShowMessageBox(kPivotTooCloseToStart);
    return State;
  }
  TPivotRef ref;
  UpFlag = PrimaryPivot(n, ref) && ref.IsLow();
  BuildWaveProjections(point, n);
  Show(OwnSet(), true);
  return tsSecondClick;
}

void TFibWave2Tool::BuildWaveProjections(const TChartPoint& point, int n) {
  SetOwnSet(std::make_unique<TPriceLineSet>(&Objects()));
  // Makes the report read the pivot indexes stored in the levels, which are filled below under the
  // same flag.
  PivotSource = ReportFlag;
  const float tick = TickSize();
  for (const TWaveList& w : Lists()) {
    const TRatioList list = ReadEndOfWaveRows(w.Section);
    const TChartPoint base = PivotPoint(n + w.Base, point);
    BasePrice = base.Price;
    // The sign of the range carries the direction, so highs and lows need no separate branch.
    Range = PivotPoint(n + w.RangeFrom, point).Price - PivotPoint(n + w.RangeTo, point).Price;
    for (int i = 0; i < list.Count(); ++i) {
      const TRatio& row = list.Items(i);
      if (!row.Enabled || row.Value == 0) continue;
      auto level = TPrice::CreateAt(&Objects(), base);
      level->SetPrice(WaveLevel(row.Value, Range, BasePrice, tick));
      level->LevelValue = row.Value;
      level->UseClose = UseCloses;
      level->EndOfWave = WaveNumber();
      level->Color = w.App ? AppColor : RetColor;
      level->LabelType = Labels ? (w.App ? 17 : 21) : 0;
      if (ReportFlag) {
        level->PivotIndex1 = n + w.Report[0];
        level->PivotIndex2 = n + w.Report[1];
        level->PivotIndex3 = n + w.Report[2];
      }
      AddLevel(std::move(level), w.App ? " App" : " Ret");
    }
  }
}

void TFibWave2Tool::TrimProjections(TLineSet& group) {
  // For an upward projection with a last low of 115, a target at 112.25 goes and one at 126.25
  // stays.
  const TBarValues last = Objects().Bar(Objects().RealBarCount());
  if (UpFlag)
    group.RemovePriceLinesBelow(last.Low);
  else
    group.RemovePriceLinesAbove(last.High);
}

std::string TrimmedLevelsText(int trimmed, int levels) {
  const std::string showAll = "Tick \"Show all proj.\" on the Fib Price palette to draw them.";
  if (trimmed >= levels)
    return "Every level of this projection lies beyond the last bar's range, so nothing is "
           "drawn. " + showAll;
  return std::to_string(trimmed) + " of the " + std::to_string(levels) +
         " levels lie beyond the last bar's range and are not drawn. " + showAll;
}

TLineToolState TFibWave2Tool::SecondClick(TChartPoint) {
  if (!OwnSet()) return tsFinished;
  if (Trim) {
    // Levels the price has passed already go, and the user hears how many.
    const int levels = OwnSet()->Count();
    TrimProjections(*OwnSet());
    const int trimmed = levels - OwnSet()->Count();
    if (trimmed > 0) ShowMessageBox(TrimmedLevelsText(trimmed, levels));
    // An emptied group is taken off the overlay and dropped here, before FinishGroup could ask
    // about it or commit it.
    if (OwnSet()->Count() == 0) {
      ForgetXorImage(*OwnSet());
      ForgetGroup();
      RefreshChart();
      return tsFinished;
    }
  }
  FinishGroup();
  RefreshChart();
  return tsFinished;
}

}  // namespace vx
