// The portfolio editor's model over real vendor folders and generated text folders: what it
// lists, what a save stores and numbers, and the faults it must not have.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/chart/MktLibrary.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/FileLock.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/Restore.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/DataSources.h"
#include "portfolio/PortEditModel.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioSettings.h"
#include "portfolio/tests/PortfolioFixtures.h"

namespace vx {

using namespace foliotest;

namespace {

std::string MetaStockFolder(const std::string& name) {
  return std::string(std::getenv("VX_SOURCE_DIR")) + "/marketdata/tests/data/metastock/" + name;
}

std::vector<std::string> Names(const std::vector<TChartRec>& charts) {
  std::vector<std::string> names;
  for (const TChartRec& c : charts) names.push_back(c.Name);
  return names;
}

int IndexOf(const std::vector<TChartRec>& charts, const std::string& name) {
  for (int i = 0; i < int(charts.size()); ++i)
    if (charts[std::size_t(i)].Name == name) return i;
  return -1;
}

// A text folder: its descriptor and one file of three bars per name.
std::string TextFolder(const TempDir& root, const std::string& folder,
                       const std::vector<std::string>& names) {
  root.Write(folder + "/txtinfo.inf",
             "delimit  = ,\r\nskip     = 0\r\ndt       = 1\r\nti       = 0\r\nop       = 2\r\n"
             "hi       = 3\r\nlo       = 4\r\ncl       = 5\r\nvol      = 6\r\noi       = 0\r\n"
             "dtformat = MM_DD_CCYY\r\ntiformat = \r\next      = txt\r\ncf       = 2\r\n");
  for (const std::string& n : names)
    root.Write(folder + "/" + n + ".txt",
               "01/02/2024,10,11,9,10.5,100\n01/03/2024,10.5,12,10,11.5,200\n"
               "01/04/2024,11.5,12.5,11,12,300\n");
  return root.File(folder);
}

class PortEditTest : public GlobalsTest {
 protected:
  TestRoot root;
  TScriptedPrompt prompt;

