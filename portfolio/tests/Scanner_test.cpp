// The scanner's run over generated portfolios and over the demo chart: which charts it skips,
// loads and reports, and its hits checked against the set-ups computed here from the bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/chart/Charts.h"
#include "core/chart/MktLibrary.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/studies/Studies.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/text/PriceFormatting.h"
#include "core/indicators/SwingsATR.h"
#include "platform/datetime/VxDateTime.h"
#include "portfolio/ScanResults.h"
#include "portfolio/ScanStudyList.h"
#include "portfolio/Scanner.h"
#include "portfolio/tests/PortfolioFixtures.h"

namespace vx {

using namespace foliotest;

namespace {

const char* const kDescriptor =
    "delimit  = ,\r\nskip     = 0\r\ndt       = 1\r\nti       = 0\r\nop       = 2\r\n"
    "hi       = 3\r\nlo       = 4\r\ncl       = 5\r\nvol      = 6\r\noi       = 0\r\n"
    "dtformat = MM_DD_CCYY\r\ntiformat = \r\next      = txt\r\ncf       = 2\r\n";

// Daily bars on the weekdays up to Last, a seeded walk.
std::string DailyBars(TDateTime last, int count, unsigned seed) {
  std::vector<TDateTime> days;
  for (TDateTime d = last; int(days.size()) < count; d -= 1)
    if (DayOfWeek(d) != 1 && DayOfWeek(d) != 7) days.insert(days.begin(), d);
  std::string text;
  double price = 50 + seed;
  unsigned state = seed * 2654435761u + 1;
  for (TDateTime d : days) {
    state = state * 1103515245u + 12345u;
    const double move = double((state >> 8) % 200) / 100.0 - 1.0;
    state = state * 1103515245u + 12345u;
    const double range = 0.5 + double((state >> 8) % 300) / 100.0;
    const double open = price, close = price + move;
    const double high = std::max(open, close) + range / 2, low = std::min(open, close) - range / 2;
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    char line[128];
    std::snprintf(line, sizeof line, "%02d/%02d/%04d,%.2f,%.2f,%.2f,%.2f,1000\n", m, dd, y, open,
                  high, low, close);
    text += line;
    price = close;
  }
  return text;
}

struct Chart {
  std::string Name;
  char Type;
  std::string File;  // in the data folder, without ".txt"; empty: no file
};

class ScannerTest : public GlobalsTest {
 protected:
  TestRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TServices services;
  const TDateTime friday = EncodeDate(2024, 3, 8);

  ScannerTest() {
    services.ATRSeries = &atr;
    root.Write("data/txtinfo.inf", kDescriptor);
  }
  void AddCharts(int32_t portfolioNo, const std::vector<Chart>& charts) {
    AddRows("Portfols.cds", {{{"PortfolioNo", std::to_string(portfolioNo)}, {"Name", "Scan"}}});
    int n = 0;
    for (const Chart& c : charts)
      AddRows("Charts.cds", {{{"ChartNo", std::to_string(portfolioNo * 100 + ++n)},
                              {"Name", c.Name},
                              {"Type", std::string(1, c.Type)},
                              {"PortfolioNo", std::to_string(portfolioNo)},
                              {"Vendor", "TXT"},
                              {"Dir", root.File("data")},
                              {"File", c.File}}});
  }
  void WriteChart(const std::string& file, TDateTime last, int count, unsigned seed) {
    root.Write("data/" + file + ".txt", DailyBars(last, count, seed));
  }
  // The scan of the portfolio with the studies of the codes checked.
  std::unique_ptr<TScanner> Scan(TScanStudyList& list, const std::vector<std::string>& codes,
                                 TDateTime date, int32_t portfolioNo = 1) {
    list.CheckAll(false);
    for (const std::string& c : codes) list.SetChecked(list.IndexOfCode(c), true);
    auto scanner = std::make_unique<TScanner>(services);
    scanner->SetPortfolio(portfolioNo);
    scanner->Scan(list, 100, date);
    return scanner;
  }
  static std::vector<std::string> Rows(const TScanner& s) {
    std::vector<std::string> rows;
    for (const TScanRow& r : s.Results.Rows()) rows.push_back(r[0] + "|" + r[1] + "|" + r[2]);
    return rows;
  }
};

class ThrowingStudy : public TStudy {
 public:
  ThrowingStudy() : TStudy("NR", "Narrow Range") {}
  std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t, const TStudyResultCallback&) override {
    throw std::runtime_error("broken");
  }
};

}  // namespace

