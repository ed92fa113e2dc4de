// The time-projection report open over the demo chart while the primary degree changes through
// the main window's degree buttons: the report follows what the chart draws (its marker on the
// new last pivot, the swing file's name, the table, histogram and graph of a run from there, or
// no table where no primary swings are left), and so do the main window's degree buttons and
// its status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/ui/ProgramIndicators.h"
#include "analysis/ui/tests/LookingPrompt.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/shell/DockButtons.h"
#include "charts/shell/ui/MainReports.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "tools/reports/ui/ScoreGraphView.h"
#include "tools/reports/ui/frmReportManager.h"
#include "tools/reports/ui/frmRunReport.h"

namespace vx {

namespace {

// What a report's table and histogram hold, row by row.
using TRows = std::vector<std::tuple<double, int32_t, std::string, int32_t>>;
using TBins = std::vector<std::pair<double, int32_t>>;

struct ReportFollowsSwings : DemoMainWindow {
  TProgramIndicators indicators;  // the histogram panes, as the program has them
  TScriptedModal modal;

  void BeforeStart() override { indicators.Provide(services); }
  TfrmRunReport& Report() { return main->ToolForms().Reports->RunReport(); }
  QToolButton* Degree(int n) {
    return main->ViewButtons().Button(
        static_cast<TPanelButton>(static_cast<int>(TPanelButton::Primary1) + n - 1));
  }
  void Press(int degree) {
    ASSERT_TRUE(Degree(degree)->isEnabled()) << degree;
    QTest::mouseClick(Degree(degree), Qt::LeftButton);
    QApplication::processEvents();
  }
  // The automatic swings shown with no primary degree, the marker hidden (the status bar then
  // names the primary swings).
  void AutomaticSwingsWithoutADegree() {
    ASSERT_TRUE(Pane()->IsATRSwings());
    Pane()->ClosePrimarySwings();
    Pane()->State.ShowSwings();
    Chart()->Cursors->Marker.Hide();
    main->UpdateCommandStates();
  }
  // A new Vexic report from the report manager.
  TfrmRunReport& NewVexicReport() {
    modal.Steps.push_back([](QDialog& d) {
      auto& m = dynamic_cast<TfrmReportManager&>(d);
      m.KindButtons[0]->setChecked(true);
      m.cmdNewReport->click();
    });
    main->ReportManagerCommand(0);
    TfrmRunReport& report = Report();
    EXPECT_TRUE(report.isVisible());
    return report;
  }
  std::string LongDate(int bar) { return Pane()->GetChart()->GetBarLongDateText(bar); }
  static TRows Rows(const TfrmRunReport& r) {
    TRows rows;
    for (const TProjectionRow& p : r.Report.Table())
      rows.emplace_back(p.Target, p.Score, p.Type, p.BarC);
    return rows;
  }
  static TBins Bins(const TfrmRunReport& r) {
    TBins bins;
    for (const THistogramRow& h : r.Report.Histogram()) bins.emplace_back(h.Date, h.Score);
    return bins;
  }
  // The report's labels, views and the main window's degree buttons and status bar for the
  // chart's primary degree (none: -1).
  void ExpectFollowing(TfrmRunReport& report, int degree) {
    const std::vector<int> pivots = Pane()->PrimaryPivotBars();
    const QString name = degree < 1 ? QString() : QStringLiteral("SW%1").arg(degree);
    ASSERT_EQ(pivots.empty(), degree < 1);
    EXPECT_EQ(report.Report.MarkerBar(), pivots.empty() ? 0 : pivots.back());
    EXPECT_EQ(report.lblProjectFrom->text().toStdString(),
              pivots.empty() ? std::string() : LongDate(pivots.back()));
    EXPECT_EQ(report.lblTableProjectFrom->text().trimmed(), report.lblProjectFrom->text());
    EXPECT_EQ(report.lblRange->text().trimmed().isEmpty(), pivots.empty())
        << "a range from no pivot";
    EXPECT_EQ(report.lblSwingFile->text(), name);
    EXPECT_EQ(report.lblTableSwingFile->text(), name);
    EXPECT_EQ(report.HistogramDataGrid->model()->rowCount(),
              static_cast<int>(report.Report.Histogram().size()));
    EXPECT_EQ(report.grdTable->model()->rowCount(), static_cast<int>(report.Report.Table().size()));
    EXPECT_EQ(report.Graph->BarCount(), static_cast<int>(report.Report.Histogram().size()));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Degree(n)->isChecked(), n == degree) << "button " << n;
    EXPECT_EQ(main->PrimarySwingsLabel->text(), name);
  }
};

}  // namespace

