/*
 * Turns stored pivot rows into pivot objects and back, and keeps them in a list that owns them.
 * Loading filters an open table to one swing file, checks and copies each row, then sorts by date.
 * Lookups and edits use 1-based positions over a 0-based vector. Add and Insert do not check
 * dates, so callers must keep the order that the tie rule of the nearest search relies on. Saving
 * runs the other way, appending one row for each pivot.
 */
#include "core/swings/Pivots.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

namespace vx {

namespace {

constexpr double kNearestLimitDays = 10000.0;

}  // namespace

// ---- TPivot ----

std::unique_ptr<TPivot> TPivot::CreateFromRec(const TPivotsRec& row) {
  if (row.Type != 'H' && row.Type != 'L')
    throw std::runtime_error("Pivot of unknown kind in swing file " + std::to_string(row.SwingsNo));
  if (row.PriceType != 'H' && row.PriceType != 'L' && row.PriceType != 'C')
    throw std::runtime_error("Pivot of unknown price type in swing file " +
                             std::to_string(row.SwingsNo));
  auto p = std::make_unique<TPivot>();
  p->Bar.Number = row.BarNo;
  p->Bar.Date = row.Date;
  p->Bar.Open = row.Open;
  p->Bar.High = row.High;
  p->Bar.Low = row.Low;
  p->Bar.Close = row.Close;
  p->Kind = row.Type;
  p->PriceType = row.PriceType;
  p->Price = row.Price;
  return p;
}

// The price follows the chosen side: a bar with High 105 and Close 103 gives Price 103 and type
// 'C' on the close, else 105 and 'H'.
std::unique_ptr<TPivot> TPivot::CreateHigh(const TBar& bar, bool onClose) {
  auto p = std::make_unique<TPivot>();
  p->Bar = bar;
  p->Kind = 'H';
  p->PriceType = onClose ? 'C' : 'H';
  p->Price = onClose ? bar.Close : bar.High;
  return p;
}

std::unique_ptr<TPivot> TPivot::CreateLow(const TBar& bar, bool onClose) {
  auto p = std::make_unique<TPivot>();
  p->Bar = bar;
  p->Kind = 'L';
  p->PriceType = onClose ? 'C' : 'L';
  p->Price = onClose ? bar.Close : bar.Low;
  return p;
}

void PivotToRec(const TPivot& pivot, int32_t swingsNo, TPivotsRec& row) {
  row.SwingsNo = swingsNo;
  row.Type = pivot.Kind;
  row.PriceType = pivot.PriceType;
  row.Price = pivot.Price;
  row.BarNo = pivot.Bar.Number;
  row.Date = pivot.Bar.Date;
  row.High = pivot.Bar.High;
  row.Low = pivot.Bar.Low;
  row.Open = pivot.Bar.Open;
  row.Close = pivot.Bar.Close;
}

// ---- TPivotList ----

std::unique_ptr<TPivotList> TPivotList::Create(int32_t swingsNo) {
  vx::DataSet ds = OpenTable("Pivots.cds");
  return Create(ds, swingsNo);
}

std::unique_ptr<TPivotList> TPivotList::Create(vx::DataSet& ds, int32_t swingsNo) {
  auto list = std::make_unique<TPivotList>();
  vx::Field& key = ds.FieldByName("SwingsNo");
  // The filter is still set on the caller's table after the return.
  ds.SetFilter([&key, swingsNo](vx::DataSet&) { return key.AsInteger() == swingsNo; });
  for (ds.First(); !ds.Eof(); ds.Next()) list->Add(TPivot::CreateFromRec(TPivotsRec(ds)));
  // The program writes rows in date order; rows put in by other means are put in order here.
  std::stable_sort(list->items_.begin(), list->items_.end(),
                   [](const auto& a, const auto& b) { return a->Bar.Date < b->Bar.Date; });
  return list;
}

// Last() on an empty list asks for index 0 and so throws here too.
TPivot& TPivotList::GetPivot(int32_t index) const {
  if (index < 1 || index > Count())
    throw std::out_of_range("Pivot index " + std::to_string(index) + " out of bounds (1.." +
                            std::to_string(Count()) + ")");
  return *items_[std::size_t(index - 1)];
}

void TPivotList::Insert(int32_t index, std::unique_ptr<TPivot> pivot) {
  // Out-of-range positions are pulled in, not refused: with three pivots, 0 becomes 1 and 9
  // becomes 4, which appends.
  index = std::clamp(index, 1, Count() + 1);
  items_.insert(items_.begin() + (index - 1), std::move(pivot));
}

std::unique_ptr<TPivot> TPivotList::Extract(int32_t index) {
  // Must come before the iterator arithmetic, which is undefined outside the list.
  GetPivot(index);  // bounds
  auto it = items_.begin() + (index - 1);
  std::unique_ptr<TPivot> p = std::move(*it);
  items_.erase(it);
  return p;
}

bool TPivotList::Remove(const TPivot* pivot) {
  // Matches the object itself, not its date or price; after a removal the caller's pointer
  // dangles.
  auto it = std::find_if(items_.begin(), items_.end(),
                         [pivot](const auto& p) { return p.get() == pivot; });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

// Both outputs may be the same list, as TSwings::TrimPivots passes. Without an output list the
// removed pivots are freed.
void TPivotList::TrimToDates(double fromDate, double toDate, TPivotList* before,
                             TPivotList* after) {
  std::vector<std::unique_ptr<TPivot>> kept;
  kept.reserve(items_.size());
  for (auto& p : items_) {
    const double d = p->Bar.Date;
    if (d < fromDate) {
      if (before) before->Add(std::move(p));
    } else if (d > toDate) {
      if (after) after->Add(std::move(p));
    } else {
      kept.push_back(std::move(p));
    }
  }
  // The old vector now holds only null pointers and freed-to-be leftovers, so it is replaced
  // whole.
  items_ = std::move(kept);
}

int32_t TPivotList::IndexOfBar(const TBar& bar) const { return IndexOfDate(bar.Date); }

// Dates must be equal as doubles, time of day included.
int32_t TPivotList::IndexOfDate(double date) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Bar.Date == date) return int32_t(i + 1);
  return -1;
}

