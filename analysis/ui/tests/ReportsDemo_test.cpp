// The time-projection report on the demo chart in the main window, as a person uses it: the
// report manager starts a report, the table page runs it, a marker move runs it again, the
// histogram is saved and shown in a pane below the chart, and the manager lists it. Pictures and
// the printed summary go to the build folder's "screenshots".
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "analysis/ui/ProgramIndicators.h"
#include "analysis/ui/tests/LookingPrompt.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/shell/DockButtons.h"
#include "charts/shell/MenuTable.h"
#include "charts/shell/ui/MainReports.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/chart/Charts.h"
#include "core/settings/Folders.h"
#include "core/studies/SwingParams.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/HelpService.h"
#include "core/ui/Printing.h"
#include "core/ui/RollBar.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/frmNewName.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/cpp/CPPGrid.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"
#include "tools/fibprice/ui/FibPriceForm.h"
#include "tools/labels/ui/frmPivotLabels.h"
#include "tools/reports/StoredHistograms.h"
#include "tools/reports/ui/ScoreGraphView.h"
#include "tools/reports/ui/frmCTPbuild.h"
#include "tools/reports/ui/frmEditSets.h"
#include "tools/reports/ui/frmReportManager.h"
#include "tools/reports/ui/frmRunReport.h"
#include "tools/timetools/ui/DateCountEditor.h"
#include "tools/timetools/ui/DateFileCountsForm.h"

namespace vx {

namespace {

// The program's printer prints where it did before once the scope ends.
struct TPrinterFile {
  QPrinter& Printer = ProgramPrinter();
  QPrinter::OutputFormat Format = Printer.outputFormat();
  QString File = Printer.outputFileName();
  ~TPrinterFile() {
    Printer.setOutputFormat(Format);
    Printer.setOutputFileName(File);
  }
};

struct DemoReports : DemoMainWindow {
  TProgramIndicators indicators;  // the histogram panes, as the program has them
  void BeforeStart() override { indicators.Provide(services); }
  int Bar(int y, int m, int d) { return Pane()->GetChart()->IndexOfDate(EncodeDate(y, m, d)); }
  TfrmRunReport& Report() { return main->ToolForms().Reports->RunReport(); }
  void Swings() {
    TSwingParams params;
    params.MinBars = 3;
    params.SwingPct = 5;
    Pane()->UseManualSwings();
    Pane()->ReplaceSwingsFromTool(Pane()->ChartNumber, 'D', true, params);
    Pane()->State.ShowSwings();
    Pane()->State.ShowMarker();
  }
  // A Vexic report from the high of 19-Feb-2020, run and shown on its table page.
  TfrmRunReport& VexicTableAtTheFebruaryHigh() {
    Swings();
    Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 2, 19));
    TfrmRunReport& report = Report();
    report.ShowReport(0, 0);
    report.Pages->setCurrentIndex(1);
    return report;
  }
  // The report window of a new custom time report, its marker on the low of 23-Mar-2020.
  TfrmRunReport& CustomReportAtTheMarchLow() {
    Swings();
    Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 3, 23));
    main->ToolForms().Reports->EnsureCalendarDays();  // as the manager does for a new report
    TfrmRunReport& report = Report();
    report.ShowReport(2, 0);
    return report;
  }
};

// A new Vexic report from the report manager.
void NewVexicReport(TScriptedModal& modal, TVexorMainForm& main) {
  modal.Steps.push_back([](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[0]->setChecked(true);
    m.cmdNewReport->click();
  });
  main.ReportManagerCommand(0);
}

}  // namespace

// The automatic swings of the demo chart given primary degree 2 by its button: the marker goes to
// the last pivot of that degree and the report projects from it, into 2020.
TEST_F(DemoReports, AfterTheDegreeButtonTheReportProjectsFromTheLastPivot) {
  ASSERT_TRUE(Pane()->IsATRSwings());
  Pane()->ClosePrimarySwings();
  Pane()->State.ShowSwings();
  main->UpdateCommandStates();
  QToolButton* two = main->ViewButtons().Button(TPanelButton::Primary2);
  ASSERT_TRUE(two->isEnabled());
  QTest::mouseClick(two, Qt::LeftButton);
  ASSERT_EQ(Pane()->Swings->PrimaryDegree, 2);
  ASSERT_FALSE(Pane()->PrimaryPivotBars().empty());
  const int last = Pane()->PrimaryPivotBars().back();
  const double lastDate = Pane()->GetChart()->GetBar(last).Date;
  ASSERT_GE(lastDate, EncodeDate(2020, 1, 1));

  TScriptedModal modal;
  NewVexicReport(modal, *main);
  TfrmRunReport& report = Report();
  ASSERT_TRUE(report.isVisible());
  EXPECT_EQ(report.Report.MarkerBar(), last);
  EXPECT_TRUE(report.lblProjectFrom->text().contains(QStringLiteral("2020")))
      << report.lblProjectFrom->text().toStdString();
  report.Pages->setCurrentIndex(1);
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  ASSERT_FALSE(report.Report.Table().empty());
  const auto before = std::count_if(report.Report.Table().begin(), report.Report.Table().end(),
                                    [&](const TProjectionRow& r) { return r.Target < lastDate; });
  EXPECT_EQ(before, 0) << "rows dated before the last pivot";
}

// Without primary swings there is no pivot to project from: the report says so at its run and
// neither fills its table nor saves or shows a histogram.
TEST_F(DemoReports, WithoutPrimarySwingsTheReportSaysSoAndRunsNothing) {
  Pane()->ClosePrimarySwings();
  ASSERT_FALSE(Pane()->HasPrimarySwings());
  TScriptedModal modal;
  NewVexicReport(modal, *main);
  TfrmRunReport& report = Report();
  ASSERT_TRUE(report.isVisible());
  EXPECT_TRUE(report.lblProjectFrom->text().isEmpty()) << report.lblProjectFrom->text().toStdString();

  report.Pages->setCurrentIndex(1);
  EXPECT_EQ(report.Pages->currentIndex(), 0);
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text, kNoPrimarySwingsMessage);
  EXPECT_TRUE(report.Report.Table().empty());

  const size_t shown = modal.Shown.size();
  const int panes = Chart()->TimeStudyManager->PaneCount();
  report.SaveAndShowHistogram();
  EXPECT_EQ(prompt.Messages.back().Text, kNoPrimarySwingsMessage);
  EXPECT_EQ(modal.Shown.size(), shown) << "no name is asked for";
  EXPECT_EQ(Chart()->TimeStudyManager->PaneCount(), panes);
  report.cmdCancel->click();
}

