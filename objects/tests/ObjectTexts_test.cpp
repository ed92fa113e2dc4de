// What chart objects say: level labels, time-line texts, bar-label lines and changes, details
// texts, and the alerts they offer with their formulas.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/BarLabel.h"
#include "platform/testsupport/CommaLocale.h"
#include "core/services/FormulaClauses.h"
#include "objects/ObjectAlerts.h"
#include "objects/tests/ObjectPane.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "core/tests/TestRoot.h"
#include "objects/TimeLine.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {
using namespace objtest;

// One level is relabelled for each row, and its label is compared as exact text, blanks included.
// The later checks tie what a user may do with a level to its label type.
TEST(LevelLabels, TextByLabelType) {
  TestRoot root;
  Pane pane(30);
  auto level = TPrice::CreateAt(pane.View(), pane.At(4, 123.45f));  // 5 January 2024
  // Each row sets all the fields the label is built from, because the same level is reused and a
  // field left out would carry over from the row before. In the wave rows, endOfWave 3 gives the
  // prefix "W3", 6 gives "WC" and 0 gives none. The percent flag adds "%" to the word ("App%") and
  // the close flag adds "C" ("RetC"). Type 14 drops trailing zeros (61.8), while type 15 prints
  // three decimals and a percent sign (61.800%).
  struct Case {
    int labelType;
    float value;
    int endOfWave;
    bool percent, close;
    const char* text;
  } cases[] = {
      {1, 0, 0, false, false, " 123.45"},
      {2, 0, 0, false, false, " C 123.45 5Jan24"},
      {3, 0, 0, false, false, " H 123.45 5Jan24"},
      {43, 0, 0, false, false, " O 123.45 5Jan24"},
      {14, 50, 0, false, false, " 123.45,  50"},
      {14, 100, 0, false, false, " 123.45,  100"},
      {14, 61.8f, 0, false, false, " 123.45,  61.8"},
      {15, 61.8f, 0, false, false, " 123.45,  61.800%"},
      {21, 0.618f, 3, false, true, "W3 123.45 RetC 0.618"},
      {17, 1.618f, 0, true, false, "123.45 App% 1.618"},
      {19, 0.5f, 6, false, false, "WC 123.45 Exp 0.500"},
      {36, 2, 1, false, false, "W1 123.45 HLexp 2.000"},
      {22, 0, 0, false, false, " H 123.45"},
      {29, 0, 0, false, false, " PC 123.45"},
      {40, 0, 0, false, false, " R1 123.45"},
      {41, 0, 0, false, false, " S2 123.45"},
      {30, 12.5f, 0, false, false, "12BH 123.45"},  // halves to even
      {31, 7, 0, false, false, "7BL 123.45"},
      {0, 0, 0, false, false, "   "},
      {16, 0, 0, false, false, "   "},
  };
  for (const Case& c : cases) {
    level->LabelType = static_cast<uint8_t>(c.labelType);
    level->LevelValue = c.value;
    level->EndOfWave = static_cast<uint8_t>(c.endOfWave);
    level->UsePercent = c.percent;
    level->UseClose = c.close;
    EXPECT_EQ(level->LabelText(), c.text) << c.labelType;
    // A level's details text is its label unchanged, leading blanks included, unlike the time
    // line's below.
    EXPECT_EQ(level->DetailsText(), c.text);
  }
  level->LabelType = 30;
  // With "||" inside EXPECT_FALSE all three answers must be no; the "&&" under EXPECT_TRUE below
  // needs all three to be yes.
  EXPECT_FALSE(level->CanChangeColor() || level->CanErase() || level->CanThicken());
  level->LabelType = 21;
  EXPECT_TRUE(level->CanChangeColor() && level->CanErase() && level->CanThicken());
  // The last-day projection refuses all three with the label type it was created with, so no type
  // is set here.
  auto day = TLastDayProjectionPrice::CreateAt(pane.View(), pane.At(4, 1));
  EXPECT_FALSE(day->CanChangeColor() || day->CanErase() || day->CanThicken());
}

