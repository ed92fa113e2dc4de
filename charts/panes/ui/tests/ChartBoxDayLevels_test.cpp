// Day levels on intraday charts: the previous day's open, close, low and high and the daily
// pivot levels as price levels of the pane's root set, from the desk settings.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "objects/tests/FakeChart.h"
#include "charts/panes/ui/VxChartBox.h"
#include "objects/PriceLevel.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx;
using vx::test::FakeBars;

namespace {

using OHLC = std::array<float, 4>;

// Three days of five-minute bars from 9:30. The middle day: high 110, low 100, its last bar
// opening at 105 and closing at 108.
const std::vector<std::vector<OHLC>> kThreeDays = {
    {{95, 97, 94, 96}, {96, 99, 95, 98}, {98, 99, 96, 97}},
    {{101, 104, 100, 103}, {103, 110, 102, 107}, {107, 109, 103, 104}, {105, 108, 104, 108}},
    {{108, 112, 107, 111}, {111, 113, 110, 112}},
};

struct DayLevelsTest : ::testing::Test {
  TempDir dir;
  TVxChartBox box;
  FakeBars* bars = nullptr;

  DayLevelsTest() {
    box.resize(600, 300);
    box.DeskSettingsFile = dir / "VxDesk.Ini";
    Load(kThreeDays, 'I');
  }
  void Load(const std::vector<std::vector<OHLC>>& days, char periodicity) {
    auto f = std::make_unique<FakeBars>();
    f->periodicity = periodicity;
    int n = 0;
    for (size_t d = 0; d < days.size(); ++d)
      for (size_t i = 0; i < days[d].size(); ++i) {
        const OHLC& b = days[d][i];
        f->bars.push_back({++n, 45293.0 + double(d) + (570 + 5.0 * double(i)) / 1440.0, b[0], b[1],
                           b[2], b[3], 100, 0});
      }
    f->real = n;
    bars = f.get();
    box.Chart = std::move(f);
    box.AttachLoadedChart();
    box.View.SetRange(1, n);
  }
  // The root set's levels of a kind: label kind -> (price, bar).
  template <class T>
  std::map<int, std::pair<float, int>> Levels() {
    std::map<int, std::pair<float, int>> r;
    for (int i = 0; i < box.RootSet().Count(); ++i)
      if (auto* p = dynamic_cast<T*>(box.RootSet().GetItem(i)))
        r[p->LabelType] = {p->Point1.Price, bars->IndexOfDate(p->Point1.Date)};
    return r;
  }
};

}  // namespace

TEST_F(DayLevelsTest, DailyPivotLevelsOfThePreviousDay) {
  box.AddDailyPivotLevels();
  // X = 2 x 110 + 100 + 108 = 428, P = 107; at the first bar of the last day (bar 8).
  const auto levels = Levels<TPreviousDayLevelsPrice>();
  EXPECT_EQ(levels, (std::map<int, std::pair<float, int>>{
                        {40, {114, 8}}, {39, {104, 8}}, {42, {117, 8}}, {41, {97, 8}}}));
  for (int i = 0; i < box.RootSet().Count(); ++i) {
    EXPECT_EQ(box.RootSet().GetItem(i)->Color, 12632256);
    EXPECT_EQ(box.RootSet().GetItem(i)->Width, 1);
  }
  // Again with settings: thick, no labels, without S2; the old levels are replaced.
  dir.Write("VxDesk.Ini", "[Daily Pivot Levels]\nThick=1\nPrintLabels=0\nS2=0\nLine Color=255\n");
  box.AddDailyPivotLevels();
  ASSERT_EQ(box.RootSet().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TLine* l = box.RootSet().GetItem(i);
    EXPECT_EQ(l->Width, 3);
    EXPECT_EQ(l->LabelType, 0);
    EXPECT_EQ(l->Color, 255);
  }
  box.ClearDailyPivotLevels();
  EXPECT_EQ(box.RootSet().Count(), 0);
}

TEST_F(DayLevelsTest, PreviousDayLevelsFollowTheSettingsAndNewDays) {
  box.AddLastDayProjection();
  EXPECT_EQ(Levels<TLastDayProjectionPrice>(),
            (std::map<int, std::pair<float, int>>{
                {28, {101, 4}}, {29, {108, 7}}, {27, {100, 4}}, {26, {110, 5}}}));
  EXPECT_EQ(box.DayLevelColor, 12632256);

  dir.Write("VxDesk.Ini", "[Last Day Projection]\nhigh=0\n");
  box.AddLastDayProjection();
  const auto levels = Levels<TLastDayProjectionPrice>();
  EXPECT_EQ(box.RootSet().Count(), 3);
  EXPECT_EQ(levels.count(26), 0u);
  EXPECT_EQ(levels.count(27) + levels.count(28) + levels.count(29), 3u);

  // Switched on, a bar of the next day rebuilds them from the day that is now the previous one.
  box.State.SetPrevDayLevels();
  bars->bars.push_back({10, 45296.0 + 570.0 / 1440.0, 112, 113, 111, 112, 100, 0});
  bars->real = 10;
  box.AfterBarsChanged();
  EXPECT_EQ(Levels<TLastDayProjectionPrice>(),
            (std::map<int, std::pair<float, int>>{{28, {108, 8}}, {29, {112, 9}}, {27, {107, 8}}}));
  EXPECT_EQ(box.RootSet().Count(), 3);
}

TEST_F(DayLevelsTest, DailyChartsAndSingleDaysAreLeftAlone) {
  // One day of bars: no previous day, so nothing is added.
  Load({kThreeDays[1]}, 'I');
  box.AddLastDayProjection();
  box.AddDailyPivotLevels();
  EXPECT_EQ(box.RootSet().Count(), 0);

  // A daily chart: neither command adds or removes anything.
  Load(kThreeDays, 'D');
  box.RootSet().Add(TLastDayProjectionPrice::CreateAt(&box.Objects, {bars->Bar(2).Date, 99}));
  box.AddLastDayProjection();
  box.AddDailyPivotLevels();
  ASSERT_EQ(box.RootSet().Count(), 1);
  EXPECT_EQ(box.RootSet().GetItem(0)->Point1.Price, 99);
}

}  // namespace vx
