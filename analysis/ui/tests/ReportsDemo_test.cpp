// The time-projection report on the demo chart in the main window, as a person uses it: the
// report manager starts a report, the table page runs it, a marker move runs it again, the
// histogram is saved and shown in a pane below the chart, and the manager lists it. Pictures and
// the printed summary go to the build folder's "screenshots".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include "analysis/ui/ProgramIndicators.h"
#include "charts/panes/ui/ChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/TimeStudyBox.h"
#include "charts/shell/ui/MainReports.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/chart/Charts.h"
#include "core/studies/SwingParams.h"
#include "core/ui/RollBar.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/frmNewName.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/reports/StoredHistograms.h"
#include "tools/reports/ui/frmReportManager.h"
#include "tools/reports/ui/ScoreGraphView.h"
#include "tools/reports/ui/frmRunReport.h"

namespace vx {

namespace {

struct DemoReports : DemoMainWindow {
  TProgramIndicators indicators;  // the histogram panes, as the program has them
  void BeforeStart() override { indicators.Provide(services); }
  int Bar(int y, int m, int d) { return Pane()->GetChart()->IndexOfDate(EncodeDate(y, m, d)); }
  TfrmRunReport& Report() { return *main->ToolForms().Reports->RunReport; }
  void Swings() {
    TSwingParams params;
    params.MinBars = 3;
    params.SwingPct = 5;
    Pane()->UseManualSwings();
    Pane()->ReplaceSwingsFromTool(Pane()->ChartNumber, 'D', true, params);
    Pane()->State.ShowSwings();
    Pane()->State.ShowMarker();
  }
};

}  // namespace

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

TEST_F(DemoReports, AnUnsavedReportAsksBeforeClosingAndYesKeepsTheWindow) {
  Swings();
  Chart()->Cursors->Marker.MoveToPivot(Bar(2020, 2, 19));
  TfrmRunReport& report = Report();
  report.ShowReport(0, 0);
  report.Pages->setCurrentIndex(1);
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

}  // namespace vx
