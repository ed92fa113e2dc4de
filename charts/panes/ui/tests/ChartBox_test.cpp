#include "charts/panes/ui/VxChartBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <pugixml.hpp>

#include "objects/tests/FakeChart.h"
#include "core/services/ScriptedPrompt.h"
#include "objects/BarLabel.h"
#include "objects/PriceLevel.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/testsupport/TempDir.h"
#include "objects/view/ZoomTool.h"

namespace vx {

using namespace vx;
using namespace vx::test;

namespace {

// Ten wide daily bars: bar i opens at 100 + i, closes 4 higher (rising) or lower (falling on even
// bars), with highs and lows 6 beyond.
FakeBars TenBars(int future = 0) {
  FakeBars f = FakeBars::Daily(10, 45293, true, future);
  for (auto& b : f.bars) {
    const float o = 100 + b.Number;
    const float c = b.Number % 2 ? o + 4 : o - 4;
    b.Open = o;
    b.Close = c;
    b.High = std::max(o, c) + 6;
    b.Low = std::min(o, c) - 6;
  }
  return f;
}

struct PaneFixture : ::testing::Test {
  TVxChartBox box;
  FakeBars* bars = nullptr;

  void Load(FakeBars f, int width = 400, int height = 300) {
    box.resize(width, height);
    auto owned = std::make_unique<FakeBars>(std::move(f));
    bars = owned.get();
    box.Chart = std::move(owned);
    box.AttachLoadedChart();
    box.View.SetRange(1, bars->real);
  }
  QImage Content() {
    box.InvalidateContent();
    box.RenderContent();
    return box.ContentImage();
  }
  TColor At(const QImage& img, int x, int y) { return ColorOfRgb(img.pixel(x, y)); }
  int Col(int n) { return box.ColumnOfBar(n); }
  int Row(float p) { return *box.ValueToRow(p); }
};

}  // namespace

TEST_F(PaneFixture, BackgroundOnlyWithoutAChartAndNoPaintWithoutASpan) {
  box.resize(50, 40);
  box.ChartBackground = clYellow;
  QImage img = box.ShownImage();
  EXPECT_EQ(At(img, 0, 0), clYellow);
  EXPECT_EQ(At(img, 49, 39), clYellow);

  Load(TenBars());
  const QImage painted = Content();
  box.View.XSpan = 0;  // no span: the last picture stays
  box.ChartBackground = clRed;
  box.InvalidateContent();
  EXPECT_EQ(box.ShownImage(), painted);
}

TEST_F(PaneFixture, OhlcBarsLeaveTheLowPixelAndDrawThreePixelTicks) {
  Load(TenBars());
  const QImage img = Content();
  const TBarValues b = bars->Bar(3);  // rising: open 103, close 107
  const int c = Col(3);
  EXPECT_EQ(At(img, c, Row(b.High)), clBlack);
  EXPECT_EQ(At(img, c, Row(b.Low) - 1), clBlack);
  EXPECT_EQ(At(img, c, Row(b.Low)), clWhite);
  EXPECT_EQ(At(img, c - 2, Row(b.Open)), clBlack);
  EXPECT_EQ(At(img, c - 3, Row(b.Open)), clWhite);
  EXPECT_EQ(At(img, c + 2, Row(b.Close)), clBlack);
  EXPECT_EQ(At(img, c + 3, Row(b.Close)), clWhite);
  EXPECT_EQ(At(img, c + 1, Row(b.Open)), clWhite);
}

TEST_F(PaneFixture, ColourBarsAndColourByPeriod) {
  Load(TenBars());
  box.State.SetBarType(3);
  QImage img = Content();
  for (int n : {3, 4}) {
    const TBarValues b = bars->Bar(n);
    const TColor body = b.Close > b.Open ? box.ColorBarIncreasing : box.ColorBarDecreasing;
    const int c = Col(n);
    EXPECT_EQ(At(img, c, Row(b.High)), box.ColorBarBackground) << n;
    EXPECT_EQ(At(img, c, Row(b.Low)), box.ColorBarBackground) << n;  // last pixel set as well
    EXPECT_EQ(At(img, c, (Row(b.Open) + Row(b.Close)) / 2), body) << n;
    EXPECT_EQ(At(img, c - 2, Row(b.Open)), body) << n;
    EXPECT_EQ(At(img, c + 2, Row(b.Close)), body) << n;
  }

  // Daily bars take the colour of their week's parity (day number div 7).
  box.State.SetBarType(4);
  img = Content();
  for (int n = 1; n <= 10; ++n) {
    const TBarValues b = bars->Bar(n);
    const TColor want = (static_cast<long>(b.Date) / 7) % 2 ? box.Period1 : box.Period2;
    EXPECT_EQ(At(img, Col(n), Row(b.High)), want) << n;
  }
  EXPECT_NE(box.Period1, box.Period2);
  bars->periodicity = 'W';
  img = Content();
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(At(img, Col(n), Row(bars->Bar(n).High)), clBlack);
}

TEST_F(PaneFixture, CandlesticksAndDoji) {
  FakeBars f = TenBars();
  f.bars[4].Close = f.bars[4].Open;  // bar 5 is a doji
  Load(f);
  box.State.SetBarType(0);
  box.CandleUp = clYellow;
  box.CandleDown = clBlue;
  const QImage img = Content();
  auto inside = [&](int n) {
    const TBarValues b = bars->Bar(n);
    return At(img, Col(n) + 1, (Row(b.Open) + Row(b.Close)) / 2);
  };
  EXPECT_EQ(inside(3), clYellow);
  EXPECT_EQ(inside(4), clBlue);
  // The doji: a black line from column - 3 up to, not including, column + 3.
  const int c = Col(5), r = Row(bars->Bar(5).Open);
  EXPECT_EQ(At(img, c - 3, r), clBlack);
  EXPECT_EQ(At(img, c + 2, r), clBlack);
  EXPECT_EQ(At(img, c + 3, r), clWhite);
  EXPECT_EQ(At(img, c + 2, r - 1), clWhite);
}

TEST_F(PaneFixture, LineThroughClosesRunsIntoTheFutureInWhite) {
  Load(TenBars(3));
  box.State.SetBarType(1);
  box.ChartBackground = clYellow;
  box.View.SetRange(1, 13);
  const QImage img = Content();
  EXPECT_EQ(At(img, Col(4), Row(bars->Bar(4).Close)), clBlack);
  EXPECT_EQ(At(img, Col(11), Row(bars->Bar(11).Close)), clWhite);
  EXPECT_EQ(At(img, Col(3), Row(bars->Bar(3).High)), clYellow);  // no bar drawn
}

TEST_F(PaneFixture, ProvisionalLastBarIsRedButTheHotBarStaysFuchsia) {
  FakeBars f = TenBars(2);
  f.provisional = true;
  Load(f);
  for (int style : {0, 2, 3, 4}) {
    box.State.SetBarType(style);
    const QImage img = Content();
    const TBarValues last = bars->Bar(10);
    EXPECT_EQ(At(img, Col(10), Row(last.High) + 1), clRed) << style;
    EXPECT_NE(At(img, Col(9), Row(bars->Bar(9).High) + 1), clRed) << style;

    box.DrawHotBar(10);
    QImage shown = box.ShownImage();
    EXPECT_EQ(At(shown, Col(10), Row(last.High) + 1), clFuchsia) << style;
    box.HideHotBar();
    EXPECT_EQ(box.ShownImage(), img) << style;
  }
  box.State.SetBarType(1);  // line through closes: no red, no hot bar
  const QImage img = Content();
  box.DrawHotBar(10);
  EXPECT_EQ(box.ShownImage(), img);
  // With the bars hidden the hot bar is not drawn either (it is only followed).
  box.State.SetBarType(0);
  box.State.SetBarsVisibility(vsBarsHidden);
  const QImage hidden = Content();
  box.DrawHotBar(10);
  EXPECT_EQ(box.ShownImage(), hidden);
}

TEST_F(PaneFixture, CrosshairIsAnOverlayThatLeavesNoTrace) {
  Load(TenBars());
  const QImage content = Content();
  box.CrosshairPending = true;
  box.MoveCrosshair(100, 150);
  QImage shown = box.ShownImage();
  EXPECT_EQ(At(shown, 100, 3), clWhite ^ clGray);
  EXPECT_EQ(At(shown, 3, 150), clWhite ^ clGray);
  // A repaint of the contents keeps it; the next move leaves nothing of the old lines.
  box.InvalidateContent();
  shown = box.ShownImage();
  EXPECT_EQ(At(shown, 100, 3), clWhite ^ clGray);
  box.MoveCrosshair(200, 60);
  shown = box.ShownImage();
  for (int y = 0; y < 300; ++y) {
    if (y == 60) continue;
    EXPECT_EQ(shown.pixel(100, y), content.pixel(100, y)) << y;
  }
  box.HideCrosshair();
  EXPECT_FALSE(box.CrosshairDrawn);
  EXPECT_EQ(box.ShownImage(), box.ContentImage());
  EXPECT_EQ(box.CrosshairBar(), 6);  // x 5.5 rounds to even
}

TEST_F(PaneFixture, ZoomBandIsAnOverlay) {
  Load(TenBars());
  const QImage content = Content();
  TZoomTool tool(box.View);
  box.SetZoomBand(&tool);
  tool.Click(Col(2), 10);
  tool.MouseMove(Col(6), 10);
  EXPECT_NE(box.ShownImage(), content);
  tool.Click(Col(7), 10);
  EXPECT_EQ(box.View.FirstBar, 2);
  EXPECT_EQ(box.View.LastBar, 7);
  const QImage zoomed = Content();  // rendered first: argument order is up to the compiler
  EXPECT_EQ(box.ShownImage(), zoomed);
}

TEST_F(PaneFixture, PrintAt600DpiStaysInsideItsRectangle) {
  Load(TenBars());
  box.State.SetBarType(2);
  box.State.SetThickBars();
  box.SetScreenDpiX(96);
  QImage page(3000, 2600, QImage::Format_RGB32);
  page.fill(Qt::white);
  page.setDotsPerMeterX(23622);
  page.setDotsPerMeterY(23622);
  GdiCanvas canvas(page);
  box.SetPrintRect(100, 200, 100 + 2500, 200 + 1875);
  box.ChartBackground = clYellow;
  RenderContext ctx = box.PrintContext(canvas);
  ASSERT_EQ(ctx.DpiX, 600);
  box.Render(ctx);
  int outside = 0, inside = 0, black = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const TColor c = ColorOfRgb(page.pixel(x, y));
      const bool in = x >= 100 && x < 2600 && y >= 200 && y < 2075;
      if (!in && c != clWhite) ++outside;
      if (in && c == clYellow) ++inside;
      if (c == clBlack) ++black;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 2500 * 1875 / 2);
  EXPECT_GT(black, 10 * 12 * 100);  // thick bars: 12 pixels wide
  // The open tick of bar 3 reaches s(3) = 19 pixels left of the 12-pixel bar's centre.
  const TBarValues b = bars->Bar(3);
  const int col =
      static_cast<int>(std::nearbyint((3 - box.View.XOrigin) * 2500 / box.View.XSpan)) + 100;
  const int row = static_cast<int>(
      std::nearbyint(200 + 1875 * (box.View.TopValue - b.Open) / box.View.ValueSpan - 1));
  EXPECT_EQ(ColorOfRgb(page.pixel(col - 15, row)), clBlack);
  EXPECT_EQ(ColorOfRgb(page.pixel(col - 30, row)), clYellow);
}

