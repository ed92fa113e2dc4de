// The main program and the portfolio manager working on one root at the same time, as two
// processes for some rounds each: the first on the main program's paths (chart rows added, renamed and
// deleted, swing files saved, VX.INI written), the second on the manager's (portfolios saved, saved
// as, edited and deleted, [Portfolio] written). Afterwards every committed row is there once, every
// removed one is gone, chart numbers are unique and every table still loads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "core/studies/SwingParams.h"
#include "core/swings/SwingFile.h"
#include "core/tests/TestRoot.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/PortEditModel.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioSettings.h"
#include "portfolio/tests/PortfolioFixtures.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace foliotest;

namespace {

// Each side does at least its rounds and works on until the other has done its own, so the two
// interleave however the machine shares its time between them.
constexpr int kMainRounds = 30, kFolioRounds = 8;
// The test writes one price file for each of these names. The main side picks them by i % 4, so
// round 5 charts BBB, and the manager's side gets the same folder.
const char* const kNames[] = {"AAA", "BBB", "CCC", "DDD"};

// A log of committed operations, a line each, flushed at once.
class TLog {
 public:
  explicit TLog(const std::string& path) : f_(std::fopen(path.c_str(), "w")) {}
  ~TLog() { std::fclose(f_); }
  // Call this only after the operation has returned, so that a line stands for something already
  // in the tables. The flush matters because the other process reads this file while it is still
  // open here.
  void Line(const std::string& text) {
    std::fprintf(f_, "%s\n", text.c_str());
    std::fflush(f_);
  }

