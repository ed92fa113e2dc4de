// The swings managers: navigation, visible range, colours and measures over known pivots; the
// manual manager's files, edits and saves; the ATR manager's degrees, settings, element and
// scenarios.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxrstate.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "core/swings/PivotInfo.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/tests/TestRoot.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/CommaLocale.h"

namespace vx {

namespace {

using swingtest::FakePane;
using swingtest::HLC;
using swingtest::MakeChart;

// With a 10 % rule: L1 95, H3 112, L5 96, H8 115, L10 101; bar 11 lies after the last pivot.
const std::vector<HLC> kBars = {{100, 95, 98},   {105, 99, 104},  {112, 104, 110}, {108, 100, 101},
                                {102, 96, 97},   {104, 98, 103},  {110, 102, 109}, {115, 108, 114},
                                {113, 103, 104}, {109, 101, 106}, {108, 102, 105}};

TSwingParams Percent(float pct, int minBars = 1) {
  TSwingParams p;
  p.SwingPct = pct;
  p.MinBars = minBars;
  return p;
}

std::string Pivots(TSwingsManager& m, int degree) {
  std::string s;
  for (int i = 1; i <= m.GetLastPivotIndex(degree); ++i) {
    TPivotRef r;
    m.GetPivot(degree, i, r);
    std::ostringstream o;
    o << (s.empty() ? "" : " ") << r.Kind << r.BarNo << "@" << r.Price;
    s += o.str();
  }
  return s;
}

struct ManagerTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  std::unique_ptr<TChart> chart = MakeChart(kBars);
  FakePane pane;
  vx::TVxState state;
  TServices services;
  std::unique_ptr<TManualSwings> manual;

