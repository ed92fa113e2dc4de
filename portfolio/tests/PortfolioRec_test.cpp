// Portfolio records, the manager's list and start, its settings, and deleting a portfolio.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/ini/IniFile.h"
#include "portfolio/BusyNote.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioRec.h"
#include "portfolio/PortfolioSettings.h"
#include "portfolio/tests/PortfolioFixtures.h"

namespace vx {

using namespace foliotest;

namespace {

class PortfolioTest : public GlobalsTest {
 protected:
  TestRoot root;
  TScriptedPrompt prompt;
  // Each row carries its table's name, as in "Swings.cds: 30|SW 3|3", so that like rows of two
  // tables stay apart when Minus compares them.
  std::vector<std::string> Tables() {
    std::vector<std::string> all;
    for (const char* t : {"Portfols.cds", "Charts.cds", "Swings.cds", "Pivots.cds",
                          "HISTGRMS.cds", "HstScors.cds"})
      for (const std::string& r : RowsOf(t)) all.push_back(std::string(t) + ": " + r);
    return all;
  }
};

// Open goes up with each note shown and down with each one hidden, so 0 at the end means that
// shows and hides balance, while Shown keeps the texts.
struct RecordingNotes : IBusyNotes {
  std::vector<std::string> Shown;
  int Open = 0;
  void ShowNote(const std::string& Text) override {
    Shown.push_back(Text);
    ++Open;
  }
  void HideNote() override { --Open; }
};

}  // namespace

TEST_F(PortfolioTest, SettingsKeepTheirDefaultsAndEmptyValues) {
  TVxIniFile ini(kPortfolioSection, VxIniFileName());
  EXPECT_EQ(ini.ReadString(DefaultDirKey()), GetHomeFolder());
  EXPECT_EQ(ini.ReadString(DefaultDirKey(2)), GetHomeFolder());
  EXPECT_EQ(ini.ReadString(DefaultTypeKey(3)), "CSI (name)");
  EXPECT_EQ(ini.ReadString(kASCIIDelimiter), "Spaces");
  // An empty string is a value of its own and not a missing key: the next read must give "" and
  // not the home folder, and the file must hold the bare key for that.
  ini.WriteString(DefaultDirKey(), "");
  EXPECT_EQ(ini.ReadString(DefaultDirKey()), "");
  EXPECT_NE(FileText(GetVXIniPath()).find("DefaultDir=\n"), std::string::npos)
      << FileText(GetVXIniPath());
}

TEST_F(PortfolioTest, RecordsLoadAppendAndKeepLongNamesWhole) {
  // Chart 7 is added before chart 3 to show that the record keeps the order of the rows and does
  // not sort by number.
  AddPortfolio(4, "Metals", {{7, "Gold"}, {3, "Silver"}});
  AddPortfolio(9, "Empty", {});
  TPortfolio metals = TPortfolio::Create(4);
  EXPECT_EQ(metals.GetName(), "Metals");
  ASSERT_EQ(metals.Count(), 2);
  EXPECT_EQ(metals.GetChart(0).Key, 7);  // table order
  EXPECT_EQ(metals.GetListName(1), "Silver");
  EXPECT_EQ(TPortfolio::Create(9).Count(), 0);
  EXPECT_THROW(TPortfolio::Create(5), std::runtime_error);

  TPortfolioRec rec;
  // The name has 30 characters. The record in memory keeps them all, while the one read back from
  // the table has the first 24, "Thirty characters in thi".
  const std::string thirty = "Thirty characters in this name";
  rec.SetName(thirty);
  rec.Append();
  EXPECT_EQ(rec.Key, 10);  // after the table's last key
  EXPECT_EQ(rec.Name, thirty);
  EXPECT_EQ(TPortfolioRec::CreateByKey(10).Name, thirty.substr(0, 24));
}

// Deleting one of two portfolios takes its charts with their swing files, pivots and histogram
// rows, and nothing of the other; the scores of the deleted histograms stay.
TEST_F(PortfolioTest, DeleteTakesOnlyThePortfoliosRows) {
  AddPortfolio(1, "Keep", {{1, "A"}, {2, "B"}});
  AddPortfolio(2, "Drop", {{3, "C"}, {4, "D"}, {5, "E"}});
  AddPortfolio(3, "Bare", {});
  const auto before = Tables();
  TPortfolioRec::CreateByKey(2).Delete();
  const auto after = Tables();
  // A row that was altered would also show up here, since its new text is not among the old lines.
  EXPECT_TRUE(Minus(after, before).empty());
  std::vector<std::string> gone = Minus(before, after);
  std::vector<std::string> expected = {"Portfols.cds: 2|Drop"};
  // These are the beginnings of rows, made from the keys AddPortfolio derives: chart 3 stands for
  // swing file 30, its pivots at bars 1 and 5, and histogram 300.
  for (int c : {3, 4, 5}) {
    const std::string n = std::to_string(c);
    expected.push_back("Charts.cds: " + n);
    expected.push_back("Swings.cds: " + n + "0");
    expected.push_back("Pivots.cds: " + n + "0|1");
    expected.push_back("Pivots.cds: " + n + "0|5");
    expected.push_back("HISTGRMS.cds: " + n + "00");
  }
  // One portfolio row and five rows for each of three charts make 16. The sizes must agree, so a
  // deleted score row, which is not in the expected list, would fail the test here.
  ASSERT_EQ(gone.size(), expected.size());
  // A row matches when it equals the beginning or goes on with '|', so that key 30 is not taken
  // for 300. Exactly one deleted row may match each.
  for (const std::string& e : expected)
    EXPECT_EQ(std::count_if(gone.begin(), gone.end(),
                            [&](const std::string& g) { return g == e || g.rfind(e + "|", 0) == 0; }),
              1)
        << e;

  // A portfolio without charts can be deleted too, and takes only its own row.
  TPortfolioRec::CreateByKey(3).Delete();
  EXPECT_EQ(RowsOf("Portfols.cds"), std::vector<std::string>{"1|Keep"});
}

TEST_F(PortfolioTest, DeleteAsksFirstAndReportsWhatItDoes) {
  AddPortfolio(1, "Keep", {{1, "A"}});
  AddPortfolio(2, "Drop", {{3, "C"}});
  RecordingNotes notes;
  TPortfolioList list;
  ASSERT_EQ(list.Reload(), "");
  ASSERT_EQ(list.Rows().size(), 2u);
  EXPECT_EQ(list.Rows()[0].Name, "Drop");  // by name
  const auto before = Tables();

  // Answering No must return false, leave all six tables as they were and show no note. The
  // question names "Drop", the first row by name, without the test having selected it.
  prompt.Answers = {mrNo};
  EXPECT_FALSE(TVXPortfolio(list).DeleteWithConfirmation(&notes));
  EXPECT_EQ(prompt.Messages.back().Text,
            "Do you want to delete the portfolio \"Drop\"\n\rand all of its work spaces, swing "
            "files, etc. ?");
  EXPECT_EQ(prompt.Messages.back().Buttons, mbYes | mbNo | mbSafeDefault);  // Enter answers No
  EXPECT_EQ(Tables(), before);
  EXPECT_TRUE(notes.Shown.empty());

  // Answering Yes shows a single note, which is hidden again by the time the call returns. The one
  // chart left belongs to "Keep", which is the current portfolio after the reload.
  prompt.Answers = {mrYes};
  EXPECT_TRUE(TVXPortfolio(list).DeleteWithConfirmation(&notes));
  EXPECT_EQ(notes.Shown, std::vector<std::string>{"Deleting all charts in your portfolio.\n\rThis "
                                                  "may take a few minutes for large portfolios."});
  EXPECT_EQ(notes.Open, 0);
  EXPECT_EQ(RowsOf("Charts.cds").size(), 1u);
  list.Reload();
  EXPECT_EQ(list.CurrentName(), "Keep");

  prompt.Answers = {mrYes};
  TVXPortfolio(list).DeleteWithConfirmation(&notes);
  list.Reload();
  EXPECT_TRUE(list.IsEmpty());
  // Clearing the messages makes the count below that of this call alone. With no portfolio left,
  // the call tells the user so and still returns true.
  prompt.Messages.clear();
  EXPECT_TRUE(TVXPortfolio(list).DeleteWithConfirmation(&notes));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "No portfolio is selected");
}

