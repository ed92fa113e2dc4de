#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/studies/Analysis.h"
#include "charts/panes/PriceAxis.h"
#include "objects/view/PriceLabelSteps.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {
namespace {

TEST(PriceLabelStep, StepTable) {
  struct Case {
    double span;
    bool fractional;
    double decade;
    double step;
  } cases[] = {
      {12.0, false, 10, 1.0},     // 10 divisions: between 0.5 p and 1.5 p
      {0.03, false, 0.1, 0.005},  // trunc(-1.52) = -1, 20 divisions
      {60, false, 10, 10},        // above 5.5 p: 1 division
      {3, false, 1, 0.5},        {2, false, 1, 0.2},
      {0.2, false, 1, 0.02},    // trunc(-0.7) = 0, 50 divisions
      {-12.0, false, 10, 1.0},  // the size of the span counts
      {2, true, 1, 0.25},       // 1/32nds: a step of 0.2 snaps to 1/4
      {0.4, true, 1, 0.125},    // 0.05 snaps to 1/8, the finest
      {3, true, 1, 0.5},
  };
  for (const auto& c : cases) {
    double decade = 0;
    EXPECT_NEAR(PriceLabelStep(c.span, c.fractional, &decade), c.step, 1e-12) << c.span;
    EXPECT_DOUBLE_EQ(decade, c.decade) << c.span;
  }
  EXPECT_EQ(PriceLabelStep(NAN, false), 0);
}

TEST(PriceLabelValues, QuarterLineEdgesAreLeftFree) {
  // Height 100, text 12: a quarter line is 3 rows, in prices 0.36 of a span of 12.
  auto v = PriceLabelValues(110.5, 12.0, 12, 100, false);  // bottom 98.5
  ASSERT_EQ(v.size(), 12u);
  EXPECT_DOUBLE_EQ(v.front(), 99);
  EXPECT_DOUBLE_EQ(v.back(), 110);
  v = PriceLabelValues(110.2, 12.0, 12, 100, false);  // 110 lies 0.2 below the top edge
  EXPECT_DOUBLE_EQ(v.back(), 109);
  v = PriceLabelValues(110.7, 12.0, 12, 100, false);  // bottom 98.7: 99 lies 0.3 above it
  EXPECT_DOUBLE_EQ(v.front(), 100);
  // A scale reaching below 0 labels its negative part as well (start -10, not 0).
  v = PriceLabelValues(3.5, 12.0, 12, 100, false);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_DOUBLE_EQ(v.front(), -8);
  // A span of 0.03 gives exact multiples of 0.005.
  v = PriceLabelValues(1.25, 0.03, 12, 300, false);
  ASSERT_FALSE(v.empty());
  EXPECT_NEAR(v.front(), 1.225, 1e-12);
  EXPECT_NEAR(v[1] - v[0], 0.005, 1e-12);
}

TEST(PriceTag, Text) {
  EXPECT_EQ(PriceTagText("12.50"), " 12.50        ");
  EXPECT_EQ(PriceTagText(std::string(25, '9')),
            " " + std::string(21, '9') + "       ");  // cut to 29
}

struct FakeAxisHost : IPriceAxisHost {
  double top = 110.5, span = 12.0;
  int height = 100;
  bool lastPrice = true, waiting = false;
  int lastVisible = 50, real = 50;
  bool HasChart() const override { return true; }
  double TopValue() const override { return top; }
  double ValueSpan() const override { return span; }
  std::optional<int> ValueToRow(double p) const override {
    return static_cast<int>(std::nearbyint(height * (top - p) / span - 1));
  }
  std::string FormatPrice(double p) const override {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", p);
    return b;
  }
  int PriceFormatCode() const override { return 2; }
  bool ShowLastPrice() const override { return lastPrice; }
  int LastVisibleBar() const override { return lastVisible; }
  int RealBarCount() const override { return real; }
  float CloseOfBar(int bar) const override { return 100.0f + bar / 10.0f; }
  bool ReloadWaiting() const override { return waiting; }
};

TEST(PriceAxis, LabelsTicksAxisAndNegativesInRed) {
  FakeAxisHost host;
  host.lastPrice = false;
  host.top = 3.5;  // a spread: -8.5 .. 3.5
  TRecordingCanvas canvas(60, 100, 6, 12);
  auto values = PaintPriceAxis(canvas, host, 100);
  ASSERT_EQ(values.size(), 12u);  // -8 .. 3
  auto texts = canvas.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(texts.size(), values.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].Font.Color, values[i] < 0 ? clRed : clBlack) << texts[i].Text;
    EXPECT_EQ(texts[i].X1, 10);  // axis at column 6, label 4 to the right
  }
  EXPECT_EQ(texts.front().Text, "-8.00");
  EXPECT_EQ(texts.back().Text, "3.00");
  // Label 0.00: row round(100 x 3.5 / 12 - 1) = 28, text raised by half its height.
  EXPECT_EQ(texts[8].Text, "0.00");
  EXPECT_EQ(texts[8].Y1, 28 - 6);
  EXPECT_EQ(canvas.Font.Color, clBlack);
  auto lines = canvas.Of(TRecordingCanvas::Op::Line);
  ASSERT_EQ(lines.size(), values.size() + 1);
  EXPECT_EQ(lines[0].X1, 9);  // ticks run from 6 + 3 to 6
  EXPECT_EQ(lines[0].X2, 6);
  EXPECT_EQ(lines.back().X1, 6);  // the axis from the top row to the bottom row
  EXPECT_EQ(lines.back().Y1, -1);
  EXPECT_EQ(lines.back().Y2, 99);
}