  void SetUp() override {
    pane.Chart = chart.get();
    manual = std::make_unique<TManualSwings>(&pane, &state, services);
    manual->AttachChart(chart.get());
    manual->BuildSwings(7, 'D', true, Percent(10));
  }
  const TBar& B(int n) const { return chart->GetBar(n); }
  // The pivots of a 5 % rule on the chart, built as the primary swings of a file of the
  // periodicity and saved under the name; the file's number.
  int32_t SaveFivePercentSwings(TChart& on, char periodicity, const char* name) {
    pane.Chart = &on;
    manual->AttachChart(&on);
    manual->BuildSwings(7, periodicity, true, Percent(5));
    swingtest::ScriptedUpdateWindow window{services};
    window.While = [](swingtest::ScriptedUpdateWindow& w) {
      w.Percent = 5;
      w.PressOk();
    };
    return manual->SavePrimaryAs(name);
  }
};

TEST_F(ManagerTest, NavigationOverThePrimaryPivots) {
  TSwingsManager& m = *manual;
  ASSERT_EQ(Pivots(m, 1), "L1@95 H3@112 L5@96 H8@115 L10@101");
  // A pivot dated exactly at the bar: itself, the one before, the one after.
  EXPECT_EQ(m.Pivots().NearestPivotIndex(1, B(3)), 2);
  EXPECT_EQ(m.Pivots().PivotIndexBefore(1, B(3)), 1);
  EXPECT_EQ(m.Pivots().PivotIndexAfter(1, B(3)), 3);
  // Half way between pivots 2 and 3: the earlier is nearest.
  EXPECT_EQ(m.Pivots().NearestPivotIndex(1, B(4)), 2);
  EXPECT_EQ(m.Pivots().PivotIndexBefore(1, B(4)), 2);
  EXPECT_EQ(m.Pivots().PivotIndexAfter(1, B(4)), 3);
  // Never beyond the ends.
  EXPECT_EQ(m.Pivots().PivotIndexBefore(1, B(1)), 1);
  EXPECT_EQ(m.Pivots().PivotIndexAfter(1, B(11)), 5);
  EXPECT_EQ(m.Pivots().LastPivotIndexBefore(1, B(5)), 2);
  EXPECT_EQ(m.Pivots().LastPivotIndexBefore(1, B(1)), 1);
  EXPECT_EQ(m.Pivots().FirstPivotIndexAfter(1, B(5)), 4);
  EXPECT_EQ(m.Pivots().FirstPivotIndexAfter(1, B(11)), 5);

  int prev = 0, next = 0;
  EXPECT_TRUE(m.GetSwingAtBar(1, 2, prev, next));  // up from L1 to H3
  EXPECT_EQ(prev, 1);
  EXPECT_EQ(next, 3);
  EXPECT_FALSE(m.GetSwingAtBar(1, 4, prev, next));  // down from H3 to L5
  EXPECT_EQ(prev, 3);
  EXPECT_EQ(next, 5);
  EXPECT_TRUE(m.GetSwingAtBar(1, 11, prev, next));  // after the last pivot
  EXPECT_EQ(prev, 10);
  EXPECT_EQ(next, -1);
  // The chart forwards to its manager.
  EXPECT_EQ(chart->SwingsManager, manual.get());
  EXPECT_EQ(chart->GetPivotBarNoFromEnd(1, 1), 8);

  EXPECT_EQ(m.GetPivotBarNoFromEnd(1, 0), 10);
  EXPECT_EQ(m.GetPivotBarNoFromEnd(1, 4), 1);
  EXPECT_EQ(m.GetPivotBarNoFromEnd(1, 5), -1);
  EXPECT_EQ(m.Pivots().GetPivotKindFromEnd(1, 1), 'H');
  TPivotRef ref;
  EXPECT_THROW(m.GetPivot(1, 6, ref), std::out_of_range);
  EXPECT_THROW(m.GetPivot(1, 0, ref), std::out_of_range);

  TBar bar;
  ASSERT_TRUE(m.Pivots().GetPrimaryPivotBarBack(B(6), 1, bar));  // the pivot after the marker
  EXPECT_EQ(bar.Number, 8);
  ASSERT_TRUE(m.Pivots().GetPrimaryPivotBarBack(B(6), 2, bar));  // the one before it
  EXPECT_EQ(bar.Number, 5);
  EXPECT_FALSE(m.Pivots().GetPrimaryPivotBarBack(B(6), 5, bar));

  // The reference with one pivot: no swing.
  manual->BuildSwings(7, 'D', false, Percent(90));
  ASSERT_EQ(manual->GetLastPivotIndex(2), 1);
  prev = next = 77;
  EXPECT_FALSE(m.GetSwingAtBar(2, 5, prev, next));
  EXPECT_EQ(prev, -1);
  EXPECT_EQ(next, 77);
}

TEST_F(ManagerTest, PrimaryPivotQueriesWithoutSuchAPivotLeaveTheRefAlone) {
  // A primary file left without pivots still is the primary: its queries answer nothing.
  TSwings& file = *manual->PrimaryFile();
  while (file.GetPivotCount() > 0) file.DeletePivot(&file.GetPivot(1));
  ASSERT_TRUE(manual->HasPrimary());
  TPivotRef ref;
  ref.BarNo = 77;
  EXPECT_NO_THROW(manual->Pivots().GetNearestPrimaryPivot(B(5), ref));
  EXPECT_NO_THROW(manual->Pivots().GetPrimaryPivotBefore(B(5), ref));
  EXPECT_NO_THROW(manual->Pivots().GetPrimaryPivotAfter(B(5), ref));
  EXPECT_NO_THROW(manual->Pivots().GetFirstPrimaryPivot(ref));
  EXPECT_NO_THROW(manual->Pivots().GetLastPrimaryPivot(ref));
  EXPECT_EQ(ref.BarNo, 77);
  // One pivot more than 10000 days from the bar is near no bar.
  file.InsertPivot(TPivot::CreateLow(B(1), false));
  TBar far = B(11);
  far.Date += 10000;
  EXPECT_NO_THROW(manual->Pivots().GetNearestPrimaryPivot(far, ref));
  EXPECT_EQ(ref.BarNo, 77);
  manual->Pivots().GetNearestPrimaryPivot(B(11), ref);
  EXPECT_EQ(ref.BarNo, 1);
}

TEST_F(ManagerTest, PivotRefsAreCopiesOfTheChartsBars) {
  TPivotRef ref;
  manual->GetPivot(1, 3, ref);
  EXPECT_EQ(ref.BarNo, 5);
  EXPECT_EQ(ref.Bar.Date, B(5).Date);
  EXPECT_EQ(ref.Kind, 'L');
  EXPECT_EQ(ref.Price, 96);
  // The bars go away (a reload): the reference still holds its bar.
  chart->BarList->ClearBars();
  EXPECT_EQ(ref.Bar.Low, 96);
}

TEST_F(ManagerTest, VisibleRangeAndColours) {
  pane.First = 4;
  pane.Last = 10;
  int first = 0, last = 0;
  manual->Drawing().GetVisiblePivotRange(1, false, first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 5);
  manual->Drawing().GetVisiblePivotRange(1, true, first,
                                         last);  // the provisional last pivot left out
  EXPECT_EQ(last, 4);
  first = last = 33;
  manual->Drawing().GetVisiblePivotRange(9, true, first, last);  // no such degree: untouched
  EXPECT_EQ(first, 33);

  manual->BuildSwings(7, 'D', false, Percent(12));
  EXPECT_EQ(manual->Drawing().GetUpSwingColor(1), pane.Up);
  EXPECT_EQ(manual->Drawing().GetDownSwingColor(1), pane.Down);
  EXPECT_EQ(manual->Drawing().GetUpSwingColor(2), pane.Reference);
  EXPECT_EQ(manual->Drawing().GetDownSwingColor(2), pane.Reference);
  TManualSwings bare(nullptr, nullptr, NoServices());
  EXPECT_EQ(bare.Drawing().GetUpSwingColor(1), 0);
  EXPECT_EQ(bare.Drawing().GetDownSwingColor(2), 0);
  EXPECT_EQ(bare.Drawing().GetFirstVisibleBar(), 1);
  EXPECT_EQ(bare.Drawing().GetLastVisibleBar(), 1);
}

TEST_F(ManagerTest, Measures) {
  int minBars = 0;
  double minPercent = 0;
  // Swings 95-112, 112-96, 96-115 count; 115-101 into the provisional pivot does not.
  manual->Measures().GetSmallestSwing(1, minBars, minPercent);
  EXPECT_EQ(minBars, 2);
  EXPECT_DOUBLE_EQ(minPercent, 14.29);  // 16 / 112 = 14.2857 %
  manual->BuildSwings(7, 'D', false, Percent(17));
  ASSERT_EQ(manual->GetLastPivotIndex(2), 2);
  manual->Measures().GetSmallestSwing(2, minBars, minPercent);  // two pivots: nothing counted
  EXPECT_EQ(minBars, 50);
  EXPECT_EQ(minPercent, 50.0);

  state.MouseMode = vx::mmSelectSwingToUpdate;
  EXPECT_NEAR(manual->Measures().GetSwingPercentAtDegree(1, 4), 16.0 / 112 * 100, 1e-9);
  EXPECT_EQ(state.MouseMode, vx::mmArrow);
  EXPECT_NEAR(manual->Measures().GetSwingPercentAt(true, 6), 19.0 / 96 * 100, 1e-9);

  // The swing holding bar 9 (H8-L10, 14) over H3-L5 ... counted from the last pivot before it.
  double r1 = -1, r2 = -1;
  manual->Measures().GetLastSwingRatios(1, 9, r1, r2);
  EXPECT_NEAR(r1, 14.0 / 19, 1e-6);  // over L5-H8
  EXPECT_NEAR(r2, 14.0 / 16, 1e-6);  // over H3-L5

  // Swing L5-H8 over swing H3-L5 from the first pivot at or after bar 9 (L10).
  float price = 0, time = 0;
  ASSERT_TRUE(manual->Measures().GetSwingRatios(B(9), false, false, 2, 1, 3, 2, price, time));
  EXPECT_FLOAT_EQ(price, 19.0f / 16);
  EXPECT_FLOAT_EQ(time, 3.0f / 2);
  EXPECT_FALSE(manual->Measures().GetSwingRatios(B(9), false, false, 9, 1, 3, 2, price, time));
}

TEST_F(ManagerTest, SwingsWithoutLengthGiveNoInfiniteRatios) {
  // Flat bars: every pivot at 10, a close of 0 under the last ones.
  std::vector<HLC> flat(8, HLC{10, 10, 10});
  auto flatChart = MakeChart(flat);
  TManualSwings m(&pane, &state, services);
  m.AttachChart(flatChart.get());
  m.BuildSwings(7, 'D', true, Percent(10));
  for (int b : {2, 4, 6}) m.EditPivot('L', true, flatChart->GetBar(b));
  for (int b : {3, 5, 7}) m.EditPivot('H', true, flatChart->GetBar(b));
  ASSERT_GE(m.GetLastPivotIndex(1), 5);
  double r1 = -1, r2 = -1;
  m.Measures().GetLastSwingRatios(1, 6, r1, r2);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 0);
  float price = -1, time = -1;
  EXPECT_FALSE(
      m.Measures().GetSwingRatios(flatChart->GetBar(6), false, false, 2, 1, 3, 2, price, time));
  EXPECT_EQ(price, -1);
  const double pct = m.Measures().GetSwingPercentAtDegree(1, 4);
  EXPECT_TRUE(std::isfinite(pct));
  EXPECT_EQ(pct, 0);
  // A pivot price of 0 as the base.
  std::vector<HLC> zero = {{0, 0, 0}, {5, 0, 4}, {6, 1, 5}};
  auto zeroChart = MakeChart(zero);
  m.AttachChart(zeroChart.get());
  m.ClearPrimary();
  m.BuildSwings(7, 'D', true, Percent(10));
  m.EditPivot('L', true, zeroChart->GetBar(1));
  m.EditPivot('H', true, zeroChart->GetBar(3));
  EXPECT_EQ(m.Measures().GetSwingPercentAtDegree(1, 2), 0);
  int minBars = 0;
  double minPercent = 0;
  m.Measures().GetSmallestSwing(1, minBars, minPercent);
  EXPECT_TRUE(std::isfinite(minPercent));
  m.AttachChart(nullptr);  // the chart made after the manager goes first
}