// The two panes hold the same weekday dates and differ only in periodicity, so the "TB" or "Wk" in
// a count comes from the chart's periodicity and not from the spacing of its bars.
TEST(TimeLabels, UpperAndLowerByLabelType) {
  TestRoot root;
  Pane daily(30);
  Pane weekly(30, 0, 400, 300, 'W');
  auto time = TTime::CreateAt(daily.View(), daily.At(4, 100));  // 5 January 2024
  time->Text = "note";
  // Ratios print with three decimals (0.618), day counts as whole numbers behind a blank ("
  // 21CD"), and type 32 drops the year from the date. A side with nothing to say is three blanks,
  // not an empty string.
  struct Case {
    int labelType;
    float value;
    const char* upper;
    const char* lower;
  } cases[] = {
      {5, 0, "5Jan24", "   "},        {8, 0, "5Jan24", "ATP"},
      {9, 0, "5Jan24", "TCR"},        {10, 0.618f, "0.618", "5Jan24"},
      {11, 1.5f, "1.500", "   "},     {12, 21, " 21CD", "5Jan24"},
      {13, 21, " 21TB", "5Jan24"},    {32, 1.272f, "1.272", "5Jan"},
      {38, 0, "5Jan24", "note"},      {33, 0, "   ", "   "},
  };
  for (const Case& c : cases) {
    time->LabelType = static_cast<uint8_t>(c.labelType);
    time->Value = c.value;
    const auto [upper, lower] = time->LabelTexts();
    EXPECT_EQ(upper, c.upper) << c.labelType;
    EXPECT_EQ(lower, c.lower) << c.labelType;
  }
  auto week = TTime::CreateAt(weekly.View(), weekly.At(4, 100));
  week->LabelType = 13;
  week->Value = 21;
  EXPECT_EQ(week->LabelTexts().first, " 21 Wk");
  // The details text joins the upper and lower texts with a line break and loses the label's
  // leading blank: " 21 Wk" becomes "21 Wk".
  EXPECT_EQ(week->DetailsText(), "21 Wk\n5Jan24");
  time->LabelType = 33;
  // Both sides of type 33 are blank, and the details text is then empty rather than blanks around
  // a line break.
  EXPECT_EQ(time->DetailsText(), "");

  // A vertical line has one date, so the move puts both points on bar 9. The new price goes to
  // Point2 only; Point1 keeps its 100.
  time->MoveAnchorTo(daily.At(9, 120));
  EXPECT_EQ(time->Point1.Date, daily.Date(9));
  EXPECT_EQ(time->Point2.Date, daily.Date(9));
  EXPECT_FLOAT_EQ(time->Point2.Price, 120);
  EXPECT_FLOAT_EQ(time->Point1.Price, 100);
  EXPECT_EQ(time->Color, clBlue);
}

// Sets the bar-label switches in the desk settings. Every key is written, "No" for those not
// listed, so a second call replaces the first completely. A name that is not among the keys here
// is silently ignored, so a misspelt one reads as a switch left off.
void WriteLabelOptions(std::initializer_list<const char*> on) {
  for (const char* key : {"Date", "Price", "PriceChange", "PercentChange", "ROC", "DeltaTD",
                          "DeltaCD", "ShowClose", "SwingRatios"}) {
    // The names are compared as strings, since comparing the char pointers would compare
    // addresses.
    const bool yes = std::find_if(on.begin(), on.end(), [&](const char* k) {
                       return std::string(k) == key;
                     }) != on.end();
    WriteIniString(GetDeskIniName(), "BarLabelOptions", key, yes ? "Yes" : "No");
  }
}

// Stands in for the pane's swings manager with fixed ratios, and records the bar it was asked
// about so that a test can check which bar the label passes on.
class FakeSwings : public IObjectSwings {
 public:
  bool HasPrimarySwings() const override { return true; }
  int NearestPrimaryPivotBar(const TBarValues&) const override { return 0; }
  void GetLastSwingRatios(int bar, double& r1, double& r2) const override {
    asked = bar;
    r1 = 1.5;
    r2 = 0.6185;
  }
  // Mutable because the const query GetLastSwingRatios records its argument here.
  mutable int asked = 0;
};