TEST_F(PaneFixture, OpenChartMessagesAndLoading) {
  TScriptedPrompt prompt;
  auto& messages = prompt.Messages;
  EXPECT_EQ(box.OpenChart(0, 'D'), -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, "System Error: Trying to create Scenario; Bad ChartNo.");
  EXPECT_FALSE(box.Chart);

  std::vector<TChartLoadRequest> requests;
  box.Loader = [&](const TChartLoadRequest& r) -> std::unique_ptr<IChartBars> {
    requests.push_back(r);
    if (r.ChartNo == 7) return nullptr;
    return std::make_unique<FakeBars>(TenBars());
  };
  EXPECT_EQ(box.OpenChart(7, 'D'), -1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].Text, "Unable to open file.\n\rIt may be missing or corrupted");

  TempDir dir;
  box.SettingsFile = dir.Write("VX.INI", "[Cutoff]\nAuto=500\n");
  EXPECT_EQ(box.OpenChart(3, 'D'), 0);
  EXPECT_EQ(messages.size(), 2u);
  ASSERT_TRUE(box.Chart);
  EXPECT_EQ(box.HotBar, 1);
  EXPECT_EQ(requests.back().Options.MaxBars, 500);
  EXPECT_EQ(requests.back().Options.LoadMode, 1);
  EXPECT_EQ(box.Loading.LoadFromDate(45300), 0);
  EXPECT_EQ(requests.back().Options.LoadMode, 2);
  EXPECT_EQ(requests.back().Options.StartDate, 45300);

  // A live chart the quote service cannot give: its error code and the data-file message.
  box.LiveLoader = [](const TLiveLoadRequest& r, int& error) -> std::unique_ptr<IChartBars> {
    error = r.Symbol == "BAD" ? -7 : 0;
    return error ? nullptr : std::make_unique<FakeBars>(TenBars());
  };
  EXPECT_EQ(box.OpenLiveChart("BAD", "5", false, 'I'), -7);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].Text,
            "Cannot access data file.\n\rCheck that you entered the correct symbol and try again.");
  EXPECT_EQ(box.OpenLiveChart("ES", "5", false, 'I'), 0);
  EXPECT_TRUE(box.IsLive);
  EXPECT_EQ(messages.size(), 3u);
}