TEST_F(ManagerTest, TheSwingsElementKeepsItsSixAttributesInOrder) {
  const int32_t no = manual->SavePrimaryAs("tempname");  // asks for the update rule first
  EXPECT_EQ(no, -1);                                     // no window installed: Cancel
  swingtest::ScriptedUpdateWindow window{services};
  window.While = [](swingtest::ScriptedUpdateWindow& w) { w.PressOk(); };
  const int32_t id = manual->SavePrimaryAs("Primary1");
  ASSERT_GT(id, 0);
  pugi::xml_document doc;
  pugi::xml_node parent = doc.append_child("chartbox");
  manual->WriteXmlElement(parent);
  pugi::xml_node swings = parent.child("swings");
  std::vector<std::pair<std::string, std::string>> attrs;
  for (auto a : swings.attributes()) attrs.emplace_back(a.name(), a.value());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"hasPrimary", "1"},    {"primaryId", std::to_string(id)},
      {"hasReference", "0"},  {"referenceId", "0"},
      {"primaryDegree", "1"}, {"referenceDegree", "2"}};
  EXPECT_EQ(attrs, expected);
}

// Swings made and never stored have no file for the element to name: their side is written as
// having none, a stored side beside it as having its file.
TEST_F(ManagerTest, ASideWithoutAStoredFileIsWrittenAsNone) {
  swingtest::ScriptedUpdateWindow window{services};
  window.While = [](swingtest::ScriptedUpdateWindow& w) { w.PressOk(); };
  const struct {
    const char* name;
    bool storePrimary;
  } cases[] = {{"neither side stored", false}, {"the primary stored", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manual->BuildSwings(7, 'D', true, Percent(10));
    manual->BuildSwings(7, 'D', false, Percent(20));
    ASSERT_TRUE(manual->HasPrimary());
    ASSERT_TRUE(manual->HasReference());
    const int32_t id = c.storePrimary ? manual->SavePrimaryAs("Stored") : 0;
    ASSERT_EQ(id > 0, c.storePrimary);
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("chartbox");
    manual->WriteXmlElement(parent);
    const pugi::xml_node swings = parent.child("swings");
    EXPECT_STREQ(swings.attribute("hasPrimary").value(), c.storePrimary ? "1" : "0");
    EXPECT_EQ(swings.attribute("primaryId").as_int(), id);
    EXPECT_STREQ(swings.attribute("hasReference").value(), "0");
    EXPECT_EQ(swings.attribute("referenceId").as_int(), 0);
  }
}

// ---- the manual manager ----

TEST_F(ManagerTest, AFileLoadedOnFewerBarsShowsThePivotsOfThoseBars) {
  swingtest::ScriptedUpdateWindow window{services};
  window.While = [](swingtest::ScriptedUpdateWindow& w) {
    w.Percent = 10;
    w.PressOk();
  };
  const int32_t id = manual->SavePrimaryAs("P");
  ASSERT_GT(id, 0);
  // The chart loaded from bar 6 on: L1, H3 and L5 lie before it.
  auto later = MakeChart(std::vector<HLC>(kBars.begin() + 5, kBars.end()));
  for (int i = 1; i <= later->GetRealBarCount(); ++i) later->GetBar(i).Date += 5;
  pane.Chart = later.get();
  TManualSwings m(&pane, &state, services);
  m.AttachChart(later.get());
  m.SetPrimary(id);
  EXPECT_EQ(Pivots(m, 1), "H3@115 L5@101");  // bars 8 and 10 of the whole chart
  EXPECT_FALSE(m.IsPrimaryModified());
  // An edit saved keeps the pivots before the loaded bars.
  m.EditPivot('H', true, later->GetBar(6));
  m.SavePrimary();
  m.AttachChart(nullptr);
  EXPECT_EQ(TSwings::Create(chart.get(), id)->GetPivotCount(), 6);
}

// "Save Primary Swing File" over a file the table editor changed meanwhile: the name it gave
// stays and the pivot deleted here goes; a pivot edit there and here is told, nothing stored.
TEST_F(ManagerTest, SavingThePrimaryFileKeepsWhatAnotherProgramStored) {
  swingtest::ScriptedUpdateWindow window{services};
  window.While = [](swingtest::ScriptedUpdateWindow& w) {
    w.Percent = 10;
    w.PressOk();
  };
  const int32_t id = manual->SavePrimaryAs("P");
  ASSERT_GT(id, 0);
  TManualSwings m(&pane, &state, services);
  m.AttachChart(chart.get());
  m.SetPrimary(id);
  const int pivots = m.GetLastPivotIndex(1);
  TSwingsRec renamed = TSwingsRec::CreateByKey(id);
  renamed.Name = "Renamed";
  renamed.Update();
  m.EditPivot('.', true, B(10));  // the last pivot, L10, goes
  ASSERT_TRUE(m.IsPrimaryModified());
  m.SavePrimary();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_FALSE(m.IsPrimaryModified());
  EXPECT_EQ(TSwingsRec::CreateByKey(id).Name, "Renamed");
  EXPECT_EQ(TSwings::Create(chart.get(), id)->GetPivotCount(), pivots - 1);

  // Another program drops the first pivot row; this copy drops two of its own.
  {
    vx::DataSet ds = OpenTable("Pivots.cds");
    ASSERT_TRUE(ds.Locate("SwingsNo", id));
    ds.Delete();
    SaveTable(ds, "Pivots.cds");
  }
  m.EditPivot('.', true, B(8));
  m.EditPivot('.', true, B(5));
  m.SavePrimary();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The swing file \"Renamed\" was changed by another program. Reload it and edit "
            "again.");
  EXPECT_TRUE(m.IsPrimaryModified());
  EXPECT_EQ(TSwings::Create(chart.get(), id)->GetPivotCount(), pivots - 2);
  m.AttachChart(nullptr);
}

