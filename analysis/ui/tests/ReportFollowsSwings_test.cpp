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
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/indicators/HistogramAnalysis.h"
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
#include "core/ui/frmNewName.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/reports/StoredHistograms.h"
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
  TfrmRunReport& NewVexicReport() { return NewReport(0); }
  // A new report of the kind from the report manager: Vexic 0, Fib Time Blitz 1.
  TfrmRunReport& NewReport(int kind) {
    modal.Steps.push_back([kind](QDialog& d) {
      auto& m = dynamic_cast<TfrmReportManager&>(d);
      m.KindButtons[static_cast<size_t>(kind)]->setChecked(true);
      m.cmdNewReport->click();
    });
    main->ReportManagerCommand(0);
    TfrmRunReport& report = Report();
    EXPECT_TRUE(report.isVisible());
    return report;
  }
  std::string LongDate(int bar) { return Pane()->GetChart()->GetBarLongDateText(bar); }
  // A number typed into a field and entered.
  static void Type(QSpinBox* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(text));
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
  }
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

// Under degree 4 the Fib Time Blitz takes a start of 310; degree 2's last pivot, 17-Apr-2020,
// stands 300 bars before the chart's last future bar. The press holds the start to that bar,
// keeps the length, and says so as a typed start past it is said: the range shown is the chart's
// last bar.
TEST_F(ReportFollowsSwings, ADegreePressHoldsTheFibTimeBlitzStartToTheNewPivotsLimitAndSaysSo) {
  AutomaticSwingsWithoutADegree();
  ASSERT_FALSE(HasFatalFailure());
  Press(4);
  TfrmRunReport& report = NewReport(1);
  ASSERT_TRUE(report.isVisible());
  const TChart& chart = *Pane()->GetChart();
  const int total = chart.GetTotalBarCount();
  const int length = report.inpLength->value();
  ASSERT_EQ(length, 66);
  ASSERT_GE(total - Pane()->PrimaryPivotBars().back(), 310) << "310 fits under SW4";
  Type(report.inpStart, "310");
  ASSERT_EQ(report.inpStart->value(), 310) << prompt.Messages.back().Text;
  const size_t messages = prompt.Messages.size();

  // What stands behind the message as it shows: the swing file, the pivot and the fields of the
  // new degree, none of the old one's.
  std::vector<std::string> behind;
  std::vector<std::string> said;
  {
    TLookingPrompt looking;
    looking.Look = [&] {
      behind = {report.lblSwingFile->text().toStdString(),
                report.lblTableSwingFile->text().toStdString(),
                report.lblProjectFrom->text().toStdString(),
                std::to_string(report.inpStart->value())};
    };
    Press(2);
    for (const auto& m : looking.Messages) said.push_back(m.Text);
  }
  EXPECT_EQ(prompt.Messages.size(), messages);
  const int pivot = Pane()->PrimaryPivotBars().back();
  ASSERT_EQ(chart.GetBar(pivot).Date, EncodeDate(2020, 4, 17));
  const int limit = total - pivot;  // the 300 future bars
  ASSERT_EQ(limit, 300);
  EXPECT_EQ(report.inpStart->value(), limit);
  EXPECT_EQ(report.inpLength->value(), length);
  const std::string held = std::to_string(limit);
  EXPECT_EQ(said, std::vector<std::string>{
                      "Start projection: 310 is out of range from the new projection point (a "
                      "whole number from 0 to " +
                      held + "); set to " + held + "."});
  EXPECT_EQ(behind, (std::vector<std::string>{"SW2", "SW2", LongDate(pivot), held}));
  EXPECT_EQ(report.lblProjectFrom->text().toStdString(), LongDate(pivot));
  EXPECT_EQ(report.lblBeginDate->text().toStdString(), LongDate(total));
  EXPECT_EQ(report.lblEndDate->text().toStdString(), LongDate(total));
  Picture(report, "ftb-start-held-after-degree-2.png");

  // The field takes its limit typed again, and one more is refused with that limit.
  Type(report.inpStart, std::to_string(limit + 1));
  ASSERT_EQ(prompt.Messages.size(), messages + 1);
  EXPECT_EQ(prompt.Messages.back().Text, "Start projection: " + std::to_string(limit + 1) +
                                             " is out of range; enter a whole number from 0 to " +
                                             held + ".");
  EXPECT_EQ(report.inpStart->value(), limit);
  EXPECT_EQ(report.inpLength->value(), length);
  EXPECT_EQ(report.Report.Range().BeginBar, total);
  EXPECT_EQ(report.Report.Range().EndBar, total);
  prompt.Answers = {mrNo};
  report.close();
}