TEST_F(PaneFixture, ColoursFromTheSettings) {
  EXPECT_EQ(box.ChartBackground, 16777215);
  EXPECT_EQ(box.ColorBarIncreasing, 32896);
  TempDir dir;
  box.SettingsFile = dir.Write("VX.INI", "[colors]\nChartBackground = 255\nCandleUp=junk\n");
  box.LoadColors();
  EXPECT_EQ(box.ChartBackground, 255);
  EXPECT_EQ(box.CandleUp, 12632256);
  Load(TenBars());
  EXPECT_EQ(At(Content(), 0, 0), clRed);
}

TEST_F(PaneFixture, CaptionOfSpreads) {
  struct Named : FakeBars {
    std::string Name() const override { return "A"; }
  };
  Named n;
  static_cast<FakeBars&>(n) = TenBars();
  box.Chart = std::make_unique<Named>(n);
  EXPECT_EQ(box.Caption(), "A");
  box.Spread.IsSpread = true;
  box.Spread.ChartName = "B";
  struct {
    char op;
    double f1, f2, f3;
    const char* text;
  } cases[] = {{'-', 1, 1, 1, "Spread - (A, B)"},
               {'-', 1, 2, 1, "Spread - (2*A, B)"},
               {'*', 1.5, 1, 0.25, "Product - 1.5*(A, 0.25*B)"},
               {'/', 1, 1, 1, "Ratio - (A, B)"}};
  for (auto c : cases) {
    box.Spread.Operation = c.op;
    box.Spread.Factor1 = c.f1;
    box.Spread.Factor2 = c.f2;
    box.Spread.Factor3 = c.f3;
    EXPECT_EQ(box.Caption(), c.text);
  }
}