TEST_F(DemoReports, AVexicReportFromTheManagerToAPaneBelowTheChart) {
  Swings();
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 2, 19));
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[0]->setChecked(true);
    EXPECT_FALSE(m.LoadHistogramButton->isEnabled()) << "nothing saved yet";
    m.cmdNewReport->click();
  });
  main->ReportManagerCommand(0);
  TfrmRunReport& report = Report();
  ASSERT_TRUE(report.isVisible());
  EXPECT_TRUE(Pane()->State.IsCalendarDays()) << "a daily chart is switched to calendar days";
  EXPECT_EQ(report.RollBar->Caption(), QStringLiteral("Vexic time projection"));
  EXPECT_FALSE(report.cmdSave->isVisible());
  // The shipped sets, chosen by the default group.
  for (int kind : {skTCR, skTD, skCD})
    EXPECT_EQ(report.SetLists[static_cast<size_t>(kind)]->currentText().toLower().toStdString(),
              std::string("default.") + SetKindInfo(kind).Extension);
  EXPECT_FALSE(report.SetLists[skBLR]->isEnabled());
  Picture(report, "report-setup.png");
  // An edit button opens the set editor on its kind and the remembered set.
  modal.Steps.push_back([this](QDialog& d) {
    auto& editor = dynamic_cast<TfrmEditSets&>(d);
    EXPECT_EQ(editor.OvcNotebook1->currentIndex(), static_cast<int>(skTD));
    EXPECT_EQ(editor.lblSetName->text(), QStringLiteral("default"));
    EXPECT_GT(editor.Grid->rowCount(), 1);
    Picture(editor, "report-sets.png");
  });
  report.EditButtons[skTD]->click();
  EXPECT_EQ(modal.Shown.back(), "TfrmEditSets");

  report.Pages->setCurrentIndex(1);
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  EXPECT_TRUE(report.cmdSave->isVisible());
  const auto* table = report.grdTable->model();
  ASSERT_GT(table->rowCount(), 0);
  EXPECT_GT(report.HistogramDataGrid->model()->rowCount(), 0);
  EXPECT_EQ(report.Graph->BarCount(), static_cast<int>(report.Report.Histogram().size()));
  // Rows of 30 and more light yellow on navy in every column; the others in the first two only.
  int hot = 0, cool = 0;
  for (int r = 0; r < table->rowCount(); ++r) {
    const bool isHot = table->index(r, 1).data().toInt() >= 30;
    const QVariant back = table->index(r, 3).data(Qt::BackgroundRole);
    EXPECT_EQ(back.isValid(), isHot) << r;
    if (isHot && back.value<QColor>() == QColor(255, 255, 232)) ++hot;
    if (!isHot) ++cool;
    EXPECT_EQ(table->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
  }
  EXPECT_GT(hot, 0);
  EXPECT_GT(cool, 0);
  Picture(report, "report-table.png");

  // The marker moves to the next swing: the range and the table follow at once.
  const QString range = report.lblRange->text();
  Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 3, 23));
  QApplication::processEvents();
  EXPECT_EQ(report.Report.MarkerBar(), Bar(2020, 3, 23));
  EXPECT_NE(report.lblRange->text(), range);

  // Saved under a name and shown below the chart.
  modal.Steps.push_back([](QDialog& d) {
    auto& n = dynamic_cast<TfrmNewName&>(d);
    n.txtNewName->setText(QStringLiteral("March low"));
    n.cmdOK->click();
  });
  const int panes = Chart()->TimeStudyManager->PaneCount();
  report.LoadHistogramButton->click();
  ASSERT_NE(report.OwnHistogram(), nullptr);
  EXPECT_EQ(Chart()->TimeStudyManager->PaneCount(), panes + 1);
  EXPECT_FALSE(report.Report.Unsaved);
  const auto saved = ListHistograms(Pane()->ChartNumber, 0);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Name, "March low");
  EXPECT_TRUE(Chart()->ShowsHistogram(saved[0].Number));
  Picture(*main, "report-pane.png");
  const QString pdf = out + "/report-summary.pdf";
  EXPECT_TRUE(report.PrintSummary(pdf));
  EXPECT_GT(QFile(pdf).size(), 1000);

  // Closing after the save asks nothing.
  const size_t messages = prompt.Messages.size();
  report.cmdCancel->click();
  EXPECT_FALSE(report.isVisible());
  EXPECT_EQ(prompt.Messages.size(), messages);

  // The manager lists the histogram; in use below the chart it cannot be deleted.
  modal.Steps.push_back([](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[1]->setChecked(true);
    EXPECT_FALSE(m.deleteHistogramButton->isEnabled());
    m.KindButtons[0]->setChecked(true);
    m.deleteHistogramButton->click();
  });
  prompt.Answers.push_back(mrYes);
  main->ReportManagerCommand(0);
  EXPECT_EQ(prompt.Messages.back().Text,
            "This histogram is currently in use. Close the histogram window first.");
}

// The chart holds 300 bars past its last: a custom projection's length past them ends the range
// on the chart's last bar, and only a start that puts the begin bar past it is refused by name,
// with the value and the range the field takes; the field keeps what it held and the other
// field never changes on its account.
TEST_F(DemoReports, AStartPastTheChartsEndIsRefusedAndALongLengthEndsWithTheChart) {
  Swings();
  const int marker = Bar(2020, 3, 23);
  Chart()->Cursors->Marker.MoveToPivot(marker);
  TfrmRunReport& report = Report();
  report.ShowReport(2, 0);
  TChart& chart = *Pane()->GetChart();
  const int total = chart.GetTotalBarCount();
  const int room = total - marker;
  ASSERT_GT(room, 166);
  ASSERT_LT(room, 500);
  auto type = [&](QSpinBox* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
  };
  const size_t shown = prompt.Messages.size();
  type(report.inpLength, "500");
  EXPECT_EQ(prompt.Messages.size(), shown);
  EXPECT_EQ(report.inpLength->value(), 500);
  EXPECT_EQ(report.Report.Range().EndBar, total);
  EXPECT_EQ(report.lblEndDate->text().toStdString(), chart.GetBarLongDateText(total));
  type(report.inpLength, "100");
  EXPECT_EQ(prompt.Messages.size(), shown);
  EXPECT_EQ(report.Report.Range().EndBar, marker + 100);
  // A start past the chart's last bar is refused, once for the number; the length stays.
  type(report.inpStart, "999");
  ASSERT_EQ(prompt.Messages.size(), shown + 1) << "one message for the number, not one a digit";
  EXPECT_EQ(prompt.Messages.back().Text,
            "Start projection: 999 is out of range; enter a whole "
            "number from 0 to " +
                std::to_string(room) + ".");
  EXPECT_EQ(report.inpStart->value(), 0);
  EXPECT_EQ(report.inpLength->value(), 100);
  EXPECT_EQ(report.Report.Range().EndBar, marker + 100);
  // The last start there is begins and ends the range on the chart's last bar.
  type(report.inpStart, std::to_string(room).c_str());
  EXPECT_EQ(prompt.Messages.size(), shown + 1);
  EXPECT_EQ(report.inpLength->value(), 100);
  EXPECT_EQ(report.lblBeginDate->text().toStdString(), chart.GetBarLongDateText(total));
  EXPECT_EQ(report.lblEndDate->text().toStdString(), chart.GetBarLongDateText(total));
  report.close();
}