  void SetSequence(int32_t n) { WriteChartSequence(n); }
  void SetIni(const std::string& key, const std::string& value) {
    IniFile ini(GetVXIniPath());
    ini.WriteString(kPortfolioSection, key, value);
    ini.UpdateFile();
  }
  std::vector<int32_t> ChartNos(int32_t portfolioNo) {
    std::vector<int32_t> out;
    for (const TChartRec& c : LoadCharts(portfolioNo)) out.push_back(c.Key);
    return out;
  }
  int32_t PortfolioNoOf(const std::string& name) {
    TPortfolioList list;
    list.Reload();
    for (const auto& r : list.Rows())
      if (r.Name == name) return r.PortfolioNo;
    return 0;
  }
  // A new editor on a folder of a data source.
  void Show(TPortEditModel& m, const std::string& source, const std::string& folder) {
    m.SelectDataSource(source);
    ASSERT_TRUE(m.SetFolder(folder)) << folder;
    m.InitAvailCharts();
  }
  // A portfolio of the charts of these names of a text folder, saved by an editor; its number.
  int32_t SavedPortfolio(const std::string& name, const std::string& folder,
                         const std::vector<std::string>& charts) {
    TPortEditModel m(0);
    Show(m, "ASCII", folder);
    for (const std::string& c : charts) m.Add({IndexOf(m.Available(), c)});
    EXPECT_TRUE(m.SaveAs(name, false).empty());
    return m.Portfolio().GetKey();
  }
  // The names of the stored charts of the portfolio of that name, sorted; "(none)" when no
  // portfolio has the name.
  std::vector<std::string> StoredList(const std::string& name) {
    const int32_t number = PortfolioNoOf(name);
    if (number == 0) return {"(none)"};
    std::vector<std::string> names = Names(LoadCharts(number));
    std::sort(names.begin(), names.end());
    return names;
  }
  // The files of the tables' folder and VX.INI, to be put back as they are.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files{{GetVXIniPath(), FileText(GetVXIniPath())}};
    for (const auto& e : std::filesystem::directory_iterator(root.File("db")))
      if (e.is_regular_file()) files[e.path().string()] = FileText(e.path().string());
    return files;
  }
  void PutBack(const std::map<std::string, std::string>& files) {
    for (const auto& e : std::filesystem::directory_iterator(root.File("db")))
      if (e.is_regular_file() && !files.count(e.path().string())) std::filesystem::remove(e.path());
    for (const auto& [path, text] : files) std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
};

// The edit the tests save: BBB removed, DDD and EEE added, CCC removed and added again (it keeps
// its row).
void EditAAAtoEEE(TPortEditModel& m) {
  m.Remove({IndexOf(m.Listed(), "BBB")});
  m.Remove({IndexOf(m.Listed(), "CCC")});
  m.Add({IndexOf(m.Available(), "DDD"), IndexOf(m.Available(), "EEE"),
         IndexOf(m.Available(), "CCC")});
}

// Runs Save in a child process killed at its Kill-th file write (just before the file takes its
// new bytes); true when it ran to its end first.
bool RunKilledAt(int Kill, const std::function<void()>& Save) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int writes = 0;
    SetAtomicSaveHook([&](const std::string&) {
      if (++writes == Kill) ::_exit(0);
    });
    try {
      Save();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// A wait for another program's lock that the user gives up at once.
struct TGiveUp : ILockWait {
  int Waits = 0;
  bool Wait(const std::string&, const std::string&, const std::function<bool()>&) override {
    ++Waits;
    return false;
  }
};

}  // namespace

TEST(DataSources, LookupIsExactWithCsiNameForTheRest) {
  ASSERT_EQ(DataSources().size(), 15u);
  EXPECT_STREQ(DataSources()[9].Code, "MSFLS");
  EXPECT_EQ(DataSourceIndex("TC2000 v4"), 13);
  EXPECT_EQ(DataSourceIndex("tc2000 v4"), kCSINameSource);
  EXPECT_EQ(DataSourceIndex("Bloomberg"), kCSINameSource);
}

TEST_F(PortEditTest, OpensAtHomeWithoutSettingsAndReportsAVanishedFolder) {
  {
    TPortEditModel m(0);
    EXPECT_TRUE(m.IsNew);
    EXPECT_EQ(m.Caption, "New Portfolio");
    EXPECT_EQ(m.Folder, ReadableFolder(GetHomeFolder()));
    EXPECT_EQ(m.DataSourceName(), "CSI (name)");
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_FALSE(m.Buttons().Save);
    EXPECT_FALSE(m.Buttons().SaveAs);
  }
  SetIni("DefaultDir", root.File("gone"));
  SetIni("DefaultType", "No Such Source");
  TPortEditModel m(0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Path doesn't exist or is not accessible");
  EXPECT_EQ(m.Folder, ReadableFolder(GetHomeFolder()));
  EXPECT_EQ(m.DataSourceName(), "CSI (name)");
}

TEST_F(PortEditTest, RealMetaStockFoldersSaveAsOnePortfolioNumberedFromTheSequence) {
  SetSequence(57);
  TPortEditModel m(0);
  Show(m, "MetaStock new (symbol)", MetaStockFolder("equis_b"));
  EXPECT_EQ(Names(m.Available()),
            (std::vector<std::string>{".DJX D", ".FCHI D", ".N225 D", "AZM.L D"}));
  EXPECT_EQ(m.AvailableLabel(), "Charts available to add: 4");
  m.AddAll();
  Show(m, "MetaStock new (symbol)", MetaStockFolder("bbfinance"));
  EXPECT_EQ(m.Available().size(), 40u);
  m.AddAll();
  Show(m, "MetaStock new (symbol)", MetaStockFolder("stooq"));
  m.AddAll();
  EXPECT_EQ(m.Listed().size(), 45u);
  EXPECT_TRUE(m.Changed);
  EXPECT_EQ(m.PortfolioLabel(), "Charts in &Portfolio: 45");

  EXPECT_TRUE(m.SaveAs("Real MS", false).empty());
  EXPECT_FALSE(m.IsNew);
  EXPECT_FALSE(m.Changed);
  EXPECT_EQ(m.Caption, "Edit Portfolio - [Real MS]");
  const int32_t number = PortfolioNoOf("Real MS");
  ASSERT_GT(number, 0);
  EXPECT_EQ(m.Portfolio().GetKey(), number);
  const std::vector<TChartRec> charts = LoadCharts(number);
  ASSERT_EQ(charts.size(), 45u);
  std::vector<int32_t> keys;
  for (const TChartRec& c : charts) keys.push_back(c.Key);
  std::sort(keys.begin(), keys.end());
  for (int i = 0; i < 45; ++i) EXPECT_EQ(keys[std::size_t(i)], 58 + i);
  EXPECT_EQ(ReadChartSequence(), 102);
  const TChartRec& djx = charts[std::size_t(IndexOf(charts, ".DJX D"))];
  EXPECT_EQ(djx.Vendor, "MSFLS");
  EXPECT_EQ(djx.Dir, MetaStockFolder("equis_b"));
  EXPECT_EQ(djx.Type, 'D');
  EXPECT_EQ(charts[std::size_t(IndexOf(charts, "2HR.DE 5"))].Type, 'I');

  // Saved again as it stands: nothing more is stored.
  EXPECT_TRUE(m.Buttons().Save);
  EXPECT_TRUE(m.Save().empty());
  EXPECT_EQ(LoadCharts(number).size(), 45u);
  EXPECT_EQ(ReadChartSequence(), 102);
}

// A chart whose file cannot be opened is named once and spends no number; saving again stores
// nothing twice, also for a name longer than the 24 characters the tables compare.
TEST_F(PortEditTest, FailedChartsAndRepeatedSaves) {
  AddPortfolio(3, "Texts", {});
  SetSequence(10);
  const std::string longName = "A name of thirty characters xx";
  const std::string folder = TextFolder(root, "txt", {"AAA", "BBB", longName, "GONE"});
  // GONE is listed but cannot be opened (as a file without read permission).
  static const TMktLibraryCalls real = MktLibrary();
  const TMktLibraryCalls calls{
      [](const char* type, const char* dir, const char* name, TMktInfoRec* info) -> int32_t {
        if (std::string(name) == "GONE") return mrCantAccessDataFile;
        return real.FileOpen(type, dir, name, info);
      },
      real.ReadBar, real.FileClose};
  const TScopedMktLibrary unreadable(calls);
  TPortEditModel m(3);
  Show(m, "ASCII", folder);
  ASSERT_EQ(m.Available().size(), 4u);
  m.AddAll();
  std::vector<std::string> failures = m.Save();
  EXPECT_EQ(failures, std::vector<std::string>{"Unable to add chart: GONE"});
  EXPECT_EQ(ChartNos(3), (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(ReadChartSequence(), 13);

  failures = m.Save();
  EXPECT_EQ(failures, std::vector<std::string>{"Unable to add chart: GONE"});
  EXPECT_EQ(ChartNos(3), (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(ReadChartSequence(), 13);

  TPortEditModel again(3);
  EXPECT_EQ(again.Listed().size(), 3u);
  Show(again, "ASCII", folder);
  again.Add({IndexOf(again.Available(), longName)});  // listed already: named, not added again
  EXPECT_EQ(again.Listed().size(), 3u);
  EXPECT_EQ(prompt.Messages.back().Text, "\"" + longName + "\" is in the portfolio already.");
  EXPECT_TRUE(again.Save().empty());
  EXPECT_EQ(ChartNos(3), (std::vector<int32_t>{11, 12, 13}));
}

// A portfolio table whose row set is spelled otherwise is no table without portfolios: the list
// says why, naming the file, and a new portfolio saved under another name stores nothing over
// it, nor a chart row of its own.
TEST_F(PortEditTest, ADamagedPortfolioTableIsToldAndNothingIsSavedOverIt) {
  AddPortfolio(1, "Demo", {{1, "S&P 500"}});
  const std::string portfolios = GetPortfolsTablePath();
  std::string damaged = root.Read("db/Portfols.cds");
  for (size_t at; (at = damaged.find("ROWDATA")) != std::string::npos;)
    damaged.replace(at, 7, "rowdata");
  root.Write("db/Portfols.cds", damaged);
  const std::string chartRows = root.Read("db/Charts.cds");

  TPortfolioList list;
  const std::string why = list.Reload();
  EXPECT_EQ(why.rfind("Not a valid data packet: the element <rowdata>", 0), 0u) << why;
  EXPECT_NE(why.find("\"" + portfolios + "\""), std::string::npos) << why;
  EXPECT_TRUE(list.Rows().empty());

  TPortEditModel m(0);
  Show(m, "ASCII", TextFolder(root, "txt", {"AAA"}));
  m.AddAll();
  try {
    m.SaveAs("Bonds", false);
    ADD_FAILURE() << "saved";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + portfolios + "\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(root.Read("db/Portfols.cds"), damaged);
  EXPECT_EQ(root.Read("db/Charts.cds"), chartRows);
}

// After Save As, the editor works on the copy: removing a chart and saving leaves the original's
// rows and swing files alone.
TEST_F(PortEditTest, SaveAsThenRemoveNeverTouchesTheOriginal) {
  const std::string folder = TextFolder(root, "txt", {"AAA", "BBB", "CCC"});
  AddPortfolio(1, "Original", {{1, "AAA"}, {2, "BBB"}, {3, "CCC"}});
  {
    DataSet charts = OpenTable("Charts.cds");
    for (charts.First(); !charts.Eof(); charts.Next()) charts.FieldByName("Dir").SetAsString(folder);
    SaveTable(charts, "Charts.cds");
  }
  const auto before = RowsOf("Charts.cds");
  const auto swings = RowsOf("Swings.cds"), pivots = RowsOf("Pivots.cds");
  TPortEditModel m(1);
  EXPECT_TRUE(m.SaveAs("Copy", false).empty());
  const int32_t copy = PortfolioNoOf("Copy");
  EXPECT_EQ(m.Portfolio().GetKey(), copy);
  EXPECT_EQ(LoadCharts(copy).size(), 3u);
  m.Remove({0});
  EXPECT_TRUE(m.Save().empty());
  EXPECT_EQ(LoadCharts(copy).size(), 2u);
  EXPECT_EQ(LoadCharts(1).size(), 3u);
  EXPECT_TRUE(Minus(before, RowsOf("Charts.cds")).empty());
  EXPECT_EQ(RowsOf("Swings.cds"), swings);
  EXPECT_EQ(RowsOf("Pivots.cds"), pivots);
}

TEST_F(PortEditTest, SaveAsOntoExistingNames) {
  const std::string folder = TextFolder(root, "txt", {"AAA", "BBB"});
  AddPortfolio(1, "Mine", {});
  AddPortfolio(2, "Theirs", {{5, "OLD"}});
  TPortEditModel m(1);
  Show(m, "ASCII", folder);
  m.AddAll();
  // Onto its own name (any case): a save under its number.
  EXPECT_TRUE(m.SaveAs("MINE", true).empty());
  EXPECT_EQ(m.Portfolio().GetKey(), 1);
  EXPECT_EQ(LoadCharts(1).size(), 2u);
  // Onto another's without the confirmation: refused.
  m.Remove({0});
  EXPECT_TRUE(m.SaveAs("Theirs", false).empty());
  EXPECT_EQ(prompt.Messages.back().Text, "A Portfolio with the name \"Theirs\" already exists.");
  EXPECT_EQ(PortfolioNoOf("Theirs"), 2);
  // Confirmed: that portfolio goes whole, this one is saved under the name with a new number.
  EXPECT_TRUE(m.SaveAs("Theirs", true).empty());
  const int32_t theirs = PortfolioNoOf("Theirs");
  EXPECT_GT(theirs, 2);
  EXPECT_EQ(m.Portfolio().GetKey(), theirs);
  EXPECT_EQ(LoadCharts(theirs).size(), 1u);
  EXPECT_TRUE(LoadCharts(2).empty());
  EXPECT_TRUE(RowsOf("Swings.cds").size() == 0u);
  EXPECT_EQ(LoadCharts(1).size(), 2u);  // the original stays
}

TEST_F(PortEditTest, ConfigurationsAndTheCloseQuestion) {
  const std::string a = TextFolder(root, "a", {"AAA"}), b = TextFolder(root, "b", {"BBB", "CCC"});
  TPortEditModel m(0);
  Show(m, "ASCII", a);
  m.Config(2, false);
  EXPECT_EQ(m.ConfigPanels[1], "ASCII");
  Show(m, "MetaStock", b);
  m.Config(2, true);
  EXPECT_EQ(m.Folder, a);
  EXPECT_EQ(m.DataSourceName(), "ASCII");
  EXPECT_EQ(Names(m.Available()), std::vector<std::string>{"AAA"});
  {
    TVxIniFile ini(kPortfolioSection, VxIniFileName());
    EXPECT_EQ(ini.ReadString(DefaultDirKey(2)), a);
    EXPECT_EQ(ini.ReadString(DefaultDirKey()), a);
    EXPECT_EQ(ini.ReadString(DefaultTypeKey()), "ASCII");
  }
  TPortEditModel reopened(0);
  EXPECT_EQ(reopened.Folder, a);
  EXPECT_EQ(reopened.ConfigPanels[1], "ASCII");

  EXPECT_TRUE(m.MayClose());  // nothing changed
  m.AddAll();
  prompt.Answers = {mrNo, mrYes};
  EXPECT_FALSE(m.MayClose());
  EXPECT_EQ(prompt.Messages.back().Text, "Portfolio has changed.\r\nDo you still want to quit?");
  EXPECT_TRUE(m.MayClose());
}

// The charts of a folder are its securities, not their names: two of one name are two charts,
// shown with their symbols; Add All takes every one; adding one the list has says so and changes
// nothing (no question on Close); the portfolio opens again on its own data source and folder.
TEST_F(PortEditTest, TwoSecuritiesOfOneNameAreTwoCharts) {
  const std::string folder = MetaStockTwinsFolder(root, "ms");
  const std::string other = TextFolder(root, "txt", {"AAA"});
  SetIni("DefaultDir", other);
  SetIni("DefaultType", "ASCII");
  TPortEditModel m(0);
  EXPECT_EQ(m.DataSourceName(), "ASCII");  // a new portfolio: where the settings say
  Show(m, "MetaStock", folder);
  ASSERT_EQ(m.Available().size(), 3u);
  EXPECT_EQ(m.AvailableLabel(), "Charts available to add: 3");
  EXPECT_EQ(ChartCaptions(m.Available()),
            (std::vector<std::string>{"ENI              D", "INTESA SANPAOLO  D (ISP D)",
                                      "INTESA SANPAOLO  D (ISP.MI D)"}));
  m.AddAll();
  EXPECT_EQ(m.PortfolioLabel(), "Charts in &Portfolio: 3");
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_TRUE(m.SaveAs("Twins", false).empty());
  const int32_t number = PortfolioNoOf("Twins");
  std::vector<std::string> files;
  for (const TChartRec& c : LoadCharts(number)) files.push_back(c.File);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"ENI             D", "ISP             D",
                                             "ISP.MI          D"}));

  TPortEditModel again(number);
  EXPECT_EQ(again.DataSourceName(), "MetaStock");
  EXPECT_EQ(again.Folder, folder);
  EXPECT_EQ(again.Available().size(), 3u);
  EXPECT_EQ(ChartCaptions(again.Listed()), ChartCaptions(again.Available()));
  // One the list has: named, nothing changes, and Close asks nothing.
  again.Add({1});
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "\"INTESA SANPAOLO  D (ISP D)\" is in the portfolio already.");
  EXPECT_EQ(again.Listed().size(), 3u);
  EXPECT_FALSE(again.Changed);
  EXPECT_TRUE(again.MayClose());
  EXPECT_EQ(prompt.Messages.size(), 1u);
  // Removing one of the two keeps the other.
  again.Remove({1});
  EXPECT_TRUE(again.Save().empty());
  files.clear();
  for (const TChartRec& c : LoadCharts(number)) files.push_back(c.File);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"ENI             D", "ISP.MI          D"}));
}

// Two editors of one portfolio: what the other program stored first is never saved over. The
// stale editor is told that the portfolio changed, or is gone, and stores nothing however often
// it tries; its list stays for the user to see; no chart is held twice.
TEST_F(PortEditTest, TwoEditorsOfOnePortfolioNeverSaveOverEachOther) {
  const std::string folder = TextFolder(root, "txt", {"AAA", "BBB", "CCC", "DDD", "EEE"});
  struct TCase {
    const char* Other;  // what the other editor did
    std::function<void(TPortEditModel&, int32_t)> Do;
    std::vector<std::string> Stored;  // the portfolio afterwards
    const char* Told;
  };
  const TCase cases[] = {
      {"removed charts",
       [&](TPortEditModel& other, int32_t) {
         other.Remove({IndexOf(other.Listed(), "AAA"), IndexOf(other.Listed(), "BBB")});
         EXPECT_TRUE(other.Save().empty());
       },
       {"CCC", "DDD"}, " was changed by another program. Reload it and edit again."},
      {"added the same chart",
       [&](TPortEditModel& other, int32_t) {
         Show(other, "ASCII", folder);
         other.Add({IndexOf(other.Available(), "EEE")});
         EXPECT_TRUE(other.Save().empty());
       },
       {"AAA", "BBB", "CCC", "DDD", "EEE"}, " was changed by another program. Reload it and edit again."},
      {"deleted the portfolio",
       [&](TPortEditModel&, int32_t number) { TPortfolioRec::CreateByKey(number).Delete(); },
       {"(none)"},
       " was deleted by another program. \"Save Portfolio As...\" stores this list as a new "
       "portfolio."},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Other);
    const std::string name = "PF " + std::to_string(++n);
    const int32_t number = SavedPortfolio(name, folder, {"AAA", "BBB", "CCC", "DDD"});
    TPortEditModel mine(number), other(number);
    Show(mine, "ASCII", folder);
    mine.Remove({IndexOf(mine.Listed(), "DDD")});
    mine.Add({IndexOf(mine.Available(), "EEE")});
    const std::vector<std::string> edited{"AAA", "BBB", "CCC", "EEE"};
    c.Do(other, number);
    const auto charts = RowsOf("Charts.cds");
    prompt.Messages.clear();
    EXPECT_TRUE(mine.Save().empty());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The portfolio \"" + name + "\"" + c.Told);
    EXPECT_EQ(RowsOf("Charts.cds"), charts);
    EXPECT_EQ(StoredList(name), c.Stored);
    EXPECT_EQ(Names(mine.Listed()), edited);
    EXPECT_TRUE(mine.Changed);
    if (c.Stored != std::vector<std::string>{"(none)"}) {
      // Told again, never stored.
      EXPECT_TRUE(mine.Save().empty());
      EXPECT_EQ(prompt.Messages.size(), 2u);
      EXPECT_EQ(RowsOf("Charts.cds"), charts);
      EXPECT_EQ(mine.Caption, "Edit Portfolio - [" + name + "]");
      continue;
    }
    // A deleted portfolio's editor is a new portfolio's: its list is stored by Save As alone.
    EXPECT_TRUE(mine.IsNew);
    EXPECT_EQ(mine.Caption, "New Portfolio");
    EXPECT_FALSE(mine.Buttons().Save);
    EXPECT_TRUE(mine.Buttons().SaveAs);
    EXPECT_TRUE(mine.SaveAs(name, false).empty());
    EXPECT_EQ(StoredList(name), edited);
    EXPECT_NE(PortfolioNoOf(name), number);
    EXPECT_TRUE(LoadCharts(number).empty());
  }
}