TEST_F(PaneFixture, VisiblePriceRangeAndFrozenScale) {
  Load(TenBars());
  float hi = 0, lo = 0;
  box.FreezeScale = true;  // frozen values still -1: not frozen
  box.FreezeScaleMin = -1;
  box.FreezeScaleMax = -1;
  box.VisiblePriceRange(1, 10, hi, lo);
  EXPECT_EQ(hi, 119);                  // bar 9
  EXPECT_EQ(lo, 92);                   // bar 2
  EXPECT_EQ(box.FreezeScaleMax, 119);  // the last range shown is what freezing keeps
  box.FreezeScaleMin = 50;
  box.FreezeScaleMax = 200;
  box.VisiblePriceRange(1, 3, hi, lo);
  EXPECT_EQ(hi, 200);
  EXPECT_EQ(lo, 50);
  box.FreezeScale = false;
  box.VisiblePriceRange(0, 3, hi, lo);  // the walk stays on the chart's bars
  EXPECT_EQ(hi, 113);
  EXPECT_EQ(lo, 92);
}

// The scale spans the visible bars' own low and high at every size of price, and the pane draws
// them from its bottom margin to its top one.
TEST_F(PaneFixture, VisiblePriceRangeIsTheVisibleBarsAtAnySizeOfPrice) {
  struct Case {
    float Low, High;
  } cases[] = {
      {547965000.0f, 848000000.0f},  // above the empty range's bounds
      {5e8f, 9e8f},
      {2191.86f, 3393.52f},
      {0.0002f, 0.0003f},
      {-250.0f, -120.0f},  // a spread's difference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Low);
    FakeBars f = FakeBars::Daily(10);
    for (auto& b : f.bars) {
      const float step = (c.High - c.Low) / 9;
      b.Low = c.Low + step * float(b.Number - 1);
      b.High = b.Number == 10 ? c.High : b.Low + step / 2;
      b.Open = b.Close = b.Low;
    }
    Load(f);
    float hi = 0, lo = 0;
    box.VisiblePriceRange(1, 10, hi, lo);
    EXPECT_EQ(lo, c.Low);
    EXPECT_EQ(hi, c.High);
    EXPECT_NEAR(Row(c.High), box.View.TopMargin, 1);
    EXPECT_NEAR(Row(c.Low), box.height() - 1 - box.View.BottomMargin, 1);
  }
}

