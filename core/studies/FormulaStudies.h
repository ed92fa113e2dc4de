// What the formula language asks of the bar-pattern studies: the single-bar tests and extreme
// scans behind IB, OB, NR(, WR(, HH(, LL(, HC( and LC( (the shared bar tests of BarTests.h), and
// the day studies behind RD(, KRD(, OSRD(, OSKRD(, SD(, SBRD( and RCD(, which the studies
// implement (TSetupFormulaStudies).
#pragma once

#include <cstdint>
#include <optional>

#include "core/studies/BarTests.h"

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

class IFormulaStudies {
 public:
  virtual ~IFormulaStudies() = default;

  // Bar indexes are 1-based chart bar numbers; the chart clamps them to its bars. The shared bar
  // tests unless an implementation answers otherwise.
  virtual bool IsInsideBar(const TChart& chart, int32_t bar) const;
  virtual bool IsOutsideBar(const TChart& chart, int32_t bar) const;
  virtual bool IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n) const;
  virtual bool IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n) const;
  // Highest high, lowest low, highest close, lowest close of Count bars from First; Index is
  // the first bar holding it. TIndexLT1 for First below 1.
  virtual float MaxPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index) const;
  virtual float MinPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index) const;
  virtual float MaxClose(const TChart& chart, int32_t first, int32_t count, int32_t& index) const;
  virtual float MinClose(const TChart& chart, int32_t first, int32_t count, int32_t& index) const;

  // The day study of the kind, made with the swing degree, tested at the bar: true for a hit,
  // false for none, nullopt when the chart cannot answer (no swings): the formula then has no
  // value at the bar. Never shows a message.
  virtual std::optional<bool> IsDayStudyHit(TChart& chart, TDayStudyKind kind, int32_t degree,
                                            int32_t bar) const = 0;
};

}  // namespace vx
