// The text, pivot-label and bar-label tools and the label palettes without their windows: the
// text's measured size and its outline, labels advancing through the palette's wave buttons,
// bar labels in one group by date with an undo copy each, and the palettes' commands.
#include <gtest/gtest.h>

#include "objects/BarLabel.h"
#include "objects/LineSet.h"
#include "objects/TextObjects.h"
#include "tools/labels/LabelPalettes.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

// Seven pixels a character.
TTextMeasure Measure(int ppi = 96) {
  return {[](const TFont&, const std::string& line) { return int(line.size()) * 7; }, ppi};
}

TEST(TextSize, WidestLineAndLineHeightFromThePoints) {
  TFont font;
  font.Size = 10;
  const TTextSize size = MeasureText({"one", "three", "two"}, font, Measure());
  EXPECT_EQ(size.Width, 35);
  EXPECT_EQ(size.Height, 48);  // Ceil(13.33) = 14, plus 2, three times
  font.Size = -12;             // a size in pixels counts as its points
  EXPECT_EQ(MeasureText({"x"}, font, Measure(72)).Height, 14);
}

struct LabelTest : ToolTest {
  SpyPane s{30};
  TChartPoint At(int bar, float price) { return s.pane.At(bar, price); }
};

TEST_F(LabelTest, TextOutlineFollowsTheMouseThenOneTextIsPlaced) {
  TFont font;
  font.Size = 10;
  font.Color = 255;
  TAddTextTool tool(s, {"Top", "Bottom"}, font, Measure());
  EXPECT_EQ(tool.CursorNumber, crText);
  EXPECT_TRUE(tool.OutlineHidden);
  EXPECT_EQ(s.Overlay(), 0u);
  tool.MouseMove(50, 60, false);
  EXPECT_EQ(s.Overlay(), 1u);
  EXPECT_EQ(tool.LastX, 50);
  tool.MouseMove(50, 60, false);  // no move: nothing drawn again
  EXPECT_EQ(s.Overlay(), 1u);
  tool.MouseMove(70, 80, false);
  EXPECT_EQ(s.Overlay(), 1u);
  EXPECT_EQ(tool.LastY, 80);
  EXPECT_EQ(tool.MouseDown(s.X(5), s.Y(104), false), tsSecondClick);
  EXPECT_TRUE(tool.OutlineHidden);
  EXPECT_EQ(s.Overlay(), 0u);
  ASSERT_EQ(s.Root().Count(), 1);
  auto* text = dynamic_cast<TText*>(s.Root().GetItem(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Lines, (std::vector<std::string>{"Top", "Bottom"}));
  EXPECT_EQ(text->TextWidth, 42);
  EXPECT_EQ(text->TextHeight, 32);
  EXPECT_EQ(text->Color, 255);
  EXPECT_EQ(s.snapshots, 1);
  // No outline after the text: the next click only ends the tool.
  tool.MouseMove(90, 90, false);
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(tool.MouseDown(90, 90, false), tsFinished);
  EXPECT_EQ(s.Root().Count(), 1);
}

TEST(PivotLabelTable, WaveButtonsAdvanceTheOthersStay) {
  const auto& table = PivotLabelTable();
  ASSERT_EQ(table.size(), 59u);
  EXPECT_STREQ(table[4].Caption, "5");
  EXPECT_STREQ(table[5].Caption, "1");  // "5" passes to the second group's "1"
  EXPECT_EQ(AdvanceLabelButton(4), 5);
  EXPECT_STREQ(table[47].Caption, "3 or C");
  EXPECT_EQ(AdvanceLabelButton(47), 0);  // and "3 or C" to the very first "1"
  const int buy = 52;
  EXPECT_STREQ(table[buy].Caption, "Buy");
  EXPECT_EQ(AdvanceLabelButton(buy), buy);
  EXPECT_STREQ(table[48].Caption, "\u2190");
  EXPECT_TRUE(table[48].Arrow);
  EXPECT_EQ(PivotLabelFont(0).Name, "Tahoma");
  EXPECT_NE(PivotLabelFont(48).Name, "Tahoma");
}

struct Host : ILabelPaletteHost {
  SpyPane* pane = nullptr;
  int sessions = 0, arrows = 0, popups = 0, hotClicks = 0;
  bool primary = true, hot = false;
  IToolPane* ActiveToolPane() override { return pane; }
  void SuppressChartPopup() override { ++popups; }
  bool ActiveHasPrimarySwings() const override { return primary; }
  bool IsHotPivotsOn() const override { return hot; }
  void HotPivotsClick() override {
    ++hotClicks;
    hot = !hot;
    CurrentLineTool().reset();
  }
  void BeginToolFormSession() override { ++sessions; }
  void EndToolFormSession() override { --sessions; }
  void ArrowClick() override {
    ++arrows;
    CurrentLineTool().reset();
  }
  void SetArrowCursor() override {}
};

struct Palettes : LabelTest {
  Host host;
  Palettes() { host.pane = &s; }
  ~Palettes() override { CurrentLineTool().reset(); }
};

TEST_F(Palettes, PivotLabelsAdvanceThroughTheWaveButtons) {
  TPivotLabelsPalette palette(host);
  palette.Showing();
  EXPECT_EQ(host.sessions, 1);
  EXPECT_TRUE(palette.HotPivotsShown);
  ASSERT_TRUE(palette.LabelClick(3));  // "4"
  auto* tool = dynamic_cast<TPivotLabelsTool*>(CurrentLineTool().get());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->CursorNumber, crLabels);
  EXPECT_EQ(s.state.MouseMode, mmDrawingTool);
  EXPECT_EQ(tool->MouseDown(s.X(3), s.Y(110), false), tsFirstClick);
  tool->MouseDown(s.X(6), s.Y(100), false);
  tool->MouseDown(s.X(9), s.Y(110), false);
  ASSERT_EQ(s.Root().Count(), 3);
  const char* captions[] = {"4", "5", "1"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<TPivotLabel*>(s.Root().GetItem(i))->Caption, captions[i]);
  EXPECT_EQ(palette.Down, 6);
  EXPECT_EQ(s.snapshots, 3);

  // "Hot pivots" ends the tool in the main window; the palette makes it again.
  palette.HotPivotsClick();
  EXPECT_EQ(host.hotClicks, 1);
  ASSERT_NE(dynamic_cast<TPivotLabelsTool*>(CurrentLineTool().get()), nullptr);
  EXPECT_EQ(static_cast<TPivotLabelsTool*>(CurrentLineTool().get())->Button.Caption, "2");

  palette.CloseClick();
  EXPECT_FALSE(palette.Down);
  EXPECT_EQ(CurrentLineTool(), nullptr);
  palette.Hidden();
  EXPECT_EQ(host.sessions, 0);
}