TEST_F(PaneFixture, BarsPerDayOfIntradayCharts) {
  FakeBars f;
  f.periodicity = 'I';
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 78; ++i) {
      const int n = static_cast<int>(f.bars.size()) + 1;
      f.bars.push_back({n, 45293 + d + (9.5 * 60 + 5 * i) / 1440.0, 10, 11, 9, 10, 0, 0});
    }
  f.real = 234;
  Load(f);
  EXPECT_EQ(box.BarsPerDay(), 78);
  FakeBars small = f;
  small.bars.resize(3);
  small.real = 3;
  Load(small);
  EXPECT_EQ(box.BarsPerDay(), 0);
  Load(TenBars());
  EXPECT_EQ(box.BarsPerDay(), 1);
}

TEST_F(PaneFixture, StudyHitMarksAndGrid) {
  Load(TenBars());
  box.Hits = {{3, 1}, {5, 4}, {7, 9}};
  QImage img = Content();
  const TBarValues b3 = bars->Bar(3), b5 = bars->Bar(5);
  // Code 1: a fuchsia box below the low (rows low + 2 .. low + 6 at 96 dpi).
  EXPECT_EQ(At(img, Col(3), Row(b3.Low) + 3), clFuchsia);
  EXPECT_EQ(At(img, Col(3), Row(b3.Low) + 8), clWhite);
  // Code 4: a blue caret above the high, its tip 2 rows above it.
  EXPECT_EQ(At(img, Col(5), Row(b5.High) - 2), clBlue);
  EXPECT_EQ(At(img, Col(5) + 2, Row(b5.High) - 6), clBlue);
  int marks = 0;
  for (int y = 0; y < 300; ++y)
    if (At(img, Col(7), y) == clFuchsia || At(img, Col(7), y) == clBlue) ++marks;
  EXPECT_EQ(marks, 0);

  box.Hits.clear();
  box.Grid = true;
  img = Content();
  int silver = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (At(img, x, y) == 0xC0C0C0) ++silver;
  EXPECT_GT(silver, 400);
}

