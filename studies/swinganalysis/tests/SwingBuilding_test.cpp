#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "core/indicators/SwingsATR.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/tests/ListedSwings.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/tests/TestRoot.h"
#include "studies/swinganalysis/SwingBuilding.h"

namespace vx {

namespace {

std::vector<swingtest::HLC> Walk(int n) {
  std::mt19937 rng(3);
  std::normal_distribution<float> step(0, 2);
  std::vector<swingtest::HLC> rows;
  float c = 500;
  for (int i = 0; i < n; ++i) {
    const float o = c;
    c = std::max(10.0f, c + step(rng));
    rows.push_back({std::max(o, c) + 1, std::min(o, c) - 1, c});
  }
  return rows;
}

struct AutoSwings : ::testing::Test {
  TestRoot root;
  std::unique_ptr<TChart> chart = swingtest::MakeChart(Walk(300));
  TIndicatorATRSeries atr;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    return s;
  }();
  TATRSwings swings{nullptr, nullptr, services};
  AutoSwings() { swings.AttachChart(chart.get()); }
  ~AutoSwings() override { swings.DetachChart(); }
  std::string Marks() {
    std::string s;
    for (const TDegreeRow& r : DegreeRows(swings))
      s += std::string(r.Primary ? "P" : "-") + (r.Reference ? "R" : "-") + (r.Shown ? "S" : "-") +
           " ";
    return s;
  }
};

}  // namespace

TEST_F(AutoSwings, TheDegreesGridFollowsItsClicks) {
  ASSERT_EQ(swings.GetLastDegree(), 4);
  EXPECT_EQ(Marks(), "--S --S --S --S ");
  EXPECT_EQ(DegreeRows(swings)[2].Factor, 6.0);
  ClickDegreeCell(swings, 2, 1);  // degree 2 primary
  EXPECT_EQ(Marks(), "--S P-S --S --S ");
  EXPECT_EQ(swings.PrimaryDegree, 2);
  ClickDegreeCell(swings, 1, 2);  // degree 1 as reference: nothing
  EXPECT_EQ(swings.ReferenceDegree, -1);
  ClickDegreeCell(swings, 3, 2);  // degree 3 the reference
  EXPECT_EQ(swings.ReferenceDegree, 3);
  ClickDegreeCell(swings, 3, 3);  // the reference's shown mark stays
  EXPECT_TRUE(swings.IsDegreeSelected(3));
  ClickDegreeCell(swings, 4, 3);  // another degree's toggles
  EXPECT_FALSE(swings.IsDegreeSelected(4));
  ClickDegreeCell(swings, 3, 2);  // the reference's own mark clears it
  EXPECT_EQ(swings.ReferenceDegree, -1);
  // A click on the primary's own mark clears primary, reference and every shown degree.
  ClickDegreeCell(swings, 3, 2);
  ClickDegreeCell(swings, 2, 1);
  EXPECT_EQ(swings.PrimaryDegree, -1);
  EXPECT_EQ(swings.ReferenceDegree, -1);
  EXPECT_EQ(Marks(), "--- --- --- --- ");
  // A reference without a primary brings the degree below it as the primary.
  ClickDegreeCell(swings, 4, 2);
  EXPECT_EQ(swings.ReferenceDegree, 4);
  EXPECT_EQ(swings.PrimaryDegree, 3);
}

TEST(SwingBuilding, FieldRules) {
  EXPECT_EQ(MinBarsOfText("7"), 7);
  EXPECT_EQ(MinBarsOfText(" 12 "), 12);
  EXPECT_EQ(MinBarsOfText("abc"), 1);
  EXPECT_EQ(MinBarsOfText("5x"), 1);
  EXPECT_EQ(MinBarsOfText(""), 1);
  EXPECT_EQ(ATRLengthMaximum(11), 2);
  EXPECT_EQ(ATRLengthMaximum(300), 290);
}

// "Length:" with a maximum of 90: a whole number above it is the maximum however it is written;
// any other text is left to the box.
TEST(SwingBuilding, ALengthTypedAboveTheMaximumIsTheMaximum) {
  const struct {
    const char* typed;
    std::optional<int32_t> length;
  } cases[] = {
      {"95", 90},
      {"+95", 90},
      {"+500", 90},
      {"06000", 90},
      {"+0095", 90},
      {" +95 ", 90},
      {"91", 90},
      {"99999999999999999999999", 90},
      {"+99999999999999999999", 90},
      {"90", {}},
      {"+90", {}},
      {"+9", {}},
      {"089", {}},
      {"7", {}},
      {"", {}},
      {"+", {}},
      {" ", {}},
      {"-95", {}},
      {"++95", {}},
      {"+ 95", {}},
      {"9 5", {}},
      {"95x", {}},
      {"0x95", {}},
      {"1e3", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    EXPECT_EQ(LengthAboveMaximum(c.typed, 90), c.length);
  }
  EXPECT_EQ(LengthAboveMaximum("3", 2), 2);  // the least maximum
  EXPECT_EQ(LengthAboveMaximum("2147483647", 2147483646), 2147483646);
}

TEST(SwingBuilding, ManualSwingsRememberEachSide) {
  auto chart = swingtest::StandInChart();
  swingtest::TListedSwings swings(chart.get(), {});
  TNewSwingsModel model(swings);
  std::vector<std::pair<bool, TSwingParams>> builds;
  model.Build = [&builds](bool primary, const TSwingParams& p) { builds.emplace_back(primary, p); };
  model.Fields = {5, 3.5, false};
  model.Show();
  ASSERT_EQ(builds.size(), 1u);
  EXPECT_TRUE(builds[0].first);
  EXPECT_EQ(builds[0].second.MinBars, 5);
  EXPECT_FLOAT_EQ(builds[0].second.SwingPct, 3.5f);
  EXPECT_EQ(builds[0].second.UpdateMinBars, 5);
  EXPECT_TRUE(model.SaveEnabled);
  // "Min Bars:" 5 to 8 builds again at once, as the update rule too.
  model.Fields.MinBars = 8;
  model.ValuesChanged();
  ASSERT_EQ(builds.size(), 2u);
  EXPECT_EQ(builds[1].second.MinBars, 8);
  EXPECT_EQ(builds[1].second.UpdateMinBars, 8);
  // To the reference side and back: the primary's last values return.
  model.ChooseSide(false);
  EXPECT_FALSE(builds.back().first);
  model.Fields = {20, 9, true};
  model.ValuesChanged();
  EXPECT_TRUE(builds.back().second.UseCloses);
  model.ChooseSide(true);
  EXPECT_EQ(model.Fields.MinBars, 8);
  EXPECT_EQ(model.Fields.Percent, 3.5);
  EXPECT_TRUE(builds.back().first);
  EXPECT_EQ(model.Reference.MinBars, 20);
  // While suppressed nothing is built.
  model.Suppress = true;
  const std::size_t before = builds.size();
  model.ValuesChanged();
  EXPECT_EQ(builds.size(), before);
}

}  // namespace vx
