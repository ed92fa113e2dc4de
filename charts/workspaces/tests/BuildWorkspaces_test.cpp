/*
 * Drives the two workspace builder dialogs through their widgets, one filled from the portfolio
 * and chart tables, the other from a symbol list file. Each test lists charts or symbols, picks a
 * destination group, clicks Build and compares the messages and the .vxw files written. The
 * BuilderRoot fixture supplies the data folder, a scripted prompt that answers and records message
 * boxes, and a chooser that returns a fixed group folder. Tables, ini values and list files have
 * to be written before a form is made or shown, and the scripted answers queued before the click
 * that asks for them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <pugixml.hpp>

#include "charts/workspaces/ui/BuildWorkspacesForms.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace fs = std::filesystem;

inline void PrintTo(const QString& Text, std::ostream* Out) {
  *Out << '"' << Text.toStdString() << '"';
}

namespace {

// Appends rows to a table of the test's data folder, each row given as pairs of field name and
// text value.
void AddRows(const std::string& Table,
             const std::vector<std::vector<std::pair<std::string, std::string>>>& Rows) {
  vx::DataSet ds;
  // Loading comes first because the file brings the fields FieldByName looks up, and because the
  // save below writes the whole table back, rows already there included.
  ds.LoadFromFile(GetTablePath(Table));
  for (const auto& row : Rows) {
    ds.Append();
    for (const auto& [field, value] : row) ds.FieldByName(field).SetAsString(value);
    ds.Post();
  }
  ds.SaveToFile(GetTablePath(Table));
}

// Takes the place of the user's folder choice: it returns the preset Folder and counts the calls,
// so a test can prove that a button asked, and how often.
struct FixedChooser : TWorkspaceGroupChooser {
  std::string Folder;
  int Asked = 0;
  std::string ChooseGroupFolder() override {
    ++Asked;
    return Folder;
  }
};

// The entries in the order shown, unsorted, so a comparison also checks the order the form gave
// them.
QStringList Items(const QListWidget* List) {
  QStringList names;
  for (int i = 0; i < List->count(); ++i) names << List->item(i)->text();
  return names;
}

QStringList Items(const QComboBox* Combo) {
  QStringList names;
  for (int i = 0; i < Combo->count(); ++i) names << Combo->itemText(i);
  return names;
}

// Names of everything directly in the folder, sub-folders too. Directory iteration has no fixed
// order, so they are sorted, by character code: "=X.vxw" comes before "ABC.vxw".
std::vector<std::string> Files(const std::string& Folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Common ground of the builder tests. The prompt is handed to no form: the dialogs' message boxes
// and file choices reach it because it exists, so it is a member that lives as long as the test.
struct BuilderRoot : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  FixedChooser chooser;
  std::string Dest;
  void SetUp() override {
    // The last part of this path, "Weekly", is what the forms show as the group's name and what
    // the replace question quotes.
    Dest = root.File("Groups/Weekly");
    fs::create_directories(Dest);
    chooser.Folder = Dest;
    // The two templates differ in their one element, indicators or state, so a built workspace
    // shows which was used. One has its extension in capitals and the text file is no template, to
    // test what the template list takes in.
    root.Write("templates/Studies.tpl",
               "<?xml version=\"1.0\"?>\n<template>\n  <indicators/>\n</template>\n");
    root.Write("templates/a.TPL",
               "<?xml version=\"1.0\"?>\n<template>\n  <state barType=\"1\"/>\n</template>\n");
    root.Write("templates/readme.txt", "not a template");
  }
  // Hands over the messages and empties the log, so each check sees those since the last call.
  // Anything else wanted from a message, such as its buttons, has to be read before.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& m : prompt.Messages) texts.push_back(m.Text);
    prompt.Messages.clear();
    return texts;
  }
};

}  // namespace

TEST_F(BuilderRoot, PortfolioBuilderListsChoosesAndBuilds) {
  // Metals goes in first, against both name and number order, so the combo box showing Indexes
  // first cannot come from the order of the rows.
  AddRows("Portfols.cds", {{{"PortfolioNo", "2"}, {"Name", "Metals"}},
                           {{"PortfolioNo", "1"}, {"Name", "Indexes"}}});
  // "Dow" and "DOW" are in different portfolios to test that names are compared without regard to
  // case. The S&P name holds a colon and a slash, which its file name must replace.
  AddRows("Charts.cds",
          {{{"ChartNo", "11"}, {"Name", "S&P 500 Index: Daily/Weekly"}, {"PortfolioNo", "1"}},
           {{"ChartNo", "12"}, {"Name", "Dow"}, {"PortfolioNo", "1"}},
           {{"ChartNo", "21"}, {"Name", "Gold"}, {"PortfolioNo", "2"}},
           {{"ChartNo", "22"}, {"Name", "DOW"}, {"PortfolioNo", "2"}},
           {{"ChartNo", "23"}, {"Name", "Oil"}, {"PortfolioNo", "2"}}});
  TBuildWorkspacesForm f;
  f.SetManager(&chooser);
  f.show();
  EXPECT_EQ(f.windowTitle(), "Build workspaces from portfolio");
  EXPECT_EQ(Items(f.PortfolioComboBox), (QStringList{"Indexes", "Metals"}));
  EXPECT_EQ(f.ChartsCountLabel->text(), "2 charts in portfolio");
  EXPECT_EQ(f.SelectedCountLabel->text(), "0 charts selected.");
  // The order ignores case: by character code the capital S of "Studies.tpl" would come before the
  // "a" of "a.TPL".
  EXPECT_EQ(Items(f.FileListBox1), (QStringList{"a.TPL", "Studies.tpl"}));
  EXPECT_TRUE(f.useTemplateCheckBox->isEnabled());
  EXPECT_FALSE(f.FileListBox1->isEnabled());
  EXPECT_FALSE(f.RemoveOneButton->isEnabled());
  EXPECT_FALSE(f.BuildButton->isEnabled());

  f.CopyAllButton->click();
  // Changing the portfolio refills the grid and the count but leaves the charts chosen from the
  // first one listed.
  f.PortfolioComboBox->setCurrentIndex(1);
  EXPECT_EQ(f.ChartsCountLabel->text(), "3 charts in portfolio");
  f.ChartsGrid->setCurrentCell(0, 0);  // "DOW": listed already, in another case
  f.CopyOneButton->click();
  // Of the three charts in Metals, Gold and Oil are new and DOW is passed over, so the list goes
  // from 2 to 4. New entries go to the end: Gold stands after the S&P chart, not in its place by
  // name.
  f.CopyAllButton->click();
  EXPECT_EQ(Items(f.ChosenList),
            (QStringList{"Dow", "S&P 500 Index: Daily/Weekly", "Gold", "Oil"}));
  EXPECT_TRUE(f.IsChartListed("dow"));
  EXPECT_EQ(f.SelectedCountLabel->text(), "4 charts selected.");

  // "<" and the Delete key remove the selected entry and select the one now in its place.
  f.ChosenList->setCurrentRow(2);
  f.RemoveOneButton->click();
  EXPECT_EQ(Items(f.ChosenList), (QStringList{"Dow", "S&P 500 Index: Daily/Weekly", "Oil"}));
  // Gold was in row 2; Oil moves up into it and is selected.
  EXPECT_EQ(f.ChosenList->currentRow(), 2);
  f.ChosenList->setFocus();
  QTest::keyClick(f.ChosenList, Qt::Key_Delete);
  EXPECT_EQ(Items(f.ChosenList), (QStringList{"Dow", "S&P 500 Index: Daily/Weekly"}));
  // Oil was the last entry, so nothing takes its place and the selection falls back to the new
  // last row, 1.
  EXPECT_EQ(f.ChosenList->currentRow(), 1);
  EXPECT_EQ(f.SelectedCountLabel->text(), "2 charts selected.");

  EXPECT_FALSE(f.BuildButton->isEnabled());  // no destination yet
  f.SelectGroupButton->click();
  EXPECT_EQ(f.GroupNameText->text(), "Weekly");
  ASSERT_TRUE(f.BuildButton->isEnabled());
  f.useTemplateCheckBox->setChecked(true);
  EXPECT_TRUE(f.FileListBox1->isEnabled());
  // Row 1 is Studies.tpl, the template with the indicators element looked for below.
  f.FileListBox1->setCurrentRow(1);
  f.BuildButton->click();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Your workspaces have been saved."});
  // The colon and the slash each became an underscore; the blank after the colon stayed.
  EXPECT_EQ(Files(Dest), (std::vector<std::string>{"Dow.vxw", "S&P 500 Index_ Daily_Weekly.vxw"}));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((Dest + "/Dow.vxw").c_str()));
  auto chart = doc.child("VX4").child("Workspace").child("chart");
  // Number 12 is the "Dow" of Indexes. The "DOW" of Metals, number 22, was refused as a duplicate,
  // so the entry listed first decides which chart is built.
  EXPECT_EQ(chart.child("chartbox").attribute("chartNumber").as_int(), 12);
  EXPECT_TRUE(chart.child("indicators"));  // Studies.tpl
  // A build without failures empties the list; the one below, with a failure, leaves it whole.
  EXPECT_EQ(f.ChosenList->count(), 0);
  EXPECT_EQ(f.SelectedCountLabel->text(), "0 charts selected.");

  // A workspace that cannot be written fails alone; the others are written and stay listed.
  fs::create_directories(Dest + "/Gold.vxw");
  // Metals is still the portfolio, so this lists DOW, Gold and Oil. A folder now has the name
  // Gold.vxw, so no file can be put there. The first build's file is Dow.vxw, another name than
  // DOW.vxw where file names keep case, so no replace question is expected.
  f.CopyAllButton->click();
  f.useTemplateCheckBox->setChecked(false);
  f.BuildButton->click();
  // The message names the workspace that was not written.
  EXPECT_EQ(Shown(), std::vector<std::string>{"An error occurred in one or more workspaces.\n\r"
                                              "\"Gold.vxw\""});
  EXPECT_TRUE(fs::is_regular_file(Dest + "/Oil.vxw"));
  // All three stay, the two written ones too, so the same build can be run again once the cause is
  // gone.
  EXPECT_EQ(f.ChosenList->count(), 3);
  f.RemoveAllButton->click();
  EXPECT_EQ(f.ChosenList->count(), 0);
  EXPECT_FALSE(f.RemoveAllButton->isEnabled());
}

// A workspace the user saved in the group is written over only on the user's word: one question
// for the build names those that exist; No builds the others and keeps them byte for byte, Cancel
// builds nothing, Yes replaces them; the closing message says what was written, replaced and kept.
TEST_F(BuilderRoot, BuildingOverExistingWorkspacesAsksOnce) {
  AddRows("Portfols.cds", {{{"PortfolioNo", "1"}, {"Name", "Demo"}}});
  AddRows("Charts.cds", {{{"ChartNo", "11"}, {"Name", "S&P 500"}, {"PortfolioNo", "1"}},
                         {{"ChartNo", "12"}, {"Name", "Dow"}, {"PortfolioNo", "1"}},
                         {{"ChartNo", "13"}, {"Name", "Gold"}, {"PortfolioNo", "1"}}});
  const std::string group = root.File("Groups/Demo");
  // The title MyChart marks the user's own file. A built chart has no userTitle, so reading that
  // attribute back tells a kept file from a replaced one.
  const std::string mine =
      "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n<Workspace>\n"
      "<chart userTitle=\"MyChart\"><chartbox chartNumber=\"11\"/><indicators/></chart>\n"
      "<quoteList/>\n</Workspace>\n</VX4>\n";
  // Dow has no file yet and is not named. The two that exist are named in the order of the chosen
  // list, Gold before S&P 500, not in the order of the table rows.
  const std::string question =
      "2 of these workspaces already exist in the group \"Demo\":\n\r"
      "\"Gold.vxw\", \"S&P 500.vxw\"\n\rDo you want to replace them?\n\r"
      "Yes replaces them, No keeps them as they are and builds only the new ones, Cancel builds "
      "nothing.";
  // The prompt records the buttons as one sum of flags, so the safe default is checked along with
  // the three answers.
  const int asked = mbYes | mbNo | mbCancel | mbSafeDefault;
  struct Case {
    const char* name;
    int answer;
    std::vector<std::string> closing;  // after the question; none when nothing is built
    bool kept;                         // the user's workspaces as they were
  };
  const Case cases[] = {
      {"cancel builds nothing", mrCancel, {}, true},
      {"no keeps them and builds the others",
       mrNo,
       {"Your workspaces have been saved.\n\r1 new workspace was written.\n\r"
        "Kept as they were, not built: \"Gold.vxw\", \"S&P 500.vxw\""},
       true},
      {"yes replaces them",
       mrYes,
       {"Your workspaces have been saved.\n\r1 new workspace was written.\n\r"
        "Replaced: \"Gold.vxw\", \"S&P 500.vxw\""},
       false},
  };
  // The Yes case overwrites the user's files and the No case adds Dow.vxw, so each case starts
  // with an emptied group folder and a new form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(group);
    fs::create_directories(group);
    root.Write("Groups/Demo/S&P 500.vxw", mine);
    root.Write("Groups/Demo/Gold.vxw", mine);
    chooser.Folder = group;
    TBuildWorkspacesForm f;
    f.SetManager(&chooser);
    f.show();
    f.CopyAllButton->click();
    f.SelectGroupButton->click();
    prompt.Answers = {c.answer};
    f.BuildButton->click();
    // The question and the closing message land in the same log, in that order. After Cancel the
    // question stands alone.
    std::vector<std::string> texts{question};
    texts.insert(texts.end(), c.closing.begin(), c.closing.end());
    ASSERT_FALSE(prompt.Messages.empty());
    // Read before Shown, which empties the log; the ASSERT above keeps the index valid.
    EXPECT_EQ(prompt.Messages[0].Buttons, asked);
    EXPECT_EQ(Shown(), texts);
    for (const char* file : {"S&P 500.vxw", "Gold.vxw"}) {
      const std::string bytes = root.Read("Groups/Demo/" + std::string(file));
      EXPECT_EQ(bytes == mine, c.kept) << file;
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(bytes.c_str()));
      // pugixml gives an empty text for an attribute that is absent, which is what a replaced file
      // yields here.
      EXPECT_EQ(
          std::string(
              doc.child("VX4").child("Workspace").child("chart").attribute("userTitle").value()),
          c.kept ? "MyChart" : "");
    }
    // Dow is the new workspace: both Yes and No write it. Cancel writes nothing and also keeps the
    // three charts listed, while the other answers clear the list.
    EXPECT_EQ(fs::exists(group + "/Dow.vxw"), c.answer != mrCancel);
    EXPECT_EQ(f.ChosenList->count(), c.answer == mrCancel ? 3 : 0);
  }
}

TEST_F(BuilderRoot, SymbolListBuilderMakesLiveWorkspaces) {
  // 240 and 2 have to appear at their places by number among the usual intervals, and Daily, which
  // is among those already, just once.
  WriteIniList("Intervals", {"240", "Daily", "2"}, false);
  // Two of the four choices are stored; the third box, without one, shows None.
  WriteIniString(GetVXIniName(), "QuoteComBuild", "interval1", "5");
  WriteIniString(GetVXIniName(), "QuoteComBuild", "interval2", "Daily");
  fs::create_directories(root.File("lists"));
  // One leading "=" is dropped from a line, so "=QC:ABC" gives "QC:ABC" and "==X" gives "=X". The
  // empty line stays as an empty entry.
  root.Write("lists/quotes.lst", "=QC:ABC\r\nQC:DEF\r\n==X\r\n\r\nEUR/USD\r\n");

  TBuildQuoteComWorkspacesForm f;
  f.SetManager(&chooser);
  prompt.Files = {root.File("lists/quotes.lst")};
  f.show();
  EXPECT_EQ(f.windowTitle(), "Build Workspaces");
  const QStringList intervals{"1",  "2",   "5",     "10",     "15",     "30",
                              "60", "240", "Daily", "Weekly", "Monthly"};
  // The first box offers no None, so a row has at least one interval; the third has None in front
  // of the same list.
  EXPECT_EQ(Items(f.Interval1ComboBox), intervals);
  EXPECT_EQ(Items(f.Interval3ComboBox), QStringList{"None"} + intervals);
  EXPECT_EQ(f.Interval1ComboBox->currentText(), "5");
  EXPECT_EQ(f.Interval2ComboBox->currentText(), "Daily");
  EXPECT_EQ(f.Interval3ComboBox->currentText(), "None");
  EXPECT_EQ(f.SymbolGrid->columnWidth(1), 40);
  EXPECT_EQ(f.SymbolGrid->columnWidth(2), 14);
  EXPECT_EQ(f.SymbolGrid->columnWidth(6), 64);
  EXPECT_FALSE(f.CopyAllButton->isEnabled());

  f.BrowseButton->click();
  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  EXPECT_EQ(prompt.FileChoices[0].InitialDir, GetHomeFolder());
  EXPECT_FALSE(prompt.FileChoices[0].Save);
  EXPECT_EQ(ReadIniString(GetVXIniName(), "QuoteComBuild", "dir", ""), "lists");  // in the root
  EXPECT_EQ(f.FilenameText->text(), "quotes.lst");
  EXPECT_EQ(Items(f.ListBox1), (QStringList{"QC:ABC", "QC:DEF", "=X", "", "EUR/USD"}));

  f.ListBox1->setCurrentRow(3);  // empty
  EXPECT_FALSE(f.CopyOneButton->isEnabled());
  f.ListBox1->setCurrentRow(0);
  f.CopyOneButton->click();
  ASSERT_EQ(f.Model.Rows.size(), 1u);
  // A row takes the form's settings as they are when it is copied: symbol, bar count, the mark for
  // all sessions, then the four intervals, where None is stored as an empty text.
  EXPECT_EQ(f.Model.Rows[0],
            (TQuoteComBuildModel::TRow{"QC:ABC", "500", "", "5", "Daily", "", ""}));
  EXPECT_EQ(f.SelectedCountLabel->text(), "1 symbols selected.");
  f.AllSessionsCheckBox->setChecked(true);
  f.Interval2ComboBox->setCurrentIndex(0);  // None
  // All five lines are added, QC:ABC a second time and the empty one too: 1 + 5 = 6 rows.
  f.CopyAllButton->click();
  EXPECT_EQ(f.SymbolGrid->rowCount(), 6);
  // Rows 0 and 1 are both QC:ABC, so QC:DEF is in row 2. It has the "x" of the box ticked since,
  // and nothing in column 4 because the second interval is now None.
  EXPECT_EQ(f.SymbolGrid->item(2, 0)->text(), "QC:DEF");
  EXPECT_EQ(f.SymbolGrid->item(2, 2)->text(), "x");
  EXPECT_EQ(f.SymbolGrid->item(2, 4)->text(), "");
  // The bar count goes into the row as typed; that it is no number comes out when the row is
  // built.
  f.BarsToGetEdit->setText("many");
  f.ListBox1->setCurrentRow(1);
  f.CopyOneButton->click();  // QC:DEF again, with a bar count that is no number
  EXPECT_EQ(f.SelectedCountLabel->text(), "7 symbols selected.");
  f.SymbolGrid->setCurrentCell(1, 0);  // the second QC:ABC, which would replace the first
  f.RemoveOneButton->click();
  EXPECT_EQ(f.SelectedCountLabel->text(), "6 symbols selected.");

  f.SelectGroupButton->click();
  f.BuildButton->click();
  // EUR/USD and the row with "many" fail, named in the message; the others are written (QC:DEF
  // twice, the same file).
  EXPECT_EQ(Shown(), std::vector<std::string>{"An error occurred in one or more workspaces.\n\r"
                                              "\"EUR/USD\", \"QC:DEF\""});
  // The part up to the colon is left out of the file name. The row of the empty line gives neither
  // a file nor a name in the error message.
  EXPECT_EQ(Files(Dest), (std::vector<std::string>{"=X.vxw", "ABC.vxw", "DEF.vxw"}));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((Dest + "/ABC.vxw").c_str()));
  std::vector<std::string> charts;
  for (auto c : doc.child("VX4").child("Workspace").children("chart"))
    charts.push_back(std::string(c.child("chartbox").attribute("chartType").value()) +
                     c.child("chartbox").attribute("allSessions").value());
  EXPECT_EQ(charts, (std::vector<std::string>{"I0", "D0"}));
  ASSERT_TRUE(doc.load_file((Dest + "/DEF.vxw").c_str()));
  // 500 comes from the good QC:DEF row; the failed row of the same symbol left that file in place.
  EXPECT_STREQ(doc.child("VX4")
                   .child("Workspace")
                   .child("chart")
                   .child("chartbox")
                   .attribute("barCount")
                   .value(),
               "500");
  EXPECT_EQ(f.SymbolGrid->rowCount(), 6);

  // Removed from the bottom up: taking row 5 out first leaves EUR/USD at row 4.
  f.SymbolGrid->setCurrentCell(5, 0);
  f.RemoveOneButton->click();
  f.SymbolGrid->setCurrentCell(4, 0);
  f.RemoveOneButton->click();  // EUR/USD
  EXPECT_EQ(f.SelectedCountLabel->text(), "4 symbols selected.");
  // Each workspace of the build exists now: replaced on the user's word.
  prompt.Answers = {mrYes};
  f.BuildButton->click();
  // Four rows are left but three workspaces, as the empty row makes none. The names follow the
  // rows, and with no new file the closing message has no line counting new ones.
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "3 of these workspaces already exist in the group \"Weekly\":\n\r"
                         "\"ABC.vxw\", \"DEF.vxw\", \"=X.vxw\"\n\rDo you want to replace them?\n\r"
                         "Yes replaces them, No keeps them as they are and builds only the new "
                         "ones, Cancel builds nothing.",
                         "Your workspaces have been saved.\n\r"
                         "Replaced: \"ABC.vxw\", \"DEF.vxw\", \"=X.vxw\""}));
  EXPECT_EQ(f.SymbolGrid->rowCount(), 0);
  EXPECT_FALSE(f.BuildButton->isEnabled());

  // Closing remembers the four boxes.
  f.Interval4ComboBox->setCurrentIndex(f.Interval4ComboBox->findText("Weekly"));
  f.cmdClose->click();
  EXPECT_EQ(TQuoteComBuildModel::SavedIntervalChoices(),
            (std::array<std::string, 4>{"5", "None", "None", "Weekly"}));
}

// The builder is a modal dialog run as every modal dialog is; its group comes from the chooser
// it was given.
TEST_F(BuilderRoot, BuilderRunsAsAModalDialog) {
  // The timer fires in the next event loop to run, which would be the dialog's own if it were
  // started with exec(), so a wrong call fails the test and does not hang it.
  QTimer::singleShot(0, [] {  // a dialog run with exec() is closed again at once
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  TScriptedModal modal;
  chooser.Folder = Dest;
  // The step plays the user while the dialog counts as open. An ASSERT in it leaves the step, not
  // the test, so the checks after ShowBuilder still run.
  modal.Steps.push_back([&](QDialog& d) {
    auto* builder = qobject_cast<TBuildWorkspacesForm*>(&d);
    ASSERT_NE(builder, nullptr);
    builder->SelectGroupButton->click();
    EXPECT_EQ(builder->GroupNameText->text(), "Weekly");
    builder->cmdClose->click();
  });
  TBuildWorkspacesForm f;
  f.ShowBuilder(&chooser);
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TBuildWorkspacesForm"});
  EXPECT_EQ(chooser.Asked, 1);
  // The chosen folder stays in the model after the dialog has closed.
  EXPECT_EQ(f.Model.Destination, Dest);
}

// The hourglass of a build is gone again when its final message asks for the user's OK.
TEST_F(BuilderRoot, FinalMessageComesAfterTheHourglass) {
  AddRows("Portfols.cds", {{{"PortfolioNo", "1"}, {"Name", "Indexes"}}});
  AddRows("Charts.cds", {{{"ChartNo", "11"}, {"Name", "Dow"}, {"PortfolioNo", "1"}}});
  // Notes at the moment of each message whether a wait cursor is set, then lets the base class
  // record the message as usual. Made after the fixture's prompt, it is the one that gets the
  // messages.
  struct CursorPrompt : TScriptedPrompt {
    std::vector<bool> Busy;
    void MessageBox(const std::string& Text) override {
      Busy.push_back(QApplication::overrideCursor() != nullptr);
      TScriptedPrompt::MessageBox(Text);
    }
  } seen;
  TBuildWorkspacesForm portfolio;
  portfolio.SetManager(&chooser);
  portfolio.show();
  portfolio.CopyAllButton->click();
  portfolio.SelectGroupButton->click();
  portfolio.BuildButton->click();

  TBuildQuoteComWorkspacesForm symbols;
  symbols.SetManager(&chooser);
  symbols.show();
  // Adds a row directly, without a list file. Its workspace is ABC.vxw and the first build wrote
  // Dow.vxw, so no replace question comes up and each build shows one message.
  symbols.AddSymbolRow("QC:ABC");
  symbols.SelectGroupButton->click();
  symbols.BuildButton->click();
  ASSERT_EQ(seen.Messages.size(), 2u);
  EXPECT_EQ(seen.Messages[1].Text, "Your workspaces have been saved.");
  EXPECT_EQ(seen.Busy, (std::vector<bool>{false, false}));
}

}  // namespace vx