TEST_F(Palettes, AddTextContinueMakesTheTextTool) {
  TAddTextPalette palette(host);
  palette.Measure = Measure();
  EXPECT_FALSE(palette.Continue());  // an empty memo: the default mouse mode
  EXPECT_EQ(host.arrows, 1);
  EXPECT_EQ(CurrentLineTool(), nullptr);
  TFont big;
  big.Size = 20;
  palette.SetText("first\nsecond\n", big);
  EXPECT_EQ(palette.Font.Size, 14);  // held to the dialog's sizes
  ASSERT_TRUE(palette.Continue());
  auto* tool = dynamic_cast<TAddTextTool*>(CurrentLineTool().get());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->Lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(s.state.MouseMode, mmDrawingTool);
  EXPECT_EQ(host.popups, 1);
}

TEST_F(LabelTest, BarLabelsShareOneGroupInDateOrder) {
  TBarLabelsTool tool(s);
  EXPECT_EQ(tool.CursorNumber, crDateLabel);
  for (const int bar : {5, 3, 4}) EXPECT_EQ(tool.FirstClick(At(bar, 120)), tsFirstClick);
  ASSERT_EQ(s.Root().Count(), 1);
  auto* labels = dynamic_cast<TBarLabelSet*>(s.Root().GetItem(0));
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(labels->GetItem(i)->Point1.Date, s.pane.Date(3 + i));
  EXPECT_EQ(s.snapshots, 3);  // one before each label
}

}  // namespace
}  // namespace vx