// Weekdays from Monday 2 January 2017 over half a year, turning some 10 % every day about a course
// that swings 10 % every 23 days: with a 5 % rule every day is a pivot, so pivots fall on every
// day of the week, and most of them are neither the high nor the low of their week or month.
std::unique_ptr<TChart> WeekdayChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->ChartNo = 7;
  int n = 0;
  for (double day = swingtest::kFirstDay; n < 130; ++day) {
    if (DayOfWeek(day) == 1 || DayOfWeek(day) == 7) continue;  // Sunday, Saturday
    auto bar = std::make_unique<TBar>();
    bar->Number = ++n;
    bar->Date = day;
    const double course = 100 * (1 + 0.1 * std::sin(n * 2 * 3.14159265 / 23));
    const float mid = float(course * (n % 2 ? 1.05 : 0.95));
    bar->Open = bar->Close = mid;
    bar->High = mid + 0.5f;
    bar->Low = mid - 0.5f;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = n;
  chart->BarList->Periodicity = 'D';
  return chart;
}

// The daily chart's bars folded into weeks or months, each dated by the period's first or last
// day as vendors do; Period gives each day's period number.
std::unique_ptr<TChart> PeriodChart(const TChart& daily, char periodicity, bool firstDay,
                                    const std::function<int(double)>& period) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->ChartNo = 7;
  int n = 0, last = -1;
  for (int i = 1; i <= daily.GetRealBarCount(); ++i) {
    const TBar& day = daily.GetBar(i);
    if (period(day.Date) != last) {
      last = period(day.Date);
      auto bar = std::make_unique<TBar>(day);
      bar->Number = ++n;
      chart->BarList->AddBar(std::move(bar));
      continue;
    }
    TBar& bar = chart->BarList->GetBar(n);
    bar.High = std::max(bar.High, day.High);
    bar.Low = std::min(bar.Low, day.Low);
    bar.Close = day.Close;
    if (!firstDay) bar.Date = day.Date;
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = n;
  chart->BarList->Periodicity = periodicity;
  return chart;
}

// The period numbers of a day of WeekdayChart: its week, its month.
int WeekOf(double date) { return int(date - swingtest::kFirstDay) / 7; }
int MonthOf(double date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return y * 12 + m;
}

// A chart of periods PeriodChart folds the daily chart into.
struct PeriodCase {
  const char* name;
  char periodicity;
  bool firstDay;
  std::function<int(double)> period;
};

// Each pivot of a daily file stands on the week or month that holds it at its own price, on
// whichever day of the week it falls: the day that dates the period as any other.
TEST_F(ManagerTest, ADaysPivotIsPlacedOnTheWeekOrMonthThatHoldsIt) {
  std::unique_ptr<TChart> daily = WeekdayChart();
  const int32_t id = SaveFivePercentSwings(*daily, 'D', "Days");
  ASSERT_GT(id, 0);
  std::vector<TPivotRef> pivots;
  std::set<int> weekdays;
  for (int i = 1; i <= manual->GetLastPivotIndex(1); ++i) {
    TPivotRef r;
    manual->GetPivot(1, i, r);
    pivots.push_back(r);
    weekdays.insert(DayOfWeek(r.Bar.Date));
  }
  ASSERT_GE(pivots.size(), 100u);
  ASSERT_EQ(weekdays.size(), 5u);  // Monday to Friday
  manual->AttachChart(nullptr);

  const PeriodCase cases[] = {{"weeks dated by their last day", 'W', false, WeekOf},
                              {"weeks dated by their Monday", 'W', true, WeekOf},
                              {"months dated by their last day", 'M', false, MonthOf},
                              {"months dated by their first day", 'M', true, MonthOf}};
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TChart> chart = PeriodChart(*daily, c.periodicity, c.firstDay, c.period);
    pane.Chart = chart.get();
    TManualSwings m(&pane, &state, services);
    m.AttachChart(chart.get());
    m.SetReference(id);
    const int32_t degree = m.ReferenceDegree;
    const int first = m.GetFirstPivotIndex(degree);
    // The whole file, the first and last periods' pivots too, whatever dates them.
    ASSERT_EQ(m.GetLastPivotIndex(degree) - first + 1, int(pivots.size()));
    std::set<int> weekdaysInside;  // weekdays of pivots that are not their period's high or low
    int onDatingDay = 0;           // such pivots on the day that dates their period
    for (std::size_t k = 0; k < pivots.size(); ++k) {
      const TPivotRef& day = pivots[k];
      TPivotRef r;
      m.GetPivot(degree, first + int(k), r);
      const TBar& bar = chart->GetBar(r.BarNo);
      EXPECT_EQ(c.period(bar.Date), c.period(day.Bar.Date)) << k;
      EXPECT_EQ(r.Bar.Date, bar.Date) << k;
      EXPECT_EQ(r.Kind, day.Kind) << k;
      EXPECT_EQ(r.Price, day.Price) << k;
      if (day.Price != (day.IsHigh() ? bar.High : bar.Low)) {
        weekdaysInside.insert(DayOfWeek(day.Bar.Date));
        if (std::floor(bar.Date) == std::floor(day.Bar.Date)) ++onDatingDay;
      }
    }
    EXPECT_EQ(weekdaysInside.size(), 5u);
    EXPECT_GT(onDatingDay, 0);
    m.AttachChart(nullptr);
  }
}

// A file of weeks on its chart of weeks reads each pivot's price from its week as the week now
// stands: a week that grew after the save shows its new high.
TEST_F(ManagerTest, APivotOfTheChartsOwnBarsTakesItsBarsPrice) {
  std::unique_ptr<TChart> daily = WeekdayChart();
  std::unique_ptr<TChart> weekly = PeriodChart(*daily, 'W', false, WeekOf);
  const int32_t id = SaveFivePercentSwings(*weekly, 'W', "Weeks");
  ASSERT_GT(id, 0);
  TPivotRef high;
  for (int i = manual->GetLastPivotIndex(1); i >= 1; --i) {
    manual->GetPivot(1, i, high);
    if (high.IsHigh()) break;
  }
  ASSERT_TRUE(high.IsHigh());
  ASSERT_EQ(high.Price, weekly->GetBar(high.BarNo).High);
  manual->AttachChart(nullptr);

  weekly->GetBar(high.BarNo).High += 2;
  TManualSwings m(&pane, &state, services);
  m.AttachChart(weekly.get());
  m.SetReference(id);
  const int32_t degree = m.ReferenceDegree;
  bool found = false;
  for (int i = m.GetFirstPivotIndex(degree); i <= m.GetLastPivotIndex(degree); ++i) {
    TPivotRef r;
    m.GetPivot(degree, i, r);
    if (r.BarNo != high.BarNo) continue;
    found = true;
    EXPECT_EQ(r.Price, high.Price + 2);
  }
  EXPECT_TRUE(found);
  m.AttachChart(nullptr);
}