TEST_F(DemoReports, AnUnsavedReportAsksBeforeClosingAndYesKeepsTheWindow) {
  TfrmRunReport& report = VexicTableAtTheFebruaryHigh();
  ASSERT_TRUE(report.Report.Unsaved);
  prompt.Answers = {mrCancel, mrYes};
  report.close();
  EXPECT_TRUE(report.isVisible()) << "Cancel keeps it";
  TScriptedModal modal;  // the name dialog is cancelled: nothing saved, still unsaved
  report.close();
  EXPECT_TRUE(report.isVisible()) << "Yes keeps it too";
  EXPECT_TRUE(report.Report.Unsaved);
  EXPECT_EQ(prompt.Messages.back().Text, "Do you want to save this histogram?");
  prompt.Answers = {mrNo};
  report.close();
  EXPECT_FALSE(report.isVisible());
}

// A run that leaves no score clears the table, the histogram and the graph of the run before
// it, and an empty histogram is not offered for saving: the save buttons say why and closing
// asks nothing.
TEST_F(DemoReports, ARunWithoutScoresClearsTheReportAndOffersNothingToSave) {
  TLookingPrompt prompt;  // what stands behind a message as it shows
  TfrmRunReport& report = VexicTableAtTheFebruaryHigh();
  int barsBehind = -1, rowsBehind = -1;
  prompt.Look = [&] {
    barsBehind = static_cast<int>(report.Graph->chart()->series().size());
    rowsBehind = report.grdTable->model()->rowCount();
  };
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  const int panes = Chart()->TimeStudyManager->PaneCount();
  struct Case {
    const char* name;
    std::function<void()> empty;  // makes the next run leave no score
    std::string message;          // what the run says ("" for nothing)
    // What "Save histogram and show below chart", which runs the report first, says.
    std::string showBelow;
  };
  const Case cases[] = {
      {"no hit: sets whose rows project nothing",
       [&report] {
         for (int kind : {skTCR, skTD, skCD}) {
           const TSetKindInfo& k = SetKindInfo(kind);
           const std::string file = std::string("nothing.") + k.Extension;
           WriteSetFile(GetSetsFolder() + file,
                        TGridRows(static_cast<size_t>(k.Rows),
                                  TGridRow(static_cast<size_t>(k.Columns), "0")));
           report.Report.ChooseSet(kind, file);
         }
       },
       kNoHitsMessage, kNoHitsMessage},
      {"every score at or below \"Show scores above\"",
       [&report] { report.inpShowScoresAbove->setValue(9999); }, "", kNothingToSaveMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report.SelectSetGroup("Default");
    report.inpShowScoresAbove->setValue(0);
    report.ShowTablePage();
    ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
    ASSERT_GT(report.Graph->BarCount(), 0);
    ASSERT_TRUE(report.Report.Unsaved);

    c.empty();
    const size_t messages = prompt.Messages.size();
    report.cmdScoresOK->click();
    if (c.message.empty()) {
      EXPECT_EQ(prompt.Messages.size(), messages);
      EXPECT_EQ(report.Pages->currentIndex(), 1) << "the table's rows stay on show";
    } else {
      ASSERT_EQ(prompt.Messages.size(), messages + 1);
      EXPECT_EQ(prompt.Messages.back().Text, c.message);
      EXPECT_EQ(barsBehind, 0) << "the last run's bars behind the message";
      EXPECT_EQ(rowsBehind, 0) << "the last run's rows behind the message";
      EXPECT_EQ(report.Pages->currentIndex(), 0);
      EXPECT_EQ(report.grdTable->model()->rowCount(), 0);
    }
    EXPECT_EQ(report.HistogramDataGrid->model()->rowCount(), 0);
    EXPECT_EQ(report.Graph->BarCount(), 0);
    EXPECT_TRUE(report.Graph->chart()->series().isEmpty()) << "the last run's bars";
    EXPECT_FALSE(report.Report.Unsaved);

    // Neither save asks for a name or makes a pane.
    TScriptedModal modal;
    for (const auto& [save, said] : {std::pair{report.cmdSave, std::string(kNothingToSaveMessage)},
                                     std::pair{report.LoadHistogramButton, c.showBelow}}) {
      const size_t before = prompt.Messages.size();
      save->click();
      ASSERT_EQ(prompt.Messages.size(), before + 1) << save->text().toStdString();
      EXPECT_EQ(prompt.Messages.back().Text, said);
    }
    EXPECT_TRUE(modal.Shown.empty()) << "a name was asked for";
    EXPECT_EQ(Chart()->TimeStudyManager->PaneCount(), panes);
    EXPECT_TRUE(ListHistograms(Pane()->ChartNumber, 0).empty());
  }
  // Closing asks nothing.
  const size_t messages = prompt.Messages.size();
  report.close();
  EXPECT_FALSE(report.isVisible());
  EXPECT_EQ(prompt.Messages.size(), messages);
}

// A stored histogram without a score (saved before such were refused) is not shown as an empty
// pane: the manager names it and says why, and stays open.
TEST_F(DemoReports, AStoredHistogramWithoutScoresIsNamedAndNotShown) {
  Swings();
  SaveHistogram(Pane()->ChartNumber, 0, "Nothing in it", {});
  const int panes = Chart()->TimeStudyManager->PaneCount();
  TScriptedModal modal;
  bool open = false;
  modal.Steps.push_back([&open](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[0]->setChecked(true);
    ASSERT_EQ(m.DBGrid1->count(), 1);
    m.DBGrid1->setCurrentRow(0);
    m.LoadHistogramButton->click();
    open = m.isVisible();
    m.cmdClose->click();
  });
  main->ReportManagerCommand(0);
  ASSERT_EQ(modal.Shown, std::vector<std::string>{"TfrmReportManager"});
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text,
            "The histogram \"Nothing in it\" holds no score, so there is nothing to show.");
  EXPECT_TRUE(open);
  EXPECT_EQ(Chart()->TimeStudyManager->PaneCount(), panes);
}

