/*
 * Checks the arrays that copy prices out of a chart's bars and the range queries on them. SixBars
 * builds a chart whose values give away their origin: the tens digit is the bar number and the
 * units digit tells the price field. Elements and bars both count from 1, and an array made from a
 * chart takes its length first and its starting bar second.
 */
#include <gtest/gtest.h>

#include "core/chart/Charts.h"
#include "core/chart/Prices.h"

namespace vx {

namespace {
// A chart of 6 bars (3 real ones and their 3 future bars) with distinct values per field.
std::unique_ptr<TChart> SixBars() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  for (int i = 1; i <= 6; ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    bar->Date = 37000 + i;
    bar->Open = 10.0f * i + 1;
    bar->High = 10.0f * i + 4;
    bar->Low = 10.0f * i;
    bar->Close = 10.0f * i + 3;  // off the midpoint, so types 3, 6 and 7 differ
    bar->Volume = 100.0f * i;
    bar->OpenInterest = 1000.0f * i;
    chart->BarList->AddBar(std::move(bar));
  }
  // Set by hand after the bars are added, so that bars 4 to 6 count as future bars.
  chart->BarList->RealCount = 3;
  chart->BarList->TotalCount = 6;
  return chart;
}
}  // namespace

TEST(PriceArrays, FillFromBarsAndPriceTypes) {
  const auto chart = SixBars();
  // Five elements from bar 3 would need a bar 7, so the last bar is repeated. Future bars are read
  // like real ones.
  TPriceArray closes(*chart, 5, 3, ptClose);
  EXPECT_EQ(closes.StartBar, 3);
  std::vector<float> got(closes.Data.begin(), closes.Data.end());
  EXPECT_EQ(got, (std::vector<float>{33, 43, 53, 63, 63}));  // bars 3, 4, 5, 6, 6

  struct Case {
    TPriceType type;
    float value;
  };  // bar 2: O 21, H 24, L 20, C 23
  // The midpoint is (24 + 20) / 2 = 22 and the typical price (24 + 20 + 23) / 3 = 67 / 3. The 9 is
  // none of the named types and reads the open, 21.
  const Case cases[] = {{ptOpen, 21},
                        {ptHigh, 24},
                        {ptLow, 20},
                        {ptClose, 23},
                        {ptOpenInterest, 2000},
                        {ptVolume, 200},
                        {ptMidpoint, 22},
                        {ptTypical, 67.0f / 3.0f},
                        {9, 21}};
  for (const auto& c : cases) {
    TPriceArray one(*chart, 1, 2, c.type);
    EXPECT_EQ(one.GetValue(1), c.value) << int(c.type);
  }
  TPriceArray before(*chart, 2, -1, ptOpen);  // bars below 1 read the first
  EXPECT_EQ(before.GetValue(1), 11);
  EXPECT_EQ(before.GetValue(2), 11);

  TOHLCArray ohlc(*chart, 2, 1);
  EXPECT_EQ(*ohlc.ValuePtr(ptLow, 2), 20);
  THLCArray hlc(*chart, 2, 1);
  EXPECT_EQ(*hlc.ValuePtr(ptClose, 1), 13);
  // Starts at bar 2, so element 2 is bar 3 with its low of 30.
  THLArray hl(*chart, 2, 2);
  EXPECT_EQ(hl.GetHigh(1), 24);
  EXPECT_EQ(hl.GetLow(2), 30);
  EXPECT_EQ(hl.GetValue(ptLow, 1), 20);
}

TEST(PriceArrays, RangesAndValidity) {
  TPriceArray a(10);
  for (int i = 1; i <= 10; ++i) a.SetValue(i, float(i == 2 ? 99 : i));
  // A range whose end lies before its start gives 0, as does one wholly past the last element
  // further down.
  EXPECT_EQ(a.MaxValue(4, 2), 0);
  a.SetFirstValid(3);
  EXPECT_EQ(a.MaxValue(1, 100), 10);  // elements 3..10: the 99 of element 2 is not valid
  EXPECT_EQ(a.MinValue(1, 100), 3);
  EXPECT_EQ(a.MinValue(11, 20), 0);
  a.SetFirstValid(0);
  EXPECT_EQ(a.MaxValue(-5, 3), 99);  // elements 1 to 3 only
  EXPECT_EQ(a.MinValue(-5, 3), 1);
  // 50 is cut to 11, one past the ten elements, which is how an array without valid data is
  // marked.
  a.SetFirstValid(50);
  EXPECT_EQ(a.FirstValid, 11);
  EXPECT_TRUE(a.NoValidData());
  EXPECT_TRUE(TPriceArray(0).NoValidData());

  TTrendArray trend(4);
  trend.SetTrend(2, 1);
  EXPECT_EQ(trend.GetTrend(2), 1);
  EXPECT_EQ(trend.StartBar, 1);
  EXPECT_EQ(trend.Count, 4);
}

}  // namespace vx
