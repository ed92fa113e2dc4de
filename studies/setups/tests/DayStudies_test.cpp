// Reversal days on the ten-bar fixture with the chart's swings given as pivots: the swing
// context (a bar before the first pivot is none), the first-extreme confirmation with its
// look-back, RCD's distance from the low pivot and its chain at the pivot, the scan from the
// last pivot, the degree read afresh or kept, and a chart without swings.
#include <gtest/gtest.h>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Vxini.h"
#include "studies/setups/DayStudies.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace setuptest;
using Hits = std::vector<std::pair<int, int>>;

TEST(DayStudies, ReversalDaysTurnTheSwingsAroundThem) {
  auto chart = TenBarChart();
  TPivotList pivots({{3, 'H'}, {6, 'L'}, {7, 'H'}, {9, 'L'}});
  chart->SwingsManager = &pivots;
  TRDStudy rd(nullptr);
  rd.SwingDegree = 1;
  // Bar 3's bearish pattern has no pivot before it; bar 10 has no pivot after its pivot.
  EXPECT_EQ(Pairs(EvaluatedHits(rd, *chart, 1, 10)), (Hits{{6, 1}, {7, 2}, {8, 1}}));
  auto r = rd.Evaluate(*chart, 6);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(rd.HighSide);
  EXPECT_EQ(r->Code, "RD");
  EXPECT_EQ(r->HighText, "12.4");  // the close on its side
  EXPECT_EQ(r->CloseText, "12.4");
  EXPECT_EQ(r->LowText, " ");
  ASSERT_NE(rd.Evaluate(*chart, 7), nullptr);
  EXPECT_TRUE(rd.LowSide);
  EXPECT_EQ(rd.Evaluate(*chart, 1), nullptr);
  // Bar 6 before the first pivot: the swings give that pivot as the one before it, but no swing
  // has been turned there yet.
  TPivotList late({{7, 'H'}, {9, 'L'}});
  chart->SwingsManager = &late;
  EXPECT_EQ(rd.Evaluate(*chart, 6), nullptr);

  // The scan runs from the last pivot: with H3, L6, H7 only bar 7 is marked.
  TPivotList three({{3, 'H'}, {6, 'L'}, {7, 'H'}});
  chart->SwingsManager = &three;
  THits hits;
  EXPECT_EQ(rd.Scan(*chart, 1, 10, hits), 1);
  EXPECT_EQ(Pairs(hits), (Hits{{7, 2}}));
  chart->SwingsManager = nullptr;
}

TEST(DayStudies, SnapBackLooksBackTwoBars) {
  // A high pivot at 2; bar 4 makes the low and closes at it, bar 5 opens low and closes high.
  auto chart = ChartOf({{20, 21, 19, 20},
                        {20, 22, 19.5f, 21.5f},
                        {21.5f, 21.6f, 18, 18.2f},
                        {18, 18.2f, 16, 16.1f},
                        {16.5f, 19, 16.4f, 18.9f},
                        {18.9f, 20, 18.5f, 19.8f}});
  TPivotList pivots({{2, 'H'}, {5, 'L'}, {6, 'H'}});
  chart->SwingsManager = &pivots;
  TSBRDStudy sbrd(nullptr);
  sbrd.SwingDegree = 1;
  EXPECT_EQ(Pairs(EvaluatedHits(sbrd, *chart, 1, 6)), (Hits{{5, 1}}));
  chart->SwingsManager = nullptr;
}

TEST(DayStudies, ConfirmationDayFollowsALowPivotClosely) {
  // A low pivot at bar 3, then five up days.
  std::vector<Ohlc> bars = {{12, 13, 11.5f, 12},   {12, 12.5f, 10.5f, 11}, {11, 11.2f, 9, 9.5f},
                            {9.5f, 10.5f, 9.4f, 10}, {10, 11, 9.8f, 10.8f},  {10.8f, 12, 10.6f, 11.5f},
                            {11.5f, 12.5f, 11.2f, 12.2f}, {12.2f, 13, 12, 12.8f}};
  auto plain = ChartOf(bars);
  TPivotList pivots({{1, 'H'}, {3, 'L'}, {9, 'H'}});
  plain->SwingsManager = &pivots;
  TRCDStudy rcd(nullptr);
  rcd.SwingDegree = 1;
  EXPECT_EQ(Pairs(EvaluatedHits(rcd, *plain, 4, 8)), (Hits{{4, 1}, {5, 1}, {6, 1}, {7, 1}}));
  // The pivot bar itself a reversal day (a lower low that closes up): no confirmation after it.
  bars[2] = {9.2f, 11.8f, 9, 11.5f};
  auto reversal = ChartOf(bars);
  reversal->SwingsManager = &pivots;
  EXPECT_TRUE(EvaluatedHits(rcd, *reversal, 4, 8).Items().empty());
  plain->SwingsManager = reversal->SwingsManager = nullptr;
}

TEST(DayStudies, DegreeFromTheIniBeforeEachEvaluationOrKept) {
  auto chart = TenBarChart();
  TPivotList pivots({{3, 'H'}, {6, 'L'}, {7, 'H'}, {9, 'L'}});
  chart->SwingsManager = &pivots;
  TTempIni file("[StudyOptions]\nDaySwingDegree=3\n");
  TVxIniFile ini("StudyOptions", file.Path());
  TRDStudy rd(&ini);
  EXPECT_EQ(rd.SwingDegree, 3);
  {
    TVxIniFile writer("StudyOptions", file.Path());
    writer.WriteInteger({okInteger, "DaySwingDegree", 1}, 2);
  }
  rd.Evaluate(*chart, 6);
  EXPECT_EQ(pivots.Degrees.back(), 2);  // read again before the evaluation
  // Without an ini the degree given stays.
  auto made = rd.CreateWithDegree(4);
  EXPECT_EQ(made->Code, "RD");
  made->Evaluate(*chart, 6);
  EXPECT_EQ(pivots.Degrees.back(), 4);
  EXPECT_EQ(made->SwingDegree, 4);
  chart->SwingsManager = nullptr;
}

TEST(DayStudies, NoManagerIsSaidOncePerScan) {
  auto chart = TenBarChart();
  TScriptedPrompt prompt;
  TRDStudy rd(nullptr);
  THits hits;
  EXPECT_EQ(rd.Scan(*chart, 1, 10, hits), 0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "no manager");
  rd.Scan(*chart, 1, 10, hits);
  EXPECT_EQ(prompt.Messages.size(), 2u);
  // The formula language, the scanner and the end-of-wave scan hear nothing.
  auto quiet = rd.CreateWithDegree(1);
  for (int bar = 1; bar <= 10; ++bar) EXPECT_EQ(quiet->Evaluate(*chart, bar), nullptr);
  EXPECT_EQ(prompt.Messages.size(), 2u);
}

}  // namespace vx