// Follows two labels from the click that makes them, through their order in a set and the changes
// between them, to the printed lines. The changes must be computed before the lines are read,
// because the lines print the stored results.
TEST(BarLabels, LinesChangesAndOrder) {
  TestRoot root;
  WriteLabelOptions({"Date", "Price", "PriceChange", "PercentChange", "ROC", "DeltaTD", "DeltaCD",
                     "SwingRatios"});
  Pane pane(30);
  pane.Bar(21).High = 121;
  // A click at the high labels the high; one tick lower labels the low.
  auto first = TBarLabel::CreateAt(pane.View(), pane.At(1, 110));
  // The click's price decides the side: 110 is the high of bar 1, so the label stands above;
  // 120.99 misses bar 21's high of 121 by 0.01, so that label takes the low, 100.
  EXPECT_EQ(first->LabelType, ltBarLabelAbove);
  EXPECT_FLOAT_EQ(first->BarPrice, 110);
  auto second = TBarLabel::CreateAt(pane.View(), pane.At(21, 120.99f));
  EXPECT_EQ(second->LabelType, ltBarLabelBelow);
  EXPECT_FLOAT_EQ(second->BarPrice, 100);
  second = TBarLabel::CreateAtHigh(pane.View(), pane.At(21, 121));
  second->BarPrice = 121;

  TBarLabelSet set(pane.View());
  // The set takes ownership, and the raw pointers stay usable only as long as it holds the labels.
  // The later label goes in first so that the order check below means something.
  TBarLabel* b = static_cast<TBarLabel*>(set.Add(std::move(second)));
  TBarLabel* a = static_cast<TBarLabel*>(set.Add(std::move(first)));
  EXPECT_EQ(set.GetItem(0), a);  // sorted by date
  a->ComputeChanges(nullptr);
  b->ComputeChanges(a);
  // From bar 1 to bar 21: 121 - 110 = 11, and 11 / 110 is 10 %. That is 20 bars, but 28 calendar
  // days from 2 to 30 January. The rate of change in the lines below is 11 / 20 = 0.55 per bar.
  EXPECT_FLOAT_EQ(b->NetChange, 11);
  EXPECT_FLOAT_EQ(b->PercentChange, 10);
  EXPECT_EQ(b->TradingDays, 20);
  EXPECT_EQ(b->CalendarDays, 28);
  FakeSwings swings;
  pane.objects.SwingsSource = &swings;
  std::vector<std::string> lines;
  b->LineTexts(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"30Jan24", "121.00, 11.00", "10.00%, 0.55",
                                             "20TB, 28CD", "1.500r, 0.619a"}));
  EXPECT_EQ(swings.asked, 21);
  EXPECT_EQ(b->DetailsText(), "30Jan24\n121.00, 11.00\n10.00%, 0.55\n20TB, 28CD\n1.500r, 0.619a");
  b->LabelType = ltBarLabelBelow;  // listed bottom up on the screen
  EXPECT_EQ(b->DetailsText(), "1.500r, 0.619a\n20TB, 28CD\n10.00%, 0.55\n121.00, 11.00\n30Jan24");

  // A label with no previous one has zero changes, and its lines still print them as zeros instead
  // of leaving them out.
  a->ComputeChanges(nullptr);
  lines.clear();
  a->LineTexts(lines);
  EXPECT_EQ(lines[1], "110.00, 0.00");
  EXPECT_EQ(lines[3], "0TB, 0CD");

  // A previous label priced 0 leaves the percent change as it was.
  a->BarPrice = 0;
  // The net change is still renewed, 121 - 0 = 121; only the percentage, which would divide by 0,
  // keeps its earlier 10.
  b->ComputeChanges(a);
  EXPECT_FLOAT_EQ(b->PercentChange, 10);
  EXPECT_FLOAT_EQ(b->NetChange, 121);
}

TEST(BarLabels, CountLinesByPeriodicityAndSwitches) {
  TestRoot root;
  WriteLabelOptions({"DeltaTD", "DeltaCD"});
  Pane weekly(30, 0, 400, 300, 'W');
  auto label = TBarLabel::CreateAt(weekly.View(), weekly.At(5, 110));
  label->TradingDays = 4;
  label->CalendarDays = 28;
  std::vector<std::string> lines;
  label->LineTexts(lines);
  // With both counts switched on, a weekly chart shows only the count in bars, as weeks. The
  // calendar days appear when they are the only count switched on, as in the second half.
  EXPECT_EQ(lines, std::vector<std::string>{"4 Wk"});
  WriteLabelOptions({"DeltaCD", "ROC", "PriceChange", "ShowClose"});
  // The label has already printed under the first switches, so it gets fresh options to take up
  // the ones just written.
  label->Options = TBarLabelOptions();
  label->NetChange = -3;
  lines.clear();
  label->LineTexts(lines);
  // The rate is the net change over the bar count, -3 / 4 = -0.75. ShowClose adds no line of its
  // own.
  EXPECT_EQ(lines, (std::vector<std::string>{"-3.00", "-0.75", "28CD"}));
}

