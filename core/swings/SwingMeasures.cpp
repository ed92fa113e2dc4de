/*
 * Measures swings on demand from the pivots held by the manager, keeping no results of its own.
 * Pivots are fetched by degree and index, and a swing runs between two neighbouring indices or
 * from a pivot to a given bar. Divisors are tested for zero before a ratio is formed, and the two
 * ratio methods turn exceptions into a failed or partial result. The swing percent lookup also
 * changes the display state's mouse mode.
 */
#include "core/swings/SwingMeasures.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/settings/Vxrstate.h"
#include "core/swings/PivotInfo.h"
#include "core/swings/SwingsManager.h"
#include "core/text/NumberRounding.h"

namespace vx {

std::unique_ptr<TPivotInfoList> TSwingMeasures::CreatePivotInfoList(int32_t kind,
                                                                    bool withinReference) {
  if (m_.PrimaryDegree == -1 || !m_.HasPrimary()) return nullptr;
  // An empty range, which stays in force when the reference degree has no valid visible pivots.
  int32_t first = 1, last = 0;
  if (withinReference && m_.ReferenceDegree != -1 && m_.HasReference()) {
    int32_t refFirst = 1, refLast = 0;
    m_.Drawing().GetVisiblePivotRange(m_.ReferenceDegree, false, refFirst, refLast);
    if (m_.Pivots().IsValidPivotIndex(m_.ReferenceDegree, refFirst) &&
        m_.Pivots().IsValidPivotIndex(m_.ReferenceDegree, refLast)) {
      TPivotRef ref;
      m_.GetPivot(m_.ReferenceDegree, refFirst, ref);
      // Reference pivots are translated into primary indices through their bars, since the two
      // degrees number their pivots separately.
      first = m_.Pivots().NearestPivotIndex(m_.PrimaryDegree, ref.Bar);
      m_.GetPivot(m_.ReferenceDegree, refLast, ref);
      last = m_.Pivots().NearestPivotIndex(m_.PrimaryDegree, ref.Bar);
      // The nearest is the first of the primary pivots on the last reference pivot's bar (the
      // days of a week on a chart of weeks): the others stand there too.
      const int32_t lastIndex = m_.GetLastPivotIndex(m_.PrimaryDegree);
      // Here ref holds the last visible reference pivot, because the second GetPivot has
      // overwritten the first.
      const auto onBar = [&](int32_t index) {
        TPivotRef p;
        m_.GetPivot(m_.PrimaryDegree, index, p);
        return p.BarNo == ref.BarNo;
      };
      // Moves on only while the present and the next pivot both stand on that bar. If pivots 8, 9
      // and 10 share it, last goes from 8 to 10; if the nearest pivot lies on another bar, it
      // stays.
      if (last > 0)
        while (last < lastIndex && onBar(last) && onBar(last + 1)) ++last;
      // The degree's final pivot is kept out of the range: with a last index of 20, the range ends
      // at 19.
      if (last == lastIndex) --last;
    }
  } else {
    m_.Drawing().GetVisiblePivotRange(m_.PrimaryDegree, true, first, last);
  }
  if (kind == 1)
    return std::make_unique<TPivotInfoList>(TPivotInfoList::CreateInBullSwings(first, m_, last));
  if (kind == 2)
    return std::make_unique<TPivotInfoList>(TPivotInfoList::CreateInBearSwings(first, m_, last));
  return std::make_unique<TPivotInfoList>(
      TPivotInfoList::Create(first, m_.PrimaryDegree, m_, last));
}

bool TSwingMeasures::GetSwingRatios(const TBar& bar, bool inCalendarDays, bool useCloses,
                                    int32_t start1, int32_t end1, int32_t start2, int32_t end2,
                                    float& priceRatio, float& timeRatio) {
  try {
    if (!m_.HasPrimary()) return false;
    // Offsets count back from g. If the last pivot before the bar is 7, g is 8, so start 1 with
    // end 0 runs from pivot 7 to the bar, and start 2 with end 1 from pivot 6 to pivot 7.
    const int32_t g = m_.Pivots().PrimaryPivotIndexBefore(bar) + 1;
    // An offset larger than g would lead to a negative index.
    if (g < start1 || g < end1 || g < start2 || g < end2) return false;
    TPivotRef a, c;
    m_.GetPivot(m_.PrimaryDegree, g - start1, a);
    m_.GetPivot(m_.PrimaryDegree, g - start2, c);
    auto barOf = [&](int32_t end) {
      if (end == 0) return bar;
      TPivotRef r;
      m_.GetPivot(m_.PrimaryDegree, g - end, r);
      return r.Bar;
    };
    const TBar b = barOf(end1), d = barOf(end2);
    double time1, time2;
    if (inCalendarDays) {
      time1 = b.Date - a.Bar.Date;
      time2 = d.Date - c.Bar.Date;
    } else {
      if (!m_.Chart) return false;
      time1 = m_.Chart->IndexOfDate(b.Date) - m_.Chart->IndexOfDate(a.Bar.Date);
      time2 = m_.Chart->IndexOfDate(d.Date) - m_.Chart->IndexOfDate(c.Bar.Date);
    }
    // Without closes, the start pivot's kind picks the prices: a low is measured to the end bar's
    // high, a high to its low. A rise from 40 to 46 after a fall from 52 to 40 gives 6 / 12 = 0.5.
    auto size = [useCloses](const TPivotRef& from, const TBar& to) -> double {
      if (useCloses) return std::fabs(double(to.Close) - from.Bar.Close);
      return from.IsLow() ? std::fabs(double(to.High) - from.Bar.Low)
                          : std::fabs(double(to.Low) - from.Bar.High);
    };
    const double price1 = size(a, b), price2 = size(c, d);
    // The second swing must have a length in price and in time.
    if (price2 == 0 || time2 == 0) return false;
    // Both ratios are written only after every check has passed, so a false result leaves the
    // caller's values untouched.
    priceRatio = static_cast<float>(price1 / price2);
    timeRatio = static_cast<float>(time1 / time2);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TSwingMeasures::GetLastSwingRatios(int32_t degree, int32_t barNo, double& ratioToPrevious,
                                        double& ratioToSwingBeforePrevious) {
  ratioToPrevious = 0;
  ratioToSwingBeforePrevious = 0;
  try {
    if (m_.GetLastPivotIndex(degree) < 1 || !m_.Chart) return;
    // The swing holding the bar runs from pivot i to i + 1. With prices 10, 20, 15, 21 and i on
    // the 15, the swings are 6, 5 and 10, giving ratios of 1.2 and 0.6.
    const int32_t i = m_.Pivots().LastPivotIndexBefore(degree, m_.ChartBar(barNo));
    auto price = [&](int32_t index) {
      TPivotRef r;
      m_.GetPivot(degree, index, r);
      return double(r.Price);
    };
    const double current = std::fabs(price(i) - price(i + 1));
    const double previous = std::fabs(price(i - 1) - price(i));
    if (previous == 0) return;
    // Stored before pivot i - 2 is read, so this ratio survives when that pivot is missing.
    ratioToPrevious = current / previous;
    const double beforePrevious = std::fabs(price(i - 2) - price(i - 1));
    if (beforePrevious == 0) return;
    ratioToSwingBeforePrevious = current / beforePrevious;
  } catch (const std::exception&) {
    // a missing pivot ends the computation; what was stored stays
  }
}

bool TSwingMeasures::GetDegreeUseCloses(int32_t degree) {
  if (degree == m_.PrimaryDegree) return m_.GetPrimaryUseCloses();
  if (degree == m_.ReferenceDegree) return m_.GetReferenceUseCloses();
  return false;
}

double TSwingMeasures::GetSwingPercentAtDegree(int32_t degree, int32_t barNo) {
  TBar prev, next;
  bool prevIsHigh = false, prevIsLow = false;
  const bool found = m_.Pivots().GetSwingAround(degree, barNo, prev, prevIsHigh, next, prevIsLow);
  // Done before the found test, so the pick ends even when the bar lies in no swing.
  if (m_.State)
    m_.State->MouseMode = vx::mmArrow;  // ends the pick of a swing for the update dialog
  if (!found) return 0;
  double change, base;
  if (GetDegreeUseCloses(degree)) {
    change = double(next.Close) - prev.Close;
    base = prev.Close;
  } else if (prevIsHigh) {
    // The start of the swing is the base: a fall from 80 to 60 is 25 percent, while the rise back
    // is about 33.3.
    change = double(next.Low) - prev.High;
    base = prev.High;
  } else {
    change = double(next.High) - prev.Low;
    base = prev.Low;
  }
  if (base == 0) return 0;
  return std::fabs(change / base * 100.0);
}

void TSwingMeasures::GetSmallestSwing(int32_t degree, int32_t& minBars, double& minPercent) {
  // These defaults are also upper limits, as the loop only lowers them: if the smallest swing is
  // 62 percent, 50 is returned.
  minBars = 50;
  minPercent = 50.0;
  const int32_t last = m_.GetLastPivotIndex(degree);
  if (last < 1) return;
  const TPivotInfoList list =
      TPivotInfoList::Create(m_.GetFirstPivotIndex(degree), degree, m_, last);
  // The swing into the provisional last pivot is not counted.
  for (int32_t i = 0; i + 1 < list.Count(); ++i) {
    const TPivotInfo& info = list.Info(i);
    // The absolute value lets falling swings compete by size; signed, the steepest fall would win.
    minPercent = std::min(minPercent, std::fabs(double(info.PercentChange)));
    minBars = std::min(minBars, info.Bars);
  }
  // Scaling by 100 keeps two decimals: 3.456 becomes 345.6, then 346, then 3.46.
  minPercent = RoundHalfEven(minPercent * 100.0) / 100.0;
}

double TSwingMeasures::GetSwingPercentAt(bool isPrimary, int32_t barNo) {
  return GetSwingPercentAtDegree(isPrimary ? m_.PrimaryDegree : m_.ReferenceDegree, barNo);
}

}  // namespace vx
