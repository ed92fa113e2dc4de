// Swing pivots: the turning points of a zigzag, each with its own copy of the bar it lies on,
// and the owning list of them that a swing file keeps in ascending date order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/chart/Bars.h"

namespace vx {

class TPivotsRec;

class DataSet;
}

namespace vx {

class TPivot {
 public:
  TBar Bar;              // own copy; Number is the bar number, Date the pivot's date
  char Kind = 'H';       // 'H' high pivot, 'L' low pivot
  char PriceType = 'H';  // 'H', 'L' or 'C' (on the close)
  float Price = 0.0f;    // the close on close, else the high (high pivot) or low (low pivot)

  // A pivot from a row of the pivot table; volume and open interest are 0. Throws
  // std::runtime_error for a kind other than 'H' or 'L' or a price type other than 'H', 'L', 'C'.
  static std::unique_ptr<TPivot> CreateFromRec(const TPivotsRec& row);
  static std::unique_ptr<TPivot> CreateHigh(const TBar& bar, bool onClose);
  static std::unique_ptr<TPivot> CreateLow(const TBar& bar, bool onClose);

  double GetDate() const { return Bar.Date; }
  int32_t GetBarNumber() const { return Bar.Number; }
  bool IsOnClose() const { return PriceType == 'C'; }
  bool IsHigh() const { return Kind == 'H'; }
  bool IsLow() const { return Kind == 'L'; }

  // Whether the bar takes this low (high) pivot's place: beyond Price, or level with it and no
  // weaker at the close (or at the low/high for an on-close pivot). Compared as singles.
  bool IsLowerLow(const TBar& bar) const {
    if (IsOnClose()) return bar.Close < Price || (bar.Close == Price && Bar.Low >= bar.Low);
    return bar.Low < Price || (bar.Low == Price && Bar.Close >= bar.Close);
  }
  bool IsHigherHigh(const TBar& bar) const {
    if (IsOnClose()) return bar.Close > Price || (bar.Close == Price && bar.High >= Bar.High);
    return bar.High > Price || (bar.High == Price && bar.Close >= Bar.Close);
  }
  // Copies the bar over the pivot's and takes its price again; Kind and PriceType stay.
  void MoveTo(const TBar& bar) {
    Bar = bar;
    Price = IsOnClose() ? bar.Close : IsLow() ? bar.Low : bar.High;
  }
};

// Pivots in date order, owned; access is 1-based.
class TPivotList {
 public:
  TPivotList() = default;
  // The pivots of one swing file from Pivots.cds, stable-sorted by date. Throws when the table
  // cannot be read or a row holds a pivot of an unknown kind; nothing is kept then.
  static std::unique_ptr<TPivotList> Create(int32_t swingsNo);
  // The same from an open pivot table (its filter is set to the file's rows).
  static std::unique_ptr<TPivotList> Create(vx::DataSet& pivots, int32_t swingsNo);
  TPivotList(TPivotList&&) = default;
  TPivotList& operator=(TPivotList&&) = default;

  int32_t Count() const { return int32_t(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // Pivot Index (1-based); std::out_of_range outside 1..Count.
  TPivot& GetPivot(int32_t index) const;
  TPivot& Last() const { return GetPivot(Count()); }

  void Add(std::unique_ptr<TPivot> pivot) { items_.push_back(std::move(pivot)); }
  // Inserts before position Index (1-based; Count + 1 appends).
  void Insert(int32_t index, std::unique_ptr<TPivot> pivot);
  // Takes pivot Index out of the list and hands it to the caller.
  std::unique_ptr<TPivot> Extract(int32_t index);
  // Removes (and frees) the pivot object; false when it is not in the list.
  bool Remove(const TPivot* pivot);
  void Clear() { items_.clear(); }

  // Removes every pivot dated before FromDate or after ToDate (both bounds kept) and hands the
  // removed ones back in date order: those before the range, then those after it.
  void TrimToDates(double fromDate, double toDate, TPivotList* before = nullptr,
                   TPivotList* after = nullptr);
  // 1-based index of the first pivot dated exactly at the bar's date; -1 when none.
  int32_t IndexOfBar(const TBar& bar) const;
  int32_t IndexOfDate(double date) const;
  // The pivot nearest in date to the bar (the earlier on a tie); 0 when none lies within
  // 10000 days.
  int32_t NearestIndex(const TBar& bar) const;
  int32_t NearestIndexOfDate(double date) const;
  // No two neighbouring pivots of the same kind; fewer than two pivots alternate.
  bool PivotsAlternate() const;

  // Adds rows for pivots Index to the last under SwingsNo to an open pivot table; the caller
  // saves it.
  void WriteRows(vx::DataSet& pivots, int32_t index, int32_t swingsNo) const;
  // Appends rows for pivots Index to the last under SwingsNo to Pivots.cds and saves it, under
  // the tables' lock; rows of other swing files are not touched.
  void SaveFrom(int32_t index, int32_t swingsNo) const;
  void SaveAll(int32_t swingsNo) const { SaveFrom(1, swingsNo); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<TPivot>> items_;
};

// Fills a pivot-table row from a pivot.
void PivotToRec(const TPivot& pivot, int32_t swingsNo, TPivotsRec& row);

}  // namespace vx