TEST(ScanStudies, ThreeGroupsOfTwentyFiveStudies) {
  TestRoot root;
  TScanStudyList list;
  ASSERT_EQ(list.Count(), 28);
  EXPECT_EQ(list.Item(0).Text, "TREND CONTINUATION OR SHORT-TERM BREAKOUT SET-UPS");
  EXPECT_EQ(list.Item(2).Text, "    HVR - Historical Volatility Ratio");
  EXPECT_EQ(list.Item(7).Text, "TREND REVERSAL SET-UPS");
  EXPECT_EQ(list.Item(19).Text, "TREND CONTINUATION SET-UPS");
  EXPECT_EQ(list.CategoryOf(list.Item(27).Study.get()), "TC");
  list.SetChecked(0, true);
  EXPECT_EQ(list.CheckedCount(), 0);  // a heading takes no check mark
  list.CheckAll(true);
  EXPECT_EQ(list.CheckedCount(), 25);
  EXPECT_FALSE(list.Item(7).Checked);
  // Every study's look-back is loaded: HVR's long length of 100 needs more than 100 bars.
  EXPECT_GT(TScanner::BarsToLoad(list, 100), 101);
  list.CheckAll(false);
  list.SetChecked(list.IndexOfCode("NR"), true);
  EXPECT_EQ(TScanner::BarsToLoad(list, 100), 100);
}

TEST_F(ScannerTest, ChecksAndBarsUsedAreKeptInTheDeskFile) {
  {
    TScanStudyList list;
    list.SetChecked(list.IndexOfCode("IB/NR"), true);
    list.SetChecked(list.IndexOfCode("SOUP"), true);
    list.WriteChecks();
    list.WriteBarsUsed(list.ReadBarsUsed());
  }
  TScanStudyList list;
  EXPECT_EQ(list.CheckedCount(), 2);
  EXPECT_TRUE(list.Item(list.IndexOfCode("SOUP")).Checked);
  const std::string desk = FileText(RootPath(GetDeskIniName()));
  EXPECT_NE(desk.find("[Scan Set]"), std::string::npos);
  EXPECT_NE(desk.find("IB/NR=1"), std::string::npos);
  EXPECT_NE(desk.find("NR=0"), std::string::npos);
  EXPECT_NE(desk.find("BarsUsed=100"), std::string::npos);
}

// Two scanners over one desk file (another user's, or a second one started beside an open one):
// each writes the checks it changed, the other's choices stay.
TEST_F(ScannerTest, EachScannerWritesTheChecksItChangedOnly) {
  const auto checked = [](const TScanStudyList& list) {
    std::vector<std::string> codes;
    for (const TScanItem& item : list.Items())
      if (item.Checked) codes.push_back(item.Study->Code);
    return codes;
  };
  using Codes = std::vector<std::string>;
  TScanStudyList a, b;
  a.SetChecked(a.IndexOfCode("IB/NR"), true);
  a.WriteChecks();
  b.SetChecked(b.IndexOfCode("SOUP"), true);
  b.WriteChecks();
  EXPECT_EQ(checked(TScanStudyList()), (Codes{"IB/NR", "SOUP"}));
  a.SetChecked(a.IndexOfCode("IB/NR"), false);
  a.SetChecked(a.IndexOfCode("NR"), true);
  a.WriteChecks();
  b.WriteChecks();  // another scan there, nothing changed
  EXPECT_EQ(checked(TScanStudyList()), (Codes{"NR", "SOUP"}));
  EXPECT_EQ(checked(b), (Codes{"SOUP"}));  // it shows its own choices
  b.CheckAll(false);
  b.WriteChecks();
  EXPECT_EQ(checked(TScanStudyList()), (Codes{"NR"}));
}

