// The statistics behind a rhythm zone: one measure per past swing (a price projection or a
// count of days or bars) with the dates of the swing it was taken from, and the ordered list of
// them whose middle part, after a percentage is discarded at both ends, is the zone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class IAnalysisView;

// Which pivots a rhythm zone reads: all, the primary pivots inside the reference bear swings,
// those inside its bull swings.
enum TSwingsUsedKind : uint8_t { suAll = 4, suBear = 5, suBull = 6 };
std::string TSwingsUsedKindText(TSwingsUsedKind kind);  // "All", "Bear", "Bull"

class TRZSwingStat {
 public:
  TRZSwingStat(IAnalysisView& view, double date, int32_t pivotIndex);
  virtual ~TRZSwingStat() = default;
  TRZSwingStat(const TRZSwingStat&) = delete;
  TRZSwingStat& operator=(const TRZSwingStat&) = delete;

  virtual std::string GetValueText() const = 0;
  virtual std::string GetSortKey() const { return GetValueText(); }

  // Calendar days between the swing's dates while the view counts calendar days, else bars.
  int32_t GetCount() const;
  // "dd-mmm-yy", with "dddh:mm" after a blank on intraday charts.
  std::string StartDateText() const;
  std::string EndDateText() const;
  std::string DateKey() const;  // "yyyy-mm-dd hh:mm" of StartDate

  IAnalysisView& View;
  double Date = 0;  // the past pivot's
  int32_t PivotIndex = 0;
  double StartDate = 0, EndDate = 0;  // the swing or swings measured
  bool Discarded = false;

 protected:
  std::string DateText(double date) const;
};

class TPRZSwingStat : public TRZSwingStat {
 public:
  using TRZSwingStat::TRZSwingStat;
  std::string GetValueText() const override;  // the price text of PointProjection
  std::string PointText() const { return GetValueText(); }
  std::string PercentText() const;
  float PointProjection = 0, PercentProjection = 0;
};

class TTRZSwingStat : public TRZSwingStat {
 public:
  using TRZSwingStat::TRZSwingStat;
  std::string GetValueText() const override;  // the count
  // The count left-padded with "0" to five places, then DateKey.
  std::string GetSortKey() const override;
};

class TRZStatList {
 public:
  explicit TRZStatList(int32_t zonePercent) : ZonePercent(zonePercent) {}

  void Add(std::unique_ptr<TRZSwingStat> stat) { items_.push_back(std::move(stat)); }
  int32_t Count() const { return int32_t(items_.size()); }
  TRZSwingStat& Item(int32_t i) const { return *items_.at(std::size_t(i)); }
  int32_t IndexOf(const TRZSwingStat* stat) const;

  // Orders ascending, equal values keeping their order: price stats by a projection's value,
  // time stats by their count and then their start date, both by DateKey.
  void SortByPercentProjection();
  void SortByPointProjection();
  void SortBySortKey();
  void SortByDateKey();

  // The zone in the current order: Lower at Trunc(Count x (ZonePercent / 100 as a single))
  // clipped to the list, Upper as far from the end, Min, Max, the Median at (Count + 1) div 2 - 1;
  // every stat outside Lower..Upper Discarded; InsideCount the stats from Lower to Upper. On an
  // empty list all are none and InsideCount is 0.
  void ComputeZone();
  bool HasZone() const { return Lower && Upper && Median; }

  int32_t ZonePercent = 0;
  const TRZSwingStat* Lower = nullptr;
  const TRZSwingStat* Upper = nullptr;
  const TRZSwingStat* Min = nullptr;
  const TRZSwingStat* Max = nullptr;
  const TRZSwingStat* Median = nullptr;
  int32_t InsideCount = 0;
  // The list's measure: price stats by % change (else by price range); the retrace or the
  // alternate list.
  bool PercentMethod = false;
  bool Retrace = false;
  // "%Change Projection" or "Range Projection".
  std::string MethodCaption() const;
  // "Ret%", "RetR", "Alt%" or "AltR".
  std::string TypeCaption() const;

 private:
  template <class Less>
  void Order(Less less);
  std::vector<std::unique_ptr<TRZSwingStat>> items_;
};

// The value a price stat shows in its list: its percent projection for a list by % change,
// else its point projection.
float ZoneValue(const TRZStatList& list, const TRZSwingStat& stat);

}  // namespace vx