TEST_F(PaneFixture, FarPointsAreSkippedAndLinesGoOnFromTheLastDrawnPoint) {
  Load(TenBars());
  box.View.XOrigin = 0;
  box.View.XSpan = 1;
  box.View.TopValue = 110;
  box.View.ValueSpan = 100;
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  GdiCanvas c(img);
  EXPECT_TRUE(box.MoveToValue(c, 0.05, 60));  // column 0, row 149
  EXPECT_FALSE(box.LineToValue(c, 81, 60));   // column 32400: skipped
  EXPECT_EQ(c.PenX(), 0);
  EXPECT_TRUE(box.LineToValue(c, 0.5, 60));  // on from (0, 149)
  EXPECT_EQ(ColorOfRgb(img.pixel(100, 149)), clBlack);
  box.PlotPixel(c, 80.1, 20);  // 32040: nothing
  box.LogScale = true;
  box.View.LogTopValue = 5;
  box.View.LogValueSpan = 1;
  EXPECT_FALSE(box.MoveToValue(c, 0.25, 0));  // no row for a log of 0
  EXPECT_EQ(c.PenX(), 200);
  // A line to a row far beyond the image is clipped, not walked pixel by pixel.
  c.MoveTo(10, 10);
  c.LineTo(300, 900000000);
  EXPECT_EQ(ColorOfRgb(img.pixel(10, 10)), clBlack);
}

// A line of more points than the pane has columns is drawn from four points a column; the picture
// is the one drawing every point gives, for linear and log scales, thin and wide pens, with gaps
// (no value), points beyond any pixel and a series that jumps from one column's top to its bottom.
TEST_F(PaneFixture, LinesOfManyPointsDrawTheSamePictureAsEveryPoint) {
  struct Case {
    const char* name;
    int bars;
    bool log;
    int width;
  } cases[] = {
      {"10,000 bars", 10000, false, 1},
      {"100,000 bars", 100000, false, 1},
      {"100,000 bars, log scale", 100000, true, 1},
      {"10,000 bars, wide pen", 10000, false, 2},
  };
  for (const Case& k : cases) {
    Load(FakeBars::Daily(k.bars, 2, false), 700, 400);
    box.LogScale = k.log;
    Content();  // the scale of the shown bars
    std::vector<double> xs, ys;
    std::uint32_t seed = 12345;
    const double top = bars->Bar(k.bars).High, step = top / 2000;
    double walk = 0;
    for (int n = 1; n <= k.bars; ++n) {
      seed = seed * 1664525u + 1013904223u;
      walk = std::clamp(walk + step * (int(seed >> 16) % 201 - 100) / 100.0, -top / 8, top / 8);
      double y = std::max(bars->Bar(n).Close + walk, 1.0);
      if (n % 997 == 0) y = std::nan("");                 // a gap
      if (n % 1499 == 0) y = 1e12;                        // beyond any pixel
      if (n % 613 == 0) y = (n / 613) % 2 ? 1.0 : top;  // a jump across the pane
      xs.push_back(box.View.XOfBar(n));
      ys.push_back(y);
    }
    auto picture = [&](bool everyPoint) {
      QImage img(700, 400, QImage::Format_RGB32);
      img.fill(Qt::white);
      GdiCanvas c(img);
      c.Pen = TPen{clBlue, k.width, TPenStyle::Solid, TPenMode::Copy};
      if (everyPoint) {
        bool started = false;
        for (std::size_t i = 0; i < xs.size(); ++i)
          if (std::isfinite(ys[i]))
            started = started ? (box.LineToValue(c, xs[i], ys[i]), true)
                              : box.MoveToValue(c, xs[i], ys[i]);
      } else {
        box.LineThroughValues(c, xs.data(), ys.data(), int(xs.size()));
      }
      return c.Image().copy();
    };
    const QImage every = picture(true);
    EXPECT_EQ(picture(false), every) << k.name;
    int drawnColumns = 0;  // the line crosses the pane
    for (int x = 0; x < every.width(); ++x)
      for (int y = 0; y < every.height(); ++y)
        if (ColorOfRgb(every.pixel(x, y)) == clBlue) {
          ++drawnColumns;
          break;
        }
    EXPECT_GT(drawnColumns, 600) << k.name;
  }
}

TEST_F(PaneFixture, TheWidgetShowsTheComposedImageAndReportsItsPaint) {
  Load(TenBars());
  int painted = 0;
  box.OnAfterPaint = [&](TVxChartBox&) { ++painted; };
  box.CrosshairPending = true;
  box.MoveCrosshair(120, 80);
  const QImage grabbed = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(grabbed, box.ShownImage());
  EXPECT_NE(grabbed, box.ContentImage());
}