// Daily charts are scanned, intraday ones skipped; a chart that cannot be loaded is a failure and
// one without a bar on the date gives "N/A".
TEST_F(ScannerTest, WhatEachChartGives) {
  WriteChart("AAA", friday, 150, 1);
  WriteChart("BBB", friday, 150, 2);
  WriteChart("CCC", friday, 150, 3);
  WriteChart("OLD", friday - 30, 150, 4);
  WriteChart("INTRA", friday, 150, 5);
  AddCharts(1, {{"AAA", 'D', "AAA"},
                {"Intraday", 'I', "INTRA"},
                {"BBB", 'D', "BBB"},
                {"Missing", 'D', "NONE"},
                {"Old", 'D', "OLD"},
                {"CCC", 'D', "CCC"}});
  TScanStudyList list;
  auto weekday = Scan(list, {"NR", "IB/NR", "WRR"}, friday);
  EXPECT_EQ(weekday->Failures, std::vector<std::string>{"Unable to open chart: Missing"});
  std::vector<std::string> names;
  for (const TScanRow& r : weekday->Results.Rows()) names.push_back(r[0]);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Intraday"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Old"), 1);
  const std::vector<std::string> rows = Rows(*weekday);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Old|N/A|"), rows.end());

  auto weekend = Scan(list, {"NR", "IB/NR", "WRR"}, friday + 1);
  EXPECT_EQ(Rows(*weekend), (std::vector<std::string>{"AAA|N/A|", "BBB|N/A|", "Old|N/A|",
                                                      "CCC|N/A|"}));
  EXPECT_EQ(weekend->Failures, std::vector<std::string>{"Unable to open chart: Missing"});
}

// An "N/A" row says why: the scan day, and where the chart's bars end or begin when the day lies
// beyond them.
TEST_F(ScannerTest, NoBarRowsSayWhy) {
  WriteChart("AAA", friday, 150, 1);
  WriteChart("OLD", friday - 30, 150, 4);  // ends Wednesday 7-Feb-2024
  WriteChart("NEW", friday, 20, 6);        // begins Monday 12-Feb-2024
  AddCharts(1, {{"AAA", 'D', "AAA"}, {"Old", 'D', "OLD"}, {"New", 'D', "NEW"}});
  struct Case {
    TDateTime Date;
    std::vector<std::string> Said;  // chart: why, for each "N/A" row
  } cases[] = {
      {EncodeDate(2024, 3, 2),
       {"AAA: no bar on 2-Mar-2024", "Old: no bar on 2-Mar-2024; data ends 7-Feb-2024",
        "New: no bar on 2-Mar-2024"}},
      {EncodeDate(2024, 1, 29), {"New: no bar on 29-Jan-2024; data begins 12-Feb-2024"}},
      {EncodeDate(2026, 12, 15),
       {"AAA: no bar on 15-Dec-2026; data ends 8-Mar-2024",
        "Old: no bar on 15-Dec-2026; data ends 7-Feb-2024",
        "New: no bar on 15-Dec-2026; data ends 8-Mar-2024"}},
  };
  TScanStudyList list;
  for (const Case& c : cases) {
    auto scanner = Scan(list, {"NR"}, c.Date);
    std::vector<std::string> said;
    for (std::size_t r = 0; r < scanner->Results.Rows().size(); ++r) {
      const TScanRow& row = scanner->Results.Rows()[r];
      const std::string& note = scanner->Results.Notes()[r];
      EXPECT_EQ(row[1] == "N/A", !note.empty()) << row[0];
      if (!note.empty()) said.push_back(row[0] + ": " + note);
    }
    EXPECT_EQ(said, c.Said) << ShortDateText(c.Date);
    EXPECT_EQ(ScanNoteLines(scanner->Results, 10), c.Said);
  }
}

