// Where chart objects lie on the pane: hit distances and the hit contract, copying a shape,
// moving by pixels, snapping, ranges, and the point helpers of the drawing tools.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "objects/BarLabel.h"
#include "objects/tests/ObjectPane.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "core/tests/TestRoot.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"

namespace vx {

namespace {
using namespace objtest;

// The view of the worked numbers: width 400 showing bars 101-200, height 300 with margins 7/4
// over prices 100-110: bar 150 at column round(50 x 400 / 101) = 198, price 110 at row 6.
struct WorkedView : ::testing::Test {
  TestRoot root;
  Pane pane{300};
  void SetUp() override { pane.Show(101, 200); }
};

TEST(TrendDistance, ComparesTheSpansWithoutTheirSigns) {
  struct Case {
    int x1, y1;
    double dx, dy;
    int x, y, distance;
  } cases[] = {
      {0, 100, 10, -100, 5, 50, 0},  // steep, rising on screen: horizontal distance
      {0, 100, 10, -100, 6, 50, 1},
      {0, 100, 10, -100, 7, 50, 2},
      {100, 10, -100, -10, 50, 6, 1},  // drawn right to left, shallow: vertical distance
      {0, 0, 100, 10, 50, 9, 4},       // shallow, falling on screen
      {0, 0, 10, 100, 8, 50, 3},       // steep, falling on screen
      {20, 0, 0, 50, 25, 40, 5},       // vertical
      {0, 30, 50, 0, 10, 36, 6},       // horizontal
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrendHitDistance(c.x1, c.y1, c.dx, c.dy, c.x, c.y), c.distance)
        << c.x1 << "," << c.y1 << " +" << c.dx << "," << c.dy << " at " << c.x << "," << c.y;
}

TEST_F(WorkedView, LevelsAndTimeLinesAreHitWhereTheyAreDrawn) {
  ASSERT_EQ(pane.view.ColumnOfBar(150), 198);
  ASSERT_EQ(pane.view.PriceToRow(110), 6);
  auto level = TPrice::CreateAt(pane.View(), pane.At(150, 110));
  int best = kObjectHitStart;
  EXPECT_EQ(level->HitTest(300, 9, best), level.get());
  EXPECT_EQ(best, 3);
  best = kObjectHitStart;
  EXPECT_EQ(level->HitTest(150, 6, best), nullptr);  // left of its start

  auto time = TTime::CreateAt(pane.View(), pane.At(150, 100));
  time->Point2.Price = 110;
  best = kObjectHitStart;
  EXPECT_EQ(time->HitTest(201, 150, best), time.get());
  EXPECT_EQ(best, 3);
  best = kObjectHitStart;
  EXPECT_EQ(time->HitTest(201, 6 - 12, best), nullptr);  // above its upper end by more than Best
}

// In calendar-days mode an object on a weekend is hit at its own column, where it is drawn,
// not at the column of the nearest bar.
TEST(ObjectHits, CalendarDatesAreHitAtTheirOwnColumn) {
  TestRoot root;
  Pane pane(22, 0, 310, 300);  // 2 to 31 January 2024: ten pixels a day
  pane.calendar = true;
  pane.Show(1, 22);
  const double saturday = kFirstDate + 4;  // 6 January
  auto time = TTime::CreateAt(pane.View(), {saturday, 100, 0, 0});
  time->Point2.Price = 110;
  ASSERT_EQ(pane.View()->ColumnOf(saturday), 50);
  int best = kObjectHitStart;
  EXPECT_EQ(time->HitTest(50, 150, best), time.get());
  EXPECT_EQ(best, 0);
  auto label = TPivotLabel::Create(pane.View(), {saturday, 105, 0, 0}, "W3", TFont{});
  best = kObjectHitStart;
  EXPECT_EQ(label->HitTest(52, pane.view.PriceToRow(105), best), label.get());
  EXPECT_EQ(best, 2);
}

TEST_F(WorkedView, GroupsAnswerTheClosestMemberAndKeepTheEarlierOnTies) {
  TLineSet group(pane.View());
  TLine* a = group.Add(TPrice::CreateAt(pane.View(), pane.At(120, 110)));  // row 6
  TLine* b = group.Add(TPrice::CreateAt(pane.View(), pane.At(120, 110)));  // same row
  int best = kObjectHitStart;
  EXPECT_EQ(group.HitTest(300, 8, best), a);
  EXPECT_EQ(best, 2);
  (void)b;

  // A text block under the mouse wins over a closer line before it (its distance counts as 1),
  // and only an object exactly under the mouse after it wins over the text.
  TLineSet texts(pane.View());
  texts.Add(TPrice::CreateAt(pane.View(), pane.At(120, 110)));
  TLine* text = texts.Add(TText::Create(pane.View(), pane.At(150, 110), 50, 20, {"x"}, TFont{}));
  best = kObjectHitStart;
  EXPECT_EQ(texts.HitTest(210, 8, best), text);
  EXPECT_EQ(best, 1);
  TLine* exact = texts.Add(TPrice::CreateAt(pane.View(), pane.At(120, 110)));
  best = kObjectHitStart;
  EXPECT_EQ(texts.HitTest(210, 6, best), exact);
  EXPECT_EQ(best, 0);

  // A square answers a member line inside it before its own border.
  auto square = TPTSqrLineSet::Create(pane.View(), 0);
  square->Point1 = pane.At(130, 108);
  square->Point2 = pane.At(170, 102);
  const int left = pane.view.ColumnOfBar(130), top = pane.view.PriceToRow(108);
  best = kObjectHitStart;
  EXPECT_EQ(square->HitTest(left + 2, top + 20, best), square.get());
  EXPECT_EQ(best, 2);
  TLine* inner = square->Add(TTime::CreateAt(pane.View(), pane.At(131, 102)));
  inner->Point2.Price = 108;
  best = kObjectHitStart;
  EXPECT_EQ(square->HitTest(left + 2, top + 20, best), inner);
  EXPECT_FALSE(square->CanMakeAlert());
  EXPECT_TRUE(square->ActsAsGroup());
}

TEST_F(WorkedView, TrendLinesAreHitAlongTheirExtension) {
  auto trend = TTrend::CreateAt(pane.View(), pane.At(120, 102));
  trend->Point2 = pane.At(140, 108);
  trend->Extension = 0;
  const int x2 = pane.view.ColumnOfBar(140), y2 = pane.view.PriceToRow(108);
  const int beyond = x2 + 40, beyondRow = pane.view.PriceToRow(108 + 6 * 2);
  int best = kObjectHitStart;
  EXPECT_EQ(trend->HitTest(beyond, beyondRow, best), nullptr);
  trend->Extension = 1;
  best = kObjectHitStart;
  EXPECT_NE(trend->HitTest(x2, y2, best), nullptr);
  EXPECT_EQ(best, 0);
}

// The worked numbers: a 20-bar rise of 20 copied to bar 90 of 100 bars ends on the last bar,
// halfway along: 210 on a linear scale, 200 x sqrt(120 / 100) = 219.089 on a log scale.
TEST(CopyVector, EndsOnTheLastBarInterpolated) {
  TestRoot root;
  Pane pane(100);
  TTrend other(pane.View());
  other.Point1 = pane.At(50, 100);
  other.Point2 = pane.At(70, 120);
  TTrend copy(pane.View());
  copy.CopyVectorFrom(other, pane.At(90, 200));
  EXPECT_EQ(copy.Point2.Date, pane.Date(100));
  EXPECT_FLOAT_EQ(copy.Point2.Price, 210);

  pane.scale.log = true;
  copy.CopyVectorFrom(other, pane.At(90, 200));
  EXPECT_NEAR(copy.Point2.Price, 200 * std::sqrt(1.2), 1e-3);
  EXPECT_NEAR(copy.Point2.Price, 219.089, 1e-3);

  // Within the bars the shape is copied whole; copied from itself, point 2 stays.
  pane.scale.log = false;
  copy.CopyVectorFrom(other, pane.At(10, 50));
  EXPECT_EQ(copy.Point2.Date, pane.Date(30));
  EXPECT_FLOAT_EQ(copy.Point2.Price, 70);
  copy.CopyVectorFrom(copy, pane.At(12, 50));
  EXPECT_EQ(copy.Point2.Date, pane.Date(30));
  EXPECT_FLOAT_EQ(copy.Point2.Price, 70);
}

// Calendar view of 2 to 31 January 2024 at ten pixels a day: one unit of Dx is half a day; one
// unit of Dy is the price span of five rows: 5 x 300 (10 / 289) / 300 = 0.17301 over prices 100
// to 110 at height 300 with margins 7/4.
TEST(MoveByPixels, StepsOfFivePixels) {
  TestRoot root;
  Pane pane(22, 0, 310, 300);
  pane.calendar = true;
  pane.Show(1, 22);
  auto level = TPrice::CreateAt(pane.View(), pane.At(5, 105));
  const double date = level->Point1.Date;
  level->MoveByPixels(1, 0);
  EXPECT_DOUBLE_EQ(level->Point1.Date, date + 0.5);
  const double fivePixels = 0.17301;
  level->MoveByPixels(0, -1);
  EXPECT_NEAR(level->Point1.Price, 105 - fivePixels, 2e-5);
  EXPECT_NEAR(level->Point2.Price, 105 - fivePixels, 2e-5);

  // A group moves itself and its members.
  TLineSet group(pane.View());
  TLine* member = group.Add(TPrice::CreateAt(pane.View(), pane.At(5, 105)));
  group.MoveByPixels(-2, 0);
  EXPECT_DOUBLE_EQ(member->Point1.Date, pane.Date(5) - 1);
  EXPECT_DOUBLE_EQ(group.Point1.Date, -1);
}

TEST(DeltaText, BarsOrDaysAndThePriceChange) {
  TestRoot root;
  Pane pane(30);
  TLine line(pane.View());
  line.Point1 = pane.At(3, 100.5f);
  line.Point2 = pane.At(13, 112.75f);
  EXPECT_EQ(line.DeltaText(false), "10, 12.25");
  pane.calendar = true;
  EXPECT_EQ(line.DeltaText(false), "14, 12.25");
  line.Point2.Price = 90;
  EXPECT_EQ(line.DeltaText(false), "14, -10.50");
}

TEST_F(WorkedView, SnapToBarTakesHighLowOrCloseWithinTheWeight) {
  const float span = pane.view.ValueSpan;  // 10.380623
  struct Case {
    float click, snapped;
  } cases[] = {
      {110 + 0.02f * span, 110},  // 2% above the high: the high
      {105.3f, 105},              // inside the bar near the close: the close
      {107, 107},                 // farther than 5% from the close: unchanged
      {100 - 0.04f * span, 100},  // below the low
      {110 + 0.06f * span, 110 + 0.06f * span},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SnapToBar(pane.At(150, c.click), *pane.View(), 5).Price, c.snapped) << c.click;

  pane.services.Settings.UseSnap = true;
  auto trend = TTrend::CreateAt(pane.View(), pane.At(150, 110.2f));
  EXPECT_FLOAT_EQ(trend->Point1.Price, 110);
  EXPECT_FLOAT_EQ(trend->Point2.Price, 110.2f);  // point 2 keeps the unsnapped price
  EXPECT_EQ(trend->Extension, 1);
  EXPECT_EQ(trend->Color, clRed);
  auto level = TPrice::CreateAt(pane.View(), pane.At(150, 110.2f));
  EXPECT_FLOAT_EQ(level->Point1.Price, 110.2f);  // levels stay where clicked
  pane.services.Settings.UseSnap = false;
  EXPECT_FLOAT_EQ(TTrend::CreateAt(pane.View(), pane.At(150, 110.2f))->Point1.Price, 110.2f);
}

TEST(ObjectRange, FutureBarsOnlyForKindsThatUseThem) {
  TestRoot root;
  Pane pane(100, 10);
  auto trend = TTrend::CreateAt(pane.View(), pane.At(105, 100));
  auto level = TPrice::CreateAt(pane.View(), pane.At(105, 100));
  auto projection = TTime::CreateAt(pane.View(), pane.At(105, 100));
  projection->LabelType = ltRatioDate;
  auto dated = TTime::CreateAt(pane.View(), pane.At(105, 100));
  dated->LabelType = ltDate;
  EXPECT_FALSE(trend->IsOutOfRange());
  EXPECT_TRUE(level->IsOutOfRange());
  EXPECT_FALSE(projection->IsOutOfRange());
  EXPECT_TRUE(dated->IsOutOfRange());
  trend->Point1.Date = kFirstDate - 1;
  EXPECT_TRUE(trend->IsOutOfRange());
}

TEST_F(WorkedView, PriceOffsetTellsTheSideOfALine) {
  auto trend = TTrend::CreateAt(pane.View(), pane.At(120, 100));
  trend->Point2 = {pane.Date(120) + 10, 110, 0, 0};
  EXPECT_FLOAT_EQ(trend->PriceOffsetOf({pane.Date(120) + 5, 105, 0, 0}), 0);
  EXPECT_GT(trend->PriceOffsetOf({pane.Date(120) + 5, 106, 0, 0}), 0);
  EXPECT_FLOAT_EQ(trend->PriceOffsetOf({pane.Date(120) + 4, 103, 0, 0}), -1);
  trend->Point2.Price = 100;  // a horizontal line still tells above from below
  EXPECT_FLOAT_EQ(trend->PriceOffsetOf({pane.Date(120) + 4, 103, 0, 0}), 3);
  trend->Point2.Date = trend->Point1.Date;
  EXPECT_EQ(trend->PriceOffsetOf({pane.Date(120) + 4, 103, 0, 0}), 0);
}

TEST_F(WorkedView, ClonesAreTrendLinesOrPlainLines) {
  auto level = TPrice::CreateAt(pane.View(), pane.At(150, 105));
  level->Value = 2;
  level->Width = 3;
  auto copy = level->Clone();
  const auto& copied = *copy;  // typeid of a plain reference: no expression evaluated inside
  EXPECT_EQ(typeid(copied), typeid(TTrend));
  EXPECT_EQ(static_cast<TTrend&>(*copy).Value, 2);
  EXPECT_EQ(copy->Width, 3);
  TLine plain(pane.View());
  plain.Color = 7;
  auto plainCopy = plain.Clone();
  const auto& plainCopied = *plainCopy;
  EXPECT_EQ(typeid(plainCopied), typeid(TLine));
  EXPECT_EQ(plainCopy->Color, 7);
}

class FakeSwings : public IObjectSwings {
 public:
  bool HasPrimarySwings() const override { return true; }
  int NearestPrimaryPivotBar(const TBarValues& bar) const override {
    return bar.Number < 160 ? 140 : 180;
  }
  void GetLastSwingRatios(int, double& r1, double& r2) const override {
    r1 = 1.5;
    r2 = 0.75;
  }
};

TEST_F(WorkedView, PointsFromPixelsSnapToTheNearestPivot) {
  const int column = pane.view.ColumnOfBar(150);
  auto p = TSPointTool::CreateFromPixel(*pane.View(), column, 6, false);
  EXPECT_EQ(p.Point.Date, pane.Date(150));
  EXPECT_FLOAT_EQ(p.Point.Price, 110);
  EXPECT_EQ(p.Point.X, column);
  FakeSwings swings;
  pane.objects.SwingsSource = &swings;
  p = TSPointTool::CreateFromPixel(*pane.View(), column, 6, true);
  EXPECT_EQ(p.Point.Date, pane.Date(140));
  EXPECT_FLOAT_EQ(p.Point.Price, 110);
  pane.objects.SwingsSource = nullptr;

  // The displacement runs from A to B.
  TDisplacement d(pane.Bars(), pane.At(140, 100), pane.At(150, 104));
  EXPECT_EQ(d.BarDelta, 10);
  EXPECT_FLOAT_EQ(d.PriceDelta, 4);
  p.Displace(d);
  EXPECT_EQ(p.Point.Date, pane.Date(150));
  EXPECT_FLOAT_EQ(p.Point.Price, 114);
  EXPECT_EQ(d.Scale(0.25f), 2);  // 2.5 rounds to even
  EXPECT_FLOAT_EQ(d.PriceDelta, 1);

  double date = pane.Date(295);
  ShiftDateByBars(date, 10, *pane.View());
  EXPECT_EQ(date, pane.Date(300));  // no further than the last bar
  auto line = TTrend::CreateAt(pane.View(), pane.At(10, 100));
  line->Point2 = pane.At(20, 110);
  ShiftLineByBars(*line, -5, 2);
  EXPECT_EQ(line->Point1.Date, pane.Date(5));
  EXPECT_EQ(line->Point2.Date, pane.Date(15));
  EXPECT_FLOAT_EQ(line->Point2.Price, 112);
}

}  // namespace

}  // namespace vx
