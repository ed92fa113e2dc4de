/*
 * Turns real bars into pivots that switch between low and high, holding one current pivot while
 * walking the bars in order. A bar that goes further in the pivot's direction moves it, and a bar
 * that confirms the opposite swing starts a new one. The base class confirms by a fraction of the
 * pivot price, the derived class by a multiple of the average true range or by a breakout. Run and
 * Extend must set the rule fields before a scan, because the virtual swing tests read them from
 * the object.
 */
#include "core/swings/SwingFinders.h"

#include <algorithm>
#include <cmath>

#include "core/swings/AtrSeries.h"
#include "core/chart/Charts.h"
#include "core/text/ComUtils.h"
#include "core/services/MessagePrompt.h"
#include "core/chart/Prices.h"
#include "core/swings/SwingFile.h"
#include "core/studies/SwingParams.h"

namespace vx {

namespace {

// Before any pivot of that kind is confirmed no breakout can happen.
constexpr float kNoPrevHigh = 2147483647.0f;
constexpr float kNoPrevLow = -2147483647.0f;

// The percent is divided in double and rounded once to float, the precision in which RatioOf
// returns its result, so the two compare evenly.
float Fraction(float percent) { return static_cast<float>(static_cast<double>(percent) / 100.0); }

// (To - From) / Base rounded to single precision.
float RatioOf(float to, float from, float base) {
  return static_cast<float>((static_cast<double>(to) - from) / base);
}

}  // namespace

// ---- TSwingsTool ----

TSwingsTool::TSwingsTool(const TChart& chart) : Chart(chart) {}
TSwingsTool::~TSwingsTool() = default;

int32_t TSwingsTool::RealCount() const { return Chart.GetRealBarCount(); }

// Only the bars added since the previous call are read. With the pivot on bar 10, a test of bar 14
// covers bars 11 to 13, and a test of bar 15 then adds bar 14 alone.
TSwingsTool::Between& TSwingsTool::Reach(Between& b, const TPivot& pivot, int32_t barNo) {
  const int32_t from = pivot.GetBarNumber();
  // A moved or new pivot starts the extremes afresh. So does a request for an earlier bar, as when
  // RunFromFirstBar scans again over bars that StartsWithLow has already walked.
  if (b.PivotBar != from || b.Upto > barNo - 1) b = Between{from, from};
  const int32_t last = std::min(barNo - 1, Chart.GetTotalBarCount());
  for (int32_t i = std::max(b.Upto + 1, 1); i <= last; ++i) {
    const TBar& x = Chart.GetBar(i);
    if (!b.Any) {
      b.MaxHigh = x.High;
      b.MinLow = x.Low;
      b.MaxClose = b.MinClose = x.Close;
      b.Any = true;
    } else {
      b.MaxHigh = std::max(b.MaxHigh, x.High);
      b.MinLow = std::min(b.MinLow, x.Low);
      b.MaxClose = std::max(b.MaxClose, x.Close);
      b.MinClose = std::min(b.MinClose, x.Close);
    }
    b.Upto = i;
  }
  return b;
}

// An equal high or close does not block the swing. With no bar in between, as when the bar
// directly follows the pivot, there is nothing to exceed and the answer is true.
bool TSwingsTool::NothingBeyondUp(const TBar& bar, const TPivot& pivot) {
  const Between& b = Reach(up_, pivot, bar.Number);
  if (!b.Any) return true;
  return pivot.IsOnClose() ? bar.Close >= b.MaxClose : bar.High >= b.MaxHigh;
}

bool TSwingsTool::NothingBeyondDown(const TBar& bar, const TPivot& pivot) {
  const Between& b = Reach(down_, pivot, bar.Number);
  if (!b.Any) return true;
  return pivot.IsOnClose() ? bar.Close <= b.MinClose : bar.Low <= b.MinLow;
}

// The extremes are looked up last, after the cheaper tests. Skipped calls do no harm, since Reach
// catches up on the missing bars at the next one.
bool TSwingsTool::IsUpSwing(const TBar& bar, const TPivot& lowPivot) {
  if (bar.Number - lowPivot.GetBarNumber() < MinBars) return false;
  // The price is the divisor of the ratio below.
  if (lowPivot.Price == 0) return false;
  const float price = lowPivot.IsOnClose() ? bar.Close : bar.High;
  // The move must be strictly larger than the limit. From a low of 100 with 5 percent, a high of
  // 105 gives 0.05 on both sides and fails, while 105.01 passes.
  if (!(RatioOf(price, lowPivot.Price, lowPivot.Price) > MinPercent)) return false;
  return NothingBeyondUp(bar, lowPivot);
}

// Mirror of IsUpSwing. The fall is taken as a fraction of the high, so 100 to 94 counts as 0.06.
bool TSwingsTool::IsDownSwing(const TBar& bar, const TPivot& highPivot) {
  if (bar.Number - highPivot.GetBarNumber() < MinBars) return false;
  if (highPivot.Price == 0) return false;
  const float price = highPivot.IsOnClose() ? bar.Close : bar.Low;
  if (!(RatioOf(highPivot.Price, price, highPivot.Price) > MinPercent)) return false;
  return NothingBeyondDown(bar, highPivot);
}

void TSwingsTool::ScanBars(TPivotList& list, int32_t fromBar, bool addCurrent,
                           std::unique_ptr<TPivot> pivot) {
  // While add is true, owned holds the current pivot, which is not yet in the list. Otherwise
  // current points at the list's own last pivot and owned is empty.
  std::unique_ptr<TPivot> owned = addCurrent ? std::move(pivot) : nullptr;
  TPivot* current = addCurrent ? owned.get() : (list.Empty() ? nullptr : &list.Last());
  if (!current) return;
  bool add = addCurrent;
  const int32_t real = RealCount();
  for (int32_t i = std::max(fromBar, 1); i <= real; ++i) {
    const TBar& bar = Chart.GetBar(i);
    std::unique_ptr<TPivot> next;
    if (current->IsLow()) {
      // Extension is tested before confirmation, so a bar that makes a lower low and also a wide
      // rise only moves the pivot.
      if (current->IsLowerLow(bar))
        current->MoveTo(bar);
      else if (IsUpSwing(bar, *current))
        next = TPivot::CreateHigh(bar, UseCloses);
    } else {
      if (current->IsHigherHigh(bar))
        current->MoveTo(bar);
      else if (IsDownSwing(bar, *current))
        next = TPivot::CreateLow(bar, UseCloses);
    }
    if (next) {
      // The old pivot must go into the list before owned is overwritten, or it would be destroyed.
      // In a continued list the first pivot left behind is already there and is not added twice.
      if (add) list.Add(std::move(owned));
      owned = std::move(next);
      current = owned.get();
      add = true;
    }
  }
  // The last pivot is appended although no opposite swing has confirmed it; a later Extend can
  // still move it.
  if (add) list.Add(std::move(owned));
}

// Needs at least one bar, since bar 1 supplies the starting pivot. A result equal to the real
// count can mean either no confirmation or one on the last bar.
int32_t TSwingsTool::FirstUpConfirmation() {
  const int32_t real = RealCount();
  auto pivot = TPivot::CreateLow(Chart.GetBar(1), UseCloses);
  for (int32_t i = std::max(MinBars, 1); i <= real; ++i) {
    const TBar& bar = Chart.GetBar(i);
    if (pivot->IsLowerLow(bar))
      pivot->MoveTo(bar);
    else if (IsUpSwing(bar, *pivot))
      return i;
  }
  return real;
}

int32_t TSwingsTool::FirstDownConfirmation() {
  const int32_t real = RealCount();
  auto pivot = TPivot::CreateHigh(Chart.GetBar(1), UseCloses);
  for (int32_t i = std::max(MinBars, 1); i <= real; ++i) {
    const TBar& bar = Chart.GetBar(i);
    if (pivot->IsHigherHigh(bar))
      pivot->MoveTo(bar);
    else if (IsDownSwing(bar, *pivot))
      return i;
  }
  return real;
}

bool TSwingsTool::StartsWithLow() {
  // FirstUpConfirmation() < FirstDownConfirmation(), decided at the first confirmation of
  // either. A confirmation on the last bar counts as none: both answers are then the count.
  const int32_t real = RealCount();
  // The two pivots move independently, and the up and down tests keep separate extremes, so
  // neither walk resets the other's running values.
  auto low = TPivot::CreateLow(Chart.GetBar(1), UseCloses);
  auto high = TPivot::CreateHigh(Chart.GetBar(1), UseCloses);
  for (int32_t i = std::max(MinBars, 1); i < real; ++i) {
    const TBar& bar = Chart.GetBar(i);
    bool up = false, down = false;
    if (low->IsLowerLow(bar))
      low->MoveTo(bar);
    else
      up = IsUpSwing(bar, *low);
    if (high->IsHigherHigh(bar))
      high->MoveTo(bar);
    else
      down = IsDownSwing(bar, *high);
    // When both confirm on the same bar the answer is false, because the up confirmation is then
    // not strictly earlier.
    if (up || down) return !down;
  }
  return false;
}

std::unique_ptr<TPivotList> TSwingsTool::RunFromFirstBar() {
  auto list = std::make_unique<TPivotList>();
  const bool low = StartsWithLow();
  const TBar& first = Chart.GetBar(1);
  // The scan takes ownership of the starting pivot and begins at bar 2, as bar 1 is already in it.
  // StartsWithLow and ScanBars go through the virtual methods, so the ATR finder applies its own
  // rule here.
  ScanBars(*list, 2, true,
           low ? TPivot::CreateLow(first, UseCloses) : TPivot::CreateHigh(first, UseCloses));
  return list;
}

std::unique_ptr<TPivotList> TSwingsTool::Run(const TSwingParams& params) {
  MinBars = params.MinBars;
  MinPercent = Fraction(params.SwingPct);
  UseCloses = params.UseCloses;
  // Must come before RunFromFirstBar, which reads bar 1 unconditionally.
  if (RealCount() < 1) return std::make_unique<TPivotList>();
  return RunFromFirstBar();
}

// The rule comes from the swings themselves, not from TSwingParams. On false, startIndex is left
// as it was and no scan may follow.
bool TSwingsTool::PrepareExtension(TSwings& swings, int32_t& startIndex) {
  TPivotList& pivots = swings.Pivots();
  if (pivots.Empty() || RealCount() < 1) return false;
  MinBars = swings.GetUpdateMinBars();
  MinPercent = Fraction(swings.GetUpdatePercent());
  UseCloses = swings.GetUseCloses();
  TPivot& last = pivots.Last();
  // Bars before the first loaded one are not seen: from a last pivot dated before them the swings
  // in between are unknown, and carrying it on would move it across them.
  if (last.GetDate() < Chart.GetBar(1).Date) return false;
  const int32_t index = Chart.IndexOfDate(last.GetDate());
  // Bar numbers are places in the loaded bars: a file saved when more or fewer bars were loaded
  // holds other numbers, so the pivot takes the number of its bar as loaded now.
  if (Chart.GetBar(index).Date == last.GetDate()) last.Bar.Number = index;
  // If the last pivot's date is found at bar 120, the pivot is numbered 120 and the scan starts at
  // 121. The number matters because the MinBars test and Reach both count from it.
  startIndex = index + 1;
  return true;
}

void TSwingsTool::Extend(TSwings& swings) {
  int32_t start = 0;
  if (!PrepareExtension(swings, start)) return;
  ScanBars(swings.Pivots(), start, false, nullptr);
}

// ---- TATRSwingsTool ----

TATRSwingsTool::TATRSwingsTool(const TChart& chart, TATRSeriesProvider* series)
    : TSwingsTool(chart), series_(series) {}
TATRSwingsTool::~TATRSwingsTool() = default;

// Fills atr_ for the swing tests. Run and Extend release it when they finish or fail, so the
// values never outlast the scan they were computed for.
bool TATRSwingsTool::ComputeATR() {
  const int32_t real = RealCount();
  atr_ = std::make_unique<TPriceArray>(std::max(real, 0));
  // A length below 1 (a damaged file or setting) has no series: asking the library for one
  // would show its own error text before the finder's message.
  return real > 0 && ATRLength >= 1 && series_ &&
         series_->AverageTrueRangeSeries(Chart, *atr_, real, ATRLength);
}

bool TATRSwingsTool::IsUpSwing(const TBar& bar, const TPivot& lowPivot) {
  if (bar.Number - lowPivot.GetBarNumber() < MinBars) return false;
  if (lowPivot.Price == 0) return false;
  // The move is in price units, not a fraction. With an average true range of 1.5 and a factor of
  // 2, it must exceed 3.
  const double move =
      static_cast<double>(lowPivot.IsOnClose() ? bar.Close : bar.High) - lowPivot.Price;
  // Keeps GetValue within the filled part of the series; bars before FirstValid cannot confirm a
  // swing by range.
  if (!atr_ || bar.Number < atr_->FirstValid || bar.Number > atr_->Count) return false;
  if (!(move > static_cast<double>(atr_->GetValue(bar.Number)) * ATRFactor)) return false;
  return NothingBeyondUp(bar, lowPivot);
}

bool TATRSwingsTool::IsDownSwing(const TBar& bar, const TPivot& highPivot) {
  if (bar.Number - highPivot.GetBarNumber() < MinBars) return false;
  if (highPivot.Price == 0) return false;
  const double move =
      static_cast<double>(highPivot.Price) - (highPivot.IsOnClose() ? bar.Close : bar.Low);
  if (!atr_ || bar.Number < atr_->FirstValid || bar.Number > atr_->Count) return false;
  if (!(move > std::fabs(static_cast<double>(atr_->GetValue(bar.Number))) * ATRFactor))
    return false;
  return NothingBeyondDown(bar, highPivot);
}

void TATRSwingsTool::ScanBars(TPivotList& list, int32_t fromBar, bool addCurrent,
                              std::unique_ptr<TPivot> pivot) {
  std::unique_ptr<TPivot> owned = addCurrent ? std::move(pivot) : nullptr;
  TPivot* current = addCurrent ? owned.get() : (list.Empty() ? nullptr : &list.Last());
  if (!current) return;
  bool add = addCurrent;
  // Each call starts without earlier pivots, also when continuing a list, so a breakout needs a
  // pivot that was left behind during this same scan.
  float prevHigh = kNoPrevHigh, prevLow = kNoPrevLow;
  const int32_t real = RealCount();
  for (int32_t i = std::max(fromBar, 1); i <= real; ++i) {
    const TBar& bar = Chart.GetBar(i);
    const bool waited = bar.Number - current->GetBarNumber() >= MinBars;
    std::unique_ptr<TPivot> next;
    if (current->IsLow()) {
      // A breakout skips the range test and is checked before a lower low. With a previous high of
      // 60 and a low of 52, a bar reaching 60.5 starts a high pivot even if the range rule asks
      // for 10 points, provided MinBars has passed.
      if (bar.High > prevHigh && prevHigh > current->Price && waited) {
        prevLow = current->Price;  // breakout above the last high pivot
        next = TPivot::CreateHigh(bar, UseCloses);
      } else if (current->IsLowerLow(bar)) {
        current->MoveTo(bar);
      } else if (IsUpSwing(bar, *current)) {
        prevLow = current->Price;
        next = TPivot::CreateHigh(bar, UseCloses);
      }
    } else {
      // Mirror of the breakout above: falling under the previous low is enough, and it takes
      // precedence over a higher high on the same bar.
      if (bar.Low < prevLow && prevLow < current->Price && waited) {
        prevHigh = current->Price;  // breakout below the last low pivot
        next = TPivot::CreateLow(bar, UseCloses);
      } else if (current->IsHigherHigh(bar)) {
        current->MoveTo(bar);
      } else if (IsDownSwing(bar, *current)) {
        prevHigh = current->Price;
        next = TPivot::CreateLow(bar, UseCloses);
      }
    }
    if (next) {
      if (add) list.Add(std::move(owned));
      owned = std::move(next);
      current = owned.get();
      add = true;
    }
  }
  if (add) list.Add(std::move(owned));
}

void TATRSwingsTool::AddEndPivots(TPivotList& list) {
  const int32_t real = RealCount();
  if (real < 1) return;
  const TBar& first = Chart.GetBar(1);
  const TBar& last = Chart.GetBar(real);
  if (last.Close > first.Close) {
    list.Add(TPivot::CreateLow(first, UseCloses));
    list.Add(TPivot::CreateHigh(last, UseCloses));
  } else {
    list.Add(TPivot::CreateHigh(first, UseCloses));
    list.Add(TPivot::CreateLow(last, UseCloses));
  }
}

std::unique_ptr<TPivotList> TATRSwingsTool::Run(const TSwingParams& params) {
  MinBars = params.MinBars;
  UseCloses = false;  // pivots of the ATR finder lie on highs and lows
  ATRFactor = params.ATRFactor;
  ATRLength = params.ATRLength;
  auto list = std::make_unique<TPivotList>();
  const int32_t real = RealCount();
  if (real < 1) return list;
  // At least ATRLength + 10 bars are needed: with a length of 14, 24 bars are scanned and 23 get
  // only the end pivots.
  if (real - 10 < ATRLength) {
    AddEndPivots(*list);
    return list;
  }
  if (ComputeATR())
    list = RunFromFirstBar();
  else
    AddEndPivots(*list);
  atr_.reset();
  return list;
}

void TATRSwingsTool::Extend(TSwings& swings) {
  if (swings.GetPivotCount() == 0) return;
  // The length must be set before ComputeATR reads it. If the series fails, the message is shown
  // and the pivots stay unchanged.
  ATRLength = swings.GetATRLength();
  if (!ComputeATR()) {
    atr_.reset();
    ShowMessageBox("ATR Length not valid.");
    return;
  }
  ATRFactor = swings.GetATRFactor();
  int32_t start = 0;
  if (PrepareExtension(swings, start)) ScanBars(swings.Pivots(), start, false, nullptr);
  atr_.reset();
}

}  // namespace vx