// A trader's Start and Length stand while the marker goes to the chart's last real bar and
// back: the range runs from Start bars past the marker for Length bars, ending with the chart's
// last future bar, and the table page runs over it. Start 3 with Length 300 is taken on the last
// real bar, which has 300 future bars after it.
TEST_F(ReportFollowsSwings, StartAndLengthStandWhileTheMarkerGoesToTheChartsEndAndBack) {
  AutomaticSwingsWithoutADegree();
  ASSERT_FALSE(HasFatalFailure());
  Press(4);
  TfrmRunReport& report = NewVexicReport();
  ASSERT_TRUE(report.isVisible());
  const TChart& chart = *Pane()->GetChart();
  const int total = chart.GetTotalBarCount();
  const int last = chart.GetRealBarCount();
  const int pivot = Pane()->PrimaryPivotBars().back();
  ASSERT_EQ(total - last, 300);
  ASSERT_LT(pivot, last - 3);
  const size_t messages = prompt.Messages.size();
  Type(report.inpLength, "300");
  Type(report.inpStart, "3");
  ASSERT_EQ(prompt.Messages.size(), messages) << prompt.Messages.back().Text;
  const auto expectRange = [&](int marker) {
    EXPECT_EQ(report.inpStart->value(), 3);
    EXPECT_EQ(report.inpLength->value(), 300);
    EXPECT_EQ(report.lblProjectFrom->text().toStdString(), LongDate(marker));
    EXPECT_EQ(report.lblBeginDate->text().toStdString(), LongDate(marker + 3));
    EXPECT_EQ(report.lblEndDate->text().toStdString(), LongDate(std::min(marker + 303, total)));
    EXPECT_EQ(report.Report.Range().BeginBar, marker + 3);
    EXPECT_EQ(report.Report.Range().EndBar, std::min(marker + 303, total));
  };
  expectRange(pivot);

  Chart()->Cursors->Marker.Show();
  TBar end = chart.GetBar(last);
  Chart()->Cursors->Marker.MoveToBar(&end);
  QApplication::processEvents();
  ASSERT_EQ(report.Report.MarkerBar(), last);
  expectRange(last);
  // Typed there, Start 3 is taken as it stands.
  Type(report.inpStart, "4");
  Type(report.inpStart, "3");
  expectRange(last);
  EXPECT_EQ(prompt.Messages.size(), messages) << prompt.Messages.back().Text;

  Chart()->Cursors->Marker.MoveToPivot(pivot);
  QApplication::processEvents();
  ASSERT_EQ(report.Report.MarkerBar(), pivot);
  expectRange(pivot);
  EXPECT_EQ(prompt.Messages.size(), messages) << prompt.Messages.back().Text;
  report.Pages->setCurrentIndex(1);
  ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
  for (const TProjectionRow& row : report.Report.Table()) {
    EXPECT_GE(row.Target, chart.GetBar(pivot + 3).Date);
    EXPECT_LE(row.Target, chart.GetBar(std::min(pivot + 303, total)).Date);
  }
  prompt.Answers = {mrNo};
  report.close();
}