namespace {
struct RecordingOverlay : IPriceOverlay {
  std::vector<std::string>* log;
  explicit RecordingOverlay(std::vector<std::string>* l) : log(l) {}
  void Draw(RenderContext&) override { log->push_back("overlay"); }
  void Recalculate() override { log->push_back("recalc"); }
  void DrawLegendValues(int bar, RenderContext&, int& offset) override {
    log->push_back("legend " + std::to_string(bar) + " at " + std::to_string(offset));
    offset += 10;
  }
  bool IsShowing() const override { return true; }
  void WriteXmlElement(pugi::xml_node) const override {}
};
}  // namespace

TEST_F(PaneFixture, PaintOrderPutsBarsOverObjectsAndOverlays) {
  Load(TenBars());
  std::vector<std::string> log;
  box.DrawWaveBands = [&](RenderContext&) { log.push_back("bands"); };
  box.DrawSwings = [&](RenderContext&) { log.push_back("swings"); };
  box.DrawObjects = [&](RenderContext& ctx) {
    log.push_back("objects");
    ctx.Canvas->Brush = TBrush{clRed, TBrushStyle::Solid};
    ctx.Canvas->FillRect(0, 0, 400, 300);
  };
  box.DrawMarker = [&](RenderContext&) { log.push_back("marker"); };
  box.HasPrimarySwings = [] { return true; };
  box.Overlays[osMovingAverage] = std::make_unique<RecordingOverlay>(&log);
  box.Overlays[osBollinger] = std::make_unique<RecordingOverlay>(&log);
  box.ShowChartIndicatorValues = true;
  box.State.ShowSwings();
  const QImage img = Content();
  EXPECT_EQ(log, (std::vector<std::string>{"bands", "swings", "overlay", "overlay", "objects",
                                           "marker", "legend 10 at 0", "legend 10 at 10"}));
  EXPECT_EQ(At(img, Col(3), Row(bars->Bar(3).High)), clBlack);  // bars over the objects
  log.clear();
  box.State.HideSwings();
  box.ShowOverlays = false;
  box.ShowChartIndicatorValues = false;
  Content();
  EXPECT_EQ(log, (std::vector<std::string>{"bands", "objects"}));
  log.clear();
  box.AfterBarsChanged();
  EXPECT_EQ(log, (std::vector<std::string>{"recalc", "recalc"}));
  EXPECT_EQ(box.HotBar, 10);
}

// On paper the overlays' legend starts at the top of the pane's place on the page.
TEST_F(PaneFixture, PrintedOverlayLegendsStartAtThePlotTop) {
  Load(TenBars());
  std::vector<std::string> log;
  box.Overlays[osMovingAverage] = std::make_unique<RecordingOverlay>(&log);
  box.ShowChartIndicatorValues = true;
  box.SetPrintRect(300, 700, 4000, 3000);
  TRecordingCanvas page(5000, 5000, 6, 12, 600);
  box.PrintContents(page);
  EXPECT_EQ(log, (std::vector<std::string>{"overlay", "legend 10 at 700"}));
}

TEST_F(PaneFixture, AReversedRangeUnderAFrozenScaleIsNotPainted) {
  Load(TenBars());
  const QImage painted = Content();
  box.FreezeScale = true;  // frozen at the range just shown, 92..119
  box.View.SetRange(8, 3);
  ASSERT_EQ(box.View.XSpan, -3);  // (3 + 1) - (8 - 1)
  ASSERT_NE(box.View.ValueSpan, 0);
  box.InvalidateContent();
  EXPECT_EQ(box.ShownImage(), painted);  // the last picture stays
}