// The lines under the result table: one a chart, the rest counted past the room there is.
TEST(ScanResults, NoteLinesCountWhatDoesNotFit) {
  TScanResults results;
  EXPECT_EQ(ScanNoteLines(results, 4), std::vector<std::string>{});
  results.AddRow("A", "NR", "");
  for (const char* name : {"B", "C", "D", "E", "F"})
    results.AddRow(name, "N/A", "no bar on 2-Mar-2024");
  struct Case {
    std::size_t Room;
    std::vector<std::string> Lines;
  } cases[] = {
      {5, {"B: no bar on 2-Mar-2024", "C: no bar on 2-Mar-2024", "D: no bar on 2-Mar-2024",
           "E: no bar on 2-Mar-2024", "F: no bar on 2-Mar-2024"}},
      {4, {"B: no bar on 2-Mar-2024", "C: no bar on 2-Mar-2024", "D: no bar on 2-Mar-2024",
           "and 2 more charts without a bar on the scan date"}},
      {1, {"and 5 more charts without a bar on the scan date"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanNoteLines(results, c.Room), c.Lines) << c.Room;
}

// A scan date further back than twice the bars loaded first is found all the same: the chart is
// scanned on it as a chart whose data ends there is.
TEST_F(ScannerTest, AScanDateFarBackIsFound) {
  TScanStudyList list;
  const std::vector<std::string> codes{"NR", "IB/NR", "WRR", "HVR"};
  list.CheckAll(false);
  for (const std::string& c : codes) list.SetChecked(list.IndexOfCode(c), true);
  const int32_t loaded = TScanner::BarsToLoad(list, 100);
  // The scan day has twice the bars loaded and more after it, and as many before it.
  const int after = 2 * loaded + 20, count = after + loaded + 20;
  WriteChart("FULL", friday, count, 7);
  std::vector<std::string> lines;
  {
    std::istringstream in(FileText(root.File("data/FULL.txt")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(int(lines.size()), count);
  int m = 0, d = 0, y = 0;
  ASSERT_EQ(std::sscanf(lines[std::size_t(count - after)].c_str(), "%d/%d/%d", &m, &d, &y), 3);
  const TDateTime date = EncodeDate(y, m, d);
  std::string cut;
  for (int i = 0; i <= count - after; ++i) cut += lines[std::size_t(i)] + "\n";
  root.Write("data/CUT.txt", cut);
  AddCharts(1, {{"Full", 'D', "FULL"}});
  AddCharts(2, {{"Full", 'D', "CUT"}});
  auto full = Scan(list, codes, date, 1);
  auto ending = Scan(list, codes, date, 2);
  for (const std::string& row : Rows(*full)) EXPECT_EQ(row.find("N/A"), std::string::npos) << row;
  EXPECT_EQ(Rows(*full), Rows(*ending));
  EXPECT_TRUE(full->Failures.empty());
}

TEST_F(ScannerTest, AFailingStudyIsReportedAndTheOthersRun) {
  WriteChart("AAA", friday, 150, 1);
  WriteChart("BBB", friday, 150, 2);
  AddCharts(1, {{"AAA", 'D', "AAA"}, {"BBB", 'D', "BBB"}});
  TScanStudyList list;
  auto plain = Scan(list, {"WRR", "SOUP", "LIZ", "GI", "NR"}, friday);
  list.SetStudy(list.IndexOfCode("NR"), std::make_unique<ThrowingStudy>());
  auto broken = Scan(list, {"WRR", "SOUP", "LIZ", "GI", "NR"}, friday);
  EXPECT_EQ(broken->Failures, (std::vector<std::string>{"Error scanning chart: AAA",
                                                        "Error scanning chart: BBB"}));
  std::vector<std::string> expected;
  for (const std::string& r : Rows(*plain))
    if (r.find("|NR") == std::string::npos) expected.push_back(r);
  EXPECT_EQ(Rows(*broken), expected);
}

// A scan date further back than the bars loaded first loads the chart again with the bars before
// it; when that load fails the chart is a failure, not scanned on the history cut short.
TEST_F(ScannerTest, AFailedLoadOfTheEarlierBarsIsAFailure) {
  WriteChart("AAA", friday, 400, 1);
  WriteChart("BBB", friday, 400, 2);
  AddCharts(1, {{"AAA", 'D', "AAA"}, {"BBB", 'D', "BBB"}});
  const TDateTime date = friday - 7 * 30 + 1;  // 150 bars back, a Saturday: a row for each chart
  TScanStudyList list;
  auto whole = Scan(list, {"NR", "IB/NR", "WRR"}, date);
  ASSERT_TRUE(whole->Failures.empty());
  // Every file opens once; AAA's second opening fails.
  static const TMktLibraryCalls real = MktLibrary();
  static int aaaOpens = 0;
  aaaOpens = 0;
  const TMktLibraryCalls calls{
      [](const char* type, const char* dir, const char* name, TMktInfoRec* info) -> int32_t {
        if (std::string(name) == "AAA" && ++aaaOpens > 1) return mrCantAccessDataFile;
        return real.FileOpen(type, dir, name, info);
      },
      real.ReadBar, real.FileClose};
  const TScopedMktLibrary secondFails(calls);
  auto cut = Scan(list, {"NR", "IB/NR", "WRR"}, date);
  EXPECT_EQ(aaaOpens, 2);
  EXPECT_EQ(cut->Failures,
            std::vector<std::string>{"Unable to load the bars before the scan date: AAA"});
  std::vector<std::string> expected;
  for (const std::string& r : Rows(*whole))
    if (r.rfind("AAA|", 0) != 0) expected.push_back(r);
  EXPECT_EQ(Rows(*cut), expected);
  EXPECT_EQ(Rows(*whole), (std::vector<std::string>{"AAA|N/A|", "BBB|N/A|"}));
}

TEST_F(ScannerTest, StoppedAfterTenChartsListsTen) {
  std::vector<Chart> charts;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "S" + std::to_string(i);
    WriteChart(name, friday, 40, unsigned(i + 1));
    charts.push_back({name, 'D', name});
  }
  AddCharts(1, charts);
  TScanStudyList list;
  list.SetChecked(list.IndexOfCode("NR"), true);
  TScanner scanner(services);
  scanner.SetPortfolio(1);
  scanner.Begin(list, 100, friday + 1);
  EXPECT_EQ(scanner.ChartCount(), 12);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(scanner.NextChartName(), "S" + std::to_string(i));
    scanner.ScanNext();
  }
  scanner.Finish();
  EXPECT_EQ(scanner.Results.Rows().size(), 10u);
  EXPECT_EQ(scanner.Results.Rows().back()[0], "S9");
}

// A stopped scan says so and how far it went; a chart whose file held a damaged line is scanned
// over the lines read and named with the file and the line; a whole scan of sound files adds
// nothing to the rows.
TEST_F(ScannerTest, WhatTheRowsDoNotCoverIsTold) {
  std::vector<Chart> charts;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "S" + std::to_string(i);
    WriteChart(name, friday, 40, unsigned(i + 1));
    charts.push_back({name, 'D', name});
  }
  AddCharts(1, charts);
  const std::string damaged =
      "S1: 1 line of " + root.File("data") + "/S1 could not be read and was left out (line 21).";
  struct Case {
    const char* Name;
    bool Damage;
    int Steps;  // charts scanned before Finish
    std::vector<std::string> Told;
  } cases[] = {
      {"whole, sound", false, 3, {}},
      {"whole, damaged", true, 3, {damaged}},
      {"stopped, sound", false, 1, {"The scan was stopped after 1 of 3 charts."}},
      {"stopped, damaged", true, 2, {"The scan was stopped after 2 of 3 charts.", damaged}},
  };
  const std::string sound = DailyBars(friday, 40, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text = sound;
    if (c.Damage) {
      size_t at = 0;
      for (int line = 1; line < 21; ++line) at = text.find('\n', at) + 1;
      text.insert(at, "03/xx/2024,rubbish\n");
    }
    root.Write("data/S1.txt", text);
    TScanStudyList list;
    list.SetChecked(list.IndexOfCode("NR"), true);
    TScanner scanner(services);
    scanner.SetPortfolio(1);
    scanner.Begin(list, 100, friday + 1);
    for (int i = 0; i < c.Steps; ++i) scanner.ScanNext();
    scanner.Finish();
    EXPECT_EQ(scanner.Results.Rows().size(), size_t(c.Steps));
    EXPECT_EQ(ScanCoverageLines(scanner.Results), c.Told);
  }
}

// A chart whose file holds a day out of date order, a day written twice or both is scanned over the
// lines kept and named with how many lines were left out, why and where; the export says so too.
TEST_F(ScannerTest, LinesLeftOutForTheirDatesAreToldInTheResults) {
  AddCharts(1, {{"S0", 'D', "S0"}, {"S1", 'D', "S1"}});
  WriteChart("S0", friday, 40, 1);
  const std::string sound = DailyBars(friday, 40, 2);
  // The text of line n (from 1) of the sound file.
  auto lineOf = [&](int n) {
    size_t at = 0;
    for (int k = 1; k < n; ++k) at = sound.find('\n', at) + 1;
    return sound.substr(at, sound.find('\n', at) + 1 - at);
  };
  auto insertedAfter = [&](std::string text, int n, const std::string& line) {
    size_t at = 0;
    for (int k = 0; k < n; ++k) at = text.find('\n', at) + 1;
    return text.insert(at, line);
  };
  const std::string file = root.File("data") + "/S1";
  struct Case {
    const char* Name;
    std::string Text;
    std::string Told;
  } cases[] = {
      {"a day out of order", insertedAfter(sound, 20, lineOf(10)),
       "S1: 1 line of " + file + " was out of date order and was left out (line 21)."},
      {"a day written twice", insertedAfter(sound, 20, lineOf(20)),
       "S1: 1 line of " + file + " repeated a date already read and was left out (line 21)."},
      {"both, and a line of rubbish",
       insertedAfter(
           insertedAfter(insertedAfter(sound, 30, "03/xx/2024,rubbish\n"), 20, lineOf(20)), 5,
           lineOf(2)),
       "S1: 3 lines of " + file +
           " were left out: 1 out of date order (line 6), 1 repeating a "
           "date already read (line 22) and 1 that could not be read (line 33)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    root.Write("data/S1.txt", c.Text);
    TScanStudyList list;
    auto scanner = Scan(list, {"NR"}, friday + 1);
    // The chart is scanned over its 40 days, as the sound file is.
    EXPECT_EQ(Rows(*scanner).size(), 2u);
    EXPECT_EQ(ScanCoverageLines(scanner->Results), std::vector<std::string>{c.Told});
    TempDir tmp;
    ExportScanCsv(tmp.File("scan.csv"), scanner->Results.Rows(),
                  ScanCoverageLines(scanner->Results));
    // A cell that holds a comma is quoted, so the line reads back as one cell.
    const std::string cell = c.Told.find(',') == std::string::npos ? c.Told : '"' + c.Told + '"';
    EXPECT_TRUE(tmp.Read("scan.csv").ends_with("\r\n\r\n" + cell + "\r\n")) << tmp.Read("scan.csv");
  }
}

// The export writes what the rows do not cover after them, past an empty line.
TEST(ScanResults, TheExportEndsWithWhatTheRowsDoNotCover) {
  TScanResults results;
  results.AddRow("A", "NR 4");
  results.SetStopped(1, 3);
  results.AddUnreadLines("A", "/d/A", TSkippedLines{{2, {7, 9}}, {}, {}});
  const auto coverage = ScanCoverageLines(results);
  EXPECT_EQ(coverage,
            (std::vector<std::string>{
                "The scan was stopped after 1 of 3 charts.",
                "A: 2 lines of /d/A could not be read and were left out (lines 7 and 9)."}));
  TempDir tmp;
  ExportScanCsv(tmp.File("scan.csv"), results.Rows(), coverage);
  EXPECT_EQ(tmp.Read("scan.csv"),
            "Chart Name,Set-Up,Category,High/Buy Ref.,Low/Sell Ref.\r\n"
            "A,NR 4,\"\",\"\",\"\"\r\n"
            "\r\n"
            "The scan was stopped after 1 of 3 charts.\r\n"
            "A: 2 lines of /d/A could not be read and were left out (lines 7 and 9).\r\n");
}

// The prices of the charts of one scan, each written as its chart writes prices: in a price
// column they sort by price, read in their chart's format ("128`17" is 128 17/32 in 32nds and
// 128 17/64 in 64ths), blank cells first. The order is one order: no three cells loop.
TEST(ScanResults, PriceColumnsSortByPriceInEachChartsFormat) {
  const struct {
    TPriceFormatCode format;
    double price;
  } prices[] = {{-5, 128.53125},  {3, 28.767},       {2, 1000},      {-6, 128.265625},
                {-5, 28.5},       {-1, 128.5},       {-2, 99.25},    {-3, 99.375},
                {-4, 128.9375},   {-7, 12.0234375},  {-8, 0.01171875}, {-24, 5.617},
                {-11, 128},       {100, 12300},      {1000, 2000},   {0, 7},
                {1, 1000.5},      {4, 0.0625},       {2, -3.5},      {-5, -0.5}};
  TScanResults results;
  std::vector<double> value;  // row by row; NaN for a blank cell
  for (const auto& p : prices) {
    TStudyResult hit("C" + std::to_string(results.Rows().size()), "NR 4");
    hit.LowText = FormatPrice(p.format, false, false, float(p.price));
    hit.HighText = hit.LowText;
    results.AddResult(hit, "Range", p.format);
    value.push_back(p.price);
  }
  TStudyResult lowOnly("L", "W52");  // a study that gives one side: the other cell is blank
  lowOnly.LowText = "17";
  results.AddResult(lowOnly, "Range", -5);
  value.push_back(17);
  results.AddRow("N", "N/A", "no bar on the scan date");
  value.push_back(std::nan(""));
  ASSERT_EQ(results.Rows()[0][4], "128`17");
  ASSERT_EQ(results.Rows()[3][4], "128`17");

  const int rows = int(results.Rows().size());
  std::vector<int> order(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) order[std::size_t(r)] = r;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareScanKeys(results.SortKey(a, 4), results.SortKey(b, 4)) < 0;
  });
  EXPECT_TRUE(std::isnan(value[std::size_t(order.front())]));
  for (std::size_t k = 2; k < order.size(); ++k)
    EXPECT_LE(value[std::size_t(order[k - 1])], value[std::size_t(order[k])])
        << results.Rows()[std::size_t(order[k - 1])][4] << " before "
        << results.Rows()[std::size_t(order[k])][4];
  // Any two cells of any column in one order both ways; any three without a loop.
  for (int column = 0; column < kScanColumns; ++column)
    for (int a = 0; a < rows; ++a)
      for (int b = 0; b < rows; ++b) {
        const int ab = CompareScanKeys(results.SortKey(a, column), results.SortKey(b, column));
        const int ba = CompareScanKeys(results.SortKey(b, column), results.SortKey(a, column));
        ASSERT_EQ(ab < 0, ba > 0) << column << " " << a << " " << b;
        for (int c = 0; c < rows && ab < 0; ++c) {
          if (CompareScanKeys(results.SortKey(b, column), results.SortKey(c, column)) < 0) {
            ASSERT_LT(CompareScanKeys(results.SortKey(a, column), results.SortKey(c, column)), 0)
                << column << " " << a << " " << b << " " << c;
          }
        }
      }
}

TEST(ScanResults, CellsSortAsNumbersDatesOrText) {
  struct Case {
    const char *a, *b;
    int order;
  } cases[] = {{"9.50", "10.25", -1},     {"-3", "2", -1},          {"12/31/2019", "1/2/2020", -1},
               {"2/1/2020", "10/1/2019", 1}, {"NR 4", "IB/NR", 1},   {"N/A", "N/A", 0},
               {"10", "9", 1},             {" ", "5", -1}};
  for (const Case& c : cases) EXPECT_EQ(CompareScanCells(c.a, c.b), c.order) << c.a << " " << c.b;
  // Numbers, dates and text of one column in one order: none of them loops.
  const char* const mixed[] = {"1000.00", "128`17", "28.767", "1/2/2020", "12/31/2019", "NR 4", " "};
  for (const char* a : mixed)
    for (const char* b : mixed)
      for (const char* c : mixed) {
        if (CompareScanCells(a, b) < 0 && CompareScanCells(b, c) < 0) {
          EXPECT_LT(CompareScanCells(a, c), 0) << a << " " << b << " " << c;
        }
      }
  EXPECT_EQ(ScanResultsCaption(" Demo ", EncodeDate(2020, 4, 17)),
            "Table of Set-Ups - Portfolio - [Demo] 4/17/2020");
  EXPECT_EQ(PrintedPageText(1, 1), "page 1/1");
}

// The demo chart at each of its last 60 dates: the NR, IB/NR and HVR rows are exactly the bars
// that fit the set-ups computed here from the data file, with the default options.
TEST_F(ScannerTest, DemoHitsEqualTheSetUpsOfTheBars) {
  const std::string source = std::string(std::getenv("VX_SOURCE_DIR")) + "/demo/";
  AddDemoPortfolio(root);
  struct Bar {
    TDateTime Date;
    float O, H, L, C;
  };
  std::vector<Bar> bars;
  {
    std::istringstream in(FileText(source + "SP500.txt"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      int m, d, y;
      Bar b{};
      if (std::sscanf(line.c_str(), "%d/%d/%d,%f,%f,%f,%f", &m, &d, &y, &b.O, &b.H, &b.L, &b.C) == 7) {
        b.Date = EncodeDate(y, m, d);
        bars.push_back(b);
      }
    }
  }
  ASSERT_GT(bars.size(), 5000u);
  auto range = [&](std::size_t i) { return bars[i].H - bars[i].L; };
  auto narrow = [&](std::size_t i, int n) {
    if (range(i) <= 0) return false;
    for (std::size_t k = i - std::size_t(n) + 1; k < i; ++k)
      if (!(range(k) > range(i))) return false;
    return true;
  };
  // Sample deviation of the log returns of the n closes ending at i.
  auto hv = [&](std::size_t i, int n) {
    std::vector<double> r;
    for (std::size_t k = i - std::size_t(n) + 1; k <= i; ++k)
      r.push_back(std::log(double(bars[k].C) / double(bars[k - 1].C)));
    double mean = 0;
    for (double x : r) mean += x;
    mean /= n;
    double sum = 0;
    for (double x : r) sum += (x - mean) * (x - mean);
    return std::sqrt(sum / (n - 1));
  };
  auto price = [](float p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", p);
    return std::string(text);
  };
  TScanStudyList list;
  int hits = 0;
  for (std::size_t i = bars.size() - 60; i < bars.size(); ++i) {
    std::vector<std::string> expected;
    const double limit = hv(i, 100) * 50 * 0.01;
    if (hv(i, 6) < limit && hv(i, 10) < limit) {
      expected.push_back("S&P 500|HVR|STB| | ");
    }
    if (bars[i].H <= bars[i - 1].H && bars[i].L >= bars[i - 1].L && narrow(i, 4))
      expected.push_back("S&P 500|IB/NR|STB|" + price(bars[i - 1].H) + "|" + price(bars[i - 1].L));
    if (narrow(i, 4))
      expected.push_back("S&P 500|NR 4|STB|" + price(bars[i].H) + "|" + price(bars[i].L));
    auto scanner = Scan(list, {"HVR", "IB/NR", "NR"}, bars[i].Date);
    std::vector<std::string> got;
    for (const TScanRow& r : scanner->Results.Rows())
      got.push_back(r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + r[4]);
    EXPECT_EQ(got, expected) << "bar " << i;
    EXPECT_TRUE(scanner->Failures.empty());
    hits += int(expected.size());
  }
  EXPECT_GT(hits, 5);
}

// With the default bar count of 100 the long volatility (100 returns) still has its bars: a
// chart gone quiet after a lively stretch is an HVR hit.
TEST_F(ScannerTest, HvrHitsWithTheDefaultBarCount) {
  std::string text = DailyBars(friday - 21, 150, 7);
  const double last = 60;
  for (TDateTime d = friday - 20; d <= friday; d += 1) {
    if (DayOfWeek(d) == 1 || DayOfWeek(d) == 7) continue;
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    const double close = last + ((int(d) % 2) ? 0.01 : -0.01);
    char line[128];
    std::snprintf(line, sizeof line, "%02d/%02d/%04d,%.2f,%.2f,%.2f,%.2f,1000\n", m, dd, y, last,
                  last + 0.05, last - 0.05, close);
    text += line;
  }
  root.Write("data/QUIET.txt", text);
  AddCharts(1, {{"Quiet", 'D', "QUIET"}});
  TScanStudyList list;
  auto scanner = Scan(list, {"HVR"}, friday);
  EXPECT_EQ(Rows(*scanner), std::vector<std::string>{"Quiet|HVR|STB"});
}

}  // namespace vx
