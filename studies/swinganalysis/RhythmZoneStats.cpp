/*
 * Holds the measures of past swings and cuts their ordered list down to a zone. A caller adds
 * stats, sorts by the measure it wants and then calls ComputeZone, which works purely by position
 * and so depends on that sort. The stats format themselves through the view they refer to, which
 * must outlive them. The list owns its stats, and the zone's pointers refer into it.
 */
#include "studies/swinganalysis/RhythmZoneStats.h"

#include <algorithm>
#include <cmath>

#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/studies/Analysis.h"

namespace vx {

std::string TSwingsUsedKindText(TSwingsUsedKind kind) {
  return kind == suBear ? "Bear" : kind == suBull ? "Bull" : "All";
}

TRZSwingStat::TRZSwingStat(IAnalysisView& view, double date, int32_t pivotIndex)
    : View(view), Date(date), PivotIndex(pivotIndex) {}

int32_t TRZSwingStat::GetCount() const {
  // Each date loses its time of day before the subtraction, so 10.9 to 11.1 counts as one day
  // although the two are only 0.2 apart.
  if (View.IsCalendarDays())
    return int32_t(std::trunc(EndDate)) - int32_t(std::trunc(StartDate));
  return View.BarOfDate(EndDate) - View.BarOfDate(StartDate);
}

std::string TRZSwingStat::DateText(double date) const {
  const TChart* chart = View.Chart();
  // Without a chart the text falls back to the date alone.
  const bool intraday = chart && chart->GetPeriodicity() == 'I';
  return FormatDateTime(intraday ? "dd-mmm-yy dddh:mm" : "dd-mmm-yy", date);
}

std::string TRZSwingStat::StartDateText() const { return DateText(StartDate); }
std::string TRZSwingStat::EndDateText() const { return DateText(EndDate); }
// Year first and fixed-width fields make text order equal date order, which the sorts rely on.
// Starts within the same minute compare equal.
std::string TRZSwingStat::DateKey() const { return FormatDateTime("yyyy-mm-dd hh:mm", StartDate); }

std::string TPRZSwingStat::GetValueText() const { return View.FormatPrice(PointProjection); }
std::string TPRZSwingStat::PercentText() const { return View.FormatPrice(PercentProjection); }

std::string TTRZSwingStat::GetValueText() const { return std::to_string(GetCount()); }

std::string TTRZSwingStat::GetSortKey() const {
  std::string count = GetValueText();
  // A count of 7 becomes "00007", so that keys compare as text in numeric order up to five digits.
  if (count.size() < 5) count.insert(0, 5 - count.size(), '0');
  return count + DateKey();
}

int32_t TRZStatList::IndexOf(const TRZSwingStat* stat) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == stat) return int32_t(i);
  return -1;
}

template <class Less>
void TRZStatList::Order(Less less) {
  std::stable_sort(items_.begin(), items_.end(),
                   [&less](const std::unique_ptr<TRZSwingStat>& a,
                           const std::unique_ptr<TRZSwingStat>& b) { return less(*a, *b); });
}

void TRZStatList::SortByPercentProjection() {
  Order([](const TRZSwingStat& a, const TRZSwingStat& b) {
    // The cast is unchecked: the list must hold TPRZSwingStat items only, here and in the point
    // sort.
    return static_cast<const TPRZSwingStat&>(a).PercentProjection <
           static_cast<const TPRZSwingStat&>(b).PercentProjection;
  });
}

void TRZStatList::SortByPointProjection() {
  Order([](const TRZSwingStat& a, const TRZSwingStat& b) {
    return static_cast<const TPRZSwingStat&>(a).PointProjection <
           static_cast<const TPRZSwingStat&>(b).PointProjection;
  });
}

void TRZStatList::SortBySortKey() {
  // The count as a number (a five-place key would misplace a count of 100000 or more), then
  // the start date.
  Order([](const TRZSwingStat& a, const TRZSwingStat& b) {
    // Counts are taken from the view at each comparison, so a switch between calendar days and
    // bars shows in the order only after another sort.
    const int32_t ca = a.GetCount(), cb = b.GetCount();
    if (ca != cb) return ca < cb;
    return a.DateKey() < b.DateKey();
  });
}

void TRZStatList::SortByDateKey() {
  Order([](const TRZSwingStat& a, const TRZSwingStat& b) { return a.DateKey() < b.DateKey(); });
}

void TRZStatList::ComputeZone() {
  // Cleared before the empty check, so an empty list reports no zone instead of keeping earlier
  // results.
  Lower = Upper = Min = Max = Median = nullptr;
  InsideCount = 0;
  const int32_t count = Count();
  if (count == 0) return;
  // The product in single precision, as the quantiles of the swing statistics take it.
  const float fraction = float(ZonePercent) / 100.0f;
  // Ten stats at 25 percent give 2.5, cut to 2: Lower is index 2, Upper 7, and 10 - 2 x 2 = 6
  // stats lie inside.
  int32_t lower = int32_t(std::trunc(float(count) * fraction));
  lower = std::clamp(lower, 0, count - 1);
  const int32_t upper = count - lower - 1;
  Lower = &Item(lower);
  Upper = &Item(upper);
  Min = &Item(0);
  Max = &Item(count - 1);
  // An even count takes the lower of the two middle items: index 4 of ten.
  Median = &Item((count + 1) / 2 - 1);
  // Written for every item, so flags from an earlier order or percent do not linger.
  for (int32_t i = 0; i < count; ++i) Item(i).Discarded = i < lower || i > upper;
  InsideCount = count - 2 * lower;
}

std::string TRZStatList::MethodCaption() const {
  return PercentMethod ? "%Change Projection" : "Range Projection";
}

std::string TRZStatList::TypeCaption() const {
  return std::string(Retrace ? "Ret" : "Alt") + (PercentMethod ? "%" : "R");
}

float ZoneValue(const TRZStatList& list, const TRZSwingStat& stat) {
  const auto& p = static_cast<const TPRZSwingStat&>(stat);
  return list.PercentMethod ? p.PercentProjection : p.PointProjection;
}

}  // namespace vx
