// The set-ups without options: a candlestick pattern of the indicator library, the highest high
// and lowest low of the chart, and the 52-week high and low up to a bar.
#pragma once

#include <cstdint>
#include <memory>

#include "core/studies/Studies.h"

namespace vx {

// 0 Hammer, 1 Hanging Man, 2 Inverted Hammer, 3 Shooting Star, 4 Evening Star, 5 Morning Star:
// the library's pattern numbers.
using TCandlePattern = uint8_t;

// Marks the bars where the pattern ends, on the high side whatever the pattern; the result shows
// the bar's close, net change and high. Each bar is classified against the average body of the
// bars up to it.
class TCandleStudy : public TStudy {
 public:
  explicit TCandleStudy(TCandlePattern pattern);

  TCandlePattern Pattern;

  std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                         const TStudyResultCallback& onResult = {}) override;
  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;
};

// The highest high and the lowest low (the first of equals) of the chart's bars.
class TCHLStudy : public TStudy {
 public:
  TCHLStudy();

  float High = 0, Low = 0;
  int32_t HighBar = 0, LowBar = 0;

  void Compute(const TChart& chart, int32_t first, int32_t last);
  // Every bar: the extremes of bars 1..Bar as texts.
  std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                         const TStudyResultCallback& onResult = {}) override;
  // Two hits: under the lowest low (1), over the highest high (2).
  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;
};

// The highest high and lowest low from the bar nearest the same day a year before (28 February
// for 29 February) up to the bar. Not offered to the scanner.
class TW52Study : public TStudy {
 public:
  TW52Study();

  double Date = 0, YearBefore = 0;

  std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                         const TStudyResultCallback& onResult = {}) override;
  // Every bar gives a result: every bar is marked over its high, without making the results.
  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;
};

}  // namespace vx