TEST_F(DemoReports, ACustomReportBuiltFromEveryCombinationAndACountDrawnOnTheChart) {
  TfrmRunReport& report = CustomReportAtTheMarchLow();
  ASSERT_TRUE(report.grpCTP->isVisible());
  report.cmdBuildCTP->click();
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  ASSERT_TRUE(ctp.isVisible());
  EXPECT_TRUE(report.RollBar->IsRolledUp()) << "the report rolls up while the palette shows";
  EXPECT_EQ(ctp.RollBar->Caption(), QStringLiteral("Cust Time Proj."));

  // "All": nine combination lines, then a band at each of the seven CD and seven TD pivots.
  ctp.cmdAll->click();
  ASSERT_NE(ctp.SelectionGroup(), nullptr);
  EXPECT_EQ(ctp.SelectionGroup()->Count(), 9 + 7 + 7);
  const TLine& tr1 = *ctp.SelectionGroup()->GetItem(0);
  EXPECT_EQ(tr1.Color, 0x800000);
  EXPECT_EQ(tr1.Width, 3);
  EXPECT_EQ(tr1.Point2.Date, Pane()->GetChart()->GetBar(Bar(2020, 3, 23)).Date) << "to pivot 1";
  EXPECT_EQ(ctp.SelectionGroup()->GetItem(9)->Width, 21);
  Picture(*main, "report-ctp-chart.png");
  Picture(ctp, "report-ctp-palette.png");

  // A CD count drawn with the palette's tool and added to the report.
  ctp.ToolButtons[2]->click();
  ASSERT_NE(dynamic_cast<TTimeLineForCustomPriceReportTool*>(CurrentLineTool().get()), nullptr);
  prompt.Answers = {mrYes};
  ctp.OfferCustomTimeValue(Bar(2020, 3, 23), Bar(2020, 3, 23), Bar(2020, 3, 23), nullptr, 8);
  EXPECT_EQ(prompt.Messages.back().Text, "Do you want to add this to the report?");
  EXPECT_FALSE(ctp.ToolButtons[2]->isChecked());
  ASSERT_EQ(report.Report.CustomValues.size(), 1u);

  ctp.cmdDone->click();
  EXPECT_FALSE(ctp.isVisible());
  EXPECT_FALSE(report.RollBar->IsRolledUp());
  EXPECT_EQ(Pane()->Objects.CustomTimeSet.Count(), 0) << "the palette's groups go with it";
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  bool ctc = false, tr5 = false;
  for (const TProjectionRow& r : report.Report.Table()) {
    ctc = ctc || r.Type == "CTC";
    tr5 = tr5 || r.Type == "TR.5";
  }
  EXPECT_TRUE(ctc) << "the drawn count takes part";
  EXPECT_TRUE(tr5) << "every combination takes part";
  Picture(report, "report-ctp-table.png");
  prompt.Answers = {mrNo};
  report.close();
}

TEST_F(DemoReports, ASavedPriceProjectionLoadsIntoTheColumnFromTheManager) {
  TCPPGrid& grid = Chart()->CppGridForm().Grid();
  for (float price : {2500.0f, 2504.0f, 2700.0f}) {
    TCPPGridRow row;
    row.Projection = std::to_string(price);
    row.Type = "RET";
    row.Ratio = "0.618";
    row.RawPrice = price;
    grid.AddRow(row);
  }
  const int number = grid.SaveStudy(Pane()->ChartNumber, "Spring levels");
  ASSERT_GE(number, 0);
  grid.Clear();
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[3]->setChecked(true);
    ASSERT_EQ(m.DBGrid1->count(), 1);
    EXPECT_EQ(m.DBGrid1->item(0)->text(), QStringLiteral("Spring levels"));
    m.LoadHistogramButton->click();
  });
  main->ReportManagerCommand(0);
  EXPECT_TRUE(Chart()->CppColumn->isVisible());
  EXPECT_EQ(grid.Rows().size(), 3u);
  const auto* histogram = dynamic_cast<TPriceHistogram*>(Chart()->CppColumn->Analysis.get());
  ASSERT_NE(histogram, nullptr);
  EXPECT_EQ(histogram->HistogramNumber, number);
  Picture(*main, "report-cpp-column.png");
}

