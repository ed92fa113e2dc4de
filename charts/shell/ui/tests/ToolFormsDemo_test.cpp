// The tools' windows on the demo chart (the S&P 500 to Friday 17 April 2020) in the main window,
// as a person sees them: each step checks the figures the window shows and leaves a picture of
// it in the build folder's "screenshots" (a time band and its window, both date calculators, the
// calendar, the interval table, a colour change, the shortcut list).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/SwingParams.h"
#include "core/ui/ScriptedModal.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/Restore.h"
#include "tools/colors/ui/ChartColorsForm.h"
#include "tools/dates/ui/CalendarForm.h"
#include "tools/dates/ui/TimeBetweenDatesForm.h"
#include "tools/dates/ui/frmFuturePastDates.h"
#include "tools/intervals/ui/IntervalHighLowForm.h"
#include "tools/timeband/ui/TradeBnd.h"

namespace vx {

using namespace wintest;

namespace {

// Drives the tool windows through the main window's own actions and the forms' widgets, then
// compares the text they show with fixed figures. Chart state such as swings, marker and day count
// is set first, and a window is opened on it afterwards. Non-modal windows are worked directly
// once open, while modal dialogs are worked by steps queued beforehand. The figures depend on the
// demo data ending on 17 April 2020, so other data would need new ones.
struct DemoTools : DemoMainWindow {
  int Bar(int y, int m, int d) { return Pane()->GetChart()->IndexOfDate(EncodeDate(y, m, d)); }
};

}  // namespace

TEST_F(DemoTools, ATimeBandOnTheDemoChartAndItsWindow) {
  TSwingParams params;
  params.MinBars = 3;
  params.SwingPct = 5;
  Pane()->UseManualSwings();
  // The band needs primary swings, so manual ones are built here from the 3-bar, 5 percent
  // settings; the assertion below ends the test early if none came out.
  Pane()->ReplaceSwingsFromTool(Pane()->ChartNumber, 'D', true, params);
  Pane()->State.ShowSwings();
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  // The marker on the high of 19 February 2020: a swing high, so the low set-ups apply.
  Pane()->State.ShowMarker();
  Chart()->Cursors->Marker.PlaceAtPivot(Bar(2020, 2, 19));
  // Written before the window opens, so that it finds these rows. Each row holds a name, a date
  // and sixteen numbers; the name with a comma in it is quoted to stay one field. Of the four rows
  // the all-zero one is dropped, which leaves the three counted below.
  root.root.Write("sets/timeband.txt",
                  "S&P 500,4/17/2020,8,21,13,34,5,13,8,21,8,21,13,34,5,13,8,21\r\n"
                  "\"Crude Oil, light\",4/17/2020,5,13,8,21,3,8,5,13,5,13,8,21,3,8,5,13\r\n"
                  "Gold,4/17/2020,13,34,21,55,8,21,13,34,13,34,21,55,8,21,13,34\r\n"
                  "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  TVxTimeStudyBox* studyPane = Chart()->TimeStudyManager->AddPane();
  Chart()->ArrangePanes();
  Chart()->IndicatorPanes().ShowTimeBands(studyPane);
  TTradeBnd& bands = *main->ToolForms().TradeBnd;
  ASSERT_TRUE(bands.isVisible());
  EXPECT_EQ(bands.grdData->rowCount(), 3) << "the zero row is gone";
  EXPECT_TRUE(studyPane->TimeBandOn);
  EXPECT_EQ(studyPane->TimeBand.Name, "S&P 500");
  EXPECT_TRUE(studyPane->TimeBand.IsHigh);
  EXPECT_TRUE(bands.BullLowButton->isChecked());
  // The S&P 500 row begins with 8 and has 5 only as its fifth and thirteenth number, so this shows
  // that the set in use is not the one the row opens with.
  EXPECT_EQ(studyPane->TimeBand.TopLeft, 5);
  Chart()->RepaintChart();
  Picture(*main, "timeband-chart.png");
  Picture(bands, "timeband-window.png");
  bands.CancelButton->click();
  EXPECT_FALSE(studyPane->TimeBandOn);
}

TEST_F(DemoTools, TheDateCalculatorsOnTheDemoChart) {
  Pane()->State.SetDayCount(vsCalendarDays);
  main->Action(TCmd::TimeBetweenDates)->trigger();
  TTimeBetweenDatesForm& between = *main->ToolForms().TimeBetweenDates;
  between.PickBar(Bar(2020, 4, 9));
  between.PickBar(Bar(2020, 4, 13));
  std::vector<QString> cells;
  for (int c = 0; c < between.StringGrid1->columnCount(); ++c)
    cells.push_back(between.StringGrid1->item(0, c)->text());
  // Good Friday, 10 April, has no bar, so Thursday to Monday is 1 bar but 4 calendar days. 4 / 7 =
  // 0.57 of a week shows as 0.6, and about 0.13 of a month as 0.1.
  EXPECT_EQ(cells, (std::vector<QString>{"9Apr20", "13Apr20", "1", "4", "0.6", "0.1"}));
  Picture(between, "time-between-dates.png");
  between.CloseForm();

  main->Action(TCmd::FuturePastDates)->trigger();
  TfrmFuturePastDates& dates = *main->ToolForms().FuturePastDates;
  dates.inpTimeUnits->setValue(1);
  dates.SetReferenceBar(Bar(2020, 4, 17));
  EXPECT_EQ(dates.editDateAfter->text(), "Sat 18-Apr-20");
  EXPECT_EQ(dates.editDateBefore->text(), "Thu 16-Apr-20");
  Picture(dates, "future-past-dates-calendar-days.png");
  dates.CloseForm();

  // The same form is opened again with its unit count still 1. Counting bars skips the weekend, so
  // one after Friday the 17th is Monday the 20th instead of Saturday the 18th; the year is also
  // shown with four digits.
  Pane()->State.SetDayCount(vsTradingDays);
  main->Action(TCmd::FuturePastDates)->trigger();
  dates.SetReferenceBar(Bar(2020, 4, 17));
  EXPECT_EQ(dates.editDateAfter->text(), "Mon 20-Apr-2020");
  EXPECT_EQ(dates.editDateBefore->text(), "Thu 16-Apr-2020");
  Picture(dates, "future-past-dates-bars.png");
  // 300 bars on from the last real bar is the chart's final bar, blank future ones included, so
  // the expected text is read from the chart. One more, 301, runs past the end and must leave the
  // box empty.
  dates.inpTimeUnits->setValue(300);
  EXPECT_EQ(dates.editDateAfter->text().toStdString(),
            Pane()->GetChart()->GetBarLongDateText(Pane()->GetChart()->GetTotalBarCount()));
  dates.inpTimeUnits->setValue(301);
  EXPECT_TRUE(dates.editDateAfter->text().isEmpty());
  dates.CloseForm();

  main->Action(TCmd::Calendar)->trigger();
  TCalendarForm& calendar = main->ToolForms().Calendar();
  ASSERT_TRUE(calendar.isVisible());
  Picture(calendar, "calendar.png");
  calendar.close();
}

TEST_F(DemoTools, TheIntervalTableAColourChangeAndTheShortcuts) {
  TScriptedModal modal;
  // Queued before the action is triggered, because the dialog opens and ends inside trigger().
  // Steps are used up in order, so the cast in each must match the dialog opened next.
  modal.Steps.push_back([this](QDialog& d) {
    auto& form = static_cast<TIntervalHighLowForm&>(d);
    ASSERT_GE(form.Rows.size(), 2u);
    EXPECT_EQ(form.Rows.back().StartDate, "Mon 13-Apr-2020");
    EXPECT_EQ(form.Rows.back().High, "2879.22");
    Picture(d, "interval-high-low.png");
  });
  main->Action(TCmd::IntervalHighLow)->trigger();

  modal.Steps.push_back([this](QDialog& d) {
    auto& form = static_cast<TChartColorsForm&>(d);
    // Colours are in Windows order, blue in the high byte: 0xE8FFFF is a pale yellow and 0x800000
    // is navy.
    form.findChild<TColorComboBox*>(QStringLiteral("BackgroundCombobox"))->SetColor(0xE8FFFF);
    form.findChild<TColorComboBox*>(QStringLiteral("BarsCombobox"))->SetColor(0x800000);
    Picture(d, "chart-colors-dialog.png");
    form.OKButton->click();
  });
  main->Action(TCmd::Colors)->trigger();
  EXPECT_EQ(Pane()->ChartBackground, 0xE8FFFF);
  Picture(*main, "chart-colors-applied.png");

  modal.Steps.push_back([this](QDialog& d) { Picture(d, "keyboard-shortcuts.png"); });
  main->Action(TCmd::KeyboardShortcuts)->trigger();
  // The names are in opening order, which confirms that each step met the dialog it was written
  // for.
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"TIntervalHighLowForm", "TChartColorsForm",
                                                   "TfrmKeyShortcuts"}));
}

}  // namespace vx
