// The main window's status bar over a chart whose bars change under it: the panels show the hot
// bar as it stands after the change, as the chart's top panel does, and the chart's price axis
// follows the bars.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "charts/panes/ui/PriceAxes.h"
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

// A day of the feed folded into the last week or month of the chart in front, far above and below
// every price it shows, a daily chart of the key behind it (both maximised, as a workspace opens
// them): once the main window has painted, the price axis and its last-price tag stand where the
// bars now are, for days made weeks or months and for files of their own weeks or months.
TEST_F(StatusBar, ThePriceAxisFollowsAFoldPastTheChartsRange) {
  // Days to Thursday 16-Apr-2020, closes 100 to 358; weeks dated by their Friday to 17-Apr and
  // months by their last day to 30-Apr, closes 100 to 111.
  const int days = root.AddBars("S&P 500", charttest::Weekdays("20190422", 259));
  std::vector<charttest::DayBar> weeks, months;
  for (int back = 11; back >= 0; --back) {
    const double c = 111 - back;
    weeks.push_back({std::to_string(ToYyyymmdd(EncodeDate(2020, 4, 17) - 7 * back)), "", c - 0.5,
                     c + 1, c - 1, c, 1000});
    const int index = 2020 * 12 + 3 - back, y = index / 12, m = index % 12 + 1;
    months.push_back({std::to_string(ToYyyymmdd(EncodeDate(y, m, DaysInMonth(y, m)))), "",
                      c - 0.5, c + 1, c - 1, c, 1000});
  }
  const int ownWeeks = root.AddBars("S&P 500 weeks", weeks);
  const int ownMonths = root.AddBars("S&P 500 months", months);
  const TBar day = Day("20200417", 350, 3600, 20, 2860);
  const struct {
    const char* Name;
    int ChartNo;
    char Periodicity;
  } cases[] = {{"days made months", days, 'M'},
               {"days made weeks", days, 'W'},
               {"a file of its own months", ownMonths, 'M'},
               {"a file of its own weeks", ownWeeks, 'W'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartChildWindow* daily = Open(days, 'D');
    daily->SubWindow()->showMaximized();
    TChartChildWindow* w = Open(c.ChartNo, c.Periodicity);
    w->SubWindow()->showMaximized();
    QApplication::processEvents();
    TVxChartBox& pane = *w->ChartBox;
    const int bars = w->ChartOf()->GetRealBarCount();
    ASSERT_LT(pane.View.TopValue, 1000);
    // As the feed hands it on: to every chart window of the key.
    std::vector<TChartRefusal> refusals;
    ASSERT_TRUE(Sm().RouteLiveBar("S&P 500", "D", day, &refusals));
    ASSERT_EQ(w->ChartOf()->GetRealBarCount(), bars) << "the day went into the last bar";
    ASSERT_EQ(w->ChartOf()->GetLastRealBar().High, 3600.0f);
    QApplication::processEvents();
    const QImage shown = w->PriceAxis->ShownImage().copy();
    EXPECT_TRUE(shown.save(QString::fromStdString(
        PicturePath(std::string("fold-axis-") + std::to_string(&c - cases) + ".png"))));

    // The scale of the bars as they stand: the pane's picture takes it, and an axis drawn afresh
    // over it is what the axis must show.
    pane.ShownImage();
    EXPECT_GE(pane.View.TopValue, 3600);
    EXPECT_LE(pane.View.TopValue - pane.View.ValueSpan, 20);
    w->PriceAxis->InvalidateContent();
    EXPECT_TRUE(shown == w->PriceAxis->ShownImage()) << "the axis kept the scale before the fold";
    // The last-price tag: yellow about the close's row.
    const std::optional<int> closeRow = w->PriceAxis->ValueToRow(2860);
    ASSERT_TRUE(closeRow);
    int top = shown.height(), bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (ColorOfRgb(shown.pixel(x, y)) == clYellow) top = std::min(top, y), bottom = y;
    EXPECT_LE(top, *closeRow);
    EXPECT_GE(bottom, *closeRow);
    for (TChartChildWindow* open : {w, daily}) {
      open->Modified = false;
      open->SubWindow()->close();
    }
  }
}

}  // namespace
}  // namespace vx
