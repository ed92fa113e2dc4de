// The windows of vxfolio on the offscreen platform, driven through their widgets and the modal
// seam: the manager, the editor over real vendor folders, the scanner with its progress and Stop,
// the result window's export and print, and the ASCII set-up. Each leaves a picture in the build's
// root/Export folder for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/studies/Studies.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/ui/LockWait.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/frmNewName.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/Pictures.h"
#include "platform/testsupport/Restore.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/PortfolioRec.h"
#include "portfolio/PortfolioSettings.h"
#include "portfolio/ScanStudyList.h"
#include "portfolio/Scanner.h"
#include "portfolio/tests/PortfolioFixtures.h"
#include "portfolio/ui/VXMessage.h"
#include "portfolio/ui/VxfolioProgram.h"
#include "portfolio/ui/frmASCII.h"
#include "portfolio/ui/frmPortEdit.h"
#include "portfolio/ui/frmScanResults.h"
#include "portfolio/ui/frmSetStudies.h"
#include "portfolio/ui/frmVxfolio.h"

namespace vx {

using namespace foliotest;
namespace fs = std::filesystem;

namespace {

std::string Source(const std::string& relative) {
  return std::string(std::getenv("VX_SOURCE_DIR")) + "/" + relative;
}

// Kept for a person to look at: build/root/Export/<name>.
void Keep(QWidget& w, const std::string& name) {
  EXPECT_TRUE(w.grab().save(QString::fromStdString(PicturePath(name)))) << name;
}

QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class WindowsTest : public GlobalsTest {
 protected:
  TestRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TServices services;
  WindowsTest() { services.ATRSeries = &atr; }

  void AddDemo() { AddDemoPortfolio(root); }
  // The folder the portfolio windows open on (ASCII Setup's first place).
  void SetDefaultFolder(const std::string& folder) {
    IniFile ini(GetVXIniPath());
    ini.WriteString(kPortfolioSection, "DefaultDir", folder);
    ini.UpdateFile();
  }
};

}  // namespace

TEST_F(WindowsTest, ManagerListsByNameAndDeletesOnlyOnYes) {
  AddPortfolio(5, "Metals", {{1, "Gold"}});
  AddPortfolio(6, "Bonds", {{2, "Bund"}});
  TfrmVxfolio main(services, false);
  main.show();
  EXPECT_EQ(main.windowTitle(), "Portfolio Manager");
  ASSERT_EQ(main.grdPortfolios->rowCount(), 2);
  EXPECT_EQ(main.grdPortfolios->item(0, 0)->text(), "Bonds");
  EXPECT_EQ(main.cmdEdit->toolTip(), "Edit the selected portfolio");
  EXPECT_EQ(main.cmdScanner->toolTip(), "Scan selected portfolio for setup hits");
  Keep(main, "portfolio-manager.png");

  main.grdPortfolios->setCurrentCell(1, 0);
  prompt.Answers = {mrNo};
  main.cmdDelete->click();
  EXPECT_EQ(main.grdPortfolios->rowCount(), 2);
  prompt.Answers = {mrYes};
  main.cmdDelete->click();
  ASSERT_EQ(main.grdPortfolios->rowCount(), 1);
  EXPECT_EQ(main.grdPortfolios->item(0, 0)->text(), "Bonds");
  EXPECT_EQ(main.Notes().Shown.size(), 1u);
  EXPECT_EQ(RowsOf("Charts.cds").size(), 1u);

  // Edit on an empty table is a new portfolio.
  TScriptedModal modal;
  QString caption;
  modal.Steps.push_back([&](QDialog& d) { caption = d.windowTitle(); });
  prompt.Answers = {mrYes};
  main.cmdDelete->click();
  EXPECT_EQ(main.grdPortfolios->rowCount(), 0);
  main.cmdEdit->click();
  EXPECT_EQ(caption, "New Portfolio");
  prompt.Messages.clear();
  main.cmdDelete->click();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "No portfolio is selected");
}

