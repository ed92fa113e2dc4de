// How chart objects draw, checked on a recording canvas: where lines start and end, extensions,
// print rectangles and resolutions, bar-label margins and the drag overlay.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>

#include "core/settings/Vxini.h"
#include "core/tests/TestRoot.h"
#include "core/text/FileValues.h"
#include "objects/BarLabel.h"
#include "objects/ObjectFactory.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"
#include "objects/tests/ObjectPane.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

namespace {
using namespace objtest;
using Op = TRecordingCanvas::Op;

struct Painting : ::testing::Test {
  TestRoot root;
  Pane pane{300, 0};
  TRecordingCanvas canvas{400, 300};
  RenderContext ctx{&canvas, 0, 0, 400, 300, 96, 96, 96, false};
  void SetUp() override { pane.Show(101, 200); }
  std::vector<TRecordingCanvas::Entry> Lines() const { return canvas.Of(Op::Line); }
};

TEST_F(Painting, LevelsRunFromTheirDateToTheRightEdge) {
  auto level = TPrice::CreateAt(pane.View(), pane.At(150, 110));
  level->Paint(ctx);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].X1, 198);
  EXPECT_EQ(Lines()[0].Y1, 6);
  EXPECT_EQ(Lines()[0].X2, 400);
  EXPECT_EQ(Lines()[0].Pen.Width, 1);

  canvas.Entries.clear();
  level->Point1 = pane.At(50, 110);  // before the first visible bar: from the left edge
  level->Paint(ctx);
  EXPECT_EQ(Lines()[0].X1, 0);
  canvas.Entries.clear();
  level->Point1 = pane.At(250, 110);  // after the last visible bar: not drawn
  level->Paint(ctx);
  EXPECT_TRUE(canvas.Entries.empty());

  // The label in the price-label column: a tick, then the text half a line up.
  level->Point1 = pane.At(150, 110);
  level->Color = clRed;
  canvas.Entries.clear();
  level->DrawPriceLabel(ctx, 10, 0);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].X1, 10);
  EXPECT_EQ(Lines()[0].X2, 14);
  const auto texts = canvas.Of(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, " 110.00");
  EXPECT_EQ(texts[0].X1, 18);
  EXPECT_EQ(texts[0].Y1, 6 - 6);
  EXPECT_EQ(texts[0].Font.Color, clRed);
  EXPECT_EQ(canvas.Pen.Color, clBlack);  // restored
}

TEST_F(Painting, SelectedObjectsAndPrintsWidenThePen) {
  auto trend = TTrend::CreateAt(pane.View(), pane.At(120, 101));
  trend->Point2 = pane.At(140, 109);
  trend->Extension = 0;
  trend->Select();
  trend->Paint(ctx);
  EXPECT_EQ(Lines()[0].Pen.Width, 3);
  EXPECT_EQ(Lines()[0].Pen.Color, clRed);
  trend->Deselect();
  RenderContext print = ctx;
  print.DpiX = print.DpiY = 600;
  canvas.Entries.clear();
  trend->Paint(print);
  EXPECT_EQ(Lines()[0].Pen.Width, 6);  // round(1 x 600 / 96)
  trend->Width = 3;
  canvas.Entries.clear();
  trend->Paint(print);
  EXPECT_EQ(Lines()[0].Pen.Width, 19);
}

