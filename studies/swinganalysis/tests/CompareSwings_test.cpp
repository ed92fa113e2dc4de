/*
 * Checks the text table that TCompareSwings fills as two swings are picked by clicking on bars.
 * Each test lists its pivots by hand, builds a chart through them and passes bar numbers that lie
 * between two pivots. Row 0 of the cells holds the headings, rows 1 and 2 the swings, and row 3
 * the second swing divided by the first.
 */
#include <gtest/gtest.h>

#include "core/swings/tests/ListedSwings.h"
#include "studies/swinganalysis/CompareSwings.h"

namespace vx {

namespace {

using swingtest::PricedPivot;

// Prices with two decimals.
std::unique_ptr<TChart> ChartOf(const std::vector<PricedPivot>& pivots, int bars) {
  auto chart = swingtest::MakeDatedChart(
      swingtest::BarsThrough(pivots, bars, [](int32_t b) { return swingtest::WeekdayDate(b); }));
  // The expected price cells, such as "120.00", depend on this format.
  chart->BarList->PriceFormat = 2;
  return chart;
}

}  // namespace

TEST(CompareSwings, TwoSwingsAndTheSecondOverTheFirst) {
  // H120 at bar 1 down to L100 at bar 11 (10 bars), up to H115 at bar 26 (15 bars).
  const std::vector<PricedPivot> pivots = {{1, 'H', 120}, {11, 'L', 100}, {26, 'H', 115},
                                           {30, 'L', 110}};
  auto chart = ChartOf(pivots, 30);
  swingtest::TListedSwings swings(chart.get(), swingtest::Listed(pivots));
  TCompareSwings compare;
  compare.SetHeadings(false);
  // Clear follows SetHeadings each time before the heading cell is read.
  compare.Clear();
  EXPECT_EQ(compare.Prompt, "Click on bar to select first swing.");
  EXPECT_EQ(compare.Cells[0][3], "Bars");
  ASSERT_TRUE(compare.SelectSwingAtBar(swings, *chart, 5));
  EXPECT_EQ(compare.Prompt, "Click on bar to select second swing.");
  // The change is 100 - 120 = -20, and -20 / 120 gives -16.67 %.
  EXPECT_EQ(compare.Cells[1],
            (std::array<std::string, 8>{"Swing 1", "3Jan05", "17Jan05", "10", "120.00", "100.00",
                                        "-20.00", "-16.67%"}));
  ASSERT_TRUE(compare.SelectSwingAtBar(swings, *chart, 20));
  EXPECT_EQ(compare.Prompt, "");
  EXPECT_EQ(compare.Cells[2][3], "15");
  EXPECT_EQ(compare.Cells[2][7], "15.00%");
  // Bars 15 / 10 = 1.500, price 15 / -20 = -0.750, percent 15 / -16.67 = -0.900. Dates and prices
  // have no quotient, so those cells stay empty.
  EXPECT_EQ(compare.Cells[3],
            (std::array<std::string, 8>{"Sw 2/1", "", "", "1.500", "", "", "-0.750", "-0.900"}));
  // A third click changes nothing until Clear.
  EXPECT_FALSE(compare.SelectSwingAtBar(swings, *chart, 28));
  EXPECT_EQ(compare.Step, 3);
  compare.Clear();
  EXPECT_EQ(compare.Step, 1);
  EXPECT_EQ(compare.Cells[1][7], "");

  // In calendar days: 14 days (3 to 17 January), then 21.
  compare.SetHeadings(true);
  compare.Clear();
  EXPECT_EQ(compare.Cells[0][3], "CDs");
  compare.SelectSwingAtBar(swings, *chart, 5);
  EXPECT_EQ(compare.Cells[1][3], "14");
}

// The first swing rises from 0 to 10, so its percent change would divide by zero; the price change
// is still shown.
TEST(CompareSwings, AStartPriceOfZeroLeavesThePercentEmpty) {
  const std::vector<PricedPivot> pivots = {{1, 'L', 0}, {5, 'H', 10}, {9, 'L', 4}};
  auto chart = ChartOf(pivots, 9);
  swingtest::TListedSwings swings(chart.get(), swingtest::Listed(pivots));
  TCompareSwings compare;
  compare.Clear();
  ASSERT_TRUE(compare.SelectSwingAtBar(swings, *chart, 2));
  EXPECT_EQ(compare.Cells[1][6], "10.00");
  EXPECT_EQ(compare.Cells[1][7], "");
  ASSERT_TRUE(compare.SelectSwingAtBar(swings, *chart, 7));
  // The price quotient needs only the changes, -6 / 10. The percent quotient has no first value to
  // divide by, so its cell is empty too.
  EXPECT_EQ(compare.Cells[3][6], "-0.600");
  EXPECT_EQ(compare.Cells[3][7], "");  // no "inf"
}

}  // namespace vx