// A portfolio save killed at any moment leaves the portfolio its old list or its new one: each
// run is killed at the next of its file writes, until one runs to its end.
TEST_F(PortEditTest, APortfolioSaveKilledAtAnyMomentLeavesTheOldListOrTheNew) {
  const std::string folder = TextFolder(root, "txt", {"AAA", "BBB", "CCC", "DDD", "EEE"});
  const int32_t mine = SavedPortfolio("Mine", folder, {"AAA", "BBB", "CCC"});
  SavedPortfolio("Theirs", folder, {"DDD"});
  const auto before = Snapshot();
  const std::vector<std::string> edited{"AAA", "CCC", "DDD", "EEE"};
  struct TCase {
    const char* Save;
    std::string Name;  // the portfolio saved
    std::vector<std::string> Old;
    std::function<void(TPortEditModel&)> Do;
  };
  const TCase cases[] = {
      {"Save Portfolio", "Mine", {"AAA", "BBB", "CCC"}, [](TPortEditModel& m) { m.Save(); }},
      {"Save Portfolio As a new name", "Copy", {"(none)"},
       [](TPortEditModel& m) { m.SaveAs("Copy", false); }},
      {"Save Portfolio As another portfolio's name", "Theirs", {"DDD"},
       [](TPortEditModel& m) { m.SaveAs("Theirs", true); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Save);
    bool ended = false;
    int kill = 1;
    for (; !ended && kill < 40; ++kill) {
      PutBack(before);
      ended = RunKilledAt(kill, [&] {
        TPortEditModel m(mine);
        Show(m, "ASCII", folder);
        EditAAAtoEEE(m);
        c.Do(m);
      });
      const std::vector<std::string> list = StoredList(c.Name);
      if (ended) {
        EXPECT_EQ(list, edited);
      } else {
        EXPECT_TRUE(list == c.Old || list == edited) << "killed at write " << kill << ": "
                                                     << ::testing::PrintToString(list);
      }
      if (c.Name != "Mine") {
        EXPECT_EQ(StoredList("Mine"), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
      }
      for (const char* t : {"Portfols.cds", "Charts.cds", "Swings.cds", "Pivots.cds", "HISTGRMS.cds"})
        EXPECT_NO_THROW(OpenTable(t)) << t;
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(kill, 3);
  }
}

// A save refused part way (a table it cannot write, the wait for another program's lock given
// up) leaves the editor as it was, so that saving again does all the first was to do: the removed
// chart goes with its swing file, the added ones are stored once, the one added again keeps its
// row.
TEST_F(PortEditTest, ASaveRefusedAndRetriedDoesAllTheFirstWasToDo) {
  const std::string folder = TextFolder(root, "txt", {"AAA", "BBB", "CCC", "DDD", "EEE"});
  const int32_t mine = SavedPortfolio("Mine", folder, {"AAA", "BBB", "CCC"});
  std::map<std::string, int32_t> numbers;
  for (const TChartRec& c : LoadCharts(mine)) {
    numbers[c.Name] = c.Key;
    AddRows("Swings.cds", {{{"SwingsNo", std::to_string(c.Key * 10)},
                            {"Name", "SW"},
                            {"ChartNo", std::to_string(c.Key)}}});
  }
  const auto before = Snapshot();
  const std::vector<std::string> old{"AAA", "BBB", "CCC"}, edited{"AAA", "CCC", "DDD", "EEE"};
  int refuse = 0;  // 0: the wait for the lock given up; N: the N-th file write refused
  for (;; ++refuse) {
    SCOPED_TRACE("refusal " + std::to_string(refuse));
    PutBack(before);
    TPortEditModel m(mine);
    Show(m, "ASCII", folder);
    EditAAAtoEEE(m);
    bool refused = false;
    {
      TOtherFileLock other(root.File("db/.vxdb.lock"));
      if (refuse > 0) other.Release();
      TGiveUp giveUp;
      const TLockWaitScope wait(giveUp);
      int writes = 0;
      const TScopedAtomicSaveHook hook([&](const std::string& temp) {
        if (++writes == refuse)
          throw std::runtime_error("Cannot lock \"" + temp + "\": Permission denied");
      });
      try {
        m.Save();
      } catch (const TableWaitGivenUp&) {
        refused = true;
        EXPECT_EQ(refuse, 0);
        EXPECT_EQ(giveUp.Waits, 1);
      } catch (const std::exception&) {
        refused = true;
      }
    }
    if (!refused) break;  // past the save's last write
    EXPECT_EQ(Names(m.Listed()), edited);
    const bool listStored = StoredList("Mine") == edited;
    if (!listStored) {
      EXPECT_EQ(StoredList("Mine"), old);
      EXPECT_TRUE(m.Changed);
    }
    const std::size_t told = prompt.Messages.size();
    EXPECT_TRUE(m.Save().empty());
    EXPECT_EQ(prompt.Messages.size(), told);
    EXPECT_EQ(StoredList("Mine"), edited);
    EXPECT_FALSE(m.Changed);
    const std::vector<TChartRec> charts = LoadCharts(mine);
    EXPECT_EQ(charts[std::size_t(IndexOf(charts, "CCC"))].Key, numbers["CCC"]);
    if (!listStored) {
      DataSet swings = OpenTable("Swings.cds");
      Field& chart = swings.FieldByName("ChartNo");
      for (swings.First(); !swings.Eof(); swings.Next()) EXPECT_NE(chart.AsInteger(), numbers["BBB"]);
    }
  }
  EXPECT_GT(refuse, 2);
}

TEST_F(PortEditTest, TC2000ListsAndTheirCharts) {
  TScopedEnv tc2000("VX_TC2000_DIR",
                    (std::string(std::getenv("VX_SOURCE_DIR")) + "/platform/tc2000/sample").c_str());
  TPortEditModel m(0);
  m.SelectDataSource("TC2000 v4");
  m.InitAvailCharts();
  EXPECT_TRUE(m.TC2000Mode);
  EXPECT_EQ(m.DriveLabel(), "2. Choose a list below");
  ASSERT_EQ(m.TC2000Lists.size(), 2u);
  EXPECT_EQ(m.TC2000Lists[0].rfind("My Watch List - ", 0), 0u) << m.TC2000Lists[0];
  EXPECT_TRUE(m.Available().empty());
  m.ChooseTC2000List(0);
  EXPECT_EQ(m.TC2000ListNumber, 1);
  EXPECT_EQ(m.Available().size(), 2u);
  m.ChooseTC2000List(1);
  EXPECT_EQ(m.Available().size(), 1u);
  m.AddAll();
  EXPECT_TRUE(m.SaveAs("Lists", false).empty());
  const auto charts = LoadCharts(PortfolioNoOf("Lists"));
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_EQ(charts[0].Vendor, "TC4");
  EXPECT_EQ(charts[0].Type, 'D');
}

}  // namespace vx
