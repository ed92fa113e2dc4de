/*
 * Measures pivots against their neighbours and collects the results in sortable lists. A
 * TPivotInfo reads its pivot and both neighbours through the swings manager while it is
 * constructed and keeps plain values, so texts and sorts need no manager later. The list builders
 * choose which pivot indices to measure, either a plain range or the primary swings inside
 * reference swings of one direction. Each list item carries a key text that starts as its date and
 * is rewritten by each sort, and keyKind_ records how that text is to be read back.
 */
#include "core/swings/PivotInfo.h"

#include <algorithm>
#include <cstdlib>

#include "core/dates/DateFormat.h"
#include "core/swings/SwingsManager.h"
#include "core/text/NumberRounding.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

// Pads to five characters but never cuts: 12 becomes "   12", while 123456 keeps all six digits.
std::string Int5(int32_t value) {
  std::string s = std::to_string(value);
  if (s.size() < 5) s.insert(0, 5 - s.size(), ' ');
  return s;
}

// "%12.2f" of Value + 100000: the key texts of the value sorts.
std::string OffsetKey(float value) { return FormatFixed(double(value) + 100000.0, 12, 2); }

}  // namespace

// The index goes to GetPivot unchecked, so the caller must pass one that exists in the degree.
// Fields that need a missing neighbour keep the zeros of their declaration.
TPivotInfo::TPivotInfo(int32_t index, int32_t degree, TSwingsManager& manager) : Index(index) {
  TPivotRef ref;
  manager.GetPivot(degree, index, ref);
  Date = ref.Bar.Date;
  Price = ref.Price;
  Kind = ref.Kind;
  Periodicity = manager.GetPeriodicity(degree);
  const bool hasPrev = index > manager.GetFirstPivotIndex(degree);
  const bool hasNext = index < manager.GetLastPivotIndex(degree);
  if (hasPrev) {
    TPivotRef prev;
    manager.GetPivot(degree, index - 1, prev);
    Change = Price - prev.Price;
    // From 50 to 55 the change is 5 and the percent change 5 x 100 / 50 = 10. A previous price of
    // 0 skips the division and leaves 0.
    if (prev.Price != 0) PercentChange = static_cast<float>(double(Change) * 100.0 / prev.Price);
    // Dates count days with the time as the fraction, so pivots 0.4 days apart get 0 days although
    // Bars may be above 0.
    Days = int32_t(RoundHalfEven(Date - prev.Bar.Date));
    Bars = ref.BarNo - prev.BarNo;
  }
  if (hasNext) {
    TPivotRef next;
    manager.GetPivot(degree, index + 1, next);
    NextChange = next.Price - Price;
    DaysToNext = int32_t(RoundHalfEven(next.Bar.Date - Date));
    BarsToNext = next.BarNo - ref.BarNo;
    if (hasPrev) {
      InnerDaysToNext = DaysToNext;
      InnerBarsToNext = BarsToNext;
    }
  }
}

std::string TPivotInfo::DateText() const {
  if (Periodicity != 'I') return FormatDateTime("mmm-dd-yy (ddd)", Date);
  // Tuesday starts as "Tue 10:30 5Jan05 "; erasing two characters from position 2 takes "e " and
  // gives "Tu10:30 5Jan05 ". Monday loses "on" from position 1 and keeps its blank.
  std::string text = FormatDateTime("ddd hh:mm dmmmyy ", Date);
  // Monday keeps "M " before the time; the days that start with T keep two letters and no blank.
  text.erase(!text.empty() && text[0] == 'T' ? 2 : 1, 2);
  return text;
}

std::string TPivotInfo::ShortDateText() const {
  if (Periodicity != 'I') return FormatDateTime("dmmmyy", Date);
  // "15 Jan10:30" becomes "15 J10:30". The blank is searched for because the day has one or two
  // digits.
  std::string text = FormatDateTime("d mmmhh:mm", Date);
  // The month keeps its first letter, the time follows it.
  const size_t blank = text.find(' ');
  if (blank != std::string::npos && blank + 2 < text.size()) text.erase(blank + 2, 2);
  return text;
}