TEST_F(ReportFollowsSwings, TheOpenReportFollowsEachDegreePressedOnTheMainWindow) {
  AutomaticSwingsWithoutADegree();
  ASSERT_FALSE(HasFatalFailure());
  Press(2);
  TfrmRunReport& report = NewVexicReport();
  ASSERT_TRUE(report.isVisible());
  ExpectFollowing(report, 2);
  report.Pages->setCurrentIndex(1);
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  const TRows degreeTwo = Rows(report);
  ASSERT_FALSE(degreeTwo.empty());

  // Degree 4 while the table shows: a run from degree 4's last pivot.
  Press(4);
  ASSERT_EQ(Pane()->Swings->PrimaryDegree, 4);
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  ExpectFollowing(report, 4);
  const TRows degreeFour = Rows(report);
  const TBins degreeFourBins = Bins(report);
  ASSERT_FALSE(degreeFour.empty());
  EXPECT_NE(degreeFour, degreeTwo);
  const std::vector<int> pivots = Pane()->PrimaryPivotBars();
  for (const auto& row : degreeFour)
    EXPECT_NE(std::find(pivots.begin(), pivots.end(), std::get<3>(row)), pivots.end())
        << "projected from bar " << std::get<3>(row) << ", no pivot of degree 4";
  Picture(report, "report-after-degree-4.png");

  // Degree 4 pressed again leaves no primary swings: the report says so and shows no table;
  // nothing of the last run stands behind its message (no row, no bar, no date of its graph).
  const size_t messages = prompt.Messages.size();
  {
    TLookingPrompt looking;
    int rowsBehind = -1, barsBehind = -1;
    std::vector<std::string> datesBehind;
    looking.Look = [&] {
      rowsBehind =
          report.grdTable->model()->rowCount() + report.HistogramDataGrid->model()->rowCount();
      barsBehind = static_cast<int>(report.Graph->chart()->series().size());
      for (QGraphicsItem* item : report.Graph->scene()->items())
        if (auto* label = dynamic_cast<QGraphicsTextItem*>(item); label && label->isVisible())
          if (label->toPlainText().contains(QStringLiteral("-20")))
            datesBehind.push_back(label->toPlainText().toStdString());
    };
    Press(4);
    ASSERT_EQ(Pane()->Swings->PrimaryDegree, -1);
    ASSERT_EQ(looking.Messages.size(), 1u);
    EXPECT_EQ(looking.Messages.back().Text, kNoPrimarySwingsMessage);
    EXPECT_EQ(rowsBehind, 0);
    EXPECT_EQ(barsBehind, 0);
    EXPECT_EQ(datesBehind, std::vector<std::string>{});
  }
  EXPECT_EQ(report.Pages->currentIndex(), 0);
  EXPECT_FALSE(report.cmdSave->isVisible());
  EXPECT_TRUE(report.Report.Table().empty());
  EXPECT_FALSE(report.Report.Unsaved) << "no histogram left to save";
  ExpectFollowing(report, -1);

  // Degree 3 on the set-up page: the labels follow, nothing runs and nothing is said.
  Press(3);
  EXPECT_EQ(prompt.Messages.size(), messages);
  EXPECT_EQ(report.Pages->currentIndex(), 0);
  ExpectFollowing(report, 3);

  // The report made anew over degree 4 holds what the open one showed after the button.
  report.cmdCancel->click();
  ASSERT_FALSE(report.isVisible());
  Press(4);
  TfrmRunReport& fresh = NewVexicReport();
  fresh.Pages->setCurrentIndex(1);
  ASSERT_EQ(fresh.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  EXPECT_EQ(Rows(fresh), degreeFour);
  EXPECT_EQ(Bins(fresh), degreeFourBins);
  prompt.Answers = {mrNo};
  fresh.close();
}

}  // namespace vx
