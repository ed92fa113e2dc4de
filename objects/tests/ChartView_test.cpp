#include "objects/view/ChartView.h"
#include "objects/view/PriceLabelSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/text/PriceFormatting.h"

#include "objects/tests/FakeChart.h"
#include "objects/view/ZoomTool.h"

namespace vx {

using namespace vx;
using namespace vx::test;

namespace {

struct Pane {
  FakeBars bars;
  FakeHost host;
  TChartView view;
  Pane(FakeBars b, int width, int height) : bars(std::move(b)), host(width, height), view(host) {
    host.bars = &bars;
    host.scale.view = &view;
  }
};

}  // namespace

TEST(ChartView, TradingDaysColumnsAndBars) {
  Pane p(FakeBars::Daily(300), 400, 300);
  p.view.SetRange(101, 200);
  EXPECT_DOUBLE_EQ(p.view.XOrigin, 100);
  EXPECT_DOUBLE_EQ(p.view.XSpan, 101);
  EXPECT_NEAR(p.view.PixelsPerBar(), 3.9604, 1e-4);
  struct {
    int bar, column;
  } cases[] = {{101, 4}, {150, 198}, {200, 396}};
  for (auto c : cases) EXPECT_EQ(p.view.ColumnOfBar(c.bar), c.column) << c.bar;
  EXPECT_NEAR(p.view.ColumnToX(198), 149.995, 1e-3);
  EXPECT_EQ(p.view.BarAtColumn(198, 100, ' ').Number, 150);
  EXPECT_EQ(p.view.DateOfColumn(198), p.bars.Bar(150).Date);
  EXPECT_EQ(p.view.VisibleRealBarCount(), 100);
  EXPECT_EQ(p.view.VisibleBarsText(), "100 bars");
}

namespace {
struct FixedScale : TScaleInterface {
  double top = 0, span = 1, logTop = 0, logSpan = 1, origin = 0, xspan = 1;
  bool log = false;
  double TopValue() const override { return top; }
  double ValueSpan() const override { return span; }
  double LogTopValue() const override { return logTop; }
  double LogValueSpan() const override { return logSpan; }
  double XOrigin() const override { return origin; }
  double XSpan() const override { return xspan; }
  bool IsLogScale() const override { return log; }
};
}  // namespace

TEST(ScaleInterface, ColumnsRoundHalvesToEvenAndFailCleanly) {
  FixedScale s;
  s.SetGeometry({10, 100, 0, 0, 10, 100});
  s.xspan = 4;
  EXPECT_EQ(s.XToColumn(1), 2);  // 2.5
  EXPECT_EQ(s.XToColumn(3), 8);  // 7.5
  EXPECT_EQ(s.XToColumn(0.09), 0);
  s.origin = -1;
  EXPECT_EQ(s.XToColumn(0.09), 0);  // below 0.1 is column 0 whatever the scale
  EXPECT_EQ(s.XToColumn(0.2), 3);   // 3.0
  EXPECT_NEAR(*s.XToColumnF(0.1), 2.75, 1e-12);
  s.xspan = 0;
  EXPECT_FALSE(s.XToColumn(5));
  EXPECT_FALSE(s.XToColumnF(5));
  s.xspan = 1e-300;
  EXPECT_FALSE(s.XToColumn(5));  // far beyond any pixel: refused before the integer conversion
  s.xspan = 4;
  EXPECT_FALSE(s.XToColumn(std::nan("")));

  // A print rectangle shifts columns and rows by its left and top.
  s.origin = 0;
  s.SetGeometry({10, 100, 100, 200, 10, 100});
  EXPECT_EQ(s.XToColumn(1), 102);
  s.top = 110;
  s.span = 100;
  EXPECT_EQ(s.ValueToRow(110), 199);

  s.SetGeometry({10, 100, 0, 0, 10, 100});
  EXPECT_EQ(s.ValueToRow(110), -1);
  EXPECT_EQ(s.ValueToRow(10), 99);
  EXPECT_FLOAT_EQ(s.RowToValue(-1), 110);
  EXPECT_FLOAT_EQ(s.RowToValue(99), 10);
  s.span = 0;
  EXPECT_FALSE(s.ValueToRow(50));
  EXPECT_FALSE(s.ValueToRow(std::numeric_limits<double>::infinity()));

  s.log = true;
  s.logTop = 5;
  s.logSpan = 1;
  EXPECT_FALSE(s.ValueToRow(0));
  EXPECT_FALSE(s.ValueToRow(-3));
  EXPECT_TRUE(s.ValueToRow(10));
  s.logSpan = 0;
  EXPECT_FALSE(s.ValueToRow(10));
  EXPECT_EQ(s.RowToValue(10), 0.0f);
  s.SetGeometry({10, 0, 0, 0, 10, 0});
  s.log = false;
  EXPECT_EQ(s.RowToValue(10), 0.0f);
}

TEST(ChartView, LinearAndLogPriceScales) {
  Pane p(FakeBars::Daily(10), 400, 300);
  TChartView& v = p.view;
  v.SetPriceScale(300, 110, 100);
  EXPECT_NEAR(v.TopValue, 110.242215, 1e-4);
  EXPECT_NEAR(v.ValueSpan, 10.380623, 1e-4);
  EXPECT_EQ(v.PriceToRow(110), 6);
  EXPECT_EQ(v.PriceToRow(100), 295);
  EXPECT_NEAR(v.PriceToRowF(110), 6.0, 1e-3);
  EXPECT_NEAR(v.RowToPrice(6), 110, 1e-3);
  EXPECT_NEAR(v.RowToPrice(295), 100, 1e-3);
  EXPECT_NEAR(v.LogTopValue, 6.0 * 0 + std::log(110.0) + 7 * (std::log(1.1) / 289), 1e-5);

  p.host.scale.SetLogScale(true);
  v.SetPriceScale(300, 800, 100);
  EXPECT_NEAR(v.LogTopValue, 6.734979, 1e-5);
  EXPECT_NEAR(v.LogValueSpan, 2.158590, 1e-5);
  struct {
    float price;
    int row;
  } rows[] = {{800, 6}, {400, 102}, {200, 199}, {100, 295}};
  for (auto r : rows) EXPECT_EQ(v.PriceToRow(r.price), r.row) << r.price;
  EXPECT_EQ(v.PriceToRow(0), 0);  // no row: the converter answers 0
  EXPECT_NEAR(v.RowToPrice(102), 400, 4);

  // A price at or below 0 gives a log scale of 0 and 0; a flat range stands around its price
  // (5000 with 50, a hundredth, either side).
  v.SetPriceScale(300, 50, -5);
  EXPECT_EQ(v.LogTopValue, 0);
  EXPECT_EQ(v.LogValueSpan, 0);
  EXPECT_EQ(v.PriceToRowF(10), 0.0);
  p.host.scale.SetLogScale(false);
  v.SetPriceScale(300, 5000, 5000);
  EXPECT_NEAR(v.TopValue, 5050 + 7 * 100.0 / 289, 1e-3);
  EXPECT_EQ(v.PriceToRow(5050), 6);
  EXPECT_EQ(v.PriceToRow(4950), 295);
  EXPECT_NEAR(v.PriceToRowF(5000), (6 + 295) / 2.0, 1e-3);
  EXPECT_NEAR(v.LogTopValue, std::log(5050.0) + 7 * 2 * std::log(1.01) / 289, 1e-4);

  // Margins beyond the height: no price per pixel, so the pane is not painted.
  v.TopMargin = 200;
  v.BottomMargin = 150;
  v.SetPriceScale(300, 110, 100);
  EXPECT_EQ(v.ValueSpan, 0);
  v.TopMargin = 200;
  v.BottomMargin = 100;  // exactly the height: a zero divisor
  v.SetPriceScale(300, 110, 100);
  EXPECT_EQ(v.ValueSpan, 0);
  EXPECT_EQ(v.LogValueSpan, 0);
}

// Visible bars of one price, in every kind of price format and at every size of price (below
// zero for a spread, zero, tiny, huge), on a linear and a log scale: the price stands mid-pane,
// the range reaches a whole number of the format's steps either side (five at least, about a
// hundredth of the price), and the axis has distinct labels on both sides of the price.
TEST(ChartView, OnePriceStandsMidPaneWithItsAxisAround) {
  struct {
    float price;
    int format;
    double step;
  } cases[] = {{2900, 2, 0.01},        {1308.62f, 2, 0.01}, {0.5f, 3, 0.001},
               {0, 2, 0.01},           {-5, 2, 0.01},       {1e-6f, 4, 0.0001},
               {1e9f, 0, 1},           {7, 0, 1},           {3, 1, 0.1},
               {1.2345f, 4, 0.0001},   {2900, 100, 100},    {96.5f, -1, 0.5},
               {101.25f, -5, 1 / 32.}, {1, -6, 1 / 64.},    {0.1f, -8, 1 / 256.},
               {98.5f, -24, 0.0005}};
  for (const auto& c : cases) {
    for (bool log : {false, true}) {
      if (log && c.price <= 0) continue;  // no log scale there
      SCOPED_TRACE(::testing::Message()
                   << c.price << " in format " << c.format << (log ? ", log scale" : ""));
      FakeBars bars = FakeBars::Daily(12);
      for (TBarValues& b : bars.bars) b.Open = b.High = b.Low = b.Close = c.price;
      bars.format = c.format;
      Pane p(std::move(bars), 400, 300);
      p.host.scale.SetLogScale(log);
      p.view.SetRange(1, 12);
      ASSERT_NE(p.view.ValueSpan, 0);
      const double mid = (p.view.TopMargin - 1 + 300 - p.view.BottomMargin - 1) / 2.0;
      EXPECT_NEAR(p.view.PriceToRowF(c.price), mid, 1.0);
      // The prices at the rows of the highest high and the lowest low.
      const double high = p.view.TopValue - (p.view.TopMargin - 1 + 1) * p.view.ValueSpan / 300;
      const double margin = high - c.price;
      const double steps = margin / c.step;
      EXPECT_NEAR(steps, std::round(steps), 1e-3 * std::max(1.0, steps));
      EXPECT_GE(std::round(steps), 5);
      const double least = std::max(5 * c.step, c.format < 0 ? 0.25 : 0.0);
      EXPECT_LE(margin, std::max(least, std::fabs(c.price) * 0.01 + c.step) * 1.001);
      if (log) continue;
      const std::vector<double> labels =
          PriceLabelValues(p.view.TopValue, p.view.ValueSpan, 13, 300, c.format < 0);
      std::set<std::string> texts;
      int below = 0, above = 0;
      for (double v : labels) {
        texts.insert(FormatPrice(c.format, false, false, static_cast<float>(v)));
        below += v < c.price - c.step / 2;
        above += v > c.price + c.step / 2;
      }
      EXPECT_EQ(texts.size(), labels.size()) << "labels that read the same";
      EXPECT_GE(below, 1);
      EXPECT_GE(above, 1);
    }
  }
}

TEST(ChartView, CalendarDaysGiveWeekendsTheirSpace) {
  Pane p(FakeBars::Daily(22), 310, 300);  // 2 Jan 2024 .. 31 Jan 2024, weekdays
  p.host.calendar = true;
  ASSERT_EQ(p.bars.Bar(22).Date, 45322);
  p.view.SetRange(1, 22);
  EXPECT_DOUBLE_EQ(p.view.XOrigin, 45292);
  EXPECT_DOUBLE_EQ(p.view.XSpan, 31);
  struct {
    double date;
    int column;
  } cases[] = {{45293, 10}, {45296, 40}, {45299, 70}, {45322, 300}};
  for (auto c : cases) {
    EXPECT_EQ(p.view.DateToColumn(c.date), c.column) << c.date;
    EXPECT_EQ(p.view.ColumnOfBar(p.bars.IndexOfDate(c.date)), c.column);
  }
  EXPECT_DOUBLE_EQ(p.view.DateOfColumn(205), 45312.5);
  EXPECT_DOUBLE_EQ(p.view.DateOfColumn(200), 45312.0);
  // Wide bars: the bar nearest to the column's date; a Saturday column gives Friday or Monday.
  EXPECT_EQ(p.view.BarAtColumn(70, 0, ' ').Date, 45299);
  EXPECT_EQ(p.view.BarAtColumn(52, 0, ' ').Date, 45296);  // Sat 6 Jan 04:48 is nearer Friday
  EXPECT_EQ(p.view.BarAtColumn(64, 0, ' ').Date, 45299);
}

TEST(ChartView, OneMinuteBarsKeepTheirOwnColumnsInCalendarMode) {
  FakeBars bars;
  const double day = 45293;
  const double t[] = {day + 9.0 / 24 + 31.0 / 1440, day + 9.0 / 24 + 32.0 / 1440,
                      day + 9.0 / 24 + 35.0 / 1440};
  for (int i = 0; i < 3; ++i) bars.bars.push_back({i + 1, t[i], 10, 11, 9, 10, 0, 0});
  bars.real = 3;
  bars.periodicity = 'I';
  Pane p(std::move(bars), 10000, 300);
  p.host.calendar = true;
  p.view.SetRange(1, 3);
  const int c1 = p.view.ColumnOfBar(1), c2 = p.view.ColumnOfBar(2), c3 = p.view.ColumnOfBar(3);
  EXPECT_LT(c1, c2);
  EXPECT_LT(c2, c3);
  EXPECT_NEAR(p.view.DateOfColumn(c2), t[1], 1.0 / 1440);
}

TEST(ChartView, NarrowBarsPickByTheMouseRow) {
  Pane p(FakeBars::Daily(1000, 45293, false), 100, 300);
  p.view.SetRange(1, 1000);
  ASSERT_DOUBLE_EQ(p.view.XSpan, 1001);
  // Bars 496..505 share column 50.
  EXPECT_EQ(p.view.BarAtColumn(50, 0, ' ').Number, 505);    // above their lowest low: highest high
  EXPECT_EQ(p.view.BarAtColumn(50, 299, ' ').Number, 496);  // below it: lowest low
  EXPECT_EQ(p.view.BarAtColumn(50, 299, 'H').Number, 505);
  EXPECT_EQ(p.view.BarAtColumn(50, 0, 'L').Number, 496);
  EXPECT_EQ(p.view.BarAtColumn(50, 0, 'C').Number, 505);
  EXPECT_EQ(p.view.BarAtColumn(50, 299, 'C').Number, 496);

  // The same in calendar mode (one bar a day, so columns follow the dates).
  p.host.calendar = true;
  p.view.SetRange(1, 1000);
  EXPECT_EQ(p.view.BarAtColumn(50, 0, ' ').Number, 505);
  EXPECT_EQ(p.view.BarAtColumn(50, 299, ' ').Number, 496);
}

TEST(ChartView, RangeCommands) {
  Pane p(FakeBars::Daily(500, 45293, true, 10), 400, 300);
  TChartView& v = p.view;
  auto range = [&] { return std::make_pair(v.FirstBar, v.LastBar); };
  using R = std::pair<int, int>;

  v.SetRange(1, 500);
  v.CycleRange();
  EXPECT_EQ(range(), R(351, 500));
  v.CycleRange();
  EXPECT_EQ(range(), R(471, 500));
  v.CycleRange();
  EXPECT_EQ(range(), R(1, 510));
  v.CycleRange();
  EXPECT_EQ(range(), R(1, 500));

  v.SetRange(490, 505);
  v.ZoomIn();  // midpoint 497 < 508
  EXPECT_EQ(range(), R(497, 505));
  v.SetRange(500, 520);
  v.ZoomIn();  // midpoint 510 is not below 508
  EXPECT_EQ(range(), R(500, 520));
  v.SetRange(10, 100);
  v.ZoomOut();
  EXPECT_EQ(range(), R(1, 100));

  v.SetRange(90, 100);
  v.ShrinkLeft10();
  EXPECT_EQ(range(), R(95, 100));  // at least 6 bars stay
  v.ExtendLeft(200);
  EXPECT_EQ(range(), R(1, 100));

  v.SetRange(100, 200);
  v.ScrollBack(100);
  EXPECT_EQ(range(), R(100, 200));  // would start at 0
  v.ScrollForward(50);
  EXPECT_EQ(range(), R(150, 250));
  v.ScrollToEnd();
  EXPECT_EQ(range(), R(400, 500));

  v.ZoomTo(420, 450);
  EXPECT_TRUE(p.host.zoomed);
  v.Unzoom();
  EXPECT_EQ(range(), R(400, 500));
  EXPECT_FALSE(p.host.zoomed);

  p.host.marker = 480;
  v.EndAtMarker();
  EXPECT_EQ(range(), R(400, 480));

  // Doubling the width keeps the last bar and the spacing, down to bar 1 and never before it.
  v.SetRange(151, 200);
  p.host.SetSize(800, 300);
  v.FitToWidth();
  EXPECT_EQ(range(), R(102, 200));
  v.SetRange(51, 200);
  p.host.SetSize(1600, 300);
  v.FitToWidth();
  EXPECT_EQ(range(), R(1, 200));  // anchored at 800 px, 200 - 2 x 149 would be -98

  // Narrowed while the view runs into the future bars: the last real bar stays in view.
  v.SetRange(480, 510);
  p.host.SetSize(160, 300);
  v.FitToWidth();
  EXPECT_GE(v.VisibleRealBarCount(), 1);
  EXPECT_EQ(range(), R(500, 503));
  EXPECT_EQ(v.VisibleBarsText(), "1 bar");

  // A range kept for a plot twice as wide shows half its bars here, and the whole range once the
  // plot has that width.
  p.host.SetSize(400, 300);
  v.SetRangeAtWidth(300, 400, 800);
  EXPECT_EQ(range(), R(350, 400));
  p.host.SetSize(800, 300);
  v.FitToWidth();
  EXPECT_EQ(range(), R(300, 400));
}

// Widths that come and go (a window behind a maximised one stands restored, then comes to the
// front again) give back the range chosen last, whatever the rounding of the narrower widths:
// short charts keep every bar, long ones gain no empty slot on the left.
TEST(ChartView, ARangeComesBackWithItsWidth) {
  using R = std::pair<int, int>;
  for (int bars : {2, 3, 10, 500}) {
    for (int narrow = 120; narrow <= 800; narrow += 7) {
      Pane p(FakeBars::Daily(bars), 800, 300);
      p.view.SetRange(std::max(1, bars - 263), bars);
      const R chosen{p.view.FirstBar, p.view.LastBar};
      for (int step = 0; step < 3; ++step) {
        p.host.SetSize(narrow, 300);
        p.view.FitToWidth();
        EXPECT_LE(p.view.FirstBar, p.view.LastBar);
        EXPECT_EQ(p.view.LastBar, bars);  // the last bar stays
        p.host.SetSize(800, 300);
        p.view.FitToWidth();
        ASSERT_EQ(R(p.view.FirstBar, p.view.LastBar), chosen)
            << bars << " bars, narrowed to " << narrow << " px, " << step + 1 << " times";
      }
    }
  }
  // A range chosen at the narrow width is the one kept from then on.
  Pane p(FakeBars::Daily(10), 800, 300);
  p.view.SetRange(1, 10);
  p.host.SetSize(400, 300);
  p.view.FitToWidth();
  EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(6, 10));
  p.view.ScrollBack(2);
  p.host.SetSize(800, 300);
  p.view.FitToWidth();
  EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(1, 8));  // 8 - 2 x 4 would be bar 0
}