TEST_F(Painting, ExtensionsReachTheEdgesOfThePlot) {
  auto flat = TTrend::CreateAt(pane.View(), pane.At(140, 105));
  flat->Point2 = pane.At(160, 105);
  flat->Extension = 2;
  RenderContext print = ctx;
  print.PlotLeft = 100;
  print.PlotWidth = 250;
  flat->Paint(print);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].X1, 100);
  EXPECT_EQ(Lines()[0].X2, 350);

  // A right extension runs from point 1 to the right edge, whichever side point 2 is on.
  auto back = TTrend::CreateAt(pane.View(), pane.At(150, 105));
  back->Point2 = pane.At(130, 105);
  canvas.Entries.clear();
  back->Paint(ctx);
  EXPECT_EQ(Lines()[0].X1, 198);
  EXPECT_EQ(Lines()[0].X2, 400);

  // Two points a minute apart in calendar days: the extension is clipped, never overflowing.
  pane.calendar = true;
  pane.Show(101, 200);
  auto steep = TTrend::CreateAt(pane.View(), {pane.Date(150), 101, 0, 0});
  steep->Point2 = {pane.Date(150) + 1.0 / 1440, 109, 0, 0};
  canvas.Entries.clear();
  steep->Paint(ctx);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_GE(Lines()[0].Y2, -10);
  EXPECT_LE(Lines()[0].Y2, 310);

  // An arrow head adds two strokes to the tip.
  auto arrow = TTrend::CreateAt(pane.View(), {pane.Date(120), 102, 0, 0});
  arrow->Point2 = {pane.Date(150), 102, 0, 0};
  arrow->Extension = 5;
  canvas.Entries.clear();
  arrow->Paint(ctx);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].X2, lines[0].X2);
  EXPECT_EQ(lines[2].Y2, lines[0].Y2);
  EXPECT_EQ(lines[1].X1, lines[0].X2 - 13);
  EXPECT_EQ(std::abs(lines[1].Y1 - lines[2].Y1), 10);
}

TEST_F(Painting, TimeLinesAndTheirTexts) {
  auto time = TTime::CreateAt(pane.View(), pane.At(150, 102));
  time->Point2.Price = 108;
  time->LabelType = ltRatioDate;
  time->Value = 0.618f;
  time->Extension = 2;
  RenderContext print = ctx;
  print.PlotTop = 50;
  print.PlotHeight = 200;
  time->Paint(print);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].Y1, 50);
  EXPECT_EQ(Lines()[0].Y2, 250);
  const auto texts = canvas.Of(Op::Text);  // the mark rises to point 2: upper text just above it
  ASSERT_EQ(texts.size(), 2u);
  const int y = pane.view.PriceToRow(108);
  EXPECT_EQ(texts[0].Text, "29Jul24");  // bar 150
  EXPECT_EQ(texts[0].Y1, y - 24 + 3);
  EXPECT_EQ(texts[1].Text, "0.618");
  EXPECT_EQ(texts[1].Y1, y - 12);
  EXPECT_EQ(texts[1].X1, 198 - 10);

  time->Extension = 3;
  canvas.Entries.clear();
  time->Paint(ctx);
  EXPECT_EQ(Lines()[0].Y1, y + 6);  // a tick from point 2 towards point 1
  EXPECT_EQ(Lines()[0].Y2, y);

  // Right of the plot its texts are not even laid out.
  time->MoveAnchorTo(pane.At(250, 108));
  canvas.Entries.clear();
  time->Paint(ctx);
  EXPECT_TRUE(canvas.Of(Op::Text).empty());
}

// The time-line tool puts both points at the click's price: such a line, made there or read from
// a file, marks its date over the plot's whole height and is picked anywhere along it. Lines
// between two prices and ticks keep their length.
TEST_F(Painting, TimeLinesOfOnePriceSpanThePlot) {
  const int x = pane.view.ColumnOfBar(150);
  const int y = pane.view.PriceToRow(105), y108 = pane.view.PriceToRow(108);
  const std::string date = DateTimeToFileText(pane.Date(150));
  auto read = [&](const std::string& attributes) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(
        ("<time time1='" + date + "' time2='" + date + "' " + attributes + "/>").c_str()));
    auto line = CreateObjectFromXml(pane.View(), doc.first_child());
    EXPECT_NE(line, nullptr);
    return line;
  };
  auto twoPrices = TTime::CreateAt(pane.View(), pane.At(150, 105));
  twoPrices->Point2.Price = 108;
  struct Case {
    const char* Name;
    std::unique_ptr<TLine> Line;
    int Top, Bottom;  // the rows drawn between
    bool PickedFar;
  } cases[] = {
      {"made at a click", TTime::CreateAt(pane.View(), pane.At(150, 105)), 50, 250, true},
      {"read with one price", read("price1='105' price2='105' extension='1'"), 50, 250, true},
      {"read without an extension", read("price1='105' price2='105' extension='0'"), 50, 250, true},
      {"between two prices", std::move(twoPrices), y108, y, false},
      {"a tick", read("price1='105' price2='105' extension='3'"), y, y + 6, false},
  };
  RenderContext print = ctx;
  print.PlotTop = 50;
  print.PlotHeight = 200;
  for (Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Line, nullptr);
    canvas.Entries.clear();
    c.Line->Paint(print);
    ASSERT_EQ(Lines().size(), 1u);
    const auto drawn = Lines()[0];
    EXPECT_EQ(drawn.X1, x);
    EXPECT_EQ(drawn.X2, x);
    EXPECT_EQ(std::min(drawn.Y1, drawn.Y2), c.Top);
    EXPECT_EQ(std::max(drawn.Y1, drawn.Y2), c.Bottom);
    for (const int row : {10, 290}) {
      int best = kObjectHitStart;
      EXPECT_EQ(c.Line->HitTest(x + 2, row, best), c.PickedFar ? c.Line.get() : nullptr) << row;
    }
    int best = kObjectHitStart;
    EXPECT_EQ(c.Line->HitTest(x + 2, y + 1, best), c.Line.get());  // at its price, as ever
  }
}