std::string TPivotInfo::KindText() const {
  // The padded texts are all four characters wide, which keeps columns aligned.
  return Kind == 'H' ? "High" : Kind == 'L' ? "Low " : "??  ";
}

std::string TPivotInfo::PercentChangeText() const { return FormatFixed(PercentChange, 8, 2) + "%"; }

std::string TPivotInfo::ChangePerDayText() const {
  // Days can be 0 even with a previous pivot, when both fall on nearly the same time, so the guard
  // covers more than the first pivot.
  return FormatFixed(Days != 0 ? double(Change) / Days : 0.0, 8, 2);
}

std::string TPivotInfo::ChangePerBarText() const {
  return FormatFixed(Bars != 0 ? double(Change) / Bars : 0.0, 8, 2);
}

std::string TPivotInfo::DaysText() const { return Int5(Days); }
std::string TPivotInfo::BarsText() const { return Int5(Bars); }
std::string TPivotInfo::KeyText() const { return FormatDateTime("yyyy-mm-dd hh:mm", Date); }

// ---- TPivotInfoList ----

TPivotInfoList TPivotInfoList::Create(int32_t first, int32_t degree, TSwingsManager& manager,
                                      int32_t last) {
  TPivotInfoList list;
  first = std::max(first, manager.GetFirstPivotIndex(degree));
  // Starting at first + 1 gives each entry a previous pivot to measure from. Unlike first, last is
  // not limited to the set, so the caller must keep it within the degree; a last at or below first
  // gives an empty list.
  for (int32_t i = first + 1; i <= last; ++i) list.Add(TPivotInfo(i, degree, manager));
  list.FirstIndex = first;
  list.LastIndex = last;
  return list;
}

namespace {

// One backward pass over the reference pivots: each reference swing that starts at a pivot of
// the kind takes the primary swings e..b lying wholly inside it.
TPivotInfoList CreateInSwings(char startKind, int32_t first, TSwingsManager& manager,
                              int32_t last) {
  TPivotInfoList list;
  list.FirstIndex = first;
  list.LastIndex = last;
  const int32_t primary = manager.PrimaryDegree, reference = manager.ReferenceDegree;
  if (primary < 0 || reference < 0 || !manager.HasPrimary() || !manager.HasReference())
    return list;
  int32_t b = manager.GetLastPivotIndex(primary);
  int32_t c = manager.GetLastPivotIndex(reference);
  if (b < 1 || c < 1) return list;
  auto dateOf = [&manager](int32_t degree, int32_t index) {
    TPivotRef ref;
    manager.GetPivot(degree, index, ref);
    return ref.Bar.Date;
  };
  // The latest reference pivot can only end a swing, so the walk starts with its date as the end
  // and looks for starts from the pivot before it.
  double end = dateOf(reference, c);
  while (c > 1) {
    --c;
    TPivotRef ref;
    manager.GetPivot(reference, c, ref);
    // A pivot of the other kind starts no wanted swing, but it ends the one before it, so its date
    // becomes the new end.
    if (ref.Kind != startKind) {
      end = ref.Bar.Date;
      continue;
    }
    const double start = ref.Bar.Date;
    // b is not reset between reference swings, which keeps this a single pass. With a reference
    // swing from day 10 to 20 and primary pivots 1 to 4 on days 8, 12, 17 and 22, pivot 4 lies
    // past the end, pivot 3 is taken (12 to 17), and pivot 2 is dropped because its swing began on
    // day 8.
    while (b > 1 && dateOf(primary, b) > start) {
      const int32_t e = b - 1;
      if (dateOf(primary, b) <= end && dateOf(primary, e) >= start && e >= first && b <= last)
        list.Add(TPivotInfo(b, primary, manager));
      b = e;
    }
  }
  return list;
}

}  // namespace

TPivotInfoList TPivotInfoList::CreateInBullSwings(int32_t first, TSwingsManager& manager,
                                                  int32_t last) {
  return CreateInSwings('L', first, manager, last);
}

TPivotInfoList TPivotInfoList::CreateInBearSwings(int32_t first, TSwingsManager& manager,
                                                  int32_t last) {
  return CreateInSwings('H', first, manager, last);
}

// New items go to the end under a date key whatever the last sort was, so fill the list before
// sorting it.
void TPivotInfoList::Add(const TPivotInfo& info) { items_.push_back({info.KeyText(), info}); }