// "Make a New Report" of a custom price projection: the Fib price palette in its projection
// mode, the projection column and the grid show at once. Retracement levels drawn by clicks and
// added to the report fill the grid and the column's bins; saved from the palette and kept by
// the workspace, the study comes back when the workspace opens again.
TEST_F(DemoReports, ANewPriceProjectionOpensThePaletteWithTheGridAndComesBackWithTheWorkspace) {
  root.root.Write("VxDesk.Ini", "[FibPriceRetRatios]\nR1=1,0.382\nR2=1,0.500\nR3=1,0.618\n");
  const int real = Pane()->GetChart()->GetRealBarCount();
  Pane()->View.SetRange(real - 120, real);
  Chart()->RepaintChart();
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[3]->setChecked(true);
    m.cmdNewReport->click();
  });
  main->ReportManagerCommand(0);
  TfrmFibPrice& palette = *main->ToolButtons().FibPricePalette();
  ASSERT_TRUE(palette.isVisible());
  EXPECT_TRUE(palette.Model().CPPMode);
  EXPECT_EQ(palette.height(), 288);
  TCPPGridForm& gridForm = Chart()->CppGridForm();
  EXPECT_TRUE(gridForm.isVisible());
  EXPECT_TRUE(Chart()->CppColumn->isVisible());

  // The February high to the March low, retraced: three levels offered and added.
  const TBar high = Pane()->GetChart()->GetBar(Bar(2020, 2, 19));
  const TBar low = Pane()->GetChart()->GetBar(Bar(2020, 3, 23));
  main->ToolButtons().FibPanel()->Button(TFibPanelButton::RetUp)->click();
  ASSERT_NE(CurrentLineTool(), nullptr);
  prompt.Answers.push_back(mrYes);
  for (const auto& [bar, price] : {std::pair{Bar(2020, 2, 19), high.High},
                                   std::pair{Bar(2020, 3, 23), low.Low}}) {
    const QPoint at(Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price));
    wintest::Move(Pane(), at);
    wintest::Click(Pane(), at);
  }
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text, "Do you want to add this to the report?");
  TCPPGrid& grid = gridForm.Grid();
  ASSERT_EQ(grid.Rows().size(), 3u);
  EXPECT_FALSE(grid.Bins().empty());
  ASSERT_NE(dynamic_cast<TPriceHistogram*>(Chart()->CppColumn->Analysis.get()), nullptr);
  Picture(*main, "report-cpp-new.png");
  Picture(gridForm, "report-cpp-grid.png");

  // "Print Table..." to a file that cannot be written: a word, and the arrow again.
  {
    const TPrinterFile printerFile;
    modal.Steps.push_back(TScriptedModal::OnPrinter([this](QPrinter& p) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(out + "/no such folder/grid.pdf");
      return true;
    }));
    gridForm.cmdPrintTable->click();
    EXPECT_EQ(prompt.Messages.back().Text, "Cannot create a temporary file for \"" +
                                               out.toStdString() +
                                               "/no such folder/grid.pdf\": No such file or "
                                               "directory");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }

  // Saved from the palette under a name; closing the palette closes the grid too.
  modal.Steps.push_back([](QDialog& d) {
    auto& n = dynamic_cast<TfrmNewName&>(d);
    n.txtNewName->setText(QStringLiteral("Covid retracement"));
    n.cmdOK->click();
  });
  qobject_cast<QPushButton*>(palette.Control("SaveButton"))->click();
  const auto saved = ListHistograms(Pane()->ChartNumber, 3);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Name, "Covid retracement");
  palette.CloseClick();
  EXPECT_FALSE(palette.isVisible());
  EXPECT_FALSE(gridForm.isVisible());

  const std::string file = GetGroupsFolder() + "/cpp.vxw";
  main->ScreenManager().SaveWorkspace(file);
  ASSERT_TRUE(main->ScreenManager().CloseWorkspace());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(main->ScreenManager().OpenWorkspace(file, false));
  ASSERT_NE(Chart(), nullptr);
  EXPECT_TRUE(Chart()->CppColumn->isVisible());
  const auto* histogram = dynamic_cast<TPriceHistogram*>(Chart()->CppColumn->Analysis.get());
  ASSERT_NE(histogram, nullptr);
  EXPECT_EQ(histogram->HistogramNumber, saved[0].Number);
  EXPECT_EQ(Chart()->CppGridForm().Grid().Rows().size(), 3u);
  EXPECT_FALSE(Chart()->CppGridForm().Grid().Bins().empty());
}

namespace {

// A click on a column's caption, as the mouse gives it.
void ClickCaption(QTableView& view, int column) {
  QHeaderView* header = view.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

std::vector<int32_t> Scores(const TRunReportModel& report) {
  std::vector<int32_t> scores;
  for (const TProjectionRow& r : report.Table()) scores.push_back(r.Score);
  return scores;
}

}  // namespace

// The report window's table and histogram: each caption keeps its own direction (its first
// click sorts ascending, the next turns it round), the summary prints the grids from the rows
// scrolled into view, the graph's bars below the cut are black, and a table print that fails
// says so and gives the cursor back.
TEST_F(DemoReports, TheReportsGridsSortPrintAndDrawAsShown) {
  TfrmRunReport& report = VexicTableAtTheFebruaryHigh();
  ASSERT_EQ(report.Pages->currentIndex(), 1);
  ASSERT_GT(report.Report.Table().size(), 3u);

  ClickCaption(*report.grdTable, 1);  // R.Score: ascending
  std::vector<int32_t> scores = Scores(report.Report);
  EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
  ClickCaption(*report.grdTable, 0);  // a new column starts ascending too
  for (size_t i = 1; i < report.Report.Table().size(); ++i)
    EXPECT_LE(report.Report.Table()[i - 1].Target, report.Report.Table()[i].Target) << i;
  ClickCaption(*report.grdTable, 1);  // the score's second click: descending
  scores = Scores(report.Report);
  EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend()));
  EXPECT_EQ(report.grdTable->model()->index(0, 1).data().toInt(), scores.front())
      << "the view shows the sorted table";

  // The histogram by its score, largest first after two clicks; the summary takes its rows in
  // that order from the first row in view, and the table from its first row in view.
  QAbstractItemModel* bins = report.HistogramDataGrid->model();
  ASSERT_GT(bins->rowCount(), 2);
  ClickCaption(*report.HistogramDataGrid, 2);
  ClickCaption(*report.HistogramDataGrid, 2);
  EXPECT_GE(bins->index(0, 2).data().toInt(), bins->index(bins->rowCount() - 1, 2).data().toInt());
  report.HistogramDataGrid->scrollTo(bins->index(bins->rowCount() - 1, 0),
                                     QAbstractItemView::PositionAtBottom);
  const int firstBin = report.HistogramDataGrid->rowAt(0);
  const std::vector<int> printed = report.SummaryHistogramRows();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.size(), static_cast<size_t>(bins->rowCount() - std::max(0, firstBin)));
  EXPECT_EQ(QString::fromStdString(report.Report.Cell(2, printed.front())),
            bins->index(std::max(0, firstBin), 2).data().toString());
  report.grdTable->scrollToBottom();
  EXPECT_EQ(report.SummaryTableFirstRow(), report.grdTable->rowAt(0));
  if (report.Report.Table().size() > 40) {
    EXPECT_GT(report.SummaryTableFirstRow(), 0);
  }

  // Red from the cut, black below it.
  int red = 0, black = 0;
  for (QAbstractSeries* series : report.Graph->chart()->series()) {
    const QColor c = static_cast<QLineSeries*>(series)->pen().color();
    if (c == Qt::red) ++red;
    else if (c == Qt::black) ++black;
    else ADD_FAILURE() << c.name().toStdString();
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(black, 0);
  // Every date on the graph's axis whole: none cut short at the plot's edge.
  QApplication::processEvents();
  int dates = 0;
  for (QGraphicsItem* item : report.Graph->scene()->items())
    if (auto* label = dynamic_cast<QGraphicsTextItem*>(item)) {
      const QString text = label->toPlainText();
      if (text.contains(QStringLiteral("-20"))) ++dates;
      EXPECT_FALSE(text.contains(QChar(0x2026)) || text.endsWith(QStringLiteral("...")))
          << text.toStdString();
    }
  EXPECT_GT(dates, 2);

  // "Print a long table" to a file that cannot be written: a word, and the arrow again.
  const TPrinterFile printerFile;
  TScriptedModal modal;
  modal.Steps.push_back(TScriptedModal::OnPrinter([this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out + "/no such folder/table.pdf");
    return true;
  }));
  report.cmdPrintTable->click();
  EXPECT_EQ(prompt.Messages.back().Text, "Cannot create a temporary file for \"" +
                                             out.toStdString() +
                                             "/no such folder/table.pdf\": No such file or "
                                             "directory");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  prompt.Answers = {mrNo};
  report.close();
}

