/*
 * Checks the swing table's rows, sorting, bins, statistics and text lines against swings whose
 * figures are known. Most tests share a fixture that lists pivots 2 to 12 in date order. Sorting
 * reorders that list in place, and the bins and labels are then computed for the same column, so
 * each sort must come before the binning that relies on it. The equal-key test builds its own
 * chart, because it needs swings of identical length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/swings/tests/ListedSwings.h"
#include "studies/swinganalysis/SwingTable.h"

namespace vx {

namespace {

// Members are built in the order declared: the swings take the chart's pointer and the list reads
// the swings, so the three must stay in this order. Until a test sorts the list, item i is pivot i
// + 2.
struct TableStandIn : ::testing::Test {
  std::unique_ptr<TChart> chart = swingtest::StandInChart();
  swingtest::TListedSwings swings{chart.get(), swingtest::Listed(swingtest::StandInPivots())};
  TPivotInfoList list = TPivotInfoList::Create(1, 1, swings, 12);  // pivots 2..12
};

// Bins count from 1 but the returned vector from 0, so the label of bin b is at out[b - 1]. A bin
// without a label gives an empty string, which keeps the positions aligned.
std::vector<std::string> Labels(const TPivotInfoList& list, const TSwingBins& bins, int column,
                                bool advances) {
  std::vector<std::string> out;
  for (int b = 1; b <= bins.BinCount; ++b)
    out.push_back(BinLabel(list, bins, column, b, advances, nullptr));
  return out;
}

}  // namespace

TEST_F(TableStandIn, TableRowsAndTheirSortColumns) {
  const std::vector<std::string> row = SwingTableRow(list.Info(4), nullptr);  // pivot 6
  ASSERT_EQ(row.size(), 13u);
  EXPECT_EQ(row[0], "6");
  EXPECT_EQ(row[1], " Tue");
  EXPECT_EQ(row[2], "2/1/2005");
  EXPECT_EQ(row[4], " High");
  EXPECT_EQ(row[6], "   36.36%");
  EXPECT_EQ(row[7], "11");
  EXPECT_EQ(row[8], "7");
  // Points per calendar day: the swing of 40 points over 11 days gives 3.64.
  EXPECT_EQ(row[9], "    3.64");
  EXPECT_EQ(row[11], "40");
  // Cell 12 holds the unrounded percentage behind the 36.36% of cell 6. Both sides are narrowed to
  // float, so the digits lost in the text do not matter.
  EXPECT_EQ(float(std::stod(row[12])), float(40.0 * 100 / 110));
  // Columns 5 and 6 sort through the plain numbers in cells 11 and 12, and column 7 through its
  // own cells. Columns 3 and 0 name no key column, which is given as -1.
  EXPECT_EQ(SwingTableSortKeyColumn(5), 11);
  EXPECT_EQ(SwingTableSortKeyColumn(6), 12);
  EXPECT_EQ(SwingTableSortKeyColumn(7), 7);
  EXPECT_EQ(SwingTableSortKeyColumn(3), -1);
  EXPECT_EQ(SwingTableSortKeyColumn(0), -1);
  EXPECT_EQ(kSwingTableColumnSpecs[11].Width, 0);  // hidden

  // An intraday pivot shows its time.
  TPivotInfo p = list.Info(0);
  // The fraction of a date is the time of day: 14.5 / 24 is 14:30.
  p.Date += 14.5 / 24;
  EXPECT_EQ(SwingTableRow(p, nullptr)[2], "1/6/2005 14:30");

  // Sorting by "Swing% " orders by the number: 12.0 %, 14.4 %, -15.7 % ... not by the text.
  SortPivotsByColumn(list, 6);
  EXPECT_EQ(list.Info(0).Index, 7);   // -16.67 %
  EXPECT_EQ(list.Info(10).Index, 6);  // 36.36 %
}

TEST_F(TableStandIn, BinsOfTheSortColumnWithTheirLabels) {
  // Advances by calendar days: 3, 5, 5, 7, 7, 11 in eight bins of one day from 3.
  SortPivotsByColumn(list, 7);
  // The bin is the distance from the least value in bin widths, cut to a whole number, plus 1.
  // With (11 - 3) / 8 = 1 day a bin, 5 days gives 2 + 1 = bin 3.
  const TSwingBins eight = ComputeBins(list, 7, 8, true);
  EXPECT_EQ(eight.Count, 6);
  EXPECT_EQ(eight.BinCount, 8);
  EXPECT_EQ(eight.Bins[1], 1);
  EXPECT_EQ(eight.Bins[3], 2);
  EXPECT_EQ(eight.Bins[5], 2);
  EXPECT_EQ(eight.Bins[8], 1);  // 11 lands on 9, capped at the last bin
  // A label gives the least and greatest value found in the bin, not the bin's edges, so the
  // capped last bin reads 11-11.
  EXPECT_EQ(Labels(list, eight, 7, true),
            (std::vector<std::string>{"3-3", "", "5-5", "", "7-7", "", "", "11-11"}));
  // The clicked bin is passed counting from 0, so 2 reports bin 3. Its two values out of six
  // advances make 33.33%.
  EXPECT_EQ(BinClickMessage(list, eight, 7, 2, true, nullptr),
            "Bin 3 has 2 \"CDs\" values\r\nMin value =     5\r\nMax value =     5\r\n"
            "% of total = 33.33%");
  EXPECT_EQ(GraphSwingsUsedText(0, 7, true, eight.Count), "All adv (6)");

  // Advances by percent change in twenty bins: 12.0 to 36.4 %; labels only on bins 1, 10, 20.
  SortPivotsByColumn(list, 6);
  const TSwingBins twenty = ComputeBins(list, 6, 20, true);
  std::vector<std::string> expected(20);
  expected[0] = " 12.0- 12.0%";
  // Index 9 is bin 10. The width is about (36.36 - 12.04) / 20 = 1.22, and 23.8 lies about 9.7
  // widths above the least value, hence 9 + 1.
  expected[9] = " 23.8- 23.8%";
  expected[19] = " 36.4- 36.4%";
  EXPECT_EQ(Labels(list, twenty, 6, true), expected);
  for (int b : {1, 2, 7, 10, 17, 20}) EXPECT_EQ(twenty.Bins[std::size_t(b)], 1) << b;

  // Date order: each pivot's percent change in its own bin, no labels.
  SortPivotsByColumn(list, 2);
  // The eight bins asked for and the advances flag do not limit date order: all 11 pivots get a
  // bin, and bin 2 holds pivot 3's decline with its sign.
  const TSwingBins dates = ComputeBins(list, 2, 8, true);
  EXPECT_EQ(dates.BinCount, 11);
  EXPECT_FLOAT_EQ(float(dates.Bins[2]), -12.5f);
  EXPECT_EQ(BinLabel(list, dates, 2, 1, true, nullptr), "");
  EXPECT_EQ(GraphSwingsUsedText(1, 2, true, 11), "Bull (11)");
}

TEST(SwingTableBins, EqualKeysFillBinOneAndWideRangesStayInRange) {
  // Every swing three bars long.
  auto chart = swingtest::MakeDatedChart(std::vector<swingtest::DatedBar>(
      13, swingtest::DatedBar{38355, 110, 90}));
  // The bars start as 13 copies with one date; each now gets its own day, in bar order.
  for (int i = 0; i < 13; ++i) chart->GetBar(i + 1).Date = 38355 + i;
  swingtest::TListedSwings swings(chart.get(),
                                  {{1, 'L'}, {4, 'H'}, {7, 'L'}, {10, 'H'}, {13, 'L'}});
  TPivotInfoList list = TPivotInfoList::Create(1, 1, swings, 5);
  SortPivotsByColumn(list, 8);
  const TSwingBins bins = ComputeBins(list, 8, 8, true);
  // Pivots 2 to 5 hold two advances and two declines, all three bars long. With no spread between
  // least and greatest, both advances go to bin 1.
  EXPECT_EQ(bins.Bins[1], 2);
  EXPECT_EQ(bins.Count, 2);
  EXPECT_EQ(bins.Beeps, 0);
  // More bins than the graph holds: the values past the 500th only beep.
  const TSwingBins many = ComputeBins(list, 8, 100000, false);
  EXPECT_EQ(many.BinCount, 500);
  EXPECT_EQ(many.Bins[1], 2);
}

TEST_F(TableStandIn, AdvanceAndDeclineStatistics) {
  // Pivot 12 is the sixth advance for the bins but is left out here. For five values at 10%, the
  // lower index Trunc(6 x 0.1) - 1 = -1 is held at item 0 and the upper is Trunc(6 x 0.9) - 1 =
  // item 4, so both meet the extremes.
  const TSwingStatistics tenth = ComputeSwingStatistics(list, 10);
  EXPECT_EQ(tenth.DateRange, "6Jan05-7Mar05");
  // Advances 12.0, 14.4, 20.0, 23.8, 36.4 % (pivot 12 has no next swing).
  EXPECT_EQ(tenth.Advances.Count, 5);
  EXPECT_EQ(tenth.Advances.LowerHeading, "10%");
  EXPECT_EQ(tenth.Advances.UpperHeading, "90%");
  EXPECT_EQ(tenth.Advances.Values[0],
            (std::array<std::string, 5>{"  12.0", "  12.0", "  20.0", "  36.4", "  36.4"}));
  // Days of the advances 3, 5, 11, 7, 5: min, lower, median, upper, max.
  EXPECT_EQ(tenth.Advances.Values[2],
            (std::array<std::string, 5>{"   3", "   3", "   5", "  11", "  11"}));
  EXPECT_EQ(tenth.Declines.Count, 5);
  // Declines 12.5, 15.4, 16.7, 15.7, 10.4 %.
  EXPECT_EQ(tenth.Declines.Values[0][2], "  15.4");
  const TSwingStatistics quarter = ComputeSwingStatistics(list, 25);
  EXPECT_EQ(quarter.Advances.LowerHeading, "25%");
  EXPECT_EQ(quarter.Advances.UpperHeading, "75%");
  EXPECT_EQ(quarter.Advances.Values[0][3], "  23.8");  // Trunc(6 x 0.75) - 1 = item 3
  EXPECT_FALSE(quarter.Intraday);
}

TEST_F(TableStandIn, TheTextFileHasALinePerPivot) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& item : list) rows.push_back(SwingTableRow(item.Info, nullptr));
  const std::vector<std::string> lines = SwingTableTextLines(rows);
  ASSERT_EQ(lines.size(), 11u);
  // The line starts at the weekday; the pivot number in cell 0 is not written.
  EXPECT_EQ(lines[0].substr(0, 14), " Thu 1/6/2005 ");
  EXPECT_EQ(lines[0].back(), ' ');
}

}  // namespace vx