 private:
  std::FILE* f_;
};

// A side's log says "done" once the side has done its rounds.
bool Done(const std::string& logPath) {
  // The log is opened and read from the start on each call. A log the other side has not created
  // yet gives no lines, hence false, and a half-written "done" does not match.
  std::ifstream in(logPath);
  for (std::string line; std::getline(in, line);)
    if (line == "done") return true;
  return false;
}

// Another round: this side's rounds are not all done, or the other side's are not (until the
// event ceiling, should the other side have stopped short).
bool Running(int round, int rounds, TLog& log, const std::string& otherLog,
             std::chrono::steady_clock::time_point ceiling) {
  // The round number rises by one per call, so this is true once: with 30 rounds, rounds 0 to 29
  // run and the call with 30 writes the line. A side that returns early never writes it, and the
  // other then works on to the ceiling.
  if (round == rounds) log.Line("done");
  return round < rounds ||
         (!Done(otherLog) && std::chrono::steady_clock::now() < ceiling);
}

// The main program's side: its own chart rows in portfolio 1.
int MainProgram(const std::string& folder, const std::string& logPath,
                const std::string& otherLog) {
  TLog log(logPath);
  std::vector<int32_t> alive;
  const auto ceiling = std::chrono::steady_clock::now() + kEventCeiling;
  for (int i = 0; Running(i, kMainRounds, log, otherLog, ceiling); ++i) {
    TChartRec chart;
    chart.SetName("V" + std::to_string(i));
    chart.Type = 'D';
    chart.PortfolioNo = 1;
    chart.Vendor = "TXT";
    chart.Dir = folder;
    chart.File = kNames[i % 4];
    // The row must be appended before its key is logged and kept, as later rounds find the row
    // again by that key.
    chart.Append();
    log.Line("add " + std::to_string(chart.Key));
    alive.push_back(chart.Key);
    // Takes a row from the middle of the living ones, read afresh by key. In round 4 five rows are
    // alive, so index 2 is taken and V2 becomes R4.
    if (i % 3 == 1) {
      TChartRec renamed = TChartRec::CreateByKey(alive[alive.size() / 2]);
      renamed.SetName("R" + std::to_string(i));
      renamed.Update();
      log.Line("name " + std::to_string(renamed.Key) + " R" + std::to_string(i));
    }
    // Swings are computed from the chart added in this same round. It cannot be deleted yet, since
    // the deletion below takes the oldest row and at least three are alive by round 2.
    if (i % 4 == 2) {
      bool ok = false;
      TBarListOptions options;
      options.RequestedPeriodicity = 'D';
      options.MaxBars = 100000;
      TChart loaded(chart.Key, options, ok);
      if (!ok) return 3;
      TSwingParams p;
      p.SwingPct = 1;
      p.MinBars = 1;
      auto swings = TSwings::CreateFromTool(&loaded, chart.Key, 'D', p);
      const int32_t number = swings->SaveAs(chart.Key, "SW" + std::to_string(i));
      if (number <= 0) return 4;
      log.Line("swing " + std::to_string(number) + " " + std::to_string(chart.Key));
    }
    // The oldest row goes in rounds 4, 9, 14 and so on. Round 14 removes the chart of round 2,
    // which has a swing file, so the final check also covers swings whose chart was deleted.
    if (i % 5 == 4) {
      TChartRec gone = TChartRec::CreateByKey(alive.front());
      gone.Delete();
      log.Line("del " + std::to_string(gone.Key));
      alive.erase(alive.begin());
    }
    WriteVXIniInteger("Concurrency", "main", i);
    log.Line("ini " + std::to_string(i));
  }
  return 0;
}

// The portfolio manager's side: portfolios of the text folder.
int PortfolioManager(const std::string& folder, const std::string& logPath,
                     const std::string& otherLog) {
  TLog log(logPath);
  TScriptedPrompt prompt;
  std::vector<std::pair<int32_t, std::string>> portfolios;
  const auto ceiling = std::chrono::steady_clock::now() + kEventCeiling;
  for (int i = 0; Running(i, kFolioRounds, log, otherLog, ceiling); ++i) {
    TPortEditModel editor(0);
    editor.SelectDataSource("ASCII");
    if (!editor.SetFolder(folder)) return 3;
    editor.InitAvailCharts();
    editor.AddAll();
    const std::string name = "F" + std::to_string(i);
    // SaveAs returns a text that is empty on success. The portfolio's number and chart keys are
    // read only after it.
    if (!editor.SaveAs(name, false).empty()) return 4;
    const int32_t number = editor.Portfolio().GetKey();
    log.Line("portfolio " + std::to_string(number));
    std::set<int32_t> before;
    for (int c = 0; c < editor.Portfolio().Count(); ++c) {
      before.insert(editor.Portfolio().GetChart(c).Key);
      log.Line("add " + std::to_string(editor.Portfolio().GetChart(c).Key));
    }
    // The keys before and after the edit are compared, so the log names the rows that really left
    // the portfolio without assuming which chart stood at index 0.
    editor.Remove({0});
    editor.Save();
    std::set<int32_t> after;
    for (int c = 0; c < editor.Portfolio().Count(); ++c) after.insert(editor.Portfolio().GetChart(c).Key);
    for (int32_t k : before)
      if (!after.count(k)) log.Line("del " + std::to_string(k));
    // The first argument runs through 1, 2, 3. Rounds 0, 3 and 6 pass 1, the type whose default
    // the test reads back at the end.
    editor.Config(1 + i % 3, false);
    portfolios.emplace_back(number, name);
    if (i % 3 == 2) {
      const auto [gone, goneName] = portfolios.front();
      // The charts are loaded before the deletion, because afterwards the portfolio's rows could
      // no longer be listed for the log.
      const std::vector<TChartRec> charts = LoadCharts(gone);
      prompt.Answers = {mrYes};
      if (!TVXPortfolio(gone, goneName).DeleteWithConfirmation(nullptr)) return 5;
      log.Line("pdel " + std::to_string(gone));
      for (const TChartRec& c : charts) log.Line("del " + std::to_string(c.Key));
      portfolios.erase(portfolios.begin());
    }
  }
  return 0;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

pid_t Spawn(int (*side)(const std::string&, const std::string&, const std::string&),
            const std::string& folder, const std::string& log, const std::string& otherLog) {
  // The child must not return into the test: it leaves through _exit, so its copies of the
  // parent's objects, the test root among them, are not destroyed. Code 6 stands for an exception,
  // while 3 to 5 come from the sides themselves.
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 6;
    try {
      code = side(folder, log, otherLog);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", log.c_str(), e.what());
    }
    ::_exit(code);
  }
  return pid;
}

}  // namespace