TEST_F(PaneFixture, PrintedHitMarksKeepTheBarsPenWidth) {
  Load(TenBars());
  box.Hits = {{3, 3}};
  box.SetScreenDpiX(96);
  QImage page(2700, 2200, QImage::Format_RGB32);
  page.fill(Qt::white);
  page.setDotsPerMeterX(23622);
  page.setDotsPerMeterY(23622);
  GdiCanvas canvas(page);
  box.SetPrintRect(100, 200, 100 + 2500, 200 + 1875);
  RenderContext ctx = box.PrintContext(canvas);
  box.Render(ctx);
  // Code 3 at 600 dpi: a caret below the low with its tip at (X, low row + s(4) div 2), drawn
  // with the bars' pen of s(1) = round(6.25) = 6 pixels, not a hairline.
  const TBarValues b = bars->Bar(3);
  const int x =
      static_cast<int>(std::nearbyint((3 - box.View.XOrigin) * 2500 / box.View.XSpan)) + 100;
  const int low = static_cast<int>(
      std::nearbyint(200 + 1875 * (box.View.TopValue - b.Low) / box.View.ValueSpan - 1));
  int blue = 0;
  for (int y = low; y < low + 60; ++y)
    if (ColorOfRgb(page.pixel(x, y)) == clBlue) ++blue;
  EXPECT_GE(blue, 6);
}

// The pane's objects: painted with the content, dragged ones drawn over it and gone without a
// trace after the second draw, details of the object under the mouse.
TEST_F(PaneFixture, ChartObjectsPaintDragAndTellTheirDetails) {
  Load(TenBars());
  box.Objects.ChartSource = nullptr;  // in-memory bars: texts from the price format
  TLine* level =
      box.RootSet().Add(TPrice::CreateAt(&box.Objects, {bars->Bar(5).Date, 113.0f, 0, 0}));
  level->Color = clBlue;
  const QImage content = Content();
  const int row = Row(113);
  EXPECT_EQ(At(content, Col(5) + 20, row), clBlue);
  EXPECT_EQ(At(content, Col(5) - 10, row), clWhite);  // nothing left of its date
  EXPECT_EQ(box.ObjectDetailsAt(Col(5) + 20, row + 3), " 113.00");
  EXPECT_EQ(box.ObjectDetailsAt(Col(5) + 20, row + 10), "");
  EXPECT_EQ(box.Objects.ObjectAt(Col(5) + 20, row + 10), level);

  auto trend = TTrend::CreateAt(&box.Objects, {bars->Bar(2).Date, 100.0f, 0, 0});
  trend->Point2 = {bars->Bar(8).Date, 115.0f, 0, 0};
  trend->Extension = 0;
  trend->DrawXor();
  const QImage dragged = box.ShownImage();
  EXPECT_NE(dragged, content);
  trend->EraseXor();
  EXPECT_EQ(box.ShownImage(), content);
  trend->DrawXor();
  trend.reset();  // a dragged object that goes away leaves the overlay
  EXPECT_EQ(box.ShownImage(), content);

  EXPECT_EQ(box.XOfPoint({bars->Bar(4).Date, 0, 0, 0}), 4);
  EXPECT_EQ(box.XOfPoint({bars->Bar(1).Date - 1, 0, 0, 0}), -1);
  box.State.SetDayCount(vsCalendarDays);
  EXPECT_EQ(box.XOfPoint({bars->Bar(4).Date + 0.5, 0, 0, 0}), bars->Bar(4).Date + 0.5);
}

// A bar label that moves the margins while the pane paints: the pane settles in the same paint
// and the panes beside it (axes, columns) paint again with the new scale.
TEST_F(PaneFixture, BarLabelMarginsReachTheLinkedPanes) {
  struct SidePane : TVxGraphBox {
    int renders = 0;
    bool CanPaint() const override { return true; }
    void PaintContents(RenderContext&) override { ++renders; }
  } side;
  Load(TenBars());
  side.resize(20, 300);
  box.LinkedPanes.push_back(&side);
  Content();
  side.ShownImage();
  side.ShownImage();
  ASSERT_EQ(side.renders, 1);
  const int top = box.View.TopMargin;
  box.RootSet().Add(TBarLabel::CreateAtHigh(&box.Objects, {bars->Bar(5).Date, 115, 0, 0}));
  const QImage settled = Content();
  EXPECT_GT(box.View.TopMargin, top);
  EXPECT_EQ(box.ShownImage(), settled);  // no further paint changes it
  side.ShownImage();
  EXPECT_EQ(side.renders, 2);
  box.LinkedPanes.clear();
}

}  // namespace vx
