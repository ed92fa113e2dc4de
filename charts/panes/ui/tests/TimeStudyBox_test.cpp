// The time-study pane: its value scale, time band, legend, crosshair and printing.
#include "charts/panes/ui/VxTimeStudyBox.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <cstdint>
#include <vector>

#include "objects/tests/FakeChart.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

using namespace vx;
using namespace vx::test;

namespace {

// An analysis with a given value range (none when not Ranged) that draws a line from its low at
// the first visible bar to its high at the last.
class RangeAnalysis : public TVxAnalysis {
 public:
  RangeAnalysis(IAnalysisView& view, IAnalysisPane& pane, float low, float high, bool ranged)
      : TVxAnalysis(view), pane_(pane), low_(low), high_(high), ranged_(ranged) {}
  bool GetValueRange(int32_t, int32_t, float& max, float& min) const override {
    max = high_;
    min = low_;
    return ranged_;
  }
  void Draw(TCanvas& canvas) override {
    canvas.Pen = TPen{clBlue, 1, TPenStyle::Solid, TPenMode::Copy};
    if (pane_.MoveToValue(canvas, View.XOfBar(View.FirstVisibleBar()), low_))
      pane_.LineToValue(canvas, View.XOfBar(View.LastVisibleBar()), high_);
  }
  void GetElementName(std::string& name) const override { name = "test"; }

 private:
  IAnalysisPane& pane_;
  float low_, high_;
  bool ranged_;
};

struct TimeStudyTest : ::testing::Test {
  TServices services;  // the values' legend off
  QWidget window;
  TVxChartBox* box = new TVxChartBox(&window);
  TVxTimeStudyBox* pane = new TVxTimeStudyBox(&window);
  TChartBoxAnalysisView view{*box};

  TimeStudyTest() {
    services.Settings.ShowIndicatorValues = false;
    box->SetServices(services);
    box->resize(400, 300);
    auto bars = std::make_unique<FakeBars>(FakeBars::Daily(40, 45293, true, 5));
    box->Chart = std::move(bars);
    box->AttachLoadedChart();
    box->View.SetRange(1, 40);
    pane->LinkTo(*box);
    pane->resize(400, 106);
  }
  double DateOf(int bar) const { return box->Chart->Bar(bar).Date; }
  int Col(int bar) const { return *pane->XToColumn(box->BarToX(box->Chart->Bar(bar))); }
  QImage Content() {
    pane->InvalidateContent();
    pane->RenderContent();
    return pane->ContentImage();
  }
  static int Count(const QImage& img, TColor c, int row = -1) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((row < 0 || y == row) && ColorOfRgb(img.pixel(x, y)) == c) ++n;
    return n;
  }
};

}  // namespace

TEST_F(TimeStudyTest, ValueScaleFixedOrFittedToTheAnalysis) {
  pane->SetValueRange(-50, 50);
  EXPECT_EQ(pane->ValueToRow(50), 2);
  EXPECT_EQ(pane->ValueToRow(0), 52);
  EXPECT_EQ(pane->ValueToRow(-50), 102);

  // No analysis, or one that gives no range: 105 down to -105.
  pane->resize(400, 210);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(0), 104);
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, -3, 9, false);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(0), 104);

  pane->resize(400, 106);
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, -50, 50, true);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(50), 2);
  EXPECT_EQ(pane->ValueToRow(-50), 102);
  // A flat indicator is scaled 0..100.
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, 7, 7, true);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(100), 2);
  EXPECT_EQ(pane->ValueToRow(0), 102);
}

// The pane's own value range reaches a line of many points a column as it reaches each point:
// the picture equals drawing every point, values beyond the range included.
TEST_F(TimeStudyTest, LinesOfManyPointsDrawTheSamePictureAsEveryPoint) {
  pane->SetValueRange(-50, 50);
  const double x0 = view.XOfBar(1), x1 = view.XOfBar(40);
  std::vector<double> xs, ys;
  std::uint32_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    xs.push_back(x0 + (x1 - x0) * i / 20000.0);
    ys.push_back(i % 331 == 0 ? std::nan("") : double(int(seed >> 16) % 1301 - 650) / 10.0);
  }
  auto picture = [&](bool everyPoint) {
    QImage img(400, 106, QImage::Format_RGB32);
    img.fill(Qt::white);
    GdiCanvas c(img);
    c.Pen = TPen{clRed, 1, TPenStyle::Solid, TPenMode::Copy};
    if (everyPoint) {
      bool started = false;
      for (std::size_t i = 0; i < xs.size(); ++i)
        if (std::isfinite(ys[i]))
          started = started ? (pane->LineToValue(c, xs[i], ys[i]), true)
                            : pane->MoveToValue(c, xs[i], ys[i]);
    } else {
      pane->LineThroughValues(c, xs.data(), ys.data(), int(xs.size()));
    }
    return c.Image().copy();
  };
  const QImage every = picture(true);
  EXPECT_EQ(picture(false), every);
  EXPECT_GT(Count(every, clRed), 1000);
}

