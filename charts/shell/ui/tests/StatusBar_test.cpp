// The main window's status bar over a chart whose bars change under it: the panels show the hot
// bar as it stands after the change, as the chart's top panel does.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "core/chart/Charts.h"
#include "core/tests/ChartFixtures.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {
namespace {

using namespace wintest;

struct StatusBar : MainWindowTest<> {
  TChartChildWindow* Open(int chartNo, char periodicity) {
    TChartChildWindow* w = OpenWindow(Daily(chartNo, periodicity));
    main->MdiArea->setActiveSubWindow(w->SubWindow());
    return w;
  }
  // The price panels, left to right.
  std::vector<std::string> Panels() const {
    std::vector<std::string> texts;
    for (const QLabel* l : {main->DateLabel, main->OpenLabel, main->HighLabel, main->LowLabel,
                            main->CloseLabel, main->ChangeLabel, main->RangeLabel})
      texts.push_back(l->text().toStdString());
    return texts;
  }
  // What the panels say of Bar as the chart now holds it: nothing of its prices past the real
  // bars.
  static std::vector<std::string> PanelsOf(const TChart& chart, int bar) {
    if (bar > chart.GetRealBarCount()) return {chart.GetDateText(bar), "", "", "", "", "", ""};
    return {chart.GetDateText(bar),      chart.GetOpenText(bar),  chart.GetHighText(bar),
            chart.GetLowText(bar),       chart.GetCloseText(bar), chart.GetNetChangeText(bar),
            chart.GetRangeText(bar)};
  }
};

TBar Day(const char* yyyymmdd, float open, float high, float low, float close) {
  TBar b;
  b.Date = *FromYyyymmdd(yyyymmdd);
  b.Open = open;
  b.High = high;
  b.Low = low;
  b.Close = close;
  b.Volume = 5000;
  return b;
}

// Days to Friday 17-Apr-2020 (close 100 + i), shown as days, weeks or months; the pointer last
// on the last bar (or the what-if bar after it) when the feed's bar comes.
TEST_F(StatusBar, ThePanelsShowTheHotBarAsItStandsAfterTheFeedChangesIt) {
  struct Case {
    const char* name;
    int days;  // weekdays from Monday 2-Mar-2020
    char periodicity;
    bool whatIf;  // a what-if bar stands after the last bar, the pointer on it
    TBar bar;     // the feed's daily bar
  };
  const Case cases[] = {
      {"a day folded into the last month", 35, 'M', false, Day("20200420", 150, 190, 40, 50)},
      {"a day folded into the last week", 34, 'W', false, Day("20200417", 150, 190, 40, 50)},
      {"the last day's close again", 35, 'D', false, Day("20200417", 134, 136, 40, 50)},
      {"the what-if bar's day", 35, 'D', true, Day("20200420", 150, 190, 40, 50)},
      {"a day after the what-if bar's", 35, 'D', true, Day("20200421", 150, 190, 40, 50)},
      {"the last real day's, a what-if bar after it", 35, 'D', true,
       Day("20200417", 134, 136, 40, 50)},
      {"a month's what-if bar, a day of that month", 35, 'M', true,
       Day("20200504", 150, 190, 40, 50)},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "SP" + std::to_string(++file);
    TChartChildWindow* w =
        Open(root.AddBars(name, charttest::Weekdays("20200302", c.days)), c.periodicity);
    TChart& chart = *w->ChartOf();
    if (c.whatIf) {
      // As the what-if prices dialog leaves it: the bar's prices typed.
      ASSERT_TRUE(chart.AddProvisionalBar());
      TBar& b = chart.GetLastRealBar();
      b.Open = 140, b.High = 170, b.Low = 139, b.Close = 160;
      w->DataFeed().AfterDataChange();
    }
    const int hot = chart.GetRealBarCount();
    Pane()->DrawHotBar(hot);  // the pointer moves onto it
    main->ShowBar(hot);
    ASSERT_EQ(Panels(), PanelsOf(chart, hot));
    const std::vector<std::string> before = Panels();

    ASSERT_TRUE(w->ApplyFeedBar(name, "D", c.bar));
    EXPECT_FALSE(chart.ProvisionalBar);
    // The hot bar stays in the view, which a what-if bar taken off may leave.
    EXPECT_EQ(Panels(), PanelsOf(chart, Pane()->HotBar));
    EXPECT_NE(Panels(), before);
    w->Modified = false;
    w->SubWindow()->close();
  }
}

}  // namespace
}  // namespace vx
