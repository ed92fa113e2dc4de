// Labels that would cover one another: levels' labels stacked apart by rows, time lines' labels
// given lanes; and on the canvas, texts by the last bar and labels by the right edge kept whole.
#include <gtest/gtest.h>

#include "core/tests/TestRoot.h"
#include "objects/LabelLayout.h"
#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"
#include "objects/tests/ObjectPane.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

namespace {
using namespace objtest;
using Op = TRecordingCanvas::Op;

TEST(LabelLayout, RowsStackApartAroundTheirOwn) {
  struct Case {
    const char* name;
    std::vector<int> rows, placed;
  } cases[] = {
      {"apart already", {50, 100, 150}, {50, 100, 150}},
      {"two crowded, centred on their mean", {100, 101, 150}, {95, 107, 150}},
      {"input order kept", {150, 101, 100}, {150, 107, 95}},
      {"a run that meets the next takes it in", {100, 110, 118}, {97, 109, 121}},
      {"kept inside the top", {2, 3}, {6, 18}},
      {"kept inside the bottom", {299, 299}, {282, 294}},
      {"none", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpreadLabelRows(c.rows, 12, 0, 300), c.placed) << c.name;
}

TEST(LabelLayout, LanesLeaveAGapAfterEachLabel) {
  EXPECT_EQ(LabelLanes({{0, 50}, {40, 90}, {95, 120}, {45, 60}}, 4),
            (std::vector<int>{0, 1, 0, 2}));
  EXPECT_EQ(LabelLanes({{0, 50}, {54, 90}}, 4), (std::vector<int>{0, 0}));
  EXPECT_EQ(LabelLanes({{0, 50}, {53, 90}}, 4), (std::vector<int>{0, 1}));
}

struct Labels : ::testing::Test {
  TestRoot root;
  Pane pane{300, 0};
  TRecordingCanvas canvas{400, 300};
  RenderContext ctx{&canvas, 0, 0, 400, 300, 96, 96, 96, false};
  void SetUp() override { pane.Show(101, 200); }
  std::vector<TRecordingCanvas::Entry> Texts() const { return canvas.Of(Op::Text); }
};

// A note and a pivot label on the last bar end inside the plot, and a note is still found
// where it is drawn.
TEST_F(Labels, TextsByTheLastBarEndInsideThePlot) {
  auto note = TText::Create(pane.View(), pane.At(199, 105), 90, 14, {"COVID crash low"}, TFont{});
  note->Paint(ctx);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Text, "COVID crash low");
  EXPECT_LE(Texts()[0].X2, 400);
  EXPECT_GE(Texts()[0].X1, 0);
  int best = 100;
  EXPECT_EQ(note->HitTest(Texts()[0].X1 + 2, Texts()[0].Y1 + 2, best), note.get());
  canvas.Entries.clear();
  auto pivot = TPivotLabel::Create(pane.View(), pane.At(200, 110), "1 or A", TFont{});
  pivot->Paint(ctx);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_LE(Texts()[0].X2, 400);
  // Away from the edge nothing moves: the pivot label is centred on its bar.
  canvas.Entries.clear();
  pivot->Point1 = pivot->Point2 = pane.At(150, 110);
  pivot->Paint(ctx);
  const int column = pane.view.ColumnOfBar(150);
  EXPECT_EQ(Texts()[0].X1, column - 18);
}

// Levels at nearly one price: the lines keep their rows, the labels in the column stand a text
// height apart, each joined to its line.
TEST_F(Labels, LevelLabelsAtNearlyOnePriceStackApart) {
  for (const float price : {108.0f, 108.05f, 108.1f, 103.0f}) {
    auto level = TPrice::CreateAt(pane.View(), pane.At(150, price));
    level->LabelType = 1;
    pane.objects.RootSet.Add(std::move(level));
  }
  pane.objects.DrawPriceLabels(ctx, 10, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  std::vector<int> tops;
  for (const auto& t : texts) tops.push_back(t.Y1);
  std::sort(tops.begin(), tops.end());
  for (size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i] - tops[i - 1], 12) << i;
  // Each stroke starts at its level's own row.
  const auto strokes = canvas.Of(Op::Line);
  ASSERT_EQ(strokes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto* level = static_cast<const TPrice*>(pane.objects.RootSet.GetItem(int(i)));
    EXPECT_EQ(strokes[i].Y1, level->Pixels().Y1) << i;
    EXPECT_EQ(strokes[i].X1, 10);
  }
}

// Time lines a bar apart: their labels take lanes two lines apart; the line by the right edge
// has its label moved left so that it ends inside the plot.
TEST_F(Labels, TimeLabelsTakeLanesAndStayInsideThePlot) {
  TTimeLineSet group(pane.View());
  for (const int bar : {150, 151, 170, 200}) {
    auto line = TTime::CreateAt(pane.View(), pane.At(bar, 104));
    line->Point2 = pane.At(bar, 102);  // labels below the line's row
    line->LabelType = 13;
    line->Value = static_cast<float>(bar - 100);
    group.Add(std::move(line));
  }
  group.Paint(ctx);
  auto lane = [&](int i) { return static_cast<const TTime*>(group.GetItem(i))->LabelLane; };
  EXPECT_EQ(lane(0), 0);
  EXPECT_EQ(lane(1), 1);
  EXPECT_EQ(lane(2), 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 8u);  // two texts a line
  EXPECT_EQ(texts[2].Y1 - texts[0].Y1, 2 * 12 + 1);
  EXPECT_LE(texts[6].X2, 400);
  EXPECT_LE(texts[7].X2, 400);
  for (size_t i = 0; i + 1 < texts.size(); i += 2)
    for (size_t j = i + 2; j + 1 < texts.size(); j += 2) {
      const bool apart = texts[i].X2 <= texts[j].X1 || texts[j].X2 <= texts[i].X1 ||
                         texts[i].Y1 != texts[j].Y1;
      EXPECT_TRUE(apart) << i << " " << j;
    }
}

}  // namespace
}  // namespace vx