// A histogram of many bars a column: each column drawn once shows what every stroke drawn in
// turn shows, strokes of either colour, of no length and beyond the range or the picture
// included.
TEST_F(TimeStudyTest, HistogramsOfManyBarsDrawTheSamePictureAsEveryStroke) {
  pane->SetValueRange(-50, 50);
  const double x0 = view.XOfBar(1), x1 = view.XOfBar(40);
  std::vector<double> xs, vs;
  std::vector<uint8_t> ups;
  std::uint32_t seed = 11;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // A few beyond the right edge of the picture as well.
    xs.push_back(x0 + (x1 - x0) * 1.05 * i / 20000.0);
    vs.push_back(i % 97 == 0 ? 0.0 : double(int(seed >> 16) % 1301 - 650) / 10.0);
    ups.push_back((seed >> 8) % 3 != 0);
  }
  auto picture = [&](bool everyStroke) {
    QImage img(400, 106, QImage::Format_RGB32);
    img.fill(Qt::white);
    GdiCanvas c(img);
    c.Pen = TPen{clBlack, 1, TPenStyle::Solid, TPenMode::Copy};
    if (everyStroke)
      pane->IAnalysisPane::StrokesFromZero(c, xs.data(), vs.data(), ups.data(), int(xs.size()),
                                           clBlue, clFuchsia);
    else
      pane->StrokesFromZero(c, xs.data(), vs.data(), ups.data(), int(xs.size()), clBlue,
                            clFuchsia);
    return c.Image().copy();
  };
  const QImage every = picture(true);
  EXPECT_EQ(picture(false), every);
  EXPECT_GT(Count(every, clBlue), 1000);
  EXPECT_GT(Count(every, clFuchsia), 1000);
}

TEST_F(TimeStudyTest, BandLinesAtTheTopOrBottomEqualOffsetsDrawNoLine) {
  TTimeBand band;
  band.Time = DateOf(10);
  band.PrevTime = DateOf(5);
  band.TopLeft = band.TopRight = 2;  // equal: no upper line
  band.BottomLeft = 1;
  band.BottomRight = 9;
  pane->SetTimeBand(band);
  QImage img = Content();
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Count(img, clPurple, row), 0) << row;
  // Teal from the column of bar 6 to that of bar 14 on row 6, three pixels wide.
  EXPECT_EQ(ColorOfRgb(img.pixel((Col(6) + Col(14)) / 2, 6)), clTeal);
  EXPECT_EQ(ColorOfRgb(img.pixel(Col(6) - 3, 6)), clWhite);
  EXPECT_EQ(ColorOfRgb(img.pixel(Col(14) + 3, 6)), clWhite);

  band.TopLeft = 0;
  band.TopRight = 28;
  band.BottomLeft = band.BottomRight = 0;  // no lower line and no lower text
  band.IsHigh = true;                      // rows height - 6 and - 3, partly under the legend's box
  pane->SetTimeBand(band);
  img = Content();
  EXPECT_EQ(ColorOfRgb(img.pixel(Col(37), 106 - 6)), clPurple);
  EXPECT_EQ(Count(img, clTeal), 0);
  EXPECT_EQ(Count(img, clPurple, 6), 0);
}

TEST_F(TimeStudyTest, ValidateTimeBandDropsABandOutsideTheReloadedBars) {
  TTimeBand band;
  band.Time = DateOf(30);
  band.PrevTime = DateOf(20);
  band.TopRight = 3;
  pane->SetTimeBand(band);
  pane->ValidateTimeBand();
  EXPECT_TRUE(pane->TimeBandOn);
  // The bars now end before the band's date (future bars do not count).
  static_cast<FakeBars&>(*box->Chart).real = 25;
  pane->ValidateTimeBand();
  EXPECT_FALSE(pane->TimeBandOn);
  // A date before bar 1.
  static_cast<FakeBars&>(*box->Chart).real = 40;
  band.PrevTime = DateOf(1) - 3;
  pane->SetTimeBand(band);
  pane->ValidateTimeBand();
  EXPECT_FALSE(pane->TimeBandOn);
}

