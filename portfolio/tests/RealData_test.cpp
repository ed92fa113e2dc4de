// A portfolio of real vendor data made by the editor is what the main program opens: the
// open-chart dialog lists its charts, a chart loads the vendor's bars, and the renderer draws it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "charts/window/OpenChartModel.h"
#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"
#include "portfolio/PortEditModel.h"

namespace vx {

namespace {

std::string MetaStock(const std::string& name) {
  return std::string(std::getenv("VX_SOURCE_DIR")) + "/marketdata/tests/data/metastock/" + name;
}

// Only the date and the close are compared with the loaded chart.
struct TCsvBar {
  TDateTime Date;
  double Close;
};

// The vendor's bars of a symbol as the reference output lists them.
std::vector<TCsvBar> ReferenceBars(const std::string& symbol) {
  // If the file cannot be opened the list stays empty, and the comparison of bar counts in the
  // test shows it.
  std::ifstream in(MetaStock("equis_b.bars.csv"));
  std::vector<TCsvBar> bars;
  std::string line;
  // The first line holds the headings and is dropped.
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string sym, date, time, open, high, low, close;
    std::getline(fields, sym, ',');
    if (sym != symbol) continue;
    std::getline(fields, date, ',');
    std::getline(fields, time, ',');
    std::getline(fields, open, ',');
    std::getline(fields, high, ',');
    std::getline(fields, low, ',');
    std::getline(fields, close, ',');
    // The date is cut at fixed places: year from 0, month from 5, day from 8, as in "2024-01-31".
    // The fields between it and the close are read only to step over them.
    bars.push_back({EncodeDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                               std::stoi(date.substr(8, 2))),
                    std::stod(close)});
  }
  return bars;
}

}  // namespace

TEST(RealData, TheMainProgramOpensThePortfolioTheEditorMade) {
  // Declared first and so destroyed last, after the root and the prompt.
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  TPortEditModel editor(0);
  editor.SelectDataSource("MetaStock new (symbol)");
  ASSERT_TRUE(editor.SetFolder(MetaStock("equis_b")));
  editor.InitAvailCharts();
  editor.AddAll();
  ASSERT_TRUE(editor.SaveAs("Real MS", false).empty());

  // This model shares no object with the editor and gets the portfolio only from what SaveAs
  // stored.
  TOpenChartModel open;
  open.Load();
  // Stays -1 when the portfolio is not listed, and the assertion then ends the test before the
  // index is used.
  int index = -1;
  for (int i = 0; i < int(open.Portfolios.size()); ++i)
    if (open.Portfolios[std::size_t(i)].Name == "Real MS") index = i;
  ASSERT_GE(index, 0);
  ASSERT_TRUE(open.SelectPortfolio(index));
  EXPECT_EQ(open.Charts.size(), 4u);
  const int chart = open.FindChart(".DJX");
  ASSERT_GE(chart, 0);
  ASSERT_TRUE(open.SelectChart(chart));
  const int chartNo = open.SelectedChartNumber();
  EXPECT_EQ(open.SelectedName(), ".DJX D");
  EXPECT_EQ(open.SelectedPeriodicity(), 'D');

  TBarListOptions options;
  options.RequestedPeriodicity = 'D';
  // Must be no smaller than the number of reference bars, or the counts could not agree.
  options.MaxBars = 100000;
  bool ok = false;
  TChart loaded(chartNo, options, ok);
  ASSERT_TRUE(ok);
  const std::vector<TCsvBar> reference = ReferenceBars(".DJX");
  ASSERT_EQ(loaded.GetRealBarCount(), int(reference.size()));
  for (int i = 0; i < int(reference.size()); ++i) {
    // Bars of the chart count from 1 and the reference from 0, so bar 1 is compared with entry 0.
    // Dates must be equal, closes within 0.0001.
    EXPECT_EQ(loaded.GetBar(i + 1).Date, reference[std::size_t(i)].Date) << i;
    EXPECT_NEAR(loaded.GetClose(i + 1), reference[std::size_t(i)].Close, 1e-4) << i;
  }

  // The renderer draws it from the tables as the main program does.
  const std::string build = std::getenv("VX_ROOT_DIR");
  const std::string picture = root.File("djx.png");
  // The renderer runs as a process of its own and is given the root's path, so it depends on what
  // is on disk. The quotes keep a path with spaces in one piece for the shell.
  const std::string command = "'" + build + "/bin/vxrender' '" + root.Str() + "' " +
                              std::to_string(chartNo) + " '" + picture + "' --bars 300";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(std::filesystem::exists(picture));
  // A copy is kept under the build folder, outside the test root, and replaces the one of an
  // earlier run.
  std::filesystem::create_directories(build + "/Export");
  std::filesystem::copy_file(picture, build + "/Export/portfolio-real-ms-djx.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace vx