int32_t TPivotList::NearestIndex(const TBar& bar) const { return NearestIndexOfDate(bar.Date); }

int32_t TPivotList::NearestIndexOfDate(double date) const {
  double best = kNearestLimitDays;
  int32_t result = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const double d = std::fabs(date - items_[i]->Bar.Date);
    // Strictly less, so the first of two equals stays: for pivots dated 100 and 104, date 102
    // gives index 1. A pivot exactly 10000 days away is not found.
    if (d < best) {
      best = d;
      result = int32_t(i + 1);
    }
  }
  return result;
}

bool TPivotList::PivotsAlternate() const {
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (items_[i]->Kind == items_[i - 1]->Kind) return false;
  return true;
}

void TPivotList::WriteRows(vx::DataSet& pivots, int32_t index, int32_t swingsNo) const {
  TPivotsRec row;
  // An index past the last pivot writes nothing.
  for (int32_t i = std::max(index, 1); i <= Count(); ++i) {
    PivotToRec(GetPivot(i), swingsNo, row);
    pivots.Append();
    row.WriteRow(pivots);
    pivots.Post();
  }
}

void TPivotList::SaveFrom(int32_t index, int32_t swingsNo) const {
  // Taken before the table is read, so that reading, appending and saving form one step under the
  // lock.
  vx::TableFolderLock lock(GetDbFolder());
  vx::DataSet ds = OpenTable("Pivots.cds");
  WriteRows(ds, index, swingsNo);
  SaveTable(ds, "Pivots.cds");
}

}  // namespace vx