// A daily file on a chart of weeks or months stands several pivots on one bar, all of its date.
// The visible range holds every pivot of the visible bars, of the first and last bars too, and
// none of the bars around them (the provisional last pivot left out when asked), whatever bars
// are shown; the pivot list of the swing table covers the same pivots, with the file the primary
// alone and its own reference too.
TEST_F(ManagerTest, TheVisibleRangeHoldsEveryPivotOfTheVisibleBars) {
  std::unique_ptr<TChart> daily = WeekdayChart();
  const int32_t id = SaveFivePercentSwings(*daily, 'D', "Days");
  ASSERT_GT(id, 0);
  manual->AttachChart(nullptr);
  const PeriodCase cases[] = {{"days", 'D', false, [](double date) { return int(date); }},
                              {"weeks dated by their last day", 'W', false, WeekOf},
                              {"weeks dated by their Monday", 'W', true, WeekOf},
                              {"months dated by their last day", 'M', false, MonthOf},
                              {"months dated by their first day", 'M', true, MonthOf}};
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TChart> chart = PeriodChart(*daily, c.periodicity, c.firstDay, c.period);
    pane.Chart = chart.get();
    TManualSwings m(&pane, &state, services);
    m.AttachChart(chart.get());
    m.SetPrimary(id);
    const int32_t degree = m.PrimaryDegree;
    const int lo = m.GetFirstPivotIndex(degree), hi = m.GetLastPivotIndex(degree);
    std::vector<int> barOf(std::size_t(hi) + 1, 0);
    int shared = 0;  // pivots on the bar of the pivot before
    for (int i = lo; i <= hi; ++i) {
      TPivotRef r;
      m.GetPivot(degree, i, r);
      barOf[std::size_t(i)] = r.BarNo;
      if (i > lo && r.BarNo == barOf[std::size_t(i) - 1]) ++shared;
    }
    if (c.periodicity != 'D') {
      ASSERT_GT(shared, chart->GetRealBarCount());
    }
    const int bars = chart->GetRealBarCount();
    for (int first = 1; first <= bars; ++first)
      for (int last = first; last <= bars; ++last) {
        if (c.periodicity == 'D' && (first % 4 || last % 3)) continue;  // the days' a sample
        pane.First = first;
        pane.Last = last;
        int wantFirst = lo, wantLast = hi;
        while (wantFirst <= hi && barOf[std::size_t(wantFirst)] < first) ++wantFirst;
        while (wantLast >= lo && barOf[std::size_t(wantLast)] > last) --wantLast;
        const std::string where = std::to_string(first) + ".." + std::to_string(last);
        int a = 0, b = 0;
        m.Drawing().GetVisiblePivotRange(degree, false, a, b);
        if (wantFirst > wantLast) {
          EXPECT_GT(a, b) << where;
          continue;
        }
        EXPECT_EQ(a, wantFirst) << where;
        EXPECT_EQ(b, wantLast) << where;
        const int wantShort = wantLast == hi ? hi - 1 : wantLast;
        m.Drawing().GetVisiblePivotRange(degree, true, a, b);
        EXPECT_EQ(b, wantShort) << where;
        const std::unique_ptr<TPivotInfoList> list = m.Measures().CreatePivotInfoList(0, false);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->FirstIndex, wantFirst) << where;
        EXPECT_EQ(list->LastIndex, wantShort) << where;
      }
    // The file as its own reference: the primary pivots of the reference's visible bars.
    m.SetReference(id);
    ASSERT_NE(m.ReferenceDegree, -1);
    pane.First = 1;
    for (int last = 1; last <= bars; ++last) {
      pane.Last = last;
      int wantLast = hi;
      while (wantLast >= lo && barOf[std::size_t(wantLast)] > last) --wantLast;
      const std::unique_ptr<TPivotInfoList> list = m.Measures().CreatePivotInfoList(0, true);
      ASSERT_TRUE(list);
      EXPECT_EQ(list->LastIndex, wantLast == hi ? hi - 1 : wantLast) << last;
    }
    m.AttachChart(nullptr);
  }
}

