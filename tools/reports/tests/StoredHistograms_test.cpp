/*
 * Tests saved histograms, which are kept as a histogram row plus score rows tied to it by
 * HistogramNumber. Replacing one takes two calls in order: SaveHistogram stores the new one under
 * a new number, then DeleteReplacedHistograms drops the older ones of that name, so a failed save
 * leaves the old one whole.
 */
#include <gtest/gtest.h>

#include "core/settings/Vxdb.h"
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "tools/reports/StoredHistograms.h"
#include "tools/reports/tests/ReportFixtures.h"

namespace vx {
namespace {

using namespace reporttest;
using StoredHistograms = ReportTest;

int ScoreRows(int number) {
  DataSet t = OpenTable("HstScors.cds");
  t.SetFilter([&](DataSet& d) { return d.FieldByName("HistogramNumber").AsInteger() == number; });
  return t.RecordCount();
}

TEST_F(StoredHistograms, ASameNameReplacesOnlyItsChartAndKind) {
  // Dates are day numbers: 45390 is 8 April 2024.
  const std::vector<THistogramScore> scores = {{45390, 20}, {45391, 13}};
  const int vxp = SaveHistogram(7, 0, "April", scores);
  const int ftb = SaveHistogram(7, 1, "April", scores);
  const int other = SaveHistogram(8, 0, "April", scores);
  EXPECT_EQ(ListHistograms(7, 0), (std::vector<TSavedHistogram>{{vxp, "April"}}));

  const int again = SaveHistogram(7, 0, "APRIL", {{45392, 7}});
  // The name matches without regard to case, and the number passed last is the one to keep; chart
  // and kind limit what goes.
  DeleteReplacedHistograms(7, 0, "APRIL", again);
  EXPECT_GT(again, other);  // a new number, the old one not reused
  EXPECT_EQ(ListHistograms(7, 0), (std::vector<TSavedHistogram>{{again, "APRIL"}}));
  EXPECT_EQ(ScoreRows(vxp), 0);
  EXPECT_EQ(ScoreRows(again), 1);
  EXPECT_EQ(ListHistograms(7, 1).size(), 1u);
  EXPECT_EQ(ScoreRows(ftb), 2);
  EXPECT_EQ(ListHistograms(8, 0).size(), 1u);
}

TEST_F(StoredHistograms, AFailureBetweenTheTwoSavesKeepsTheOld) {
  const int old = SaveHistogram(7, 0, "April", {{45390, 20}});
  int saves = 0;
  // The histogram row is written, the scores' save fails.
  {
    TScopedAtomicSaveHook hook([&saves](const std::string& temp) {
      // The counter moves only for the scores' temp file, so just its first save fails and any
      // later one goes through.
      if (temp.find("HstScors") != std::string::npos && ++saves == 1)
        throw std::runtime_error("disk full");
    });
    EXPECT_ANY_THROW(SaveHistogram(7, 0, "April", {{45391, 10}}));
  }
  // The histogram row written before the failure must not show up in the list.
  EXPECT_EQ(ListHistograms(7, 0), (std::vector<TSavedHistogram>{{old, "April"}}));
  EXPECT_EQ(ScoreRows(old), 1);
}

TEST_F(StoredHistograms, NamesAreCutToTheFieldAndListedByName) {
  // Thirty letters come back as 24, and an empty score list is accepted at this level.
  SaveHistogram(3, 2, std::string(30, 'z'), {});
  SaveHistogram(3, 2, "beta", {});
  SaveHistogram(3, 2, "Alpha", {});
  const auto list = ListHistograms(3, 2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "Alpha");
  EXPECT_EQ(list[1].Name, "beta");
  EXPECT_EQ(list[2].Name, std::string(24, 'z'));
}

}  // namespace
}  // namespace vx