// A range a workspace names holds at every width the window takes (opened in a small main window
// and shown in a large one, or the other way), until a range is chosen; a range read from a file
// that runs before bar 1 (written by a drifting view) starts at bar 1.
TEST(ChartView, ARangeForEveryWidthHoldsUntilARangeIsChosen) {
  using R = std::pair<int, int>;
  Pane p(FakeBars::Daily(500), 800, 300);
  p.view.SetRangeAtEveryWidth(300, 400);
  for (int width : {800, 120, 1333, 2600, 413, 800}) {
    p.host.SetSize(width, 300);
    p.view.FitToWidth();
    EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(300, 400)) << width << " px";
  }
  // Chosen at 800 px, the range keeps its spacing from then on.
  p.view.ScrollBack(10);
  EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(290, 390));
  p.host.SetSize(400, 300);
  p.view.FitToWidth();
  EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(340, 390));

  p.view.SetRangeAtEveryWidth(-40387, 500);
  EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(1, 500));
  p.host.SetSize(1600, 300);
  p.view.FitToWidth();
  EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), R(1, 500));
}

// Bars that come while the window stands narrowed (behind a maximised one) move the range chosen
// at the full width, as they would have moved it in front: brought back to that width, the window
// shows the range it would show had it stood in front all along.
TEST(ChartView, TheEndReachedNarrowedMovesTheRangeChosen) {
  using R = std::pair<int, int>;
  struct Case {
    const char* name;
    int bars, added;
    R chosen;    // at 800 px
    int narrow;  // px
    R narrowed;  // shown narrowed, after the bars came
    R back;      // at 800 px again, as the view never narrowed shows it
  } cases[] = {
      {"a 2-bar chart gains a day", 2, 1, {1, 2}, 160, {3, 3}, {2, 3}},
      {"a 2-bar chart gains two days", 2, 2, {1, 2}, 160, {4, 4}, {3, 4}},
      {"500 bars gain three days", 500, 3, {237, 500}, 400, {371, 503}, {240, 503}},
      {"future bars alone in view", 500, 1, {505, 515}, 160, {499, 501}, {491, 501}},
      {"the last bar in view", 500, 1, {480, 520}, 400, {500, 520}, {480, 520}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool narrowed : {true, false}) {
      Pane p(FakeBars::Daily(c.bars, 45293, true, 20 + c.added), 800, 300);
      p.view.SetRange(c.chosen.first, c.chosen.second);
      if (narrowed) {
        p.host.SetSize(c.narrow, 300);
        p.view.FitToWidth();
      }
      p.bars.real += c.added;
      p.view.ScrollToEnd();
      if (narrowed) {
        EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), c.narrowed);
        p.host.SetSize(800, 300);
        p.view.FitToWidth();
        EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), c.back);
      } else {
        EXPECT_EQ(R(p.view.FirstBar, p.view.LastBar), c.back);
      }
    }
  }
}