TEST_F(Painting, TextLinesStepByTheTargetResolution) {
  auto text = TText::Create(pane.View(), pane.At(150, 110), 50, 40, {"a", "b"},
                            TFont{.Name = "Arial", .Size = 12, .Color = clBlue});
  text->Paint(ctx);
  auto texts = canvas.Of(Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].Y1 - texts[0].Y1, 18);  // ceil(12 x 96 / 72) + 2
  EXPECT_EQ(texts[0].Font.Color, clBlue);
  RenderContext print = ctx;
  print.DpiX = print.DpiY = 600;
  canvas.Entries.clear();
  text->Paint(print);
  texts = canvas.Of(Op::Text);
  EXPECT_EQ(texts[1].Y1 - texts[0].Y1, 102);  // ceil(12 x 600 / 72) + 2
  EXPECT_EQ(canvas.Font, TFont{});  // restored
}

TEST_F(Painting, BarLabelsKeepThePanePainting) {
  for (const char* key : {"Date", "Price", "PriceChange", "PercentChange", "DeltaTD"})
    WriteIniString(GetDeskIniName(), "BarLabelOptions", key, "Yes");
  pane.SetSize(400, 90);
  pane.Show(101, 200);
  TBarLabelSet set(pane.View());
  for (int i = 0; i < 30; ++i) {
    set.Add(TBarLabel::CreateAtHigh(pane.View(), pane.At(110 + 2 * i, 110)));
    set.Add(TBarLabel::CreateAtLow(pane.View(), pane.At(111 + 2 * i, 100)));
  }
  TRecordingCanvas small(400, 90);
  RenderContext c{&small, 0, 0, 400, 90, 96, 96, 96, false};
  for (int paint = 0; paint < 3; ++paint) {
    set.Paint(c);
    pane.view.UpdateScales();
  }
  EXPECT_LE(pane.view.TopMargin + pane.view.BottomMargin, 90 - kMinBarLabelPlotHeight);
  EXPECT_GT(pane.view.ValueSpan, 0);
  EXPECT_GT(pane.view.TopMargin, 7);

  // On a roomy pane the top margin leaves the arrow tip 3 pixels; a print changes nothing.
  pane.SetSize(400, 300);
  pane.view.TopMargin = 7;
  pane.view.BottomMargin = 4;
  auto label = TBarLabel::CreateAtHigh(pane.View(), pane.At(150, 110));
  RenderContext print = ctx;
  print.Printing = true;
  label->Paint(print);
  EXPECT_EQ(pane.view.TopMargin, 7);
  canvas.Entries.clear();
  label->Paint(ctx);
  const int lines = 4;  // date, price with change, percent change, count
  const int tip = 3 + lines * 11 + 8;
  EXPECT_EQ(label->AnchorRow, 3 + lines * 11);
  EXPECT_EQ(pane.view.TopMargin, tip + 3);
  int best = kObjectHitStart;
  EXPECT_EQ(label->HitTest(198 + 2, label->AnchorRow + 1, best), label.get());
  EXPECT_EQ(best, 2);

  // A print lays the label out on the page; the mouse still finds it where the screen shows it.
  print.PlotTop = 900;
  print.DpiX = print.DpiY = 600;
  label->Paint(print);
  EXPECT_EQ(label->AnchorRow, 3 + lines * 11);
  best = kObjectHitStart;
  EXPECT_EQ(label->HitTest(198 + 2, 3 + lines * 11 + 1, best), label.get());
  EXPECT_EQ(best, 2);
}