// The custom time projection builder: placed under the main window's tool bar, "All" presses
// the calendar-day buttons also where a chart that is not daily disables them, and a tool
// chosen on it sends the other tool windows away.
TEST_F(DemoReports, TheCustomTimeBuilderIsPlacedPressesAllAndClearsTheWayForItsTools) {
  TfrmRunReport& report = CustomReportAtTheMarchLow();
  QWidget& labels = *main->ToolButtons().PivotLabelsPalette();  // a tool window in the way
  labels.show();
  report.cmdBuildCTP->click();
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  ASSERT_TRUE(ctp.isVisible());
  const int bar = main->TopControlBar->mapTo(main.get(), QPoint(0, main->TopControlBar->height())).y();
  EXPECT_EQ(ctp.pos(), QPoint(main->geometry().left() + 10, main->geometry().top() + bar + 23));

  for (QToolButton* b : ctp.CDButtons) b->setEnabled(false);  // as on a weekly chart
  ctp.cmdAll->click();
  for (QToolButton* b : ctp.CDButtons) EXPECT_TRUE(b->isChecked()) << b->text().toStdString();

  ctp.ToolButtons[0]->click();
  ASSERT_NE(dynamic_cast<TTime2ForCustomPriceReportTool*>(CurrentLineTool().get()), nullptr);
  EXPECT_FALSE(labels.isVisible());
  ctp.cmdCancel->click();
  prompt.Answers = {mrNo};
  report.close();
}

// The Help buttons of the manager, the set editor, the builder and the date-file windows open
// their topics (no page on the demo root: the message names the topic).
TEST_F(DemoReports, HelpButtonsOpenTheirTopics) {
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    d.findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
  });
  main->ReportManagerCommand(0);
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text, NoHelpText(8070));
  TfrmEditSets editor(main.get());
  editor.cmdHelp->click();
  EXPECT_EQ(prompt.Messages.back().Text, NoHelpText(8005));
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  ctp.cmdHelp->click();
  EXPECT_EQ(prompt.Messages.back().Text, NoHelpText(8040));
  TDateFileCountsForm chooser(main.get());
  chooser.cmdHelp->click();
  EXPECT_EQ(prompt.Messages.back().Text, NoHelpText(6035));
  TDateCountEditor dateEditor(main.get());
  dateEditor.cmdHelp->click();
  EXPECT_EQ(prompt.Messages.back().Text, NoHelpText(6036));
}

namespace {

// The window system hides and shows a tool window when the main window is minimised and
// restored: events of its own, not the program's show() and hide(). They go straight to the
// application's dispatch, as sendEvent() would mark them the program's.
void MinimiseAndRestore(std::initializer_list<QWidget*> windows) {
  for (QWidget* w : windows) {
    QHideEvent hide;
    QSpontaneKeyEvent::setSpontaneous(&hide);
    QCoreApplication::instance()->notify(w, &hide);
  }
  for (QWidget* w : windows) {
    QShowEvent show;
    QSpontaneKeyEvent::setSpontaneous(&show);
    QCoreApplication::instance()->notify(w, &show);
  }
}

QRect GlobalRect(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// The X of a tool window's bar, clicked.
void ClickClose(TRollBar& bar) {
  const TRollBarLayout l = bar.Buttons();
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    QPoint((l.Close.Left + l.Close.Right) / 2, (l.Close.Top + l.Close.Bottom) / 2));
}

}  // namespace

// The report rolls up to its bar while the builder shows. Wherever the report stood (the window
// system places it), the bar leaves the builder's bottom row whole and on the screen, below the
// builder or, where the screen ends under it, above; the builder's X closes it as Cancel does and
// the report comes down where it stood, a tool window of the main window that stays above no
// other program's windows.
TEST_F(DemoReports, TheRolledUpReportLeavesTheBuildersBottomRowClear) {
  Swings();
  Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 3, 23));
  const QRect screen = main->screen()->availableGeometry();
  main->resize(screen.width() - 40, screen.height() - 40);  // the whole window on the screen
  main->move(screen.topLeft());
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& m = dynamic_cast<TfrmReportManager&>(d);
    m.KindButtons[2]->setChecked(true);
    m.cmdNewReport->click();
  });
  main->ReportManagerCommand(0);
  TfrmRunReport& report = Report();
  ASSERT_TRUE(report.isVisible());
  ASSERT_TRUE(report.grpCTP->isVisible());
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  const QSize full = report.size();

  enum TReportAt { OverBottomRow, OverMiddle, OverTopEdge, WellBelow };
  struct Case {
    const char* name;
    bool low;  // the main window so low that the builder ends just above the screen's bottom
    TReportAt at;
    bool byX;
  };
  const Case cases[] = {
      {"over the bottom row", false, OverBottomRow, true},
      {"over the middle", false, OverMiddle, false},
      {"over the top edge", false, OverTopEdge, true},
      {"clear below", false, WellBelow, false},
      {"over the bottom row, no room below", true, OverBottomRow, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Where the builder shows with the main window where the case has it.
    main->move(screen.topLeft());
    report.cmdBuildCTP->click();
    ASSERT_TRUE(ctp.isVisible());
    if (c.low) {
      const int below = ctp.frameGeometry().top() - main->geometry().top();
      main->move(screen.left(), screen.bottom() - 4 - ctp.frameGeometry().height() - below);
      ctp.cmdCancel->click();
      report.cmdBuildCTP->click();
    }
    const QRect builder = ctp.frameGeometry();
    const int row = GlobalRect(*ctp.cmdClear).top();
    ctp.cmdCancel->click();
    const int top = c.at == OverBottomRow ? row + 2
                    : c.at == OverMiddle  ? builder.center().y()
                    : c.at == OverTopEdge ? builder.top() - 5
                                          : builder.bottom() + 40;
    const QPoint home(builder.left() + 20, top);
    report.move(home);

    report.cmdBuildCTP->click();
    ASSERT_TRUE(ctp.isVisible());
    ASSERT_EQ(ctp.frameGeometry(), builder);
    ASSERT_TRUE(report.RollBar->IsRolledUp());
    const QRect rolled = report.frameGeometry();
    for (QPushButton* b : {ctp.cmdClear, ctp.cmdCancel, ctp.cmdDone, ctp.cmdHelp}) {
      const QRect at = GlobalRect(*b);
      EXPECT_FALSE(at.intersects(rolled)) << b->text().toStdString();
      EXPECT_TRUE(screen.contains(at)) << b->text().toStdString();
    }
    EXPECT_GE(rolled.top(), screen.top());
    EXPECT_LE(rolled.bottom(), screen.bottom());
    if (c.at == WellBelow) {
      EXPECT_EQ(report.pos(), home) << "out of the way already";
    }

    if (c.byX)
      ClickClose(*ctp.RollBar);
    else
      ctp.cmdCancel->click();
    EXPECT_FALSE(ctp.isVisible());
    EXPECT_FALSE(report.RollBar->IsRolledUp());
    EXPECT_EQ(report.size(), full);
    EXPECT_EQ(report.pos(), home) << "down where it stood";
    EXPECT_EQ(Pane()->Objects.CustomTimeSet.Count(), 0) << "the builder's lines go with it";
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.parentWidget(), main.get());
    EXPECT_EQ(report.windowType(), Qt::Tool);
    const Qt::WindowFlags above = Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
    EXPECT_FALSE(report.windowFlags() & above);
    ASSERT_NE(report.windowHandle(), nullptr);
    EXPECT_FALSE(report.windowHandle()->flags() & above);
  }
  report.close();
}