// A page is the visible real bars less 1; with no real bar (or one) in view it is one bar, and
// each key still moves its own way: forward only while real bars lie ahead, back only to bar 1.
TEST(ChartView, PagesMoveTheWayAsked) {
  Pane p(FakeBars::Daily(500, 45293, true, 10), 400, 300);
  using R = std::pair<int, int>;
  struct {
    R from;
    bool back;
    R to;
  } cases[] = {
      {{100, 200}, false, {200, 300}}, {{300, 400}, true, {200, 300}},
      {{100, 200}, true, {100, 200}},   // would start at bar 0
      {{450, 509}, false, {450, 509}},  // would start past the last real bar
      {{500, 510}, true, {499, 509}},   // one real bar: a page of one bar
      {{503, 510}, true, {493, 500}},   // no real bar in view: back to the last real bar
      {{503, 510}, false, {503, 510}},  // and no real bar lies ahead
  };
  for (const auto& c : cases) {
    p.view.SetRange(c.from.first, c.from.second);
    p.view.ScrollPage(c.back);
    EXPECT_EQ(std::make_pair(p.view.FirstBar, p.view.LastBar), c.to)
        << c.from.first << "-" << c.from.second << (c.back ? " back" : " forward");
  }
}

// A range of future bars only is scaled to the last real bars, as many as it holds: bars 493 to
// 500 run from a low of 345.5 to a high of 351 (close 100 + 0.5 i, high + 1, low - 1).
TEST(ChartView, FutureBarsAloneAreScaledToTheLastRealBars) {
  Pane p(FakeBars::Daily(500, 45293, true, 10), 400, 300);
  p.view.SetRange(503, 510);
  EXPECT_EQ(p.view.PriceToRow(351), 6);
  EXPECT_EQ(p.view.PriceToRow(345.5f), 295);
  p.view.ScrollPage(true);
  EXPECT_EQ(p.view.LastBar, 500);
  EXPECT_EQ(p.view.PriceToRow(351), 6);
}