// A table the start cannot read, the portfolio list or the chart list whose numbering it raises,
// is named with why in one message over the window each, as the main program names it.
TEST_F(WindowsTest, TablesTheStartCannotReadAreNamedWithWhy) {
  const struct {
    const char* Name;
    const char* Table;
    const char* From;
    const char* To;
    const char* Why;
  } cases[] = {
      {"the portfolios' with a cell of no field", "Portfols.cds", "<ROW ", "<ROW Bogus=\"x\" ",
       "row 1 holds \"Bogus\", which is no field of the table"},
      {"the portfolios' with text among the rows", "Portfols.cds", "</ROWDATA>",
       "junk</ROWDATA>", "the text \"junk\" among the rows"},
      {"the charts' with a cell of no field", "Charts.cds", "<ROW ", "<ROW Bogus=\"x\" ",
       "row 1 holds \"Bogus\", which is no field of the table"},
  };
  AddPortfolio(5, "Metals", {{57, "Gold"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = GetTablePath(c.Table);
    const std::string whole = ReadWholeFile(path);
    std::string text = whole;
    const std::string from = c.From;
    text.replace(text.find(from), from.size(), c.To);
    WriteFileAtomically(path, text);
    prompt.Messages.clear();
    TVxfolioOptions options;
    options.Screenshot = root.File("shot.png");
    EXPECT_EQ(RunVxfolio(options, services), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "Not a valid data packet: " + std::string(c.Why) + " in \"" + path + "\"");
    WriteFileAtomically(path, whole);
  }
}

// Scan mode: the manager never shows; the scanner opens once, on the first portfolio by name.
TEST_F(WindowsTest, ScanModeRunsTheScannerOnce) {
  AddPortfolio(5, "Metals", {});
  AddPortfolio(6, "Bonds", {});
  TfrmVxfolio main(services, true);
  TScriptedModal modal;
  QString caption;
  modal.Steps.push_back([&](QDialog& d) {
    caption = d.windowTitle();
    EXPECT_FALSE(main.isVisible());
  });
  main.RunScanMode();
  main.RunScanMode();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmSetStudies"});
  EXPECT_EQ(caption, "VX Trade Scanner - Portfolio - [Bonds]");
  EXPECT_FALSE(main.isVisible());
}

TEST_F(WindowsTest, EditorOverRealMetaStockFolders) {
  WriteChartSequence(57);
  TfrmPortEdit editor(0);
  editor.show();
  EXPECT_EQ(editor.windowTitle(), "New Portfolio");
  ASSERT_EQ(editor.cboDataType->count(), 15);
  editor.cboDataType->setCurrentText("MetaStock new (symbol)");
  auto open = [&](const std::string& folder) {
    editor.txtPath->setText(QString::fromStdString(Source("marketdata/tests/data/metastock/" + folder)));
    QTest::keyClick(editor.txtPath, Qt::Key_Return);
  };
  open("equis_b");
  EXPECT_EQ(Items(editor.lstAvailableCharts),
            (QStringList{".DJX D", ".FCHI D", ".N225 D", "AZM.L D"}));
  EXPECT_EQ(editor.lblAvailable->text(), "Charts available to add: 4");
  EXPECT_FALSE(editor.cmdSaveAs->isEnabled());
  editor.lstAvailableCharts->item(1)->setSelected(true);
  editor.cmdAdd->click();
  EXPECT_EQ(Items(editor.lstPortfolioCharts), QStringList{".FCHI D"});
  editor.cmdAddAll->click();
  open("bbfinance");
  editor.cmdAddAll->click();
  open("stooq");
  editor.cmdAddAll->click();
  EXPECT_EQ(editor.lblPortfolio->text(), "Charts in &Portfolio: 45");
  EXPECT_FALSE(editor.cmdSave->isEnabled());  // new: no number yet
  EXPECT_TRUE(editor.cmdSaveAs->isEnabled());
  Keep(editor, "portfolio-editor.png");

  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& names = static_cast<TfrmNewName&>(d);
    EXPECT_EQ(names.windowTitle(), "New Portfolio Name");
    EXPECT_EQ(names.lblExistingNames->text(), "Existing Portfolio Names:");
    names.txtNewName->setText("Real MS");
    names.cmdOK->click();
  });
  editor.cmdSaveAs->click();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmNewName"});  // no failure window
  EXPECT_EQ(editor.windowTitle(), "Edit Portfolio - [Real MS]");
  EXPECT_TRUE(editor.cmdSave->isEnabled());
  const int32_t number = editor.Model().Portfolio().GetKey();
  const auto charts = LoadCharts(number);
  ASSERT_EQ(charts.size(), 45u);
  int32_t low = charts[0].Key, high = charts[0].Key;
  for (const TChartRec& c : charts) low = std::min(low, c.Key), high = std::max(high, c.Key);
  EXPECT_EQ(low, 58);
  EXPECT_EQ(high, 102);
  EXPECT_EQ(editor.Notes().Shown.size(), 1u);

  // Closing after a change asks, and No keeps the window.
  editor.lstPortfolioCharts->item(0)->setSelected(true);
  editor.cmdRemove->click();
  prompt.Answers = {mrNo};
  editor.cmdClose->click();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(prompt.Messages.back().Text, "Portfolio has changed.\r\nDo you still want to quit?");
}