TEST(BarLabels, SortedByDateAfterEqualDates) {
  TestRoot root;
  Pane pane(30);
  TBarLabelSet set(pane.View());
  for (int bar : {5, 3, 4, 4}) set.Add(TBarLabel::CreateAt(pane.View(), pane.At(bar, 110)));
  const TLine* fourth = set.GetItem(2);
  std::vector<double> dates;
  for (int i = 0; i < set.Count(); ++i) dates.push_back(set.GetItem(i)->Point1.Date);
  EXPECT_EQ(dates, (std::vector<double>{pane.Date(3), pane.Date(4), pane.Date(4), pane.Date(5)}));
  EXPECT_NE(set.GetItem(1), fourth);  // the later of two equal dates ends after the earlier
  // A bar-label set accepts bar labels only: for a price level Add returns null and the count
  // stays 4, so callers must check the result before using it.
  EXPECT_EQ(set.Add(TPrice::CreateAt(pane.View(), pane.At(3, 1))), nullptr);
  EXPECT_EQ(set.Count(), 4);
}

// The clause framing bytes, spelled out.
std::string Clause(char kind, const std::string& text, const std::string& extra = "") {
  // The kind goes in as a raw byte, not a digit, and the \x08 stays even when there is no extra
  // text: Clause(4, ")") is \x01 \x04 ) \x08 \x02.
  return std::string(1, '\x01') + kind + text + '\x08' + extra + '\x02';
}
const std::string kCloseClause = Clause(4, "bar(") + Clause(5, "close") + Clause(4, ")");

// The line rises from 100 at bar 10 to 110 at bar 20, 1.0 per bar, and so stands at 120 at bar 30.
// The formula counts in bars from the second point, so weekends do not bend the slope. The last
// close picks the sign: at 125, above the line, it waits for "<"; at 119 for ">".
TEST(ObjectAlerts, TrendLineWaitsForTheCloseToCross) {
  TestRoot root;
  Pane pane(30);
  pane.Bar(30).Close = 125;
  auto trend = TTrend::CreateAt(pane.View(), pane.At(10, 100));
  trend->Point2 = pane.At(20, 110);  // 29 January 2024
  ASSERT_TRUE(trend->CanMakeAlert());
  EXPECT_EQ(trend->AlertKind(), 4);
  EXPECT_EQ(trend->AlertName(), "Trend line");
  EXPECT_EQ(trend->AlertDescription(), "Close rises above trend line");
  const std::string body =
      "(110.0000000+(1.0000000 * (BarNumber(dt()) - BarNumber(1/29/2024))))";
  EXPECT_EQ(trend->AlertFormula(), kCloseClause + Clause(7, "<") + Clause(3, body, "trendline"));
  pane.Bar(30).Close = 119;  // below the line's 120 at bar 30
  EXPECT_EQ(trend->AlertFormula(), kCloseClause + Clause(7, ">") + Clause(3, body, "trendline"));
  {
    CommaLocale de;  // numbers in formulas keep '.'
    EXPECT_NE(trend->AlertFormula().find("(110.0000000+(1.0000000 "), std::string::npos);
  }

  // No alert for a vertical line, nor for two dates on one bar.
  trend->Point2.Date = trend->Point1.Date;
  EXPECT_FALSE(trend->CanMakeAlert());
  EXPECT_EQ(trend->AlertFormula(), "");
  EXPECT_EQ(MakeAlertCaption(*trend), "Alert");
  // A quarter of a day later the dates differ but the distance in bars is 0, which leaves no slope
  // to compute.
  trend->Point2.Date = trend->Point1.Date + 0.25;
  EXPECT_FALSE(trend->CanMakeAlert());
}

