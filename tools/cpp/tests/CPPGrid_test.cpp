/*
 * Tests the price list grid, from the binning of levels through sorting, highlighting, removing
 * rows, saving and loading, and then the histogram drawn from it. The fixture joins a grid to a
 * scripted prompt, which supplies the answers to questions, and to an owner that records what the
 * grid reports back. The save tests write real tables under the test root, so one grid can save a
 * study and another load it by the number left in the owner.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Vxdb.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "objects/view/ScaleInterface.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "tools/cpp/CPPGrid.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/reports/StoredHistograms.h"

namespace vx {
namespace {

// Records the grid's calls. The number starts at -2, which is neither a saved study's number (0 or
// more) nor the -1 of no study, so a value set by the grid can be told apart.
struct Owner : ICPPGridOwner {
  int ChartNumber() const override { return 4; }
  std::string ChartName() const override { return "SP500"; }
  void EnsurePriceHistogram() override { ++ensured; }
  void SetPriceHistogramNumber(int n) override { number = n; }
  void ShowBinSize(double b) override { shownBinSize = b; }
  int ensured = 0, number = -2;
  double shownBinSize = 0;
};

// The shown text may differ from the raw price, as a price in fractions does. The leading blanks
// in the type and the ratio are the ones the loading test expects to find trimmed.
TCPPGridRow Level(float price, const char* text = nullptr, const char* type = " Ret") {
  TCPPGridRow r;
  r.Projection = text ? text : std::to_string(price);
  r.Type = type;
  r.Ratio = " 0.618";
  r.ProjectFrom = {"Wed 10-Apr-2024", "101.25", "H"};
  r.RawPrice = price;
  return r;
}

// Members are built in this order and destroyed in reverse, so the root, the prompt and the owner
// are there for as long as the grid.
struct CPPGrid : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  Owner owner;
  TCPPGrid grid{&owner};
};

TEST(BinLevels, CoveragesChainIntoBins) {
  struct Case {
    const char* name;
    std::vector<double> levels;
    double binSize;
    std::vector<TCPPBin> bins;
  } cases[] = {
      {"two overlap, one apart", {100.0, 100.4, 101.5}, 0.25,
       {{99.75, 100.651, 2}, {101.24625, 101.75375, 1}}},
      {"a negative level keeps its order", {-100.0}, 0.25, {{-100.25, -99.75, 1}}},
      {"a wide bin round a negative level", {-10.0}, 10, {{-11, -9, 1}}},
      {"bin size 0 makes none", {100.0}, 0, {}},
      {"bin size 0 makes none of several levels", {1.0, 2.0}, 0, {}},
  };
  for (const Case& c : cases) {
    const auto bins = BinLevels(c.levels, c.binSize);
    ASSERT_EQ(bins.size(), c.bins.size()) << c.name;
    for (size_t i = 0; i < bins.size(); ++i) {
      EXPECT_NEAR(bins[i].Low, c.bins[i].Low, 1e-9) << c.name;
      EXPECT_NEAR(bins[i].High, c.bins[i].High, 1e-9) << c.name;
      EXPECT_EQ(bins[i].Count, c.bins[i].Count) << c.name;
    }
  }
}

// In 32nds, 98'16 is 98.5 and 98'04 is 98.125. Sorted as text, 102'00 would come first in rising
// order, so the checks tell a sort by raw price from a sort by text.
TEST_F(CPPGrid, FractionsSortByTheirRawPriceAndBinSizeZeroKeepsTheBins) {
  grid.AddRow(Level(98.5f, "98'16"));
  grid.AddRow(Level(98.125f, "98'04"));
  grid.AddRow(Level(102.0f, "102'00"));
  grid.SortByRawPrice(false);
  EXPECT_EQ(grid.Rows()[0].Cells[0], "102'00");
  grid.SortByRawPrice();
  EXPECT_EQ(grid.Rows()[0].Cells[0], "98'04");
  EXPECT_EQ(grid.Rows()[1].Cells[0], "98'16");
  EXPECT_EQ(grid.Rows()[0].RawText, "98.125");
  EXPECT_TRUE(grid.IsModified());
  // At 1 percent the levels 98.125 and 98.5 overlap, while 102 starts at 100.98 and makes the
  // second bin.
  grid.SetBinSize(1);
  EXPECT_EQ(grid.Bins().size(), 2u);
  EXPECT_EQ(owner.ensured, 1);
  // BinLevels makes no bins for size 0, but the grid leaves the ones it has.
  grid.SetBinSize(0);
  EXPECT_EQ(grid.Bins().size(), 2u);
}

TEST_F(CPPGrid, AClickHighlightsItsBinAndRowsGoOnlyAfterTheQuestion) {
  for (float p : {100.0f, 100.4f, 101.5f, 103.0f}) grid.AddRow(Level(p));
  grid.SortByRawPrice();
  grid.SetBinSize(0.25);
  // The bin of 101.5 ends at 101.75375 and that of 103 starts at 102.7425, so no bin holds this
  // price.
  EXPECT_FALSE(grid.ShowBinAtPrice(102.5));  // between the bins
  EXPECT_FALSE(grid.CanRemove());
  EXPECT_FALSE(grid.DeleteHighlighted());
  EXPECT_EQ(prompt.Messages.back().Text, kNothingToDelete);

  // 100.2 lies in the bin chained from 100 and 100.4, so the highlight covers rows 0 to 1, both
  // ends included.
  ASSERT_TRUE(grid.ShowBinAtPrice(100.2));
  EXPECT_EQ(grid.FirstHighlighted(), 0);
  EXPECT_EQ(grid.LastHighlighted(), 1);
  EXPECT_TRUE(grid.IsRowHighlighted(1));
  EXPECT_FALSE(grid.IsRowHighlighted(2));
  EXPECT_FALSE(grid.KeepHighlighted());  // answered No
  EXPECT_EQ(grid.Rows().size(), 4u);
  // The queued answer lets the same call go through that was refused above.
  prompt.Answers = {mrYes};
  ASSERT_TRUE(grid.KeepHighlighted());
  EXPECT_NE(prompt.Messages.back().Text.find("all bins except for the selected bin"),
            std::string::npos);
  EXPECT_EQ(grid.Rows().size(), 2u);
  EXPECT_EQ(grid.Bins().size(), 1u);
  EXPECT_FALSE(grid.CanRemove());
}

TEST_F(CPPGrid, SaveLoadAndReplaceExactly) {
  grid.AddRow(Level(100.4f, "100.40", " App"));
  grid.AddRow(Level(-3.1f));
  grid.SortByRawPrice();
  grid.SetBinSize(0.75);
  ASSERT_TRUE(grid.SaveAs([](const std::string&) { return std::optional<std::string>("Mine"); }));
  const int first = owner.number;
  EXPECT_GE(first, 0);
  EXPECT_FALSE(grid.IsModified());
  EXPECT_EQ(grid.Caption(), "Custom Price Projection - SP500 - Mine");

  TCPPGrid loaded(&owner);
  // Differs from the saved 0.75, so the checks below show that the load sets the size and reports
  // it to the owner.
  loaded.SetBinSize(5);
  ASSERT_TRUE(loaded.LoadStudy(first));
  EXPECT_EQ(loaded.StudyName, "Mine");
  EXPECT_EQ(loaded.BinSize(), 0.75);
  EXPECT_EQ(owner.shownBinSize, 0.75);
  ASSERT_EQ(loaded.Rows().size(), 2u);
  // The texts come back trimmed, the raw prices as they were.
  EXPECT_EQ(loaded.Rows()[1].Cells[0], "100.40");
  EXPECT_EQ(loaded.Rows()[1].Cells[1], "0.618");
  EXPECT_EQ(loaded.Rows()[1].Cells[2], "App");
  EXPECT_EQ(loaded.Rows()[1].Cells[3], "Wed 10-Apr-2024");
  EXPECT_EQ(loaded.Rows()[1].RawText, grid.Rows()[1].RawText);
  // Compared as floats, since the stored text read as a double need not equal 100.4f widened to
  // double.
  EXPECT_EQ(static_cast<float>(*loaded.Rows()[1].Raw()), 100.4f);
  EXPECT_EQ(static_cast<float>(*loaded.Rows()[0].Raw()), -3.1f);

  // The same name again: a new number, the old study gone only after the new one is written.
  ASSERT_TRUE(grid.SaveAs([](const std::string& current) { return std::optional(current); }));
  EXPECT_GT(owner.number, first);
  EXPECT_EQ(ListHistograms(4, 3), (std::vector<TSavedHistogram>{{owner.number, "Mine"}}));
  const int second = owner.number;
  {
    // Fails the save at the lines table. The second study must still be the only one listed, and
    // the exception's text must reach the user as a message.
    TScopedAtomicSaveHook hook([](const std::string& temp) {
      if (temp.find("CPPLines") != std::string::npos) throw std::runtime_error("disk full");
    });
    EXPECT_FALSE(
        grid.SaveAs([](const std::string&) { return std::optional<std::string>("Mine"); }));
  }
  EXPECT_EQ(ListHistograms(4, 3), (std::vector<TSavedHistogram>{{second, "Mine"}}));
  EXPECT_EQ(prompt.Messages.back().Text, "disk full");
  EXPECT_FALSE(grid.SaveAs([](const std::string&) { return std::nullopt; }));
}

TEST_F(CPPGrid, LinesWithoutTheirHistogramRowKeepTheBinSize) {
  grid.AddRow(Level(50.0f));
  ASSERT_TRUE(grid.SaveAs([](const std::string&) { return std::optional<std::string>("x"); }));
  // Removes only the row that holds the name and bin size; the study's lines stay, so the load
  // still succeeds with them.
  DeleteTableRowsByKey("HISTGRMS", "HistogramNumber", owner.number);
  TCPPGrid loaded(&owner);
  loaded.SetBinSize(2);
  ASSERT_TRUE(loaded.LoadStudy(owner.number));
  EXPECT_EQ(loaded.Rows().size(), 1u);
  EXPECT_EQ(loaded.BinSize(), 2);
  EXPECT_TRUE(loaded.StudyName.empty());

  // An unreadable table: a message, the list as it was.
  root.Write("db/CPPLines.cds", "not a table");
  EXPECT_FALSE(loaded.LoadStudy(owner.number));
  EXPECT_EQ(loaded.Rows().size(), 1u);
}

// Runs from 110 down to 90, so all the bins of the drawing test lie on the scale.
struct Column : TScaleInterface {
  Column() { SetGeometry({30, 200, 0, 0, 30, 200}); }
  double TopValue() const override { return 110; }
  double ValueSpan() const override { return 20; }
};

struct View : IAnalysisView {
  int RealBarCount() const override { return 10; }
  int BarOfDate(double) const override { return 1; }
  std::string FormatPrice(float) const override { return ""; }
};

TEST_F(CPPGrid, TheColumnDrawsEveryTopBinMaroon) {
  // The first two pairs chain into bins of 2 and the last level stands alone, which gives a tie
  // for the largest count.
  for (float p : {100.0f, 100.1f, 104.0f, 104.1f, 108.0f}) grid.AddRow(Level(p));
  grid.SetBinSize(0.25);
  ASSERT_EQ(grid.Bins().size(), 3u);
  View view;
  Column column;
  TPriceHistogram histogram(view, &grid, &column);
  TRecordingCanvas canvas(30, 200);
  // A colour Draw does not use, to show at the end that the caller's brush is put back.
  canvas.Brush.Color = clYellow;
  histogram.Draw(canvas);
  const auto fills = canvas.Of(TRecordingCanvas::Op::Fill);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0].Brush.Color, clMaroon);
  EXPECT_EQ(fills[1].Brush.Color, clMaroon);
  EXPECT_EQ(fills[2].Brush.Color, clSilver);
  EXPECT_EQ(fills[0].X1, 0);   // the whole width for the largest count
  EXPECT_EQ(fills[2].X1, 15);  // half of it for half the count
  EXPECT_EQ(fills[2].X2, 31);
  EXPECT_EQ(canvas.Brush.Color, clYellow);
}

TEST_F(CPPGrid, TheElementKeepsTheNumberOfTheSavedStudy) {
  grid.AddRow(Level(70.0f));
  ASSERT_TRUE(grid.SaveAs([](const std::string&) { return std::optional<std::string>("w"); }));
  View view;
  pugi::xml_document doc;
  auto window = doc.append_child("chartWindow");
  TCPPGrid other(&owner);
  // An element without the attribute yields the default -1 and must leave the grid empty.
  auto h = TPriceHistogram::CreateFromXml(view, window.append_child("cpp"), &other, nullptr);
  EXPECT_EQ(h->HistogramNumber, -1);
  EXPECT_FALSE(h->IsValid());
  EXPECT_TRUE(other.Rows().empty());
  auto saved = window.append_child("cpp");
  saved.append_attribute("histogramNumber") = owner.number;
  h = TPriceHistogram::CreateFromXml(view, saved, &other, nullptr);
  EXPECT_EQ(other.Rows().size(), 1u);
  pugi::xml_document out;
  auto e = h->WriteXmlElement(out.append_child("w"));
  EXPECT_STREQ(e.name(), "cpp");
  EXPECT_EQ(e.attribute("histogramNumber").as_int(), owner.number);
}

}  // namespace
}  // namespace vx