// Two securities of one name in a folder are two charts, told apart by their symbols; Add All
// takes each; adding one the portfolio has is named and Close after it asks nothing; Edit opens
// on the data type and folder the portfolio was made from.
TEST_F(WindowsTest, EditorKeepsTwoSecuritiesOfOneName) {
  const std::string folder = MetaStockTwinsFolder(root, "ms");
  const QStringList twins{"ENI              D", "INTESA SANPAOLO  D (ISP D)",
                          "INTESA SANPAOLO  D (ISP.MI D)"};
  int32_t number = 0;
  {
    TfrmPortEdit editor(0);
    editor.show();
    editor.cboDataType->setCurrentText("MetaStock");
    editor.txtPath->setText(QString::fromStdString(folder));
    QTest::keyClick(editor.txtPath, Qt::Key_Return);
    EXPECT_EQ(Items(editor.lstAvailableCharts), twins);
    editor.cmdAddAll->click();
    EXPECT_EQ(Items(editor.lstPortfolioCharts), twins);
    EXPECT_EQ(editor.lblPortfolio->text(), "Charts in &Portfolio: 3");
    Keep(editor, "portfolio-editor-twins.png");
    TScriptedModal modal;
    modal.Steps.push_back([](QDialog& d) {
      auto& names = static_cast<TfrmNewName&>(d);
      names.txtNewName->setText("Twins");
      names.cmdOK->click();
    });
    editor.cmdSaveAs->click();
    number = editor.Model().Portfolio().GetKey();
    EXPECT_EQ(LoadCharts(number).size(), 3u);
  }
  TfrmPortEdit editor(number);
  editor.show();
  EXPECT_EQ(editor.cboDataType->currentText(), "MetaStock");
  EXPECT_EQ(editor.txtPath->text().toStdString(), folder);
  EXPECT_EQ(Items(editor.lstPortfolioCharts), twins);
  editor.lstAvailableCharts->clearSelection();
  editor.lstAvailableCharts->item(2)->setSelected(true);
  editor.cmdAdd->click();
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text,
            "\"INTESA SANPAOLO  D (ISP.MI D)\" is in the portfolio already.");
  const std::size_t shown = prompt.Messages.size();
  editor.cmdClose->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(prompt.Messages.size(), shown);  // no "Portfolio has changed"
}

// While another program holds the tables, Save Portfolio waits in a window that names it, the
// busy note shown behind it; Cancel gives the save up and nothing changes, the editor as it was;
// saved again while the other program lets go, the list is stored.
TEST_F(WindowsTest, ASaveWaitingForAnotherProgramIsToldAndMayBeGivenUp) {
  int32_t number = 0;
  {
    TPortEditModel model(0);
    model.SelectDataSource("MetaStock");
    ASSERT_TRUE(model.SetFolder(MetaStockTwinsFolder(root, "ms")));
    model.InitAvailCharts();
    model.AddAll();
    ASSERT_TRUE(model.SaveAs("Twins", false).empty());
    number = model.Portfolio().GetKey();
  }
  TfrmPortEdit editor(number);
  editor.show();
  editor.lstPortfolioCharts->item(0)->setSelected(true);
  editor.cmdRemove->click();
  const auto charts = RowsOf("Charts.cds");
  TOtherProgramLock other(root.File("db/.vxdb.lock"));
  ASSERT_TRUE(other.Held());
  // As the program waits for a command the user gives.
  TQtLockWait lockWait;
  lockWait.GraceMilliseconds = 0;
  const TLockWaitScope wait(lockWait);
  std::string db = GetDbFolder();
  while (db.size() > 1 && db.back() == '/') db.pop_back();

  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto& waiting = static_cast<TfrmLockWait&>(d);
    EXPECT_NE(waiting.Shown().find("(process " + std::to_string(other.Pid()) +
                                   "), is using the tables in \"" + db + "\"."),
              std::string::npos)
        << waiting.Shown();
    ASSERT_NE(editor.Notes().Note(), nullptr);
    EXPECT_TRUE(editor.Notes().Note()->isVisible());
    Keep(waiting, "portfolio-save-waits.png");
    waiting.CancelButton->click();
  });
  editor.cmdSave->click();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmLockWait"});
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(RowsOf("Charts.cds"), charts);
  EXPECT_EQ(editor.lstPortfolioCharts->count(), 2);
  EXPECT_TRUE(editor.Model().Changed);
  EXPECT_EQ(editor.windowTitle(), "Edit Portfolio - [Twins]");
  EXPECT_EQ(editor.Notes().Note(), nullptr);

  modal.Steps.push_back([&](QDialog& d) {
    other.Release();
    static_cast<TfrmLockWait&>(d).TryNow();
  });
  editor.cmdSave->click();
  EXPECT_EQ(modal.Shown.size(), 2u);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(LoadCharts(number).size(), 2u);
  EXPECT_FALSE(editor.Model().Changed);
}

