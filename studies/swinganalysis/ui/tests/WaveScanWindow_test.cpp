// The end-of-wave scan from the main window over a portfolio of two demo charts and over a
// workspace of two chart windows: rows from each chart, the date of a pattern's bar "Bars back"
// bars before the last, Stop and Close while the scan runs, the exported rows and a click that
// opens the row's chart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <set>

#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainCommands.h"
#include "core/chart/Charts.h"
#include "core/settings/Vxdb.h"
#include "core/swings/SwingsManager.h"
#include "platform/table/DataSet.h"
#include "studies/swinganalysis/ui/WaveScanForm.h"
#include "studies/swinganalysis/ui/tests/SwingMainFixture.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace swingtest;

namespace {

struct WaveScanWindow : SwingMainWindow {
  int portfolio = 0;
  std::vector<int> charts;
  TWaveScanForm* form = nullptr;

  void SetUp() override {
    portfolio = NextRecordNumber("portfols", "PortfolioNo");
    DataSet ds = OpenTable("Portfols.cds");
    ds.Append();
    ds.FieldByName("PortfolioNo").SetAsInteger(portfolio);
    ds.FieldByName("Name").SetAsString("Indexes");
    ds.Post();
    SaveTable(ds, "Portfols.cds");
    for (const char* name : {"S&P 500", "S&P 500 copy"})
      charts.push_back(AddChart(name, portfolio));
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    main->Commands().EOWScannerCommand();
    form = main->findChild<TWaveScanForm*>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
  }
  // Every automatic degree, price and time, every wave.
  void CheckAll() {
    for (QCheckBox* b : form->AutoBoxes) b->setChecked(true);
    for (QCheckBox* b : form->WaveBoxes) b->setChecked(true);
    form->PriceBox->setChecked(true);
    form->TimeBox->setChecked(true);
  }
  std::set<std::string> ChartsOfRows() const {
    std::set<std::string> names;
    for (const TWaveScanRow& r : form->Rows()) names.insert(r.Chart);
    return names;
  }
};

}  // namespace

TEST_F(WaveScanWindow, ScanNeedsPriceOrTimeAndASwingSet) {
  EXPECT_FALSE(form->ScanButton->isEnabled());
  form->AutoBoxes[0]->setChecked(true);
  EXPECT_FALSE(form->ScanButton->isEnabled());  // neither price nor time
  form->TimeBox->setChecked(true);
  EXPECT_TRUE(form->ScanButton->isEnabled());
  form->AutoBoxes[0]->setChecked(false);
  EXPECT_FALSE(form->ScanButton->isEnabled());  // no swing set
}