// The text's offsets from the arrow and the plot's edges grow with the resolution on paper.
TEST_F(Painting, PrintedBarLabelTextKeepsItsOffsets) {
  WriteIniString(GetDeskIniName(), "BarLabelOptions", "Date", "Yes");
  struct Case {
    int Dpi, Left, Top, Bottom;
  } cases[] = {{96, 16, 3, 2}, {600, 100, 19, 12}};  // 16, 3, 2 x 600 / 96, halves to even
  for (const Case& k : cases) {
    RenderContext print = ctx;
    print.Printing = true;
    print.DpiX = print.DpiY = k.Dpi;
    for (const bool high : {true, false}) {
      auto label = high ? TBarLabel::CreateAtHigh(pane.View(), pane.At(150, 110))
                        : TBarLabel::CreateAtLow(pane.View(), pane.At(150, 100));
      canvas.Entries.clear();
      label->Paint(print);
      const auto texts = canvas.Of(Op::Text);
      ASSERT_FALSE(texts.empty());
      const int arrow = Lines().at(0).X1;
      const int step = canvas.TextHeight("X") - 1;
      EXPECT_EQ(arrow - texts[0].X1, k.Left) << k.Dpi;
      if (high)
        EXPECT_EQ(texts[0].Y1, print.PlotTop + k.Top) << k.Dpi;
      else
        EXPECT_EQ(texts[0].Y1, print.PlotBottom() - step - k.Bottom) << k.Dpi;
    }
  }
}

TEST_F(Painting, GroupsDrawTheirOwnParts) {
  TTimeLineSet times(pane.View());
  for (int bar : {160, 130, 150}) {
    auto t = TTime::CreateAt(pane.View(), pane.At(bar, 102));
    t->Point2.Price = 106;
    t->LabelType = 0;
    times.Add(std::move(t));
  }
  times.Paint(ctx);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  const auto& connector = lines.back();
  EXPECT_EQ(connector.X1, pane.view.ColumnOfBar(130));
  EXPECT_EQ(connector.X2, pane.view.ColumnOfBar(160));
  EXPECT_EQ(connector.Y1, pane.view.PriceToRow(106));
  EXPECT_EQ(connector.Pen.Color, clSilver);
  EXPECT_EQ(canvas.Pixel(connector.X2, connector.Y1), clSilver);

  auto square = TPTSqrLineSet::Create(pane.View(), 0);
  square->Point1 = pane.At(130, 108);
  square->Point2 = pane.At(170, 102);
  square->Color = clRed;
  canvas.Entries.clear();
  square->Paint(ctx);
  EXPECT_EQ(Lines().size(), 4u);
  const auto texts = canvas.Of(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "40, -6.00");
  EXPECT_EQ(texts[0].Y1, pane.view.PriceToRow(108) - 12);  // above the upper corner
  EXPECT_EQ(texts[0].Font.Color, clGray);
}

// Dragged objects live in the pane's overlay: a second draw takes them off again, and an object
// that goes away leaves it.
TEST_F(Painting, TheDragOverlayTogglesAndForgets) {
  auto trend = TTrend::CreateAt(pane.View(), pane.At(120, 101));
  trend->Point2 = pane.At(140, 109);
  trend->Color = 0x0000FF;
  trend->DrawXor();
  ASSERT_EQ(pane.objects.XorObjects().size(), 1u);
  pane.objects.PaintXor(ctx);
  ASSERT_FALSE(Lines().empty());
  EXPECT_EQ(Lines()[0].Pen.Mode, TPenMode::Xor);
  EXPECT_EQ(Lines()[0].Pen.Color, 0xFFFF00);
  trend->EraseXor();
  EXPECT_TRUE(pane.objects.XorObjects().empty());

  trend->DrawXor();
  trend->SetPoint2(pane.At(150, 110));  // erase, move, draw: still drawn once
  EXPECT_EQ(pane.objects.XorObjects().size(), 1u);
  trend->PlaceLike(*trend, pane.At(125, 101));
  EXPECT_EQ(pane.objects.XorObjects().size(), 1u);
  trend.reset();
  EXPECT_TRUE(pane.objects.XorObjects().empty());
}

}  // namespace

}  // namespace vx