TEST_F(WindowsTest, EditorTC2000ListsReplaceTheFolders) {
  TScopedEnv tc2000("VX_TC2000_DIR", Source("platform/tc2000/sample").c_str());
  TfrmPortEdit editor(0);
  editor.show();
  editor.cboDataType->setCurrentText("TC2000 v4");
  EXPECT_TRUE(editor.lstTC2000->isVisible());
  EXPECT_FALSE(editor.dlbCharts->isVisible());
  EXPECT_EQ(editor.lblDrive->text(), "2. Choose a list below");
  ASSERT_EQ(editor.lstTC2000->count(), 2);
  QTest::mouseClick(editor.lstTC2000->viewport(), Qt::LeftButton, {},
                    editor.lstTC2000->visualItemRect(editor.lstTC2000->item(0)).center());
  EXPECT_EQ(editor.lstAvailableCharts->count(), 2);
  editor.cboDataType->setCurrentText("ASCII");
  EXPECT_FALSE(editor.lstTC2000->isVisible());
  EXPECT_TRUE(editor.dlbCharts->isVisible());
  EXPECT_EQ(editor.lblDrive->text(), "2. Drive");
}

// The scanner over the demo portfolio on its last day: progress while it runs, then the result
// window with the hits, exported into the root's export folder and printed on one page.
TEST_F(WindowsTest, ScannerOverTheDemoPortfolio) {
  AddDemo();
  TPortfolioList list;
  list.Reload();
  TfrmSetStudies scanner(services, list);
  scanner.show();
  EXPECT_EQ(scanner.windowTitle(), "VX Trade Scanner - Portfolio - [Demo]");
  EXPECT_FALSE(scanner.cmdScan->isEnabled());
  scanner.cmdAll->click();
  EXPECT_TRUE(scanner.cmdScan->isEnabled());
  // A heading takes no check mark.
  EXPECT_FALSE(scanner.lstStudies->item(0)->flags() & Qt::ItemIsUserCheckable);
  scanner.cmdNone->click();
  EXPECT_FALSE(scanner.cmdScan->isEnabled());
  scanner.cmdAll->click();
  scanner.calDate->setSelectedDate(QDate(2020, 4, 17));
  Keep(scanner, "portfolio-scanner.png");

  TScriptedModal modal;
  std::vector<TScanRow> shown;
  QString caption;
  const std::string csv = root.File("Export/demo-scan.csv");
  prompt.Files = {csv};
  modal.Steps.push_back([&](QDialog& d) {
    auto& results = static_cast<TfrmScanResults&>(d);
    caption = results.windowTitle();
    EXPECT_EQ(results.lblSort->text(), "Click column heading to sort on that column.");
    results.resize(640, 300);
    Keep(results, "portfolio-scan-results.png");
    shown = results.ShownRows();
    results.cmdExport->click();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(
        QString::fromStdString(PicturePath("portfolio-scan-results.pdf")));
    EXPECT_EQ(results.PrintTo(printer), 1);
  });
  scanner.cmdScanClick();
  EXPECT_TRUE(scanner.prgScan->isVisible());
  EXPECT_TRUE(scanner.cmdStop->isVisible());
  EXPECT_FALSE(scanner.cmdScan->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scanner.Scanning(); }, kEventCeilingMs));
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmScanResults"});
  EXPECT_EQ(caption, "Table of Set-Ups - Portfolio - [Demo] 4/17/2020");
  EXPECT_FALSE(shown.empty());
  for (const TScanRow& r : shown) EXPECT_EQ(r[0], "S&P 500");
  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  EXPECT_EQ(ReadableFolder(prompt.FileChoices[0].InitialDir), ReadableFolder(root.File("Export")));
  const std::string text = FileText(csv);
  EXPECT_EQ(text.rfind("Chart Name,Set-Up,Category,High/Buy Ref.,Low/Sell Ref.\r\n", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(shown.size()) + 1);
  // The checks and the bar count are kept.
  const std::string desk = FileText(RootPath(GetDeskIniName()));
  EXPECT_NE(desk.find("BarsUsed=100"), std::string::npos);
  EXPECT_NE(desk.find("RCD=1"), std::string::npos);
  // So is the day: the scanner opens on it again.
  EXPECT_NE(desk.find("ScanDate=4/17/2020"), std::string::npos);
  TfrmSetStudies again(services, list);
  EXPECT_EQ(again.calDate->selectedDate(), QDate(2020, 4, 17));
}