// The range runs from or to the marker's bar only where that bar is a bar of the chart on the
// right side of the range's other end; without a marker (bar 0) or past the other end the view
// stays as it is, instead of showing nothing or running backwards.
TEST(ChartView, RangeFromOrToTheMarker) {
  Pane p(FakeBars::Daily(500, 45293, true, 10), 400, 300);
  using R = std::pair<int, int>;
  struct {
    bool start;
    int marker;
    R range;
  } cases[] = {
      {true, 150, {150, 200}}, {false, 180, {100, 180}}, {false, 505, {100, 505}},
      {true, 0, {100, 200}},   {false, 0, {100, 200}},   {true, 200, {100, 200}},
      {true, 260, {100, 200}}, {false, 100, {100, 200}}, {false, 40, {100, 200}},
      {false, 511, {100, 200}}, {true, -3, {100, 200}},
  };
  for (const auto& c : cases) {
    p.view.SetRange(100, 200);
    p.host.marker = c.marker;
    c.start ? p.view.StartAtMarker() : p.view.EndAtMarker();
    EXPECT_EQ(std::make_pair(p.view.FirstBar, p.view.LastBar), c.range)
        << (c.start ? "[ at " : "] at ") << c.marker;
  }
}

TEST(ChartView, ShortChartsStillCycle) {
  Pane p(FakeBars::Daily(100, 45293, true, 5), 400, 300);
  p.view.SetRange(1, 100);
  p.view.CycleRange();
  EXPECT_EQ(p.view.FirstBar, 71);
  p.view.CycleRange();
  EXPECT_EQ(p.view.LastBar, 105);
}