TEST_F(PortfolioTest, DamagedPortfolioTableGivesItsErrorAndAnEmptyList) {
  const std::string path = GetPortfolsTablePath();
  // Half of the file is cut off. Reload has to hand back an error text, leave the list empty with
  // 0 as the current number, and not write to the damaged file.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  const std::string damaged = FileText(path);
  TPortfolioList list;
  EXPECT_NE(list.Reload(), "");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CurrentNo(), 0);
  EXPECT_EQ(FileText(path), damaged);
}

TEST_F(PortfolioTest, StartRaisesTheChartSequenceNeverLowersIt) {
  // The highest chart number, 57, is in the first row, so taking the last row's number would give
  // 12 and fail.
  AddPortfolio(1, "P", {{57, "A"}, {12, "B"}});
  struct Case {
    const char* name;
    const char* stored;  // [sequence] charts before the start, or none
    int32_t expected;
  } cases[] = {{"below the table", "12", 57}, {"above the table", "80", 80}, {"missing", nullptr, 57}};
  for (const Case& c : cases) {
    {
      // The block ends the life of this IniFile before the sequence is raised, so the two do not
      // hold the file at the same time.
      IniFile ini(GetVXIniPath());
      if (c.stored)
        ini.WriteString("sequence", "charts", c.stored);
      else
        ini.DeleteKey("sequence", "charts");
      ini.UpdateFile();
    }
    // Both the returned number and the stored one are checked: a stored 12 rises to 57, a stored
    // 80 stays, and a missing key becomes 57.
    EXPECT_EQ(RaiseChartSequence(), c.expected) << c.name;
    EXPECT_EQ(ReadChartSequence(), c.expected) << c.name;
  }
}

// A scan is asked for only when the second argument is exactly "SCAN": lower case does not count,
// nor does "SCAN" in first place, and further arguments change nothing. The caption drops the
// blanks around the name.
TEST(PortfolioManager, CommandLineAndCaption) {
  struct Case {
    std::vector<std::string> args;
    bool scan;
  } cases[] = {{{"1234", "SCAN"}, true},
               {{"1234", "scan"}, false},
               {{"SCAN"}, false},
               {{}, false},
               {{"1234", "SCAN", "x"}, true}};
  for (const Case& c : cases) EXPECT_EQ(IsScanCommandLine(c.args), c.scan) << c.args.size();
  EXPECT_EQ(PortfolioCaption("  Metals "), "Portfolio - [Metals]");
}

}  // namespace vx