// The scanner opens on today's date, after the demo data ends: the result table's "N/A" row
// comes with the reason under the table and on the row.
TEST_F(WindowsTest, ANoBarRowSaysWhyInTheResultTable) {
  AddDemo();
  TPortfolioList list;
  list.Reload();
  TfrmSetStudies scanner(services, list);
  scanner.show();
  QTest::mouseClick(scanner.cmdAll, Qt::LeftButton);
  scanner.calDate->setSelectedDate(QDate(2026, 12, 15));
  TScriptedModal modal;
  std::vector<TScanRow> shown;
  QStringList labels;
  QString tip;
  modal.Steps.push_back([&](QDialog& d) {
    auto& results = static_cast<TfrmScanResults&>(d);
    results.resize(640, 300);
    QApplication::processEvents();
    shown = results.ShownRows();
    for (const QLabel* label : results.findChildren<QLabel*>())
      if (label->isVisible()) labels << label->text();
    tip = results.grdScanner->model()->index(0, 1).data(Qt::ToolTipRole).toString();
    Keep(results, "portfolio-scan-no-bar.png");
  });
  QTest::mouseClick(scanner.cmdScan, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scanner.Scanning(); }, kEventCeilingMs));
  ASSERT_EQ(modal.Shown, std::vector<std::string>{"TfrmScanResults"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0][0], "S&P 500");
  EXPECT_EQ(shown[0][1], "N/A");
  EXPECT_TRUE(labels.contains("S&P 500: no bar on 15-Dec-2026; data ends 17-Apr-2020")) << labels.join(" | ").toStdString();
  EXPECT_EQ(tip, "no bar on 15-Dec-2026; data ends 17-Apr-2020");
}

// Stopped after ten of twelve charts, one of them with a damaged line: the result window, its
// export and its print show the ten rows and say that the scan was stopped and which line of
// which file could not be read.
TEST_F(WindowsTest, StopAfterTenChartsShowsTen) {
  root.Write("data/txtinfo.inf", FileText(Source("demo/SP500.inf")));
  AddRows("Portfols.cds", {{{"PortfolioNo", "1"}, {"Name", "Twelve"}}});
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "C" + std::to_string(i);
    root.Write("data/" + name + ".txt",
               "Date,Open,High,Low,Close,Volume\n03/06/2024,10,11,9,10.5,100\n" +
                   std::string(i == 3 ? "03/07/2024,10,rubbish\n" : "") +
                   "03/07/2024,10,11,9,10,90\n");
    AddRows("Charts.cds", {{{"ChartNo", std::to_string(i)},
                            {"Name", name},
                            {"Type", "D"},
                            {"PortfolioNo", "1"},
                            {"Vendor", "TXT"},
                            {"Dir", root.File("data")},
                            {"File", name}}});
  }
  TPortfolioList list;
  list.Reload();
  TfrmSetStudies scanner(services, list);
  scanner.show();
  scanner.cmdAll->click();
  scanner.calDate->setSelectedDate(QDate(2024, 3, 9));  // a Saturday: one row a chart
  QObject::connect(scanner.prgScan, &QProgressBar::valueChanged, &scanner, [&](int value) {
    if (value == 10) scanner.cmdStop->click();
  });
  QStringList labels;
  QObject::connect(scanner.prgScan, &QProgressBar::valueChanged, &scanner,
                   [&] { labels << scanner.lblProgress->text(); });
  TScriptedModal modal;
  std::vector<TScanRow> shown;
  QString told;
  std::string printed;
  int printedRows = 0;
  const std::string csv = root.File("Export/stopped.csv");
  prompt.Files = {csv};
  modal.Steps.push_back([&](QDialog& d) {
    auto& results = static_cast<TfrmScanResults&>(d);
    shown = results.ShownRows();
    if (results.lblCoverage->isVisible()) told = results.lblCoverage->text();
    Keep(results, "portfolio-scan-stopped.png");
    results.cmdExport->click();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PicturePath("portfolio-scan-stopped.pdf")));
    EXPECT_EQ(results.PrintTo(printer), 1);
    for (const TScanPrintPage& page : results.PrintLayout(printer, "today").Pages) {
      printedRows += int(page.Cells.size()) / kScanColumns - 1;
      for (const TPrintBox& b : page.Texts)
        if (b.X == 0 && b.Align == TPrintAlign::Left && b.Y > 0)
          printed += (printed.empty() ? "" : " ") + b.Text;
    }
  });
  scanner.cmdScanClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scanner.Scanning(); }, kEventCeilingMs));
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown.back()[0], "C10");
  EXPECT_EQ(labels.last(), "Scanning 10 of 12: C10");
  EXPECT_TRUE(scanner.cmdScan->isEnabled());
  const std::string stopped = "The scan was stopped after 10 of 12 charts.";
  const std::string damaged =
      "C3: 1 line of " + root.File("data") + "/C3 could not be read and was left out (line 3).";
  EXPECT_EQ(told.toStdString(), stopped + "\n" + damaged);
  const std::string text = FileText(csv);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 10 + 1 + 2) << text;
  EXPECT_TRUE(text.ends_with("\r\n\r\n" + stopped + "\r\n" + damaged + "\r\n")) << text;
  EXPECT_EQ(printedRows, 10);
  EXPECT_EQ(printed, stopped + " " + damaged);
}

