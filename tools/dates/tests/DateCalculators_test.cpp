// The date calculators on the demo chart: the time between two clicked bars and the dates a
// number of units before and after a reference bar, in calendar days and in bars.
#include <gtest/gtest.h>

#include "platform/testsupport/CommaLocale.h"
#include "tools/dates/FuturePastDates.h"
#include "tools/dates/TimeBetweenDates.h"
#include "tools/tests/DemoChart.h"

namespace vx {

namespace {

using tooltest::BarOf;

// A fatal assertion in SetUp keeps the test body from running, so the tests may dereference chart
// unchecked. root is declared before chart and so is built before the chart loads and destroyed
// after it.
struct DatesTest : ::testing::Test {
  TestRoot root;
  std::unique_ptr<TChart> chart = tooltest::LoadDemoChart();
  void SetUp() override { ASSERT_TRUE(chart); }
};

// Each call picks on a fresh model, so no cell or step carries over from one case to the next.
std::vector<std::string> Between(const TChart& chart, bool calendarDays, int first, int second) {
  TTimeBetweenDates m;
  m.Start(&chart, calendarDays);
  m.PickBar(first);
  m.PickBar(second);
  return m.Cells;
}

}  // namespace

TEST_F(DatesTest, TimeBetweenTwoBarsInBarsCalendarDaysWeeksAndMonths) {
  const int thu9 = BarOf(*chart, 2020, 4, 9), mon13 = BarOf(*chart, 2020, 4, 13);
  const int fri3 = BarOf(*chart, 2020, 4, 3), mon6 = BarOf(*chart, 2020, 4, 6);
  // The holiday makes the two measures differ: the bars are neighbours, 1 bar apart, yet 4
  // calendar days lie between them.
  ASSERT_EQ(mon13, thu9 + 1) << "Good Friday has no bar";
  const struct {
    const char* Name;
    bool CalendarDays;
    int First, Second;
    std::vector<std::string> Cells;
  } cases[] = {
      {"over Good Friday", true, thu9, mon13, {"9Apr20", "13Apr20", "1", "4", "0.6", "0.1"}},
      {"later bar first", true, mon13, thu9, {"13Apr20", "9Apr20", "-1", "-4", "-0.6", "-0.1"}},
      {"Friday to Monday", true, fri3, mon6, {"3Apr20", "6Apr20", "1", "3", "0.4", "0.1"}},
      {"in bars", false, fri3, mon13, {"3Apr20", "13Apr20", "5"}},
  };
  // The last case counts the bars of 6, 7, 8, 9 and 13 April after Friday the 3rd, hence 5, and
  // has three cells only because calendar days are off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Between(*chart, c.CalendarDays, c.First, c.Second), c.Cells);
  }
  // The decimals are the file form's, whatever the user's locale writes.
  CommaLocale comma;
  EXPECT_EQ(Between(*chart, true, mon13, thu9), cases[1].Cells);
}

TEST_F(DatesTest, TimeBetweenTakesTwoClicksUntilCleared) {
  EXPECT_EQ(TimeBetweenDatesLayout(true, false).Width, 466);
  EXPECT_EQ(TimeBetweenDatesLayout(false, false).Width, 238);
  EXPECT_EQ(TimeBetweenDatesLayout(false, true).Captions,
            (std::vector<std::string>{"1st Date-Time", "2nd Date-Time", "Bars"}));
  EXPECT_EQ(TimeBetweenDatesLayout(true, false).Captions,
            (std::vector<std::string>{"1st Date", "2nd Date", "Bars", "CDs", "Weeks", "Months"}));
  TTimeBetweenDates m;
  m.Start(chart.get(), false);
  EXPECT_EQ(m.Prompt, "Click on first bar.");
  EXPECT_EQ(m.Cells, std::vector<std::string>(3));
  m.PickBar(10);
  EXPECT_EQ(m.Prompt, "Click on second bar.");
  m.PickBar(12);
  EXPECT_EQ(m.Prompt, "");
  // The pick of bar 20 comes after Done, so the cell still holds 12 - 10 = 2 and not 20 - 10.
  m.PickBar(20);
  EXPECT_EQ(m.Cells[2], "2") << "a third click is ignored";
  m.Clear();
  EXPECT_EQ(m.Prompt, "Click on first bar.");
  EXPECT_EQ(m.Cells, std::vector<std::string>(3));
}

TEST_F(DatesTest, FutureAndPastDatesInCalendarDaysAndInBars) {
  const int fri17 = BarOf(*chart, 2020, 4, 17);
  // The last real bar's number equals the count of real bars, so bars are numbered from 1. The
  // cases below rely on it: fri17 units back would be bar 0, which does not exist, and 300 units
  // on is exactly the last future bar.
  ASSERT_EQ(fri17, chart->GetRealBarCount());
  ASSERT_EQ(chart->GetTotalBarCount(), fri17 + 300);
  const struct {
    const char* Name;
    bool CalendarDays;
    int Units;
    // In both date columns nullptr means the date is not checked in that case, while "" demands an
    // empty field.
    const char* Before;
    const char* After;
  } cases[] = {
      {"a calendar day lands on a weekend", true, 1, "Thu 16-Apr-20", "Sat 18-Apr-20"},
      {"a week of calendar days", true, 7, "Fri 10-Apr-20", "Fri 24-Apr-20"},
      {"a bar is the next trading day", false, 1, "Thu 16-Apr-2020", "Mon 20-Apr-2020"},
      {"the last future bar", false, 300, nullptr, nullptr},
      {"beyond the future bars", false, 301, nullptr, ""},
      {"before the first bar", false, fri17, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFuturePastDates m;
    m.Start(chart.get(), c.CalendarDays);
    EXPECT_EQ(m.UnitLabel, c.CalendarDays ? "CDs" : "Bars");
    // The units are set before the reference bar here, so this also checks that a number alone
    // produces no date.
    m.SetUnits(c.Units);
    EXPECT_EQ(m.DateAfter, "") << "nothing before a bar is clicked";
    m.SetReferenceBar(fri17);
    EXPECT_EQ(m.ReferenceDate, "Fri 17-Apr-2020");
    if (c.Before) {
      EXPECT_EQ(m.DateBefore, c.Before);
    }
    if (c.After) {
      EXPECT_EQ(m.DateAfter, c.After);
    }
    // The expected text is taken from the chart itself, as the table has no fixed date for the
    // last future bar.
    if (c.Units == 300) {
      EXPECT_EQ(m.DateAfter, chart->GetBarLongDateText(chart->GetTotalBarCount()));
    }
  }
  const struct {
    char Periodicity;
    bool CalendarDays;
    const char* Label;
  } units[] = {{'D', true, "CDs"}, {'D', false, "Bars"}, {'I', false, "Bars"},
               {'W', false, "Weeks"}, {'M', false, "Months"}};
  for (const auto& u : units) EXPECT_EQ(TimeUnitLabel(u.Periodicity, u.CalendarDays), u.Label);
}

}  // namespace vx