TEST(TwoPrograms, TablesStayWholeWhileBothWork) {
  TestRoot root;
  std::string descriptor =
      "delimit  = ,\r\nskip     = 0\r\ndt       = 1\r\nti       = 0\r\nop       = 2\r\n"
      "hi       = 3\r\nlo       = 4\r\ncl       = 5\r\nvol      = 6\r\noi       = 0\r\n"
      "dtformat = MM_DD_CCYY\r\ntiformat = \r\next      = txt\r\ncf       = 2\r\n";
  root.Write("data/txtinfo.inf", descriptor);
  for (const char* n : kNames) {
    std::string bars;
    // Day 1 gives "02/01/2023,11,14,9,12,100", in the column order of the descriptor above. The
    // zero padding keeps the date in its MM_DD_CCYY form.
    for (int d = 1; d <= 28; ++d)
      bars += "02/" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "/2023," +
              std::to_string(10 + d % 7) + "," + std::to_string(13 + d % 5) + "," +
              std::to_string(8 + d % 3) + "," + std::to_string(11 + d % 4) + ",100\n";
    root.Write(std::string("data/") + n + ".txt", bars);
  }
  // The main side puts its charts in portfolio 1, so the row has to exist before the fork.
  AddRows("Portfols.cds", {{{"PortfolioNo", "1"}, {"Name", "Main"}}});
  const std::string mainLog = root.File("main.log"), folioLog = root.File("folio.log");
  const pid_t a = Spawn(MainProgram, root.File("data"), mainLog, folioLog);
  const pid_t b = Spawn(PortfolioManager, root.File("data"), folioLog, mainLog);
  int statusA = 0, statusB = 0;
  ASSERT_EQ(::waitpid(a, &statusA, 0), a);
  ASSERT_EQ(::waitpid(b, &statusB, 0), b);
  ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << statusA;
  ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << statusB;

  // What each side committed.
  std::map<int32_t, int> expected;  // ChartNo -> 1 alive, 0 deleted
  std::map<int32_t, std::string> names;
  std::map<int32_t, int32_t> swingCharts;  // SwingsNo -> ChartNo
  std::set<int32_t> portfolios, deletedPortfolios;
  int lastIni = -1;
  // The logs can be replayed one after the other because each side deletes and renames only charts
  // it added itself. A "done" line matches no branch.
  for (const std::string& log : {mainLog, folioLog})
    for (const std::string& line : Lines(log)) {
      std::istringstream in(line);
      std::string what;
      int32_t n = 0;
      in >> what >> n;
      if (what == "add") {
        // Deleted numbers stay in the map with 0, so a number handed out again after a deletion
        // fails here too.
        EXPECT_EQ(expected.count(n), 0u) << "chart number given twice: " << n;
        expected[n] = 1;
      } else if (what == "del") {
        expected[n] = 0;
      } else if (what == "name") {
        in >> names[n];
      } else if (what == "swing") {
        in >> swingCharts[n];
      } else if (what == "portfolio") {
        portfolios.insert(n);
      } else if (what == "pdel") {
        deletedPortfolios.insert(n);
      } else if (what == "ini") {
        lastIni = n;
      }
    }
  // Guards against passing on nearly empty logs: full runs give at least 30 charts and 8
  // portfolios.
  ASSERT_GT(expected.size(), 20u);
  ASSERT_GT(portfolios.size(), 3u);

  for (const char* t : {"Portfols.cds", "Charts.cds", "Swings.cds", "Pivots.cds", "HISTGRMS.cds"})
    EXPECT_NO_THROW(OpenTable(t)) << t;
  DataSet charts = OpenTable("Charts.cds");
  std::map<int32_t, int> found;
  int32_t highest = 0;
  for (charts.First(); !charts.Eof(); charts.Next()) {
    const int32_t key = charts.FieldByName("ChartNo").AsInteger();
    // Counting rows per number shows duplicates, which a set would hide.
    ++found[key];
    highest = std::max(highest, key);
    if (names.count(key)) {
      EXPECT_EQ(charts.FieldByName("Name").AsString(), names[key]) << key;
    }
  }
  for (const auto& [key, alive] : expected)
    EXPECT_EQ(found.count(key) ? found.at(key) : 0, alive) << "chart " << key;
  for (const auto& [key, count] : found) EXPECT_EQ(count, 1) << "chart " << key;
  // A stored sequence below the highest number in use could lead to that number being given out
  // again.
  EXPECT_GE(ReadChartSequence(), highest);

  DataSet swings = OpenTable("Swings.cds");
  std::set<int32_t> swingRows;
  for (swings.First(); !swings.Eof(); swings.Next())
    swingRows.insert(swings.FieldByName("SwingsNo").AsInteger());
  // A swing file is expected to share its chart's fate: present for 1, gone for 0.
  for (const auto& [swing, chart] : swingCharts)
    EXPECT_EQ(swingRows.count(swing), std::size_t(expected[chart])) << "swing file " << swing;

  TPortfolioList list;
  ASSERT_EQ(list.Reload(), "");
  std::set<int32_t> listed;
  for (const auto& r : list.Rows()) listed.insert(r.PortfolioNo);
  for (int32_t p : portfolios) EXPECT_EQ(listed.count(p), deletedPortfolios.count(p) ? 0u : 1u) << p;
  // Only the main side logs "ini" lines, so this is its last round, 29 or later.
  EXPECT_EQ(ReadIniInteger("VX.INI", "Concurrency", "main", -1), lastIni);
  TVxIniFile ini(kPortfolioSection, VxIniFileName());
  // The manager's setting must have survived the main side's writes.
  EXPECT_EQ(ini.ReadString(DefaultTypeKey(1)), "ASCII");
}

}  // namespace vx