TEST_F(WindowsTest, ResultsSortNumbersAndDates) {
  TScanResults results;
  results.AddRow("B", "N/A");
  results.AddRow("A", "NR 4");
  results.AddRow("C", "10/2/2019");
  TfrmScanResults window;
  window.SetResults(results);
  window.show();
  window.grdScanner->sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(window.ShownRows()[0][0], "A");
  window.grdScanner->sortByColumn(0, Qt::DescendingOrder);
  EXPECT_EQ(window.ShownRows()[0][0], "C");
}

// A click on a price heading sorts the rows by price, each read as its chart writes prices:
// TBOND's 128`17 (32nds) after 28.767 and before 1000.00, both ways.
TEST_F(WindowsTest, ResultsSortPricesByPrice) {
  TScanResults results;
  const struct {
    const char* chart;
    const char* low;
    TPriceFormatCode format;
  } hits[] = {{"S&P 500", "1000.00", 2}, {"TBOND", "128`17", -5}, {"SILVER", "28.767", 3},
              {"TNOTE", "128`17", -6}};
  for (const auto& h : hits) {
    TStudyResult hit(h.chart, "NR 4");
    hit.LowText = h.low;
    results.AddResult(hit, "Range", h.format);
  }
  results.AddRow("GOLD", "N/A", "no bar on the scan date");
  TfrmScanResults window;
  window.SetResults(results);
  window.show();
  auto charts = [&] {
    std::vector<std::string> names;
    for (const TScanRow& row : window.ShownRows()) names.push_back(row[0]);
    return names;
  };
  window.grdScanner->sortByColumn(4, Qt::AscendingOrder);
  EXPECT_EQ(charts(), (std::vector<std::string>{"GOLD", "SILVER", "TNOTE", "TBOND", "S&P 500"}));
  window.grdScanner->sortByColumn(4, Qt::DescendingOrder);
  EXPECT_EQ(charts(), (std::vector<std::string>{"S&P 500", "TBOND", "TNOTE", "SILVER", "GOLD"}));
}

TEST_F(WindowsTest, AsciiSetupWritesTheDescriptorAndRemembers) {
  root.Write("quotes/ibm.prn", "01/02/2024,10,11,9,10.5,100\n");
  root.Write("quotes/aapl.prn", "01/02/2024,10,11,9,10.5,100\n");
  {
    TfrmASCII dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "ASCII Data File Setup");
    // Nothing remembered yet: price "0", no date layout.
    EXPECT_EQ(dialog.lstPriceFormat->currentItem()->text(), "0");
    EXPECT_EQ(dialog.lstDateFormat->currentRow(), -1);
    dialog.txtPath->setText(QString::fromStdString(root.File("quotes")));
    QTest::keyClick(dialog.txtPath, Qt::Key_Return);
    dialog.txtExtension->setText("prn");
    EXPECT_EQ(Items(dialog.lstFiles), (QStringList{"aapl.prn", "ibm.prn"}));
    dialog.lstFiles->setCurrentRow(1);
    dialog.lstDateFormat->setCurrentRow(9);  // MM/DD/CCYY
    dialog.lstDelimiter->setCurrentRow(1);   // Comma
    dialog.lstPriceFormat->setCurrentRow(2);  // 0.00
    for (auto [spin, value] : {std::pair{dialog.spnDate, 1}, {dialog.spnOpen, 2},
                               {dialog.spnHigh, 3}, {dialog.spnLow, 4}, {dialog.spnClose, 5},
                               {dialog.spnVolume, 6}})
      spin->setValue(value);
    Keep(dialog, "portfolio-ascii.png");
    dialog.cmdSave->click();
    ASSERT_NE(dialog.SavingNote(), nullptr);
    EXPECT_TRUE(dialog.SavingNote()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.SavingNote() == nullptr; }, kEventCeilingMs));
  }
  const std::string written = FileText(root.File("quotes/ibm.inf"));
  EXPECT_NE(written.find("dtformat = MM_DD_CCYY\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("delimit  = ,\r\n"), std::string::npos);
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), written);
  EXPECT_NE(FileText(GetVXIniPath()).find("ASCIIPriceFormat=0.00"), std::string::npos);
  // Opened again on that folder (remembered in [Portfolio] by the editor's default folder), the
  // dialog shows the descriptor it finds.
  TfrmASCII again;
  EXPECT_EQ(again.lstPriceFormat->currentItem()->text(), "0.00");
  EXPECT_EQ(again.lstDelimiter->currentItem()->text(), "Comma");
}