// "Save histogram and show below chart" under a name: the pane named after the stored histogram
// shows its stored scores whatever the chart's degree is next, with none, and after the report
// closes. Saved under no name (the name dialog cancelled), the pane follows the report under the
// report's name: degree 4's scores, then none where the report has none.
TEST_F(ReportFollowsSwings, AStoredHistogramsPaneKeepsItsScoresAndAnUnnamedOneFollowsTheReport) {
  struct Case {
    const char* name;
    const char* typed;  // nullptr: the name dialog cancelled
    const char* caption;
  };
  const Case cases[] = {{"named sw2test", "sw2test", "VXP : sw2test"}, {"no name", nullptr, "VXP"}};
  const auto shown = [](const THistogramAnalysis& pane) {
    TBins bins;
    for (const TBarDateAndScore& s : pane.Scores) bins.emplace_back(s.Date, s.Score);
    return bins;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutomaticSwingsWithoutADegree();
    ASSERT_FALSE(HasFatalFailure());
    Press(2);
    TfrmRunReport& report = NewVexicReport();
    ASSERT_TRUE(report.isVisible());
    report.Pages->setCurrentIndex(1);
    ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
    modal.Steps.push_back([&c](QDialog& d) {
      auto& n = dynamic_cast<TfrmNewName&>(d);
      if (!c.typed) return n.cmdCancel->click();
      n.txtNewName->setText(QString::fromLatin1(c.typed));
      n.cmdOK->click();
    });
    QTest::mouseClick(report.LoadHistogramButton, Qt::LeftButton);
    // The name dialog gone, the window system hands the activation back (offscreen none does).
    QApplication::processEvents();
    QApplication::setActiveWindow(main.get());
    ASSERT_EQ(main->ActiveChartBox(), Pane());
    auto* pane = dynamic_cast<THistogramAnalysis*>(report.OwnHistogram());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Caption, c.caption);
    // The stored histogram's scores, read from its table.
    const std::vector<TSavedHistogram> saved = ListHistograms(Pane()->ChartNumber, 0);
    ASSERT_EQ(saved.size(), 1u);
    TBins stored;
    for (const TBarDateAndScore& s : ReadHistogramScores(saved[0].Number))
      stored.emplace_back(s.Date, s.Score);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(shown(*pane), c.typed ? stored : Bins(report));
    EXPECT_EQ(pane->ShowsNumber(saved[0].Number), c.typed != nullptr);

    Press(4);
    ASSERT_EQ(report.Pages->currentIndex(), 1) << prompt.Messages.back().Text;
    ASSERT_NE(Bins(report), stored) << "the report runs from degree 4";
    EXPECT_EQ(pane->Caption, c.caption);
    EXPECT_EQ(shown(*pane), c.typed ? stored : Bins(report));
    if (c.typed) {
      // The days the scores fall on in view: the last 80 bars and the next 100.
      const int last = Pane()->GetChart()->GetRealBarCount();
      Pane()->View.SetRange(last - 80, last + 100);
      Chart()->RepaintChart();
      Picture(*main, "stored-histogram-pane-after-degree-4.png");
    }

    Press(4);  // no primary degree: the report has no scores
    ASSERT_EQ(Pane()->Swings->PrimaryDegree, -1);
    ASSERT_EQ(prompt.Messages.back().Text, kNoPrimarySwingsMessage);
    EXPECT_EQ(pane->Caption, c.caption);
    EXPECT_EQ(shown(*pane), c.typed ? stored : TBins{});

    report.close();
    ASSERT_FALSE(report.isVisible());
    Press(4);
    EXPECT_EQ(pane->Caption, c.caption);
    EXPECT_EQ(shown(*pane), c.typed ? stored : TBins{}) << "the closed report leaves it";
  }
}

// A reference degree's button names its swings in the status bar at once, as a primary one's
// does, before the mouse moves over the chart.
TEST_F(ReportFollowsSwings, AReferenceDegreePressNamesItsSwingsInTheStatusBarAtOnce) {
  AutomaticSwingsWithoutADegree();
  ASSERT_FALSE(HasFatalFailure());
  Press(2);
  ASSERT_EQ(main->PrimarySwingsLabel->text(), QStringLiteral("SW2"));
  const auto reference = [this](int n) {
    return main->ViewButtons().Button(
        static_cast<TPanelButton>(static_cast<int>(TPanelButton::Reference2) + n - 2));
  };
  struct Step {
    int button;
    const char* panel;
  };
  for (const Step& s : {Step{3, "SW3"}, Step{4, "SW4"}, Step{4, ""}}) {
    SCOPED_TRACE(s.button);
    ASSERT_TRUE(reference(s.button)->isEnabled());
    QTest::mouseClick(reference(s.button), Qt::LeftButton);
    EXPECT_EQ(main->ReferenceSwingsLabel->text().toStdString(), s.panel);
    EXPECT_EQ(main->PrimarySwingsLabel->text(), QStringLiteral("SW2"));
  }
}

}  // namespace vx