TEST_F(TimeStudyTest, APrintAt600DpiStaysInItsRectangle) {
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, -100, 100, false);  // fixed scale
  TTimeBand band;
  band.Time = DateOf(10);
  band.PrevTime = DateOf(8);
  band.TopRight = 12;
  band.BottomRight = 6;
  band.Name = "ES";
  pane->SetTimeBand(band);
  services.Settings.ShowIndicatorValues = true;
  QImage page(3000, 2400, QImage::Format_RGB32);
  page.fill(Qt::yellow);
  page.setDotsPerMeterX(23622);  // 600 dpi
  page.setDotsPerMeterY(23622);
  GdiCanvas canvas(page);
  pane->SetPrintRect(400, 900, 2900, 1560);
  RenderContext ctx = pane->PrintContext(canvas);
  pane->Render(ctx);
  int inside = 0, blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const bool in = x >= 400 && x < 2900 && y >= 900 && y < 1560;
      const TColor c = ColorOfRgb(page.pixel(x, y));
      if (!in) {
        ASSERT_EQ(c, clYellow) << x << "," << y;
      } else if (c != clWhite) {
        ++inside;
      }
      if (c == clBlue) ++blue;
    }
  EXPECT_GT(inside, 0);
  EXPECT_GT(blue, 0) << "the analysis drew in the rectangle";
  // 3 pixels on the screen are 19 at 600 dpi: the upper line is 19 wide around row 900 + 19.
  int top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (ColorOfRgb(page.pixel(x, y)) == clPurple && y < 1200) top = std::min(top, y), bottom = y;
  EXPECT_GE(top, 909);
  EXPECT_LE(bottom, 929);
  EXPECT_GE(bottom - top, 16);
}

// The band legend on paper: the name, the upper, the overlap and the lower texts one after the
// other with the screen's 8-pixel gaps in proportion (50 at 600 dpi), on a white box holding them
// all, from the pane's left on the page.
TEST_F(TimeStudyTest, APrintedBandLegendKeepsItsGapsInProportion) {
  TTimeBand band;
  band.Time = DateOf(10);
  band.PrevTime = DateOf(8);
  band.TopLeft = 1;
  band.TopRight = 12;
  band.BottomLeft = 2;
  band.BottomRight = 6;
  band.Name = "ES";
  pane->SetTimeBand(band);
  pane->BarDateText = [](int bar) { return "b" + std::to_string(bar); };
  TRecordingCanvas page(3000, 2400, 6, 12, 600);
  pane->SetPrintRect(400, 900, 2900, 1560);
  pane->PrintContents(page);
  std::vector<TRecordingCanvas::Entry> texts;
  for (const auto& e : page.Of(TRecordingCanvas::Op::Text))
    if (e.Y1 == 1560 - 12) texts.push_back(e);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].Text, "ES  ");
  EXPECT_EQ(texts[1].Text, "b11--b22");  // upper: bars 10 + 1 .. 10 + 12
  EXPECT_EQ(texts[2].Text, "b11--b14");  // overlap
  EXPECT_EQ(texts[3].Text, "b10--b14");  // lower: bars 8 + 2 .. 8 + 6
  EXPECT_EQ(texts[0].X1, 400 + 50);
  EXPECT_EQ(texts[1].X1, texts[0].X2);
  EXPECT_EQ(texts[2].X1, texts[1].X2 + 50);
  EXPECT_EQ(texts[3].X1, texts[2].X2 + 50);
  TRecordingCanvas::Entry box{};
  for (const auto& e : page.Of(TRecordingCanvas::Op::Fill))
    if (e.Brush.Color == clWhite && e.Y2 == 1560) box = e;
  EXPECT_EQ(box.X1, 450);
  EXPECT_GE(box.X2, texts[3].X2);
}

TEST_F(TimeStudyTest, TheCrosshairIsOverlayStateOverTheContentImage) {
  const QImage content = Content();
  pane->CrosshairPending = true;
  pane->MoveCrosshair(120, 40);
  QImage shown = pane->ShownImage();
  EXPECT_NE(shown, content);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      if (x == 120) continue;
      ASSERT_EQ(shown.pixel(x, y), content.pixel(x, y));
    }
  // A repaint keeps the line; the next move leaves no trace of the old one.
  pane->InvalidateContent();
  EXPECT_EQ(pane->ShownImage(), shown);
  pane->MoveCrosshair(200, 40);
  shown = pane->ShownImage();
  for (int y = 0; y < shown.height(); ++y) ASSERT_EQ(shown.pixel(120, y), content.pixel(120, y));
  pane->HideCrosshair();
  EXPECT_EQ(pane->ShownImage(), content);
}

}  // namespace vx