// A root descriptor with a pipe and ticks, both taken by the text reader and neither shown by
// the dialog: opening names them in one message, Save with no field changed writes them back
// (the files under the root read the same), and a click on the delimiter shown writes that one.
TEST_F(WindowsTest, AsciiSetupKeepsWhatItCannotShow) {
  const std::string path = root.Write(
      "txtinfo.inf",
      "delimit = |\r\ndt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\ndtformat = MM_DD_CCYY\r\n"
      "ext = prn\r\ncf = 2\r\nticks = 4\r\n");
  root.Write("quotes/IBM.prn", "01/02/2024|10|11|9|10.5\n01/03/2024|10.5|12|10|11\n");
  const std::string before = ReadByTheTextReader(root.File("quotes"), "IBM");
  ASSERT_EQ(before.rfind("count 2 format 2 ", 0), 0u) << before;
  SetDefaultFolder(root.Str());
  TfrmASCII dialog;
  dialog.optGroupofFiles->setChecked(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.Messages.empty(); }, kEventCeilingMs));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            path + " holds what ASCII Setup cannot show:" + MessageLineBreak +
                "delimit = |  (not a choice of 8. Delimiter, which shows Spaces)" +
                MessageLineBreak + "ticks = 4  (no field)" + MessageLineBreak +
                "Save keeps these as written; a field you set writes its own value.");
  EXPECT_EQ(dialog.lstDelimiter->currentItem()->text(), "Spaces");
  EXPECT_EQ(dialog.lstPriceFormat->currentItem()->text(), "0.00");
  EXPECT_EQ(dialog.DescriptorPathNow(), path);
  dialog.cmdSave->click();
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(ReadByTheTextReader(root.File("quotes"), "IBM"), before);
  std::string written = FileText(path);
  EXPECT_EQ(written.rfind("delimit  = |\r\n", 0), 0u) << written;
  EXPECT_EQ(written.substr(written.size() - 11), "ticks = 4\r\n") << written;

  QListWidget* delimiters = dialog.lstDelimiter;
  QTest::mouseClick(delimiters->viewport(), Qt::LeftButton, {},
                    delimiters->visualItemRect(delimiters->item(0)).center());
  EXPECT_EQ(delimiters->currentItem()->text(), "Spaces");
  dialog.cmdSave->click();
  written = FileText(path);
  EXPECT_EQ(written.rfind("delimit  = _\r\n", 0), 0u) << written;
  EXPECT_EQ(written.substr(written.size() - 11), "ticks = 4\r\n") << written;
}