TEST(ChartView, Margins) {
  Pane p(FakeBars::Daily(10), 400, 100);
  TChartView& v = p.view;
  EXPECT_EQ(v.TopMargin, 7);
  EXPECT_EQ(v.BottomMargin, 4);
  v.MoveChartDown();
  EXPECT_EQ(v.TopMargin, 11);
  EXPECT_EQ(v.BottomMargin, 0);
  v.ResetMargins();
  EXPECT_EQ(v.TopMargin, 6);
  v.WidenMarginsChecked(19);  // (6 + 4) + (3 + 4) is not below 17
  EXPECT_EQ(p.host.beeps, 1);
  EXPECT_EQ(v.TopMargin, 6);
  v.WidenMarginsChecked(200);
  EXPECT_EQ(v.TopMargin, 10);
  EXPECT_EQ(v.BottomMargin, 7);
  v.NarrowMargins();  // 6 + 4 < 10 is false
  EXPECT_EQ(v.TopMargin, 10);
  v.WidenMargins();
  v.NarrowMargins();
  EXPECT_EQ(v.TopMargin, 10);
}

TEST(ZoomTool, BandZoomsBetweenTheClicks) {
  Pane p(FakeBars::Daily(50), 520, 300);
  TChartView& v = p.view;
  v.SetRange(1, 50);  // wide bars: 10 px a bar
  {
    TZoomTool z(v);
    EXPECT_EQ(z.Click(v.ColumnOfBar(1), 10), 2);
    EXPECT_EQ(z.FirstBar, 1);  // the walk stops at bar 1
    EXPECT_EQ(z.LastBar, 4);
    z.MouseMove(v.ColumnOfBar(20), 10);
    EXPECT_TRUE(z.BandShown());
    EXPECT_EQ(z.TopRow, v.PriceToRow(p.bars.Bar(20).High));
    EXPECT_EQ(z.BottomRow, v.PriceToRow(p.bars.Bar(1).Low));
    EXPECT_EQ(z.Click(v.ColumnOfBar(50), 10), 0);
    EXPECT_FALSE(z.BandShown());
    EXPECT_EQ(v.FirstBar, 1);
    EXPECT_EQ(v.LastBar, 50);  // the walk stops at the last bar
  }
  v.SetRange(1, 50);
  {
    TZoomTool z(v);
    z.Click(v.ColumnOfBar(30), 10);
    z.Click(v.ColumnOfBar(10), 10);  // right to left
    EXPECT_EQ(v.FirstBar, 10);
    EXPECT_EQ(v.LastBar, 30);
    EXPECT_EQ(v.SavedFirstBar, 1);
  }
  {
    TZoomTool z(v);
    z.Click(v.ColumnOfBar(12), 10);
    EXPECT_EQ(z.Click(v.ColumnOfBar(14), 10), 0);  // fewer than 4 bars: no zoom
    EXPECT_EQ(v.FirstBar, 10);
    EXPECT_EQ(v.LastBar, 30);
  }
  // Narrow bars: the first bar walks left over the bars sharing the clicked column.
  Pane n(FakeBars::Daily(1000, 45293, false), 100, 300);
  n.view.SetRange(1, 1000);
  TZoomTool z(n.view);
  z.Click(50, 0);
  EXPECT_EQ(z.FirstBar, 496);
  z.Click(60, 0);
  EXPECT_EQ(n.view.FirstBar, 496);
  EXPECT_EQ(n.view.LastBar, 605);
}


TEST(PriceLabelSteps, StepsAndValues) {
  struct {
    double span;
    bool fractional;
    double step;
  } cases[] = {{12.0, false, 1.0}, {0.03, false, 0.005}, {1500, false, 100}, {3.0, true, 0.5},
               {0.3, false, 0.05}, {0.3, true, 0.125},   {0.6, true, 0.125}};
  for (auto c : cases) {
    double p = 0;
    EXPECT_NEAR(PriceLabelStep(c.span, c.fractional, &p), c.step, 1e-12) << c.span;
  }
  EXPECT_EQ(PriceLabelStep(0, false), 0);
  // A pane from 100 to 112 of 300 px with text 12 px high: labels 100..112 kept 0.01 inside.
  auto v = PriceLabelValues(112, 12, 12, 300, false);
  ASSERT_EQ(v.size(), 11u);
  EXPECT_DOUBLE_EQ(v.front(), 101);
  EXPECT_DOUBLE_EQ(v.back(), 111);
  // A tiny span next to a large price stays bounded.
  EXPECT_LE(PriceLabelValues(1e7, 1e-3, 12, 300, false, 50).size(), 50u);
}

}  // namespace vx
