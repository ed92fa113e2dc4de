/*
 * Drives the analysis base class through a hand-set view and a recording canvas, so no chart data
 * or screen is needed. The first test changes the view's bar count and checks which answers follow
 * at once and which wait for Calculate. The second writes two analyses under one XML node, then
 * runs the handler that one of them hands out. The last compares recorded fill and text calls with
 * exact pixel positions, and checks which canvas settings survive a legend line.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/studies/Analysis.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

using namespace vx;

namespace {

struct FakeView : IAnalysisView {
  int count = 100;
  int RealBarCount() const override { return count; }
  // Drops the time of day and counts from day 45000, so 45010.5 becomes 45010 and then bar 10.
  int BarOfDate(double d) const override { return static_cast<int>(d) - 45000; }
  std::string FormatPrice(float p) const override { return std::to_string(static_cast<int>(p)); }
};

// Overrides the hooks that the base class calls: the name becomes the XML tag, WriteXml adds
// attributes to the element already created, and clicks shows that the properties handler reached
// this object.
struct RsiLike : TVxAnalysis {
  using TVxAnalysis::TVxAnalysis;
  void GetElementName(std::string& n) const override { n = "rsi"; }
  void WriteXml(pugi::xml_node node) const override { node.append_attribute("length") = 14; }
  void PropertiesClick() override { ++clicks; }
  int clicks = 0;
};

TEST(Analysis, HasBarFollowsTheChartNotTheLastCalculation) {
  FakeView view;
  TVxAnalysis a(view);
  EXPECT_EQ(a.RealBarCount, 100);
  EXPECT_TRUE(a.HasBar(100));
  EXPECT_FALSE(a.HasBar(101));  // first future bar
  view.count = 103;             // new bars arrive, no recalculation yet
  EXPECT_TRUE(a.HasBar(103));
  // HasBar asks the view each time, while the RealBarCount member keeps the value taken at
  // construction, 100, until Calculate refreshes it to 103.
  EXPECT_EQ(a.RealBarCount, 100);
  a.Calculate();
  EXPECT_EQ(a.RealBarCount, 103);
  EXPECT_EQ(a.IndexOfDate(45010.5), 10);
  EXPECT_EQ(a.FormatPrice(12.7f), "12");
  std::string cap;
  a.GetPropertiesCaption(cap);
  EXPECT_EQ(cap, "Properties...");
  a.GetDetailsCaption(cap);
  EXPECT_EQ(cap, "Details...");
  EXPECT_TRUE(a.GetDetailsEnabled());
}

TEST(Analysis, ElementNamedByKind) {
  FakeView view;
  pugi::xml_document doc;
  auto root = doc.append_child("window");
  TVxAnalysis plain(view);
  RsiLike rsi(view);
  // Without an override of GetElementName the tag falls back to the base class name.
  EXPECT_STREQ(plain.WriteXmlElement(root).name(), "TVxAnalysis");
  auto e = rsi.WriteXmlElement(root);
  EXPECT_STREQ(e.name(), "rsi");
  EXPECT_EQ(e.attribute("length").as_int(), 14);
  EXPECT_EQ(e.parent(), root);

  std::function<void()> handler;
  rsi.GetPropertiesHandler(handler);
  // The handler is bound to rsi, so calling it ends in the PropertiesClick override.
  handler();
  EXPECT_EQ(rsi.clicks, 1);
}

TEST(Analysis, LegendLinesStackOneTextHeightApart) {
  TRecordingCanvas canvas(300, 200, 6, 12);
  // Font, pen and brush start with values unlike those the legend uses, so the checks at the end
  // can tell a restored setting from one left changed.
  canvas.Font = TFont{"Arial", 11, clBlue};
  canvas.Pen = TPen{clGray, 2, TPenStyle::Dot, TPenMode::Copy};
  canvas.Brush = TBrush{clYellow, TBrushStyle::Clear};
  int y = 20;
  TVxAnalysis::DrawLegendLine("RSI", "55.1", clRed, clNavy, canvas, y);
  TVxAnalysis::DrawLegendLine("MA", "7", clRed, clNavy, canvas, y);
  // Each call moves y down by the text height of 12: 20, 32, 44.
  EXPECT_EQ(y, 44);

  auto fills = canvas.Of(TRecordingCanvas::Op::Fill);
  auto texts = canvas.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_EQ(texts.size(), 4u);
  // "  RSI = " is 8 characters (48 px); "55.1XXX" 7 (42 px).
  EXPECT_EQ(fills[0].X1, 2);
  EXPECT_EQ(fills[0].Y1, 20);
  EXPECT_EQ(fills[0].X2, 90);
  // The fill is two pixels taller than the step, 20 + 12 + 2 = 34, so it reaches into the next
  // line, which starts at 32.
  EXPECT_EQ(fills[0].Y2, 34);
  EXPECT_EQ(fills[0].Brush.Color, clWhite);
  EXPECT_EQ(fills[0].Pen.Style, TPenStyle::Clear);
  EXPECT_EQ(texts[0].Text, "  RSI = ");
  EXPECT_EQ(texts[0].Font.Color, clRed);
  EXPECT_EQ(texts[0].Font.Size, 8);
  EXPECT_EQ(texts[1].Text, "55.1");
  EXPECT_EQ(texts[1].X1, 48);
  EXPECT_EQ(texts[1].Font.Color, clNavy);
  EXPECT_EQ(fills[1].Y1, 32);
  EXPECT_EQ(texts[2].Y1, 32);

  // Font and pen colour come back; the pen stays clear and the brush white.
  EXPECT_EQ(canvas.Font, (TFont{"Arial", 11, clBlue}));
  EXPECT_EQ(canvas.Pen.Color, clGray);
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::Clear);
  EXPECT_EQ(canvas.Brush.Color, clWhite);
  EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Clear);

  // At a pane's left edge (its place on a printed page): everything moves right by it.
  TRecordingCanvas page(6000, 6000, 6, 12);
  y = 900;
  TVxAnalysis::DrawLegendLine("RSI", "55.1", clRed, clNavy, page, y, 400);
  const auto fill = page.Of(TRecordingCanvas::Op::Fill);
  const auto text = page.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(fill.size(), 1u);
  ASSERT_EQ(text.size(), 2u);
  // The same box as on the first canvas, 2 to 90, moved right by 400.
  EXPECT_EQ(std::make_tuple(fill[0].X1, fill[0].Y1, fill[0].X2), std::make_tuple(402, 900, 490));
  EXPECT_EQ(text[0].X1, 402);
  EXPECT_EQ(text[1].X1, 448);
}

}  // namespace

}  // namespace vx