// The dialog opened on folder A, the path typed to folder B: B's own descriptor is read once the
// typing is finished and shown with its message, and Save writes it back reading the same and
// with its lines; a folder with none keeps the values on screen and gets none of what B keeps;
// one file picked after another shows its own descriptor.
TEST_F(WindowsTest, AsciiSetupShowsTheDescriptorOfThePlaceItMovesTo) {
  const std::string columns = "dt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\nvol = 6\r\n";
  const std::string a = root.Write("A/txtinfo.inf", "delimit = ,\r\nskip = 1\r\n" + columns +
                                                        "dtformat = MM_DD_CCYY\r\next = prn\r\n"
                                                        "cf = 2\r\nticks = 4\r\n");
  const std::string aText = FileText(a);
  const std::string b = root.Write(
      "B/txtinfo.inf", "delimit = ,\r\nskip = 0\r\n" + columns +
                           "source = MyVendor\r\ndtformat = YYYMMDD\r\next = prn\r\ncf = 2\r\n"
                           "min = 5\r\n\r\n# exported by MyVendor\r\n");
  root.Write("B/SPX.prn", "1240102,10,11,9,10.5,100\n1240103,10.5,12,10,11,90\n");
  const std::string before = ReadByTheTextReader(root.File("B"), "SPX");
  ASSERT_EQ(before.rfind("count 2 ", 0), 0u) << before;
  SetDefaultFolder(root.File("A"));
  TfrmASCII dialog;
  dialog.optGroupofFiles->setChecked(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.Messages.empty(); }, kEventCeilingMs));
  EXPECT_EQ(dialog.spnSkip->value(), 1);

  // Each key typed leaves the dialog as it is; the end of the typing reads B.
  dialog.txtPath->clear();
  QTest::keyClicks(dialog.txtPath, QString::fromStdString(root.File("B")));
  EXPECT_EQ(dialog.spnSkip->value(), 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  QTest::keyClick(dialog.txtPath, Qt::Key_Return);
  EXPECT_EQ(dialog.spnSkip->value(), 0);
  EXPECT_EQ(dialog.lstDateFormat->currentRow(), -1);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text,
            b + " holds what ASCII Setup cannot show:" + MessageLineBreak +
                "dtformat = YYYMMDD  (not a choice of 4. Date Format)" + MessageLineBreak +
                "min = 5  (no field)" + MessageLineBreak +
                "Save keeps these as written; a field you set writes its own value.");
  Keep(dialog, "portfolio-ascii-folder-b.png");
  dialog.cmdSave->click();
  EXPECT_EQ(ReadByTheTextReader(root.File("B"), "SPX"), before);
  const std::string written = FileText(b);
  EXPECT_EQ(written.substr(written.find("cf       = ")),
            "cf       = 2\r\nsource = MyVendor\r\nmin = 5\r\n\r\n# exported by MyVendor\r\n")
      << written;
  EXPECT_EQ(FileText(a), aText);

  // A folder with no descriptor of its own: the values on screen stay, what B keeps does not go.
  root.MakeDir("C");
  prompt.Messages.clear();
  dialog.ChooseFolder(QString::fromStdString(root.File("C")));
  EXPECT_EQ(dialog.spnSkip->value(), 0);
  EXPECT_TRUE(prompt.Messages.empty());
  dialog.cmdSave->click();
  const std::string c = root.File("C/txtinfo.inf");
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages[0].Text,
            c + " is written with the values shown: what " + b +
                " holds as written stays there (dtformat = YYYMMDD, min = 5, 3 other lines).");
  EXPECT_EQ(FileText(c), DescriptorText(dialog.Choices()));
  EXPECT_EQ(FileText(b), written);
  prompt.Messages.clear();
  dialog.cmdSave->click();  // now the descriptor shown
  EXPECT_TRUE(prompt.Messages.empty());

  // One file, then another: each file's own descriptor.
  root.Write("D/X.prn", "");
  root.Write("D/Y.prn", "");
  const std::string x = root.Write("D/X.inf", "skip = 3\r\n" + columns + "ext = prn\r\n");
  const std::string y =
      root.Write("D/Y.inf", "skip = 4\r\n" + columns + "ext = prn\r\nmin = 1\r\n");
  const std::string xText = FileText(x);
  dialog.optSingleFile->setChecked(true);
  dialog.ChooseFolder(QString::fromStdString(root.File("D")));
  ASSERT_EQ(Items(dialog.lstFiles), (QStringList{"X.prn", "Y.prn"}));
  EXPECT_EQ(dialog.Kept().Path, x);
  EXPECT_EQ(dialog.spnSkip->value(), 3);
  dialog.lstFiles->setCurrentRow(1);
  EXPECT_EQ(dialog.Kept().Path, y);
  EXPECT_EQ(dialog.spnSkip->value(), 4);
  dialog.cmdSave->click();
  EXPECT_NE(FileText(y).find("skip     = 4\r\n"), std::string::npos) << FileText(y);
  EXPECT_NE(FileText(y).find("min = 1\r\n"), std::string::npos) << FileText(y);
  EXPECT_EQ(FileText(x), xText);
}

// Save without the date and close columns is refused by name and writes nothing; Close
// remembers the choices and says so when it cannot (the settings file's lock is a folder).
TEST_F(WindowsTest, AsciiSetupRefusesNoColumnsAndShowsAFailureToRemember) {
  root.Write("quotes/ibm.prn", "01/02/2024,10,11,9,10.5,100\n");
  TfrmASCII dialog;
  dialog.show();
  dialog.txtPath->setText(QString::fromStdString(root.File("quotes")));
  QTest::keyClick(dialog.txtPath, Qt::Key_Return);
  dialog.txtExtension->setText("prn");
  dialog.spnDate->setValue(1);
  prompt.Messages.clear();
  dialog.cmdSave->click();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The ASCII setup is not saved: give the column of the Close (9. Column position).");
  EXPECT_EQ(dialog.SavingNote(), nullptr);
  EXPECT_FALSE(fs::exists(root.File("quotes/ibm.inf")));
  EXPECT_FALSE(fs::exists(root.File("txtinfo.inf")));

  fs::create_directories(IniFile::LockPath(GetVXIniPath()));
  dialog.cmdClose->click();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(prompt.Messages.size(), 2u);
  const std::string failure = prompt.Messages[1].Text;
  EXPECT_EQ(failure.rfind("The ASCII choices could not be remembered: Cannot lock", 0), 0u)
      << failure;
  fs::remove(IniFile::LockPath(GetVXIniPath()));
}

TEST(FailureList, CloseStandsInTheMiddleWithoutHelp) {
  TFailureListForm form;
  form.resize(400, 300);
  form.show();
  EXPECT_FALSE(form.helpButton->isVisible());
  EXPECT_EQ(form.closeButton->x(), (form.width() - form.closeButton->width()) / 2);
  EXPECT_EQ(form.windowTitle(), "Notification");
  EXPECT_EQ(form.lblDescription->text(), "The following have failed.");
}

}  // namespace vx