// Minimising and restoring the main window leaves the builder's lines, the report's custom time
// values and its question about an unsaved histogram as they were.
TEST_F(DemoReports, MinimisingAndRestoringKeepsTheBuildersLinesAndTheReportsValues) {
  TfrmRunReport& report = CustomReportAtTheMarchLow();
  report.cmdBuildCTP->click();
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  ASSERT_TRUE(ctp.isVisible());
  ctp.cmdAll->click();
  ASSERT_NE(ctp.SelectionGroup(), nullptr);
  const int lines = ctp.SelectionGroup()->Count();
  ASSERT_GT(lines, 0);
  prompt.Answers = {mrYes};
  ctp.OfferCustomTimeValue(Bar(2020, 3, 23), Bar(2020, 3, 23), Bar(2020, 3, 23), nullptr, 8);
  ASSERT_EQ(report.Report.CustomValues.size(), 1u);

  MinimiseAndRestore({&ctp, &report});
  ASSERT_NE(ctp.SelectionGroup(), nullptr);
  EXPECT_EQ(ctp.SelectionGroup()->Count(), lines);
  EXPECT_NE(ctp.ValueGroup(), nullptr);
  EXPECT_EQ(Pane()->Objects.CustomTimeSet.Count(), 2);
  EXPECT_TRUE(ctp.ComboButtons[0]->isChecked());
  EXPECT_EQ(report.Report.CustomValues.size(), 1u);
  EXPECT_TRUE(report.RollBar->IsRolledUp());

  ctp.cmdDone->click();
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  ASSERT_TRUE(report.Report.Unsaved);
  MinimiseAndRestore({&report});
  EXPECT_EQ(report.Report.CustomValues.size(), 1u);
  EXPECT_TRUE(report.Report.Unsaved);
  EXPECT_EQ(report.Pages->currentIndex(), 1);
  const size_t messages = prompt.Messages.size();
  prompt.Answers = {mrNo};
  report.close();
  ASSERT_EQ(prompt.Messages.size(), messages + 1);
  EXPECT_EQ(prompt.Messages.back().Text, "Do you want to save this histogram?");
  EXPECT_FALSE(report.isVisible());
}

// A tool chosen on the builder draws into the builder's own group of lines, which goes when the
// builder closes: the tool goes with it, however the builder is closed, and clicks on the chart
// draw nothing and offer nothing afterwards.
TEST_F(DemoReports, ABuildersToolGoesWhenTheBuilderCloses) {
  TfrmRunReport& report = CustomReportAtTheMarchLow();
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  const TBar high = Pane()->GetChart()->GetBar(Bar(2020, 2, 19));
  const TBar low = Pane()->GetChart()->GetBar(Bar(2020, 3, 23));
  struct Case {
    const char* name;
    size_t tool;  // "Time2", "Time3", "CD Counts", "TD Counts"
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Time2, Cancel", 0, [&ctp] { ctp.cmdCancel->click(); }},
      {"Time3, the X", 1, [&ctp] { ClickClose(*ctp.RollBar); }},
      {"TD Counts, Done", 3, [&ctp] { ctp.cmdDone->click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report.cmdBuildCTP->click();
    ASSERT_TRUE(ctp.isVisible());
    ctp.ToolButtons[c.tool]->click();
    ASSERT_NE(CurrentLineTool(), nullptr);
    c.close();
    ASSERT_FALSE(ctp.isVisible());
    ASSERT_FALSE(CurrentLineTool()) << "the tool outlives the lines it draws into";
    EXPECT_NE(Pane()->State.MouseMode, mmDrawingTool);
    const size_t messages = prompt.Messages.size();
    for (const auto& [bar, price] : {std::pair{Bar(2020, 2, 19), high.High},
                                     std::pair{Bar(2020, 3, 23), low.Low},
                                     std::pair{Bar(2020, 4, 9), low.High}}) {
      const QPoint at(Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price));
      wintest::Move(Pane(), at);
      wintest::Click(Pane(), at);
    }
    EXPECT_EQ(prompt.Messages.size(), messages) << "nothing offered";
    EXPECT_EQ(Pane()->Objects.CustomTimeSet.Count(), 0);
    report.Pages->setCurrentIndex(0);
  }
  prompt.Answers = {mrNo};
  report.close();
}

// The printed summary's graph fills its band of the page: from a quarter inch down to 40 % of
// the page's height, above the labels that start at 43 %.
TEST_F(DemoReports, ThePrintedSummarysGraphReachesDownTo40PercentOfThePage) {
  TfrmRunReport& report = VexicTableAtTheFebruaryHigh();
  ASSERT_EQ(report.Pages->currentIndex(), 1);
  ASSERT_GT(report.Graph->BarCount(), 0);

  constexpr int dpi = 100;  // a letter page's paint area at 100 dots an inch
  QImage page(800, 1050, QImage::Format_RGB32);
  page.setDotsPerMeterX(qRound(dpi / 0.0254));
  page.setDotsPerMeterY(qRound(dpi / 0.0254));
  page.fill(Qt::white);
  {
    QPainter p(&page);
    report.PaintSummary(p, page.size(), dpi);
  }
  page.save(out + "/report-summary-page.png");
  const int H = page.height();
  // The rows painted between the heading line and the labels' first line.
  const int labelsTop = H * 43 / 100 - QFontMetrics(QFont(QStringLiteral("Liberation Mono"), 10),
                                                    &page).ascent();
  int top = -1, bottom = -1;
  for (int y = dpi / 4; y < labelsTop; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x)
      if (qGray(row[x]) < 200) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  }
  ASSERT_GE(top, 0) << "no graph";
  EXPECT_LT(top, dpi / 4 + H / 20);
  EXPECT_GT(bottom, H * 37 / 100);
  EXPECT_LE(bottom, H * 40 / 100);
  prompt.Answers = {mrNo};
  report.close();
}