TEST_F(ManagerTest, LoadingAndTheSwingsElement) {
  swingtest::ScriptedUpdateWindow window{services};
  window.While = [](swingtest::ScriptedUpdateWindow& w) { w.PressOk(); };
  const int32_t pri = manual->SavePrimaryAs("P");
  manual->BuildSwings(7, 'D', false, Percent(12));
  const int32_t ref = manual->SaveReferenceAs("R");
  ASSERT_GT(pri, 0);
  ASSERT_GT(ref, 0);

  auto read = [&](const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    auto m = std::make_unique<TManualSwings>(&pane, &state, services);
    m->AttachChart(chart.get());
    m->ReadXmlElement(doc.child("swings"));
    return m;
  };
  auto m = read("<swings primaryId=\"" + std::to_string(pri) + "\" referenceId=\"" +
                std::to_string(ref) + "\"/>");
  EXPECT_EQ(m->GetPrimaryId(), pri);
  EXPECT_EQ(m->GetReferenceId(), ref);
  EXPECT_EQ(m->GetPrimaryName(), "P");
  EXPECT_EQ(m->GetReferenceName(), "R");
  EXPECT_TRUE(m->IsDegreeSelected(1));
  EXPECT_FALSE(m->IsPrimaryModified());
  m->SetPrimary(0);  // number 0 keeps the file that is loaded
  EXPECT_EQ(m->GetPrimaryId(), pri);

  m = read("<swings primaryId=\"0\" referenceId=\"0\"/>");
  EXPECT_FALSE(m->HasPrimary());
  EXPECT_FALSE(m->HasReference());
  EXPECT_TRUE(prompt.Messages.empty());

  // A missing primary id tries -1: the primary fails, and what failed is handed to the
  // element's reader to say (nothing is said here); the reference loads.
  {
    pugi::xml_document doc;
    doc.load_string(("<swings referenceId=\"" + std::to_string(ref) + "\"/>").c_str());
    m = std::make_unique<TManualSwings>(&pane, &state, services);
    m->AttachChart(chart.get());
    EXPECT_EQ(m->ReadXmlElement(doc.child("swings")),
              std::vector<std::string>{
                  "primary swings: the element has no primaryId, which names their swing file"});
  }
  // A number that names no stored file is said as such, as the element gives it: the -1 that
  // automatic swings write, a file deleted since.
  const struct {
    std::string Swings;
    std::vector<std::string> Said;
  } missing[] = {
      {"<swings primaryId=\"-1\" referenceId=\"-1\"/>",
       {"primary swings -1: there is no swing file -1",
        "reference swings -1: there is no swing file -1"}},
      {"<swings primaryId=\"9999\" referenceId=\"0\"/>",
       {"primary swings 9999: there is no swing file 9999"}},
      {"<swings primaryId=\"0\" referenceId=\"-01\"/>",
       {"reference swings -01: there is no swing file -01"}},
  };
  for (const auto& c : missing) {
    pugi::xml_document doc;
    doc.load_string(c.Swings.c_str());
    TManualSwings other(&pane, &state, services);
    other.AttachChart(chart.get());
    EXPECT_EQ(other.ReadXmlElement(doc.child("swings")), c.Said) << c.Swings;
    EXPECT_FALSE(other.HasPrimary());
    EXPECT_FALSE(other.HasReference());
  }
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_FALSE(m->HasPrimary());
  EXPECT_TRUE(m->IsDegreeSelected(1));
  EXPECT_TRUE(m->HasReference());
  EXPECT_GT(m->GetLastPivotIndex(2), 1);
  // Loaded as any file, the failure is said at once.
  m->LoadPrimary(-1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Error loading primary swings");
  EXPECT_FALSE(m->HasPrimary());

  // SetPrimary(0): degree 1, no file, selected.
  TManualSwings fresh(&pane, &state, services);
  fresh.AttachChart(chart.get());
  fresh.SetPrimary(0);
  EXPECT_EQ(fresh.PrimaryDegree, 1);
  EXPECT_FALSE(fresh.HasPrimary());
  EXPECT_TRUE(fresh.IsDegreeSelected(1));

  // Without a chart nothing loads and nothing breaks.
  TManualSwings noChart(&pane, &state, services);
  noChart.LoadPrimary(pri);
  noChart.LoadReference(ref);
  EXPECT_FALSE(noChart.HasPrimary());
  EXPECT_FALSE(noChart.HasReference());
}

TEST_F(ManagerTest, BuildingAndEditing) {
  // The loaded file's own parameters (within 0.001 of a fraction) keep it.
  manual->PrimaryFile()->SetName("kept");
  manual->BuildSwings(7, 'D', true, Percent(10.05f));
  EXPECT_EQ(manual->PrimaryFile()->Row().SwingPct, 10);
  manual->BuildSwings(7, 'D', true, Percent(10.2f));
  EXPECT_EQ(manual->PrimaryFile()->Row().SwingPct, 10.2f);
  EXPECT_EQ(manual->GetPrimaryName(), "kept");

  manual->ClearModified();
  // '.' next to a pivot deletes nothing; on it, the pivot.
  manual->EditPivot('.', true, B(4));
  EXPECT_FALSE(manual->IsPrimaryModified());
  EXPECT_EQ(manual->GetLastPivotIndex(1), 5);
  manual->EditPivot('.', true, B(3));
  EXPECT_EQ(Pivots(*manual, 1), "L1@95 L5@96 H8@115 L10@101");
  manual->EditPivot('h', true, B(3));
  EXPECT_EQ(Pivots(*manual, 1), "L1@95 H3@112 L5@96 H8@115 L10@101");
  manual->EditPivot('?', true, B(4));
  EXPECT_EQ(manual->GetLastPivotIndex(1), 5);

  // A click exactly at the high inserts a low; above it a high; on a pivot it deletes.
  manual->TogglePivot(true, B(6), 104);
  EXPECT_EQ(Pivots(*manual, 1), "L1@95 H3@112 L5@96 L6@98 H8@115 L10@101");
  manual->TogglePivot(true, B(6), 104);
  manual->TogglePivot(true, B(7), 110.5f);
  EXPECT_EQ(Pivots(*manual, 1), "L1@95 H3@112 L5@96 H7@110 H8@115 L10@101");
  EXPECT_TRUE(manual->PrimaryHasChanges());
}

TEST_F(ManagerTest, SavingWithTheUpdateRule) {
  swingtest::ScriptedUpdateWindow window{services};
  // Cancelled: nothing stored, the file keeps an update percent of 1 and no update bars.
  TSwingsManager* asking = nullptr;
  window.While = [&asking](swingtest::ScriptedUpdateWindow& w) {
    asking = w.Manager;
    w.PressCancel();
  };
  EXPECT_EQ(manual->SavePrimaryAs("Swing1"), -1);
  EXPECT_EQ(window.MinBars, 1);
  EXPECT_EQ(window.Percent, 1.0f);
  EXPECT_TRUE(window.SelectEnabled);
  EXPECT_EQ(asking, manual.get());
  EXPECT_EQ(CountSwingFiles(7), 0);
  EXPECT_EQ(manual->PrimaryFile()->GetUpdatePercent(), 1.0f);
  EXPECT_EQ(manual->PrimaryFile()->GetUpdateMinBars(), 0);

  window.While = [](swingtest::ScriptedUpdateWindow& w) {
    w.MinBars = 3;
    w.Percent = 2.5f;
    w.PressOk();
  };
  const int32_t id = manual->SavePrimaryAs("Swing1");
  ASSERT_GT(id, 0);
  EXPECT_EQ(manual->GetPrimaryId(), id);
  EXPECT_EQ(TSwingsRec::CreateByKey(id).UpdateMinBars, 3);
  EXPECT_EQ(TSwingsRec::CreateByKey(id).UpdatePct, 2.5f);

  // A rebuilt file keeps the name and id; saved under that name it replaces the stored file.
  manual->BuildSwings(7, 'D', true, Percent(12));
  EXPECT_EQ(manual->GetPrimaryName(), "Swing1");
  EXPECT_EQ(manual->GetPrimaryId(), id);
  EXPECT_EQ(manual->SavePrimaryAs("Swing1"), id);
  EXPECT_EQ(CountSwingFiles(7), 1);

  // A refused save (pivots that do not alternate) keeps the side's id.
  manual->EditPivot('L', true, B(2));
  EXPECT_EQ(manual->SavePrimaryAs("Swing2"), -1);
  EXPECT_EQ(manual->GetPrimaryId(), id);

  // The new-name dialog: a name differing only in case is the stored file, replaced.
  manual->EditPivot('.', true, B(2));
  swingtest::ScriptedNameDialog dialog{services};
  dialog.Answers = {std::string("SWING1")};
  EXPECT_EQ(manual->Saving().SaveAsWithDialog(true), id);
  EXPECT_EQ(dialog.AskedFor, std::vector<int32_t>{7});
  EXPECT_EQ(CountSwingFiles(7), 1);
  EXPECT_EQ(manual->Saving().SaveAsWithDialog(true), -1);  // Cancel
}

TEST_F(ManagerTest, AManagerThatGoesAwayEndsTheUpdateRuleWaitAsCancel) {
  swingtest::ScriptedUpdateWindow window{services};
  window.While = [this](swingtest::ScriptedUpdateWindow&) { manual.reset(); };
  TManualSwings* m = manual.get();
  EXPECT_EQ(m->SavePrimaryAs("Swing1"), -1);
  EXPECT_EQ(window.Aborted, 1);
  EXPECT_EQ(window.Manager, nullptr);  // a swing picked later finds no manager to ask
  EXPECT_EQ(chart->SwingsManager, nullptr);  // the chart forgot it
  EXPECT_EQ(CountSwingFiles(7), 0);
}

// ---- the ATR manager ----

std::vector<HLC> Walk(int n, unsigned seed = 3) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> step(0, 2);
  std::vector<HLC> rows;
  float c = 500;
  for (int i = 0; i < n; ++i) {
    const float o = c;
    c = std::max(10.0f, c + step(rng));
    rows.push_back({std::max(o, c) + 1, std::min(o, c) - 1, c});
  }
  return rows;
}

