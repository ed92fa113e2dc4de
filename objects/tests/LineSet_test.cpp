// Object groups: removal, purging by range rule, the kinds' own rules, regression channels and
// price-time squares.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/BarLabel.h"
#include "core/indicators/IndicatorCalls.h"
#include "objects/tests/ObjectPane.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "objects/RegressionChannel.h"
#include "core/services/Services.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "objects/TimeLine.h"

namespace vx {

namespace {
using namespace objtest;

struct Groups : ::testing::Test {
  TestRoot root;
  Pane pane{100, 10};
  std::unique_ptr<TPrice> Level(int bar, float price, float value = 1) {
    auto l = TPrice::CreateAt(pane.View(), pane.At(bar, price));
    l->LevelValue = value;
    return l;
  }
};

TEST_F(Groups, RemovingTheLastMemberOfANestedGroupRemovesTheGroup) {
  TLineSet root(pane.View());
  auto fib = std::make_unique<TFibRetLineSet>(pane.View());
  TLine* a = fib->Add(Level(10, 101));
  TLine* b = fib->Add(Level(10, 102));
  TLine* fibSet = root.Add(std::move(fib));
  TLine* empty = root.Add(std::make_unique<TLineSet>(pane.View()));
  TLine* single = root.Add(Level(20, 103));

  EXPECT_EQ(root.FindOwnerSet(b), fibSet);
  EXPECT_EQ(root.FindOwnerSet(single), &root);
  EXPECT_EQ(root.FindOwnerSet(&root), nullptr);
  root.Remove(a);
  EXPECT_EQ(root.Count(), 3);  // the group keeps its other member
  root.Remove(b);
  EXPECT_EQ(root.Count(), 2);  // emptied: gone with its last member
  EXPECT_EQ(root.GetItem(0), empty);  // a group that was empty before stays
  root.Remove(single);
  EXPECT_EQ(root.Count(), 1);
}

TEST_F(Groups, PurgeFollowsTheRangeRule) {
  const double before = kFirstDate - 10;
  auto outOfRange = [&] {
    auto l = Level(10, 100);
    l->Point1.Date = l->Point2.Date = before;
    return l;
  };
  // Rule 0: in range while one member is; the members out of range go.
  TLineSet byAll(pane.View());
  byAll.Add(outOfRange());
  byAll.Add(Level(10, 101));
  byAll.Add(outOfRange());
  EXPECT_FALSE(byAll.IsOutOfRange());
  byAll.PurgeOutOfRange();
  ASSERT_EQ(byAll.Count(), 1);
  EXPECT_FLOAT_EQ(byAll.GetItem(0)->Point1.Price, 101);
  TLineSet allOut(pane.View());
  allOut.Add(outOfRange());
  allOut.Add(outOfRange());
  EXPECT_TRUE(allOut.IsOutOfRange());
  allOut.PurgeOutOfRange();
  EXPECT_EQ(allOut.Count(), 0);
  EXPECT_TRUE(TLineSet(pane.View()).IsOutOfRange());  // an empty group under rule 0

  // Rule 1: the first member's two dates within the real bars; rule 2: its first date alone.
  TLineSet byFirst(pane.View());
  byFirst.RangeMode = 1;
  EXPECT_FALSE(byFirst.IsOutOfRange());  // empty
  auto first = TTrend::CreateAt(pane.View(), pane.At(50, 100));
  first->Point2 = pane.At(105, 100);  // a future bar
  byFirst.Add(std::move(first));
  byFirst.Add(outOfRange());
  EXPECT_TRUE(byFirst.IsOutOfRange());
  byFirst.RangeMode = 2;
  EXPECT_FALSE(byFirst.IsOutOfRange());
  byFirst.PurgeOutOfRange();
  EXPECT_EQ(byFirst.Count(), 1);  // the member out of range goes, the group stays
  byFirst.RangeMode = 1;
  byFirst.PurgeOutOfRange();
  EXPECT_EQ(byFirst.Count(), 0);
}

TEST_F(Groups, TimeGroupsAndTheirConnectorRule) {
  TTimeLineSet times(pane.View());
  auto projected = TTime::CreateAt(pane.View(), pane.At(108, 100));
  projected->LabelType = ltRatioDate;  // may stand on future bars
  times.Add(std::move(projected));
  EXPECT_FALSE(times.IsOutOfRange());
  auto dated = TTime::CreateAt(pane.View(), pane.At(50, 100));
  dated->LabelType = ltDate;
  dated->Point1.Date = dated->Point2.Date = kFirstDate - 3;
  times.Add(std::move(dated));
  EXPECT_TRUE(times.IsOutOfRange());
  times.GetItem(0)->LabelType = 0;  // a first member without a label: never out of range
  EXPECT_FALSE(times.IsOutOfRange());
  EXPECT_TRUE(times.CanMoveGroupVertically());
  EXPECT_FALSE(times.HasPriceLabel());
}

TEST_F(Groups, RemovalsByKindAndPrice) {
  TLineSet root(pane.View());
  root.Add(Level(10, 90));
  root.Add(Level(10, 100));       // exactly at the price: stays
  root.Add(Level(10, 110, 0));    // value 0: stays
  root.Add(Level(10, 120, -1));   // negative value: stays
  root.Add(Level(10, 130));
  root.Add(TTrend::CreateAt(pane.View(), pane.At(10, 140)));
  root.Add(TLastDayProjectionPrice::CreateAt(pane.View(), pane.At(10, 150)));
  root.Add(TPreviousDayLevelsPrice::CreateAt(pane.View(), pane.At(10, 5)));
  root.RemovePriceLinesAbove(100);
  std::vector<float> prices;
  for (int i = 0; i < root.Count(); ++i) prices.push_back(root.GetItem(i)->Point1.Price);
  EXPECT_EQ(prices, (std::vector<float>{90, 100, 110, 120, 140, 150, 5}));
  root.RemovePriceLinesBelow(100);
  EXPECT_EQ(root.Count(), 6);
  root.RemoveLastDayProjections();
  root.RemovePreviousDayLevels();
  EXPECT_EQ(root.Count(), 4);

  // Width and colour reach the direct members only.
  auto inner = std::make_unique<TLineSet>(pane.View());
  TLine* deep = inner->Add(Level(10, 1));
  TLine* innerSet = root.Add(std::move(inner));
  root.SetWidth(3);
  root.SetColor(0xFF);
  EXPECT_EQ(root.GetItem(0)->Width, 3);
  EXPECT_EQ(innerSet->Color, 0xFF);
  EXPECT_EQ(deep->Width, 1);
  EXPECT_EQ(deep->Color, 0);

  TLine* keep = root.GetItem(1);
  root.ClearExcept(keep);
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.GetItem(0), keep);
}

// The channels are fitted by the indicators' least squares, as the program's services hand it to
// the panes.
struct RegressionChannel : ::testing::Test {
  TServices services = [] {
    TServices s;
    s.RegressionFit = &vx::RegressionLine;
    return s;
  }();
  // A pane whose objects have the services.
  void Fit(Pane& pane) { pane.View()->SetServices(&services); }
};

// A close series rising 0.5 a bar: the fitted line passes through the first and the last close
// of the fit, and the bands lie the deviation factors away, parallel to it.
TEST_F(RegressionChannel, FitsTheClosesAndFollowsNewBars) {
  TestRoot root;
  Pane pane(100);
  Fit(pane);
  for (int n = 1; n <= 100; ++n) pane.Bar(n).Close = 100 + 0.5f * n;
  pane.Show(1, 60);
  TRegressionOptions options;
  options.PriceType = 3;  // close
  options.ShowSDBands = false;
  auto channel = TRegressionLineSet::Create(pane.View(), pane.Date(11), options);
  ASSERT_EQ(channel->Count(), 1);
  const TLine& middle = *channel->GetItem(0);
  EXPECT_EQ(middle.Point1.Date, pane.Date(11));
  EXPECT_EQ(middle.Point2.Date, pane.Date(60));
  EXPECT_NEAR(middle.Point1.Price, 105.5, 1e-3);
  EXPECT_NEAR(middle.Point2.Price, 130, 1e-3);
  EXPECT_EQ(middle.Color, 0x808000);
  EXPECT_EQ(middle.Extension, 1);

  pane.Show(1, 80);
  channel->Recalculate();
  ASSERT_EQ(channel->Count(), 1);
  EXPECT_EQ(channel->GetItem(0)->Point2.Date, pane.Date(80));
  EXPECT_NEAR(channel->GetItem(0)->Point2.Price, 140, 1e-3);
}

// The closes rise 0.5 a bar (100 + 0.5 n), so the fitted line is the closes themselves: each end
// of the middle line takes the close of its own bar, whichever end is the earlier, and the fit
// takes the real bars only (future bars carry the last close, not prices).
TEST_F(RegressionChannel, EndsArePricedAtTheirOwnBars) {
  TestRoot root;
  Pane pane(100, 20);
  Fit(pane);
  for (int n = 1; n <= 120; ++n) pane.Bar(n).Close = 100 + 0.5f * std::min(n, 100);
  TRegressionOptions options;
  options.PriceType = 3;
  options.ShowSDBands = false;

  // Scrolled back before the channel's start: bars 60 to 80 fitted, point 1 on bar 80.
  pane.Show(1, 60);
  auto back = TRegressionLineSet::Create(pane.View(), pane.Date(80), options);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(back->GetItem(0)->Point1.Date, pane.Date(80));
  EXPECT_NEAR(back->GetItem(0)->Point1.Price, 140, 1e-3);
  EXPECT_EQ(back->GetItem(0)->Point2.Date, pane.Date(60));
  EXPECT_NEAR(back->GetItem(0)->Point2.Price, 130, 1e-3);

  // Future bars on the screen: bars 80 to 100 fitted, the line carried on to bar 120.
  pane.Show(50, 120);
  auto ahead = TRegressionLineSet::Create(pane.View(), pane.Date(80), options);
  ASSERT_EQ(ahead->Count(), 1);
  EXPECT_NEAR(ahead->Slope, 0.5, 1e-4);
  EXPECT_NEAR(ahead->Deviation, 0, 1e-3);
  EXPECT_NEAR(ahead->GetItem(0)->Point1.Price, 140, 1e-3);
  EXPECT_EQ(ahead->GetItem(0)->Point2.Date, pane.Date(120));
  EXPECT_NEAR(ahead->GetItem(0)->Point2.Price, 160, 1e-3);
}

TEST_F(RegressionChannel, BandsOnlyAndFailedFits) {
  TestRoot root;
  Pane pane(100);
  Fit(pane);
  for (int n = 1; n <= 100; ++n) pane.Bar(n).Close = 100 + 0.5f * n + (n % 2 ? 1.0f : -1.0f);
  pane.Show(1, 60);
  TRegressionOptions options;
  options.PriceType = 3;
  options.ShowTrendLine = false;
  options.UpperSDs = 2;
  options.LowerSDs = 1;
  options.LineColor = 0xFF;
  auto channel = TRegressionLineSet::Create(pane.View(), pane.Date(11), options);
  ASSERT_EQ(channel->Count(), 2);
  ASSERT_GT(channel->Deviation, 0.5);
  const TLine& upper = *channel->GetItem(0);
  const TLine& lower = *channel->GetItem(1);
  EXPECT_NEAR(upper.PriceChange(), lower.PriceChange(), 1e-3);
  EXPECT_NEAR(upper.Point1.Price - lower.Point1.Price, 3 * channel->Deviation, 1e-3);
  const double fitted1 = channel->Intercept + channel->Slope;
  EXPECT_NEAR(upper.Point1.Price, fitted1 + 2 * channel->Deviation, 1e-3);
  EXPECT_EQ(upper.Color, 0xFF);
  EXPECT_EQ(upper.Point2.Date, pane.Date(60));

  // One bar cannot be fitted: no members, and the message says why.
  TScriptedPrompt prompt;
  auto failed = TRegressionLineSet::Create(pane.View(), pane.Date(60), options);
  EXPECT_EQ(failed->Count(), 0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find(" called from Regression"), std::string::npos);
  failed->Recalculate();  // nothing to rebuild from
  EXPECT_EQ(failed->Count(), 0);

  // Read from a document a channel has no options: recalculating keeps its members.
  auto read = TRegressionLineSet::CreateEmpty(pane.View());
  read->Add(TTrend::CreateAt(pane.View(), pane.At(11, 100)));
  pane.Show(1, 80);
  read->Recalculate();
  ASSERT_EQ(read->Count(), 1);
  EXPECT_FLOAT_EQ(read->GetItem(0)->Point1.Price, 100);
}

TEST(PriceTimeSquare, EmptySquaresActForThemselves) {
  TestRoot root;
  Pane pane(100, 10);
  auto square = TPTSqrLineSet::Create(pane.View(), 0);
  EXPECT_TRUE(square->ShowLabel && square->DrawBorder);
  square->Point1 = pane.At(20, 100);
  square->Point2 = pane.At(105, 110);  // a future bar
  EXPECT_FALSE(square->IsOutOfRange());
  EXPECT_TRUE(square->CanMakeAlert() && square->CanChangeColor() && square->CanErase());
  EXPECT_FALSE(square->ActsAsGroup());
  EXPECT_TRUE(square->CanThicken());
  EXPECT_EQ(square->DeltaText(false), "85, 10.00");
  square->Point2.Date = kFirstDate + 1000;
  EXPECT_TRUE(square->IsOutOfRange());
}

}  // namespace

}  // namespace vx