TEST(ObjectAlerts, LevelsTimeLinesAndSquares) {
  TestRoot root;
  Pane pane(30);
  auto level = TPrice::CreateAt(pane.View(), pane.At(4, 123.45f));
  EXPECT_EQ(level->AlertDescription(), "close > 123.45");
  // The sign comes from the last close of 105: a level at 123.45 waits for ">", one at 104.50 for
  // "<". The blanks around the sign belong to the clause text here, while the trend line's clause
  // has none.
  EXPECT_EQ(level->AlertFormula(), kCloseClause + Clause(7, " > ") + Clause(6, "123.45", "2"));
  level->Point1.Price = 104.5f;
  EXPECT_EQ(level->AlertDescription(), "close < 104.50");
  level->LabelType = 3;  // a high level below the last high: described by the high, tests the close
  EXPECT_EQ(level->AlertDescription(), "high < 104.50");
  EXPECT_EQ(level->AlertFormula(), kCloseClause + Clause(7, " < ") + Clause(6, "104.50", "2"));
  EXPECT_EQ(MakeAlertCaption(*level), "Make Price alert ...");

  auto time = TTime::CreateAt(pane.View(), pane.At(4, 100));
  EXPECT_EQ(time->AlertDescription(), "time >5Jan24");
  EXPECT_EQ(time->AlertFormula(),
            Clause(10, "time", "F") + Clause(7, ">") + Clause(9, "1/5/2024", "F"));

  auto square = TPTSqrLineSet::Create(pane.View(), 0);
  // The first point is the later one on purpose: the description and the clause put the earlier
  // date first whichever point holds it.
  square->Point1 = pane.At(21, 100);
  square->Point2 = pane.At(1, 110.5f);
  ASSERT_TRUE(square->CanMakeAlert());
  EXPECT_EQ(square->AlertName(), "Price-Time");
  EXPECT_EQ(square->AlertDescription(), "(100.00<P<110.50)  (2Jan24<T< 30Jan24)");
  // The literals are split after each \x0f because a hex escape takes in all hex digits that
  // follow; joined to "1/30/2024" it would swallow the 1.
  EXPECT_EQ(square->AlertFormula(),
            Clause(13, "1/2/2024\x0f" "1/30/2024\x0f" "F\x0f" "100.00\x0f" "110.50\x0f" "2"));
  // Once the square holds a line of its own it offers no alert, and a plain group offers none
  // either.
  square->Add(TTrend::CreateAt(pane.View(), pane.At(2, 101)));
  EXPECT_FALSE(square->CanMakeAlert());
  EXPECT_FALSE(TLineSet(pane.View()).CanMakeAlert());
}

TEST(ObjectAlerts, MakeAlertHandsTheObjectsAlertToTheList) {
  TestRoot root;
  Pane pane(30);
  auto level = TPrice::CreateAt(pane.View(), pane.At(4, 123.45f));
  TRecordingAlertList list;
  EXPECT_TRUE(MakeObjectAlert(*level, {"S&P 500", "1234", true, "DAILY"}, list));
  // An assertion that stops the test, since the next line indexes the first entry.
  ASSERT_EQ(list.Added.size(), 1u);
  const TAlertRequest& r = list.Added[0];
  EXPECT_EQ(r.Kind, 1);
  EXPECT_EQ(r.Symbol, "S&P 500");
  EXPECT_EQ(r.WindowId, "1234");
  EXPECT_EQ(r.Description, "close > 123.45");
  EXPECT_EQ(r.Condition, level->AlertFormula());
  EXPECT_TRUE(r.Live);
  EXPECT_EQ(r.Interval, "DAILY");
  EXPECT_FALSE(r.NoDialog || r.SetupFlag);
  EXPECT_TRUE(r.Caption.empty() && r.FormulaText.empty());

  TLineSet group(pane.View());
  // An object without an alert returns false and leaves the list untouched.
  EXPECT_FALSE(MakeObjectAlert(group, {}, list));
  EXPECT_EQ(list.Added.size(), 1u);
}

TEST(FormulaClauses, IntradayDatesAndNumberPlaceholders) {
  // 13:05 is 785 minutes, and a date's fraction is its share of the day's 1440.
  const double at = 45293 + (13 * 60 + 5) / 1440.0;  // 2 January 2024 13:05
  EXPECT_EQ(FormatClauseDate(true, at), "(1/2/2024+01:05PM)");
  EXPECT_EQ(FormatClauseDate(false, at), "1/2/2024");
  EXPECT_EQ(TimeClause(true, at), Clause(9, "1/2/2024 01:05PM", "T"));
  // The between clause writes 24-hour times, where the single time clause uses AM and PM. With one
  // decimal 1.25 is an exact tie and goes to the even digit, 1.2.
  EXPECT_EQ(TimeAndPriceBetweenClause(true, 1, at, at + 1, 1.25f, 2.5f),
            Clause(13, "1/2/2024 13:05\x0f" "1/3/2024 13:05\x0f" "T\x0f" "1.2\x0f" "2.5\x0f" "1"));
  // Every \x13 in the text is replaced by the same number, not only the first.
  EXPECT_EQ(ReplaceClauseNumber(std::string("a\x13" "b\x13"), 14), "a14b14");
}

}  // namespace

}  // namespace vx