struct ATRTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  std::unique_ptr<TChart> chart = MakeChart(Walk(400));
  FakePane pane;
  vx::TVxState state;
  TIndicatorATRSeries atr;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    return s;
  }();

  std::unique_ptr<TATRSwings> Make() {
    pane.Chart = chart.get();
    auto m = std::make_unique<TATRSwings>(&pane, &state, services);
    m->AttachChart(chart.get());
    return m;
  }
  std::string Ini() const { return root.Read("VX.INI"); }
};

TEST_F(ATRTest, AFreshSettingsFileGivesFourDegrees) {
  auto m = Make();
  ASSERT_EQ(m->GetLastDegree(), 4);
  EXPECT_EQ(m->GetCommonATRLength(), 10);
  for (int d = 1; d <= 4; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(m->GetMinBars(d), 5);
    EXPECT_EQ(m->GetATRFactor(d), 2.0 * d);
    EXPECT_TRUE(m->IsDegreeSelected(d));
    EXPECT_GE(m->GetLastPivotIndex(d), 2);
    EXPECT_TRUE(m->GetDegreeSwings(d)->Pivots().PivotsAlternate());
  }
  // Wider factors give fewer pivots.
  EXPECT_GT(m->GetLastPivotIndex(1), m->GetLastPivotIndex(4));
  EXPECT_EQ(m->PrimaryDegree, -1);
  EXPECT_EQ(m->ReferenceDegree, -1);
  EXPECT_FALSE(m->HasPrimary());
  EXPECT_EQ(m->GetDegreeName(3), "SW3");
  EXPECT_EQ(m->DegreeInfo(3).Name, "Auto ATR 3");
  EXPECT_EQ(m->GetKind(), skATR);
  EXPECT_TRUE(m->ShowAllDegrees);

  m->SetATRFactor(2, 2.5);
  m->SetPrimary(2);
  m->SaveSettings();
  const std::string ini = Ini();
  EXPECT_NE(ini.find("ATRfactor1=2.000"), std::string::npos);
  EXPECT_NE(ini.find("ATRfactor2=2.500"), std::string::npos);
  EXPECT_NE(ini.find("DegreeCount=4"), std::string::npos);
  EXPECT_NE(ini.find("Primary=2"), std::string::npos);
  auto again = Make();
  EXPECT_EQ(again->GetATRFactor(2), 2.5);
  EXPECT_EQ(again->PrimaryDegree, 2);
}

TEST_F(ATRTest, DegreeCountsAreClamped) {
  root.Write("VX.INI", "[AutoATR]\nDegreeCount=100000\n");
  EXPECT_EQ(Make()->GetLastDegree(), kMaxATRDegrees);
  root.Write("VX.INI", "[AutoATR]\nDegreeCount=-3\n");
  auto m = Make();
  EXPECT_EQ(m->GetLastDegree(), 0);
  EXPECT_FALSE(m->HasPrimary());
  root.Write("VX.INI", "[AutoATR]\nDegreeCount=3\nATRfactor2=3,5\n");
  EXPECT_EQ(Make()->GetATRFactor(2), 3.5);
}

TEST_F(ATRTest, PrimaryAndReferenceKeepTheirOrder) {
  struct Case {
    const char* name;
    int primary, reference;
    bool setPrimary;
    int value;
    int expectPrimary, expectReference;
  } cases[] = {
      {"primary 3 moves reference 2 to 4", 1, 2, true, 3, 3, 4},
      {"primary 4 clears reference 2", 1, 2, true, 4, 4, -1},
      {"primary -2 takes the absolute value", 1, 3, true, -2, 2, 3},
      {"reference 1 changes nothing", 2, 3, false, 1, 2, 3},
      {"reference 2 moves primary 3 to 1", 3, 4, false, 2, 1, 2},
      {"reference 4 above the primary", 1, -1, false, 4, 1, 4},
  };
  auto m = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->PrimaryDegree = c.primary;
    m->ReferenceDegree = c.reference;
    if (c.setPrimary)
      m->SetPrimary(c.value);
    else
      m->SetReference(c.value);
    EXPECT_EQ(m->PrimaryDegree, c.expectPrimary);
    EXPECT_EQ(m->ReferenceDegree, c.expectReference);
  }
}

TEST_F(ATRTest, TheElementRoundTripsFactorsAndDegreeCounts) {
  auto m = Make();
  m->SetATRFactor(3, 2.5);
  m->DeselectDegree(2);
  m->SetPrimary(1);
  m->SetReference(3);
  std::string xml;
  {
    CommaLocale comma;  // written with '.' whatever the locale
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("chartbox");
    m->WriteXmlElement(parent);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    xml = out.str();
  }
  EXPECT_NE(xml.find("factor3=\"2.5\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<swings degreeCount=\"4\" length=\"10\" visible1=\"1\" minBars1=\"5\" "
                     "factor1=\"2\" visible2=\"0\""),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("primaryId=\"-1\""), std::string::npos);

  auto read = [&](const std::string& text) {
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    auto r = Make();
    r->ReadXmlElement(doc.child("chartbox").child("swings") ? doc.child("chartbox").child("swings")
                                                            : doc.child("swings"));
    return r;
  };
  auto back = read(xml);
  EXPECT_EQ(back->GetATRFactor(3), 2.5);
  EXPECT_FALSE(back->IsDegreeSelected(2));
  EXPECT_EQ(back->PrimaryDegree, 1);
  EXPECT_EQ(back->ReferenceDegree, 3);

  auto six = read("<swings degreeCount=\"6\" length=\"12\" factor5=\"9\" primaryDegree=\"-1\"/>");
  EXPECT_EQ(six->GetLastDegree(), 6);
  EXPECT_EQ(six->GetATRLength(6), 12);
  EXPECT_EQ(six->GetMinBars(6), 2);     // the element's own defaults
  EXPECT_EQ(six->GetATRFactor(6), 10);  // ...
  EXPECT_EQ(six->GetATRFactor(5), 9);
  EXPECT_FALSE(six->IsDegreeSelected(1));
  EXPECT_EQ(six->PrimaryDegree, -1);  // written without a primary degree: read without one
  EXPECT_EQ(read("<swings degreeCount=\"-3\"/>")->GetLastDegree(), 0);
  EXPECT_EQ(read("<swings degreeCount=\"100000\"/>")->GetLastDegree(), kMaxATRDegrees);
}