double TPivotInfoList::KeyValue(int32_t i) const {
  const TItem& item = items_.at(std::size_t(i));
  // After a sort by change or percent change the number still holds the 100000 offset: a change of
  // -2.5 reads back as 99997.5. Days and bars carry no offset. Date and text sorts fall through to
  // the date.
  if (keyKind_ == TKeyKind::Number) return std::strtod(item.Key.c_str(), nullptr);
  return item.Info.Date;
}

// Scans all items because the list may be sorted by something else. The pointer refers into the
// list and must not be kept across an Add or a sort.
const TPivotInfo* TPivotInfoList::FirstByDate() const {
  const TPivotInfo* best = nullptr;
  for (const TItem& item : items_)
    if (!best || item.Info.Date < best->Date) best = &item.Info;
  return best;
}

const TPivotInfo* TPivotInfoList::LastByDate() const {
  const TPivotInfo* best = nullptr;
  for (const TItem& item : items_)
    if (!best || item.Info.Date > best->Date) best = &item.Info;
  return best;
}

std::string TPivotInfoList::GetFirstDateText() const {
  const TPivotInfo* p = FirstByDate();
  return p ? p->ShortDateText() : std::string();
}

std::string TPivotInfoList::GetLastDateText() const {
  const TPivotInfo* p = LastByDate();
  return p ? p->ShortDateText() : std::string();
}

// An empty list gives just "-".
std::string TPivotInfoList::GetDateRangeText() const {
  return GetFirstDateText() + "-" + GetLastDateText();
}

template <class KeyOf, class Less>
void TPivotInfoList::Resort(TKeyKind kind, KeyOf keyOf, Less less) {
  // Keys are rewritten before sorting because the time of day sort compares the keys themselves.
  for (TItem& item : items_) item.Key = keyOf(item.Info);
  // The stable sort lets an earlier sort break ties: sorting by date and then by days leaves
  // pivots with equal days in date order.
  std::stable_sort(items_.begin(), items_.end(), less);
  keyKind_ = kind;
}

void TPivotInfoList::SortByDate() {
  Resort(TKeyKind::Date, [](const TPivotInfo& p) { return p.KeyText(); },
         [](const TItem& a, const TItem& b) { return a.Info.Date < b.Info.Date; });
}

void TPivotInfoList::SortByPercentChange() {
  Resort(TKeyKind::Number, [](const TPivotInfo& p) { return OffsetKey(p.PercentChange); },
         [](const TItem& a, const TItem& b) {
           return a.Info.PercentChange < b.Info.PercentChange;
         });
}

void TPivotInfoList::SortByChange() {
  Resort(TKeyKind::Number, [](const TPivotInfo& p) { return OffsetKey(p.Change); },
         [](const TItem& a, const TItem& b) { return a.Info.Change < b.Info.Change; });
}

void TPivotInfoList::SortByDays() {
  Resort(TKeyKind::Number, [](const TPivotInfo& p) { return p.DaysText(); },
         [](const TItem& a, const TItem& b) { return a.Info.Days < b.Info.Days; });
}

void TPivotInfoList::SortByBars() {
  Resort(TKeyKind::Number, [](const TPivotInfo& p) { return p.BarsText(); },
         [](const TItem& a, const TItem& b) { return a.Info.Bars < b.Info.Bars; });
}

// Text comparison works here because every part has a fixed width. In mode 1 a Tuesday at 10:30
// gets "310:30", after all Monday keys starting with 2. In the last mode "01-05-2005" comes before
// "03-01-2004", since the month leads.
void TPivotInfoList::SortByTimeOfDay(int mode) {
  auto key = [mode](const TPivotInfo& p) {
    if (mode == 0) return FormatDateTime("hh:mm", p.Date);
    if (mode == 1) return std::to_string(DayOfWeek(p.Date)) + FormatDateTime("hh:mm", p.Date);
    return FormatDateTime("mm-dd-yyyy hh:mm", p.Date);
  };
  Resort(TKeyKind::Text, key, [](const TItem& a, const TItem& b) { return a.Key < b.Key; });
}

}  // namespace vx