TEST(PriceAxis, LabelsNearTheEdgesKeepTheirTextInside) {
  // 110.5 .. 98.5 over 100 rows, text 12 high: 110 sits on row 3 and 99 on row 95, each within
  // half a line of an edge; their ticks stay on their rows, their texts inside rows 0 .. 99.
  FakeAxisHost host;
  host.lastPrice = false;
  TRecordingCanvas canvas(60, 100, 6, 12);
  const auto values = PaintPriceAxis(canvas, host, 100);
  ASSERT_EQ(values.size(), 12u);
  const auto texts = canvas.Of(TRecordingCanvas::Op::Text);
  const auto ticks = canvas.Of(TRecordingCanvas::Op::Line);
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts.back().Text, "110.00");
  EXPECT_EQ(ticks[11].Y1, 3);
  EXPECT_EQ(texts.back().Y1, 0);
  EXPECT_EQ(texts.front().Text, "99.00");
  EXPECT_EQ(ticks[0].Y1, 95);
  EXPECT_EQ(texts.front().Y1, 100 - 12);
  EXPECT_EQ(texts[2].Y1, 78 - 6);  // 101 on row round(100 x 9.5 / 12 - 1) = 78: as ever
}

TEST(PriceAxis, LastPriceTagColours) {
  struct Case {
    int lastVisible;
    bool waiting;
    TColor text, back;
    std::string price;
  } cases[] = {
      {50, false, clBlack, clYellow, "105.00"},
      {50, true, clBlack, clRed, "105.00"},
      {60, false, clBlack, clYellow,
       "105.00"},                              // a future bar is last visible: the last real close
      {40, false, clWhite, clGray, "104.00"},  // the last real bar is scrolled off
  };
  for (const auto& c : cases) {
    FakeAxisHost host;
    host.lastVisible = c.lastVisible;
    host.waiting = c.waiting;
    TRecordingCanvas canvas(60, 100, 6, 12);
    canvas.Brush = TBrush{clSilver, TBrushStyle::Solid};
    DrawLastPrice(canvas, host, 6);
    auto t = canvas.Of(TRecordingCanvas::Op::Text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Text, " " + c.price + "        ");
    EXPECT_EQ(t[0].Font.Color, c.text);
    EXPECT_EQ(t[0].Brush.Color, c.back);
    EXPECT_EQ(t[0].X1, 6);
    EXPECT_EQ(canvas.Brush.Color, clSilver);
    EXPECT_EQ(canvas.Font.Color, clBlack);
  }
  FakeAxisHost host;
  TRecordingCanvas canvas(60, 100, 6, 12);
  DrawPriceCursor(canvas, host, 104.5);  // row round(100 x 6 / 12 - 1) = 49
  auto t = canvas.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Font.Color, clWhite);
  EXPECT_EQ(t[0].Brush.Color, clNavy);
  EXPECT_EQ(t[0].Y1, 49 - 6);
}

TEST(PriceStudyColumn, WithoutAnalysisOnlyTheBackground) {
  TRecordingCanvas canvas(30, 200);
  PaintPriceStudyColumn(canvas, nullptr, 0, 0, 30, 200, 0x123456, clBlack);
  ASSERT_EQ(canvas.Entries.size(), 1u);
  EXPECT_EQ(canvas.Entries[0].Kind, TRecordingCanvas::Op::Fill);
  EXPECT_EQ(canvas.Entries[0].Brush.Color, 0x123456);
  EXPECT_EQ(canvas.Entries[0].X2, 29);
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::Solid);

  struct View : IAnalysisView {
    int RealBarCount() const override { return 1; }
    int BarOfDate(double) const override { return 1; }
    std::string FormatPrice(float) const override { return ""; }
  } view;
  struct Histogram : TVxAnalysis {
    using TVxAnalysis::TVxAnalysis;
    void Draw(TCanvas& c) override { c.TextOut(1, 1, "H"); }
  } histogram(view);
  TRecordingCanvas c2(30, 200);
  PaintPriceStudyColumn(c2, &histogram, 0, 0, 30, 200, 0x123456, clBlack);
  ASSERT_EQ(c2.Entries.size(), 1u);
  EXPECT_EQ(c2.Entries[0].Text, "H");
}

}  // namespace
}  // namespace vx
