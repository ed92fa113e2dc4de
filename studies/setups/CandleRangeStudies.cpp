/*
 * Three studies: one asks the indicator library whether a candle pattern ends at a bar, the other
 * two look for the highest high and lowest low over a range of bars. Evaluate answers for a single
 * bar and gives null when it has nothing to report. Scan clears the hit list, fills it for a range
 * and returns its count. Bars are numbered from 1, so Evaluate refuses lower ones and Scan raises
 * its start to 1.
 */
#include "studies/setups/CandleRangeStudies.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/dates/DateParts.h"
#include "core/indicators/IndicatorCalls.h"
#include "indicatorlib/include/Pennix4.h"
#include "studies/setups/SetupClasses.h"
#include "studies/setups/StudyAux.h"

namespace vx {

namespace {

// The library's thresholds for the candle study: long shadow 200 %, medium 75 %, small body 1 %.
constexpr int32_t kLongShadow = 200, kMediumShadow = 75, kSmallBody = 1;

// The pattern's flag at Bar, read from the bars 1..Bar of the series (prefixes of longer ones):
// only the bar itself is classified against the average body of those bars.
bool CandleAt(TOHLCArray& bars, TPriceArray& flags, int32_t bar, TCandlePattern pattern) {
  // The count passed is bar, not the size of the arrays, so later bars of a longer series cannot
  // alter the flag. A failed library call counts as no pattern.
  if (!CallIndicatorD(bars.ValuePtr(ptOpen, 1), bars.ValuePtr(ptHigh, 1), bars.ValuePtr(ptLow, 1),
                      bars.ValuePtr(ptClose, 1), flags.ValuePtr(1), bar, MKT_ID_CANDLES, pattern,
                      kLongShadow, kMediumShadow, kSmallBody, bar))
    return false;
  return flags.GetValue(bar) != 0;
}

std::string PriceText(const TChart& chart, float price) {
  return chart.FormatPrice(false, false, price);
}

}  // namespace

// ---- candles ----

TCandleStudy::TCandleStudy(TCandlePattern pattern)
    : TStudy(kCandlePatternCodes[std::min<int>(pattern, kCandlePatternCount - 1)], "Candle"),
      Pattern(pattern) {}

std::unique_ptr<TStudyResult> TCandleStudy::Evaluate(TChart& chart, int32_t bar,
                                                     const TStudyResultCallback&) {
  HighSide = LowSide = false;
  if (bar < 1) return nullptr;
  TOHLCArray bars(chart, bar, 1);
  TPriceArray flags(bar);
  if (!CandleAt(bars, flags, bar, Pattern)) return nullptr;
  HighSide = true;
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  result->SetPrices(chart, bar, true, false);
  return result;
}

int32_t TCandleStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  hits.Clear();
  firstBar = std::max(firstBar, 1);
  if (lastBar < firstBar) return 0;
  TIndicatorOperation operation;
  // One series up to lastBar serves every call, since CandleAt hands over only the prefix it needs
  // and reads back only the current bar's flag.
  TOHLCArray bars(chart, lastBar, 1);
  TPriceArray flags(lastBar);
  for (int32_t bar = firstBar; bar <= lastBar; ++bar)
    if (CandleAt(bars, flags, bar, Pattern)) AddHit(hits, bar, 0);
  return hits.Count();
}

// ---- DHL ----

TCHLStudy::TCHLStudy() : TStudy(SetupClassInfo("TCHLStudy").Name) {}

// Both ends belong to the range: bars 5 to 9 give a count of 5. Evaluate and Scan turn away an
// empty range before calling.
void TCHLStudy::Compute(const TChart& chart, int32_t first, int32_t last) {
  High = MaxPrice(chart, first, last - first + 1, HighBar);
  Low = MinPrice(chart, first, last - first + 1, LowBar);
}

std::unique_ptr<TStudyResult> TCHLStudy::Evaluate(TChart& chart, int32_t bar,
                                                  const TStudyResultCallback&) {
  HighSide = LowSide = false;
  if (bar < 1) return nullptr;
  Compute(chart, 1, bar);
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  result->HighText = PriceText(chart, High);
  result->LowText = PriceText(chart, Low);
  return result;
}

int32_t TCHLStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  hits.Clear();
  firstBar = std::max(firstBar, 1);
  if (lastBar < firstBar) return 0;
  // The search starts at firstBar, while Evaluate starts at bar 1, so the two can find different
  // extremes. A bar that holds both is added twice, once with each code.
  Compute(chart, firstBar, lastBar);
  AddHit(hits, LowBar, 1);
  AddHit(hits, HighBar, 2);
  return hits.Count();
}

// ---- W52 ----

TW52Study::TW52Study() : TStudy(SetupClassInfo("TW52Study").Name) { Enabled = false; }

std::unique_ptr<TStudyResult> TW52Study::Evaluate(TChart& chart, int32_t bar,
                                                  const TStudyResultCallback&) {
  HighSide = LowSide = false;
  if (bar < 1) return nullptr;
  Date = chart.GetBar(bar).Date;
  const TDateParts day = DecodeDateTime(Date);
  // A year before 29 February is 28 February.
  const int32_t dayBefore = day.Month == 2 && day.Day == 29 ? 28 : day.Day;
  // For 29 February 2024 this encodes 28 February 2023; keeping day 29 would ask for a date that
  // does not exist.
  YearBefore = EncodeDate(day.Year - 1, day.Month, dayBefore);
  // Capping at bar keeps the count at 1 or more. With bar 300 and a look-up of 48, the count is
  // 253.
  const int32_t first = std::min(chart.IndexOfDate(YearBefore), bar);
  const int32_t count = bar - first + 1;
  int32_t index = 0;
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  result->HighText = PriceText(chart, MaxPrice(chart, first, count, index));
  result->LowText = PriceText(chart, MinPrice(chart, first, count, index));
  return result;
}

int32_t TW52Study::Scan(TChart&, int32_t firstBar, int32_t lastBar, THits& hits) {
  hits.Clear();
  for (int32_t bar = std::max(firstBar, 1); bar <= lastBar; ++bar) AddHit(hits, bar, 0);
  return hits.Count();
}

}  // namespace vx
