// The histogram pane: a stored histogram read from the tables of a laid-out root, a report's
// grid, and where its strokes go.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

#include "analysis/indicators/HistogramAnalysis.h"
#include "analysis/indicators/IndicatorCatalog.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "platform/canvas/RecordingCanvas.h"
#include "analysis/tests/TestViews.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"

namespace vx {

using namespace indtest;

namespace {

constexpr double kDay = 40182;  // Monday 4 January 2010

// One-minute bars from 10:00.
std::unique_ptr<TChart> MinuteChart(int n) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->Periodicity = 'I';
  chart->BarList->PriceFormat = 2;
  for (int i = 1; i <= n; ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    // The day's fraction counts minutes from midnight: bar 1 is at 600 (10:00) and bar 32 at 631
    // (10:31).
    bar->Date = kDay + (600.0 + i - 1) / 1440.0;
    // Flat prices will do, because the histogram is placed by the bars' dates.
    bar->Open = bar->High = bar->Low = bar->Close = 100;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = n;
  return chart;
}

// A report's grid held in memory. Cell takes the column first while Rows is indexed by row first,
// and there is no range check, so every row needs all the columns that are read.
struct Grid : IScoreGrid {
  std::vector<std::vector<std::string>> Rows;
  int RowCount() const override { return int(Rows.size()); }
  std::string Cell(int column, int row) const override { return Rows[row][column]; }
};

// Rewrites both histogram tables before each test. The root is shared by the whole test program,
// so the tables are emptied first, or rows would pile up from test to test.
struct HistogramTables : ::testing::Test {
  void SetUp() override {
    // Must come before the tables are opened: the first call lays out the root and makes it the
    // current one.
    DemoRoot();  // the laid-out root of the test program
    vx::DataSet histograms = OpenTable("HISTGRMS.cds");
    histograms.EmptyDataSet();
    histograms.Append();
    histograms.FieldByName("HistogramNumber").SetAsInteger(7);
    histograms.FieldByName("Name").SetAsString("Spring lows");
    histograms.FieldByName("ChartNo").SetAsInteger(1);
    // Report type 1 is what puts "FTB" in front of the name in the caption.
    histograms.FieldByName("ReportType").SetAsInteger(1);
    histograms.Post();
    SaveTable(histograms, "HISTGRMS.cds");
    vx::DataSet scores = OpenTable("HstScors.cds");
    scores.EmptyDataSet();
    auto add = [&](int number, double date, int score) {
      scores.Append();
      scores.FieldByName("HistogramNumber").SetAsInteger(number);
      scores.FieldByName("Date").SetAsDateTime(date);
      scores.FieldByName("Score").SetAsInteger(score);
      scores.Post();
    };
    add(7, kDay + (10 * 60 + 31) / 1440.0, 12);  // 10:31
    // A row of another histogram between the two of number 7, so a reader that does not filter by
    // number would find three scores.
    add(8, kDay + 0.5, 99);
    add(7, kDay + (10 * 60 + 45) / 1440.0, 30);
    SaveTable(scores, "HstScors.cds");
  }
};

// Raw format leaves out indentation and line breaks, so the element can be compared as one string.
std::string Written(const TVxAnalysis& a) {
  pugi::xml_document doc;
  a.WriteXmlElement(doc);
  std::ostringstream out;
  doc.first_child().print(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

TEST_F(HistogramTables, AStoredHistogramStrokesTheBarsOfItsDates) {
  auto chart = MinuteChart(120);
  TestView view(*chart);
  TestPane pane;
  // Comes back as windowNumber in the XML at the end of the test.
  pane.Number = 4;
  THistogramAnalysis h(view, &pane, 7);
  EXPECT_TRUE(h.IsValid());
  EXPECT_EQ(h.Caption, "FTB : Spring lows");
  ASSERT_EQ(h.Scores.size(), 2u);
  float max, min;
  h.GetValueRange(1, 120, max, min);
  // The lower end is 0, not the smallest score of 12, because the strokes rise from 0.
  EXPECT_EQ(std::make_pair(max, min), std::make_pair(30.0f, 0.0f));
  vx::TRecordingCanvas canvas(400, 100);
  h.Draw(canvas);
  // A score at 10:31 strokes the 10:31 bar (the 32nd), from 0 to its score, in fuchsia.
  ASSERT_EQ(pane.Drawn.Segments.size(), 2u);
  const Segment& s = pane.Drawn.Segments[0];
  EXPECT_EQ(std::make_tuple(s.X1, s.Y1, s.X2, s.Y2), std::make_tuple(32.0, 0.0, 32.0, 12.0));
  EXPECT_EQ(s.Pen.Color, vx::clFuchsia);
  // 10:45 is 45 minutes after the first bar, so it is bar 46.
  EXPECT_EQ(pane.Drawn.Segments[1].X1, 46.0);
  // Drawing must leave the canvas with the pen it had, here the default one.
  EXPECT_EQ(canvas.Pen, vx::TPen{});
  // The caption before and after the strokes.
  EXPECT_EQ(pane.Captions, (std::vector<std::string>{"FTB : Spring lows", "FTB : Spring lows"}));
  // Only the two numbers are written. The name and the scores stay in the tables, and the
  // constructor reads them by the histogram's number.
  EXPECT_EQ(Written(h), R"(<histogram windowNumber="4" histogramNumber="7"/>)");
}

TEST_F(HistogramTables, ADailyChartInBarsShowsTheCaptionOnly) {
  TestView view(DemoChart());
  TestPane pane;
  THistogramAnalysis h(view, &pane, 7);
  vx::TRecordingCanvas canvas(400, 100);
  h.Draw(canvas);
  // Daily bars counted by number offer no place for a time within a day, so no stroke is drawn.
  EXPECT_TRUE(pane.Drawn.Segments.empty());
  EXPECT_EQ(pane.Captions.size(), 2u);
  view.Calendar = true;  // counted in calendar days the dates have their places
  h.Draw(canvas);
  // The pane collects across both draws, and the first added no segments, so these two come from
  // the second.
  ASSERT_EQ(pane.Drawn.Segments.size(), 2u);
  // In calendar mode the x value is the date itself with its time, not a bar number.
  EXPECT_EQ(pane.Drawn.Segments[0].X1, kDay + (10 * 60 + 31) / 1440.0);
}

TEST_F(HistogramTables, MissingNumbersAndGrids) {
  auto chart = MinuteChart(60);
  TestView view(*chart);
  TestPane pane;
  pugi::xml_document doc;
  doc.load_string("<histogram/>");
  // An element without a histogramNumber still yields an object, with the number -1, no scores and
  // an invalid state.
  auto missing = CreatePaneAnalysisFromXml("histogram", view, doc.first_child(), &pane);
  // The cast to a reference throws if the catalog makes another type for this name, which fails
  // the test.
  auto& h = dynamic_cast<THistogramAnalysis&>(*missing);
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(h.HistogramNumber, -1);
  EXPECT_TRUE(h.Scores.empty());
  EXPECT_EQ(h.Caption, "");
  THistogramAnalysis absent(view, &pane, 55);  // no row: no name, no scores
  EXPECT_TRUE(absent.Scores.empty());
  EXPECT_EQ(absent.Caption, "");

  // A report's grid: the report code alone until the report names the histogram.
  Grid grid;
  // Row 0 is the heading. The row whose date cannot be read is skipped, and the other two show
  // that both date forms are accepted.
  grid.Rows = {{"", "Date", "Score"},
               {"", "1/4/2010 10:05:00 AM", "3"},
               {"", "not a date", "4"},
               {"", "2010-01-04 10:20", "8"}};
  // Type 2 gives the code "CTP", and -1 says that no stored histogram stands behind the grid.
  auto fromGrid = THistogramAnalysis::CreateFromGrid(view, &pane, grid, 2, -1);
  EXPECT_EQ(fromGrid->Caption, "CTP");
  EXPECT_EQ(fromGrid->Scores,
            (THistogramVector{{kDay + 605 / 1440.0, 3}, {kDay + 620 / 1440.0, 8}}));
  fromGrid->SetCaptionName("Next turn");
  EXPECT_EQ(fromGrid->Caption, "CTP : Next turn");
  // Drops the 10:20 row, so the reloads below must end with one score instead of two.
  grid.Rows.pop_back();
  fromGrid->ReloadFromGrid(grid, 12);
  EXPECT_EQ(fromGrid->HistogramNumber, 12);
  EXPECT_TRUE(fromGrid->ShowsNumber(12));
  fromGrid->ReloadFromGrid(grid, -1);  // keeps the number
  EXPECT_EQ(fromGrid->HistogramNumber, 12);
  EXPECT_EQ(fromGrid->Scores.size(), 1u);
  // One repaint for each of the two reloads; creating the histogram and naming it asked for none.
  EXPECT_EQ(pane.Invalidated, 2);
  // The report's unsaved result in its place: no stored number or name stands over it.
  grid.Rows.push_back({"", "2010-01-04 10:45", "6"});
  fromGrid->ReloadUnsavedFromGrid(grid);
  EXPECT_EQ(fromGrid->HistogramNumber, -1);
  EXPECT_FALSE(fromGrid->ShowsNumber(12));
  // The name set earlier is gone as well, and the report code stands alone again.
  EXPECT_EQ(fromGrid->Caption, "CTP");
  EXPECT_EQ(fromGrid->Scores,
            (THistogramVector{{kDay + 605 / 1440.0, 3}, {kDay + 645 / 1440.0, 6}}));
  EXPECT_EQ(pane.Invalidated, 3);
}

}  // namespace vx