// The degrees a chart was written with come back as they were, a chart without a primary
// degree included; the manager's settings that the reader starts from do not stand in for it.
TEST_F(ATRTest, TheElementGivesBackThePrimaryAndReferenceDegreesItWasWrittenWith) {
  struct Case {
    const char* name;
    int32_t primary, reference;
  };
  const Case cases[] = {
      {"no primary, no reference", -1, -1},
      {"a reference without a primary", -1, 3},
      {"both", 2, 3},
      {"the highest primary", 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto written = Make();
    written->ClearPrimary();
    written->ClearReference();
    if (c.reference != -1) written->SetReference(c.reference);
    if (c.primary != -1) written->SetPrimary(c.primary);
    ASSERT_EQ(written->PrimaryDegree, c.primary);
    ASSERT_EQ(written->ReferenceDegree, c.reference);
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("chartbox");
    written->WriteXmlElement(parent);

    IniFile ini(GetVXIniPath());  // the settings the reader's manager starts from
    ini.WriteInteger("AutoATR", "Primary", 1);
    ini.UpdateFile();
    auto read = Make();
    ASSERT_EQ(read->PrimaryDegree, 1);
    read->ReadXmlElement(parent.child("swings"));
    EXPECT_EQ(read->PrimaryDegree, c.primary);
    EXPECT_EQ(read->ReferenceDegree, c.reference);
    EXPECT_EQ(read->HasPrimary(), c.primary != -1);
  }
}

TEST_F(ATRTest, ScenariosReplaceTheirRow) {
  auto m = Make();
  m->SaveScenario(1);
  m->SetATRFactor(1, 3);
  m->SetPrimary(2);
  m->SaveScenario(1);
  vx::DataSet ds = OpenTable("AutoSwings.cds");
  EXPECT_EQ(ds.RecordCount(), 1);

  auto other = Make();
  other->LoadScenario(99, 0, 0);  // no such scenario: nothing changes
  EXPECT_EQ(other->GetATRFactor(1), 2);
  other->LoadScenario(1, 0, 0);
  EXPECT_EQ(other->GetATRFactor(1), 3);
  EXPECT_EQ(other->PrimaryDegree, 2);

  // A table without the fields of a degree fails with the table's error, changing nothing.
  vx::DataSet narrow({{"scenarioNo", vx::FieldType::Integer, 0},
                      {"DegreeCount", vx::FieldType::Integer, 0},
                      {"ATRLength", vx::FieldType::Integer, 0},
                      {"MinBars1", vx::FieldType::Integer, 0}});
  narrow.Append();
  narrow.FieldByName("scenarioNo").SetAsInteger(5);
  narrow.FieldByName("DegreeCount").SetAsInteger(4);
  narrow.Post();
  narrow.SaveToFile(GetTablePath("AutoSwings.cds"));
  EXPECT_THROW(other->SaveScenario(2), vx::TableError);
  EXPECT_THROW(other->LoadScenario(5, 0, 0), vx::TableError);
  EXPECT_EQ(other->GetLastDegree(), 4);
  EXPECT_EQ(other->GetATRFactor(1), 3);
}

// A damaged scenario row whose reference does not lie above its primary loads without the
// reference; the primary stays, as does a missing one.
TEST_F(ATRTest, AScenarioWithItsReferenceNotAboveItsPrimaryLoadsWithoutIt) {
  struct Case {
    int32_t primary, reference;
    int32_t wantPrimary, wantReference;
  };
  for (const Case c : {Case{2, 2, 2, -1}, Case{3, 1, 3, -1}, Case{1, 3, 1, 3}, Case{-1, 2, -1, 2},
                       Case{-1, -1, -1, -1}, Case{4, -2, 4, -1}}) {
    auto m = Make();
    m->SaveScenario(1);
    {
      vx::DataSet ds = OpenTable("AutoSwings.cds");
      ASSERT_TRUE(ds.Locate("scenarioNo", 1));
      ds.FieldByName("PrimaryDegree").SetAsInteger(c.primary);
      ds.FieldByName("ReferenceDegree").SetAsInteger(c.reference);
      ds.Post();
      SaveTable(ds, "AutoSwings.cds");
    }
    auto other = Make();
    other->LoadScenario(1, 0, 0);
    EXPECT_EQ(other->PrimaryDegree, c.wantPrimary) << c.primary << " " << c.reference;
    EXPECT_EQ(other->ReferenceDegree, c.wantReference) << c.primary << " " << c.reference;
  }
}

TEST_F(ATRTest, DegreesOfAChartThatLostItsBarsStillAnswer) {
  auto m = Make();
  m->SetPrimary(1);
  const int32_t pivots = m->GetLastPivotIndex(1);
  ASSERT_GE(pivots, 3);
  TPivotRef before;
  m->GetPivot(1, 2, before);
  // A reload that fails leaves the chart without bars; the degrees keep what they found.
  chart->BarList->ClearBars();
  chart->BarList->RealCount = chart->BarList->TotalCount = 0;
  TPivotRef ref;
  ASSERT_NO_THROW(m->GetPivot(1, 2, ref));
  EXPECT_EQ(ref.BarNo, before.BarNo);  // the pivot's own bar
  EXPECT_EQ(ref.Bar.Date, before.Bar.Date);
  EXPECT_EQ(ref.Price, before.Price);
  int32_t minBars = 0;
  double minPercent = 0;
  EXPECT_NO_THROW(m->Measures().GetSmallestSwing(1, minBars, minPercent));
  EXPECT_LT(minBars, 50);
}

TEST_F(ATRTest, ADegreeIsStoredAsAnOrdinarySwingFile) {
  auto m = Make();
  EXPECT_EQ(m->SavePrimaryAs("x"), -1);  // no primary degree
  m->SetPrimary(2);
  ASSERT_TRUE(m->HasPrimary());
  const int32_t id = m->SavePrimaryAs("Auto");
  ASSERT_GT(id, 0);
  EXPECT_TRUE(m->GetDegreeSwings(2)->IsATR());
  const TSwingsRec row = TSwingsRec::CreateByKey(id);
  EXPECT_FALSE(row.isATR);
  EXPECT_EQ(row.ATRFactor, 4);
  EXPECT_EQ(TSwings::Create(chart.get(), id)->GetPivotCount(), m->GetLastPivotIndex(2));
}

}  // namespace

// A length below 1 (a damaged swing file or setting) gets the finder's own answers only: the end
// pivots when the file is made, one "ATR Length not valid." when it is extended; the library is
// never asked for a series it would refuse with its own error text.
TEST_F(ATRTest, ALengthBelowOneGivesOnlyTheFindersMessage) {
  for (const int length : {0, -3}) {
    SCOPED_TRACE(length);
    prompt.Messages.clear();
    TSwingParams p;
    p.isATR = true;
    p.ATRLength = length;
    p.ATRFactor = 2;
    p.MinBars = 5;
    auto file = TSwings::CreateFromTool(chart.get(), 7, 'D', p);
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(file->GetPivotCount(), 2);
    swingtest::AppendBar(*chart, {500, 480, 499});
    file->ExtendToNewBars();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "ATR Length not valid.");
    EXPECT_EQ(file->GetPivotCount(), 2);
  }
}

}  // namespace vx
