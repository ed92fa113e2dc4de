// What the formula language asks of the bar-pattern studies: the single-bar tests and extreme
// scans behind IB, OB, NR(, WR(, HH(, LL(, HC( and LC(, and the day studies behind RD(, KRD(,
// OSRD(, OSKRD(, SD(, SBRD( and RCD(. The studies implement it with their own helpers and
// studies; TBasicFormulaStudies below answers the eight helpers on its own and has no day
// studies, so a formula table works before (and without) the studies.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace vx {

class TChart;

// The day studies by their kind number: 0 RD, 1 KRD, 2 OSRD, 3 OSKRD, 4 SBRD, 5 SD, 6 RCD.
enum TDayStudyKind : uint8_t {
  dskRD = 0,
  dskKRD = 1,
  dskOSRD = 2,
  dskOSKRD = 3,
  dskSBRD = 4,
  dskSD = 5,
  dskRCD = 6
};

// Raised by the four extreme scans for a first index below 1; the message names the scan
// ("Index > 1 called from MaxPrice", ... "MinClose").
class TIndexLT1 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IFormulaStudies {
 public:
  virtual ~IFormulaStudies() = default;

  // Bar indexes are 1-based chart bar numbers; the chart clamps them to its bars.
  virtual bool IsInsideBar(const TChart& chart, int32_t bar) const = 0;
  virtual bool IsOutsideBar(const TChart& chart, int32_t bar) const = 0;
  virtual bool IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n) const = 0;
  virtual bool IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n) const = 0;
  // Highest high, lowest low, highest close, lowest close of Count bars from First; Index is
  // the first bar holding it. TIndexLT1 for First below 1.
  virtual float MaxPrice(const TChart& chart, int32_t first, int32_t count,
                         int32_t& index) const = 0;
  virtual float MinPrice(const TChart& chart, int32_t first, int32_t count,
                         int32_t& index) const = 0;
  virtual float MaxClose(const TChart& chart, int32_t first, int32_t count,
                         int32_t& index) const = 0;
  virtual float MinClose(const TChart& chart, int32_t first, int32_t count,
                         int32_t& index) const = 0;

  // The day study of the kind, made with the swing degree, tested at the bar: true for a hit,
  // false for none, nullopt when the chart cannot answer (no swings): the formula then has no
  // value at the bar. Never shows a message.
  virtual std::optional<bool> IsDayStudyHit(TChart& chart, TDayStudyKind kind, int32_t degree,
                                            int32_t bar) const = 0;
};

// The eight helpers as the bar-pattern studies define them; every day study has no value.
class TBasicFormulaStudies : public IFormulaStudies {
 public:
  bool IsInsideBar(const TChart& chart, int32_t bar) const override;
  bool IsOutsideBar(const TChart& chart, int32_t bar) const override;
  bool IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n) const override;
  bool IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n) const override;
  float MaxPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index) const override;
  float MinPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index) const override;
  float MaxClose(const TChart& chart, int32_t first, int32_t count, int32_t& index) const override;
  float MinClose(const TChart& chart, int32_t first, int32_t count, int32_t& index) const override;
  std::optional<bool> IsDayStudyHit(TChart& chart, TDayStudyKind kind, int32_t degree,
                                    int32_t bar) const override;
};

// One shared instance, what a formula table uses unless it is given another.
const IFormulaStudies& BasicFormulaStudies();

}  // namespace vx