// A range of a few days: the graph's date axis labels each day once, under the day's bars (its
// grid lines on whole days), never one day twice or a label between two days; every bar stands
// whole within the plot.
TEST_F(DemoReports, AShortRangesGraphLabelsEachDayOnceUnderItsDay) {
  TfrmRunReport& report = VexicTableAtTheFebruaryHigh();
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  // The range narrowed to a few bars from two before the top score.
  const auto& bins = report.Report.Histogram();
  ASSERT_FALSE(bins.empty());
  const THistogramRow top = *std::max_element(
      bins.begin(), bins.end(),
      [](const THistogramRow& a, const THistogramRow& b) { return a.Score < b.Score; });
  const int start = std::max(top.Bar - report.Report.MarkerBar() - 2, 0);
  // "16-Mar-20" of a day counted from 30-Dec-1899.
  const auto nameOf = [](double day) {
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(date.day()) + "-" + months[(date.month() + 11) % 12] + "-" +
           std::to_string(date.year() % 100);
  };
  for (const int length : {3, 4}) {
    SCOPED_TRACE(length);
    report.Pages->setCurrentIndex(0);
    for (auto [box, value] :
         {std::pair{report.inpLength, length}, std::pair{report.inpStart, start}}) {
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, QString::number(value));
      QTest::keyClick(box, Qt::Key_Return);
    }
    ASSERT_EQ(report.Report.Length, length) << prompt.Messages.back().Text;
    ASSERT_EQ(report.Report.Start, start) << prompt.Messages.back().Text;
    report.Pages->setCurrentIndex(1);
    ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
    QApplication::processEvents();
    if (length == 4) Picture(*report.Graph, "report-graph-short-range.png");

    // Where each bar stands on the screen, by its date: the graph's bars in series order.
    QChart& chart = *report.Graph->chart();
    const auto& bars = report.Report.Graph().Bars;
    const QList<QAbstractSeries*> series = chart.series();
    ASSERT_EQ(series.size(), static_cast<qsizetype>(bars.size()));
    ASSERT_GE(bars.size(), 2u);
    const auto xOf = [&](size_t i) {
      auto* line = static_cast<QLineSeries*>(series[static_cast<qsizetype>(i)]);
      return chart.mapToScene(chart.mapToPosition(line->at(0), line)).x();
    };
    const double d0 = bars.front().Date, d1 = bars.back().Date;
    const double x0 = xOf(0), x1 = xOf(bars.size() - 1);
    ASSERT_GT(d1, d0);
    const auto dayAt = [&](double x) { return d0 + (x - x0) * (d1 - d0) / (x1 - x0); };
    const auto xAt = [&](double day) { return x0 + (day - d0) * (x1 - x0) / (d1 - d0); };
    const QRectF plot = chart.mapRectToScene(chart.plotArea());
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_GT(xOf(i), plot.left() + 2) << nameOf(bars[i].Date) << " cut at the plot's edge";
      EXPECT_LT(xOf(i), plot.right() - 2) << nameOf(bars[i].Date) << " cut at the plot's edge";
    }

    std::vector<std::string> labels;
    for (QGraphicsItem* item : report.Graph->scene()->items()) {
      auto* label = dynamic_cast<QGraphicsTextItem*>(item);
      if (!label || !label->isVisible() || !label->toPlainText().contains(QStringLiteral("-20")))
        continue;
      // The day nearest the label's place, and that day's place and name.
      const double x = label->sceneBoundingRect().center().x();
      const double day = std::round(dayAt(x));
      EXPECT_EQ(label->toPlainText().toStdString(), nameOf(day)) << "the label at the day's place";
      EXPECT_NEAR(x, xAt(day), 2.0) << nameOf(day);
      labels.push_back(label->toPlainText().toStdString());
    }
    // Each day of the bars labelled, none twice.
    for (double day = d0; day <= d1; ++day)
      EXPECT_NE(std::find(labels.begin(), labels.end(), nameOf(day)), labels.end())
          << nameOf(day) << " without its label";
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end()) << "a day twice";
  }
  prompt.Answers = {mrNo};
  report.close();
}

// A custom time report made after a Fib time report has been shown and closed: the custom report
// shows its graph, its score axis fitted over the top score, and the program answers (the graph's
// axes were fitted over and over, each fit laying the chart out again).
TEST_F(DemoReports, ACustomReportAfterAFibTimeReportShowsItsGraph) {
  Swings();
  Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 3, 23));
  main->UpdateCommandStates();
  TScriptedModal modal;
  const auto newReport = [&](TCmd command) {
    ASSERT_TRUE(main->Action(command)->isEnabled());
    modal.Steps.push_back(
        [](QDialog& d) { dynamic_cast<TfrmReportManager&>(d).cmdNewReport->click(); });
    main->Action(command)->trigger();
  };
  newReport(TCmd::ReportFTB);
  TfrmRunReport& report = Report();
  ASSERT_TRUE(report.isVisible());
  report.Pages->setCurrentIndex(1);
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  QApplication::processEvents();
  prompt.Answers = {mrNo};
  report.cmdCancel->click();
  ASSERT_FALSE(report.isVisible());

  newReport(TCmd::ReportCTP);
  ASSERT_TRUE(report.isVisible());
  report.cmdBuildCTP->click();
  TfrmCTPbuild& ctp = main->ToolForms().Reports->CTPBuild();
  ASSERT_TRUE(ctp.isVisible());
  ctp.cmdAll->click();
  ctp.cmdDone->click();
  QApplication::processEvents();
  EXPECT_FALSE(ctp.isVisible());
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  ASSERT_TRUE(report.Graph->isVisible());
  ASSERT_GT(report.Graph->BarCount(), 0);
  int top = 0;
  for (const TGraphBar& b : report.Report.Graph().Bars) top = std::max(top, b.Score);
  auto* y = qobject_cast<QValueAxis*>(report.Graph->chart()->axes(Qt::Vertical).front());
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->min(), 0);
  EXPECT_GT(y->max(), top);
  EXPECT_GE(y->tickCount(), 2);
  Picture(report, "report-ctp-after-ftb.png");
  prompt.Answers = {mrNo};
  report.close();
}

}  // namespace vx