// While Scan is grey the window says which boxes it waits for; a scan that finds nothing says
// so.
TEST_F(WaveScanWindow, GreyScanHintsAndAnEmptyScanSaysSo) {
  EXPECT_EQ(form->ScanNote->text(), "Tick a swing set (Sw or Ed) and Price or Time to scan.");
  form->AutoBoxes[0]->setChecked(true);
  EXPECT_EQ(form->ScanNote->text(), "Tick Price or Time to scan.");
  EXPECT_EQ(form->ScanButton->toolTip(), form->ScanNote->text());
  form->AutoBoxes[0]->setChecked(false);
  form->PriceBox->setChecked(true);
  EXPECT_EQ(form->ScanNote->text(), "Tick a swing set (Sw or Ed) to scan.");
  form->ManualBoxes[2]->setChecked(true);
  EXPECT_TRUE(form->ScanButton->isEnabled());
  EXPECT_TRUE(form->ScanNote->text().isEmpty());
  EXPECT_TRUE(form->ScanButton->toolTip().isEmpty());

  // No chart has "Ed3" swings: nothing found, and the window says so.
  ASSERT_TRUE(form->Scan());
  EXPECT_TRUE(form->Rows().empty());
  EXPECT_EQ(form->ResultsGrid->rowCount(), 0);
  EXPECT_EQ(form->ScanNote->text(), "No end of wave found: 2 charts scanned.");
  // Rows found are counted.
  CheckAll();
  ASSERT_TRUE(form->Scan());
  ASSERT_FALSE(form->Rows().empty());
  EXPECT_EQ(form->ScanNote->text().toStdString(),
            std::to_string(form->Rows().size()) + " ends of wave found: 2 charts scanned.");
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(WaveScanWindow, PortfolioRowsStopCloseExportAndClick) {
  ASSERT_EQ(form->PortfoliosGrid->rowCount(), 1);
  ASSERT_EQ(form->ChartsGrid->rowCount(), 2);
  CheckAll();
  ASSERT_TRUE(form->Scan());
  EXPECT_EQ(ChartsOfRows(), (std::set<std::string>{"S&P 500", "S&P 500 copy"}));
  EXPECT_EQ(form->ResultsGrid->rowCount(), int(form->Rows().size()));
  EXPECT_TRUE(form->ExportButton->isEnabled());
  EXPECT_TRUE(form->ScanButton->isEnabled());
  form->resize(980, 600);
  SaveShot(*form, "wave-scan.png");

  // Exported: the heading and a line per row.
  const std::string csv = root.root.Str() + "scan.csv";
  ASSERT_TRUE(form->Export(csv));
  std::ifstream in(csv);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, form->ResultsGrid->rowCount() + 1);

  // Each row keeps its chart and the degree of its swings for the click.
  for (int r = 0; r < form->ResultsGrid->rowCount(); ++r) {
    const std::string swing = form->ResultsGrid->item(r, 3)->text().toStdString();
    EXPECT_EQ(form->ResultsGrid->item(r, 12)->text().toStdString(), swing.substr(2)) << r;
  }
  // A click on a chart name opens that chart.
  const int chartNo = form->ResultsGrid->item(0, 11)->text().toInt();
  EXPECT_EQ(main->ActiveChartWindow(), nullptr);
  form->ResultClick(1, 0);
  QApplication::processEvents();
  ASSERT_NE(main->ActiveChartWindow(), nullptr);
  EXPECT_EQ(main->ActiveChartWindow()->ChartNumber, chartNo);

  // Stop after the first chart: its rows only, nothing to export, Scan again enabled; the
  // scan cannot start twice.
  form->AfterChart = [&](int done) {
    EXPECT_FALSE(form->ScanButton->isEnabled());
    EXPECT_FALSE(form->Scan());
    if (done == 1) form->StopButton->click();
  };
  ASSERT_TRUE(form->Scan());
  EXPECT_EQ(ChartsOfRows(), std::set<std::string>{"S&P 500"});
  EXPECT_FALSE(form->ExportButton->isEnabled());
  EXPECT_TRUE(form->ScanButton->isEnabled());

  // Close while scanning: the scan stops after the chart, then the window goes.
  form->AfterChart = [&](int done) {
    if (done == 1) form->CloseButton->click();
    EXPECT_TRUE(form->isVisible());
  };
  ASSERT_TRUE(form->Scan());
  EXPECT_FALSE(form->Scanning());
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WaveScanWindow, WorkspaceWindowsAndAPatternBarsBack) {
  for (int no : charts) ASSERT_TRUE(main->ScreenManager().OpenChartNumber(no, 0));
  QApplication::processEvents();
  form->ByWorkspaceButton->click();
  ASSERT_EQ(form->WorkspaceList->count(), 2);
  CheckAll();
  ASSERT_TRUE(form->Scan());
  EXPECT_EQ(ChartsOfRows(), (std::set<std::string>{"S&P 500", "S&P 500 copy"}));

  // Every pattern, five bars back: the rows carry the pattern and the date of that bar.
  for (int i = 0; i < form->PatternList->count(); ++i)
    form->PatternList->item(i)->setCheckState(Qt::Checked);
  form->BarsBackEdit->setValue(5);
  ASSERT_TRUE(form->Scan());
  const TChart& chart = *main->ActiveChartWindow()->ChartOf();
  const std::string date = chart.DateToLongText(chart.GetBar(chart.GetRealBarCount() - 5).Date);
  for (const TWaveScanRow& r : form->Rows()) {
    EXPECT_FALSE(r.Pattern.empty());
    EXPECT_EQ(r.Date, date);
  }
}

}  // namespace vx
