// The option set-ups on small charts: the ten-bar fixture with every study's hits, codes and
// price texts (Scan and Evaluate bar by bar agree), the look-back limits, the trend-filtered
// studies on a steady rise with planted patterns, and the candle, DHL and 52-week studies.
#include <gtest/gtest.h>

#include <functional>

#include "core/indicators/ChartSeries.h"
#include "core/services/ScriptedPrompt.h"
#include "studies/setups/CandleRangeStudies.h"
#include "studies/setups/NarrowRangeStudies.h"
#include "studies/setups/ReversalBarStudies.h"
#include "studies/setups/TrendStudies.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace setuptest;
using Hits = std::vector<std::pair<int, int>>;

namespace {

template <class Study>
std::unique_ptr<TSetupStudy> Make(std::initializer_list<std::pair<const char*, double>> options) {
  auto study = std::make_unique<Study>(nullptr);
  for (const auto& [key, value] : options) EXPECT_TRUE(study->Options.Set(key, value)) << key;
  return study;
}

// The texts of a bar's result: label, close, high and low text.
struct Texts {
  int Bar;
  const char *Label, *Close, *High, *Low;
};

void ExpectTexts(TStudy& study, TChart& chart, const Texts& t) {
  SCOPED_TRACE(t.Bar);
  auto r = study.Evaluate(chart, t.Bar);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Code, t.Label);
  EXPECT_EQ(r->CloseText, t.Close);
  EXPECT_EQ(r->HighText, t.High);
  EXPECT_EQ(r->LowText, t.Low);
  EXPECT_EQ(r->ChartName, "FIX");
}

}  // namespace

TEST(SetupStudies, TenBarFixture) {
  auto chart = TenBarChart();
  struct Row {
    const char* name;
    std::function<std::unique_ptr<TSetupStudy>()> make;
    Hits hits;
    std::vector<Texts> texts;
  } rows[] = {
      {"NR4", [] { return Make<TNRStudy>({{"NRLength", 4}}); }, {{5, 0}, {10, 0}},
       {{5, "NR 4", "10.4", "10.7", "10.3"}}},
      {"IB/NR4 priced from the mother bar", [] { return Make<TIBNRStudy>({{"IBNRLength", 4}}); },
       {{5, 0}}, {{5, "IB/NR", "10.6", "10.8", "10.0"}}},
      {"WRR 4, 25 %", [] { return Make<TWRRStudy>({{"WRRLength", 4}, {"WRRPct", 25}}); },
       {{6, 0}}, {{6, "WRR-NL", "12.4", "12.5", " "}}},
      {"EB 4, 3: both sides", [] { return Make<TEBStudy>({{"EBLength", 4}, {"EBRange", 3}}); },
       {{6, 2}}, {{6, "EB", "12.4", "12.5", "9.0"}}},
      {"LIZ 4, 25 %", [] { return Make<TLIZStudy>({{"LIZLength", 4}, {"LIZPct", 25}}); },
       {{8, 0}}, {{8, "LIZ", "11.3", "11.4", " "}}},
      {"80/20s without the wide-range test",
       [] {
         return Make<TIR8020Study>(
             {{"IR8020Length", 1}, {"IR8020TopPct", 80}, {"IR8020BottomPct", 20}});
       },
       {{7, 0}, {9, 0}},
       {{7, "80/20s", "", "11.0", " "}, {9, "80/20s", "", " ", "10.9"}}},
      {"SOUP 4, 2: the earlier high marked",
       [] { return Make<TSOUPStudy>({{"SOUPLength", 4}, {"SOUPMinBars", 2}}); },
       {{3, 4}, {6, 2}}, {{6, "SOUP", "", " ", "12.0"}}},
      {"SLING 3 priced from the bar before", [] { return Make<TSlingStudy>({{"SLINGLength", 3}}); },
       {{7, 1}, {8, 2}, {10, 1}},
       {{7, "SLING", "12.4", " ", "9.0"}, {8, "SLING", "11.2", "12.6", " "}}},
      {"GI 4, 50 %", [] { return Make<TGIStudy>({{"GILength", 4}, {"GIPct", 50}}); }, {{9, 2}},
       {{9, "GI", "10.8", "10.9", " "}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto study = r.make();
    THits hits;
    EXPECT_EQ(study->Scan(*chart, 1, 10, hits), static_cast<int>(r.hits.size()));
    EXPECT_EQ(Pairs(hits), r.hits);
    EXPECT_EQ(Pairs(EvaluatedHits(*study, *chart, 1, 10)), r.hits);
    for (const Texts& t : r.texts) ExpectTexts(*study, *chart, t);
  }
}

TEST(SetupStudies, LookBacksAndBoundaries) {
  // Nine narrow bars, then a wide bar that makes their low and closes at its top.
  std::vector<Ohlc> bars(9, {10, 10.5f, 9.5f, 10});
  bars.push_back({9, 10.5f, 7, 10.4f});
  auto wide = ChartOf(bars);
  auto ten = TenBarChart();
  // Bars 1..9 of the fixture's lows with bar 2's low again at bar 5: GI's window holds it twice.
  auto equalLows = ChartOf({{10, 11, 9, 10.5f}, {10, 11, 8, 10}, {10, 11, 9, 10},
                            {9.5f, 10, 9, 9.2f}, {8.5f, 10, 8, 9.8f}});
  struct Row {
    const char* name;
    std::function<std::unique_ptr<TSetupStudy>()> make;
    TChart& chart;
    int bar;
    bool hit;
  } rows[] = {
      {"WRR 9 at bar 10", [] { return Make<TWRRStudy>({{"WRRLength", 9}}); }, *wide, 10, true},
      {"WRR 10 at bar 10: the length must be below the bar",
       [] { return Make<TWRRStudy>({{"WRRLength", 10}}); }, *wide, 10, false},
      {"SOUP: the earlier high exactly SOUPMinBars back",
       [] { return Make<TSOUPStudy>({{"SOUPLength", 4}, {"SOUPMinBars", 3}}); }, *ten, 6, true},
      {"SOUP: one bar closer is not enough",
       [] { return Make<TSOUPStudy>({{"SOUPLength", 4}, {"SOUPMinBars", 4}}); }, *ten, 6, false},
      {"GI: an earlier equal low in the window", [] { return Make<TGIStudy>({{"GILength", 4}}); },
       *equalLows, 5, false},
      {"GI: the window after it", [] { return Make<TGIStudy>({{"GILength", 3}}); }, *equalLows, 5,
       true},
  };
  for (const Row& r : rows) {
    auto study = r.make();
    EXPECT_EQ(study->Evaluate(r.chart, r.bar) != nullptr, r.hit) << r.name;
  }
  // EB: a previous high equal to the bar's takes the high side away, the low side stays.
  auto eb = Make<TEBStudy>({{"EBLength", 3}, {"EBRange", 1}});
  auto r = eb->Evaluate(*equalLows, 5);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(eb->HighSide);
  EXPECT_TRUE(eb->LowSide);
  EXPECT_EQ(r->HitCode, 1);
}

TEST(SetupStudies, MendedEarlyAndEmptyBars) {
  // A bar without range opens and closes at both ends: no 80/20 however the length is set.
  auto flat = ChartOf({{10, 11, 9, 10}, {10, 10, 10, 10}});
  auto ir = Make<TIR8020Study>({{"IR8020Length", 1}});
  EXPECT_EQ(ir->Evaluate(*flat, 2), nullptr);

  // 180s: a close at the top after a close at the bottom, on bars before the 5-bar average has
  // a value: the averages' warm-up zeros are no averages.
  std::vector<Ohlc> snap;
  for (int i = 0; i < 8; ++i)
    snap.push_back(i % 2 ? Ohlc{10, 11, 9, 10.95f} : Ohlc{10, 11, 9, 9.05f});
  auto snapChart = ChartOf(snap);
  auto s180 = Make<T180sStudy>({{"180sShort", 3}, {"180sLong", 5}, {"180sPct", 25}});
  EXPECT_EQ(Pairs(EvaluatedHits(*s180, *snapChart, 1, 8)), (Hits{{5, 1}, {6, 2}, {7, 1}, {8, 2}}));

  // BOOM: bar 2 inside the first bar, which the chart compares with itself, is no pair.
  auto inside = ChartOf({{10, 12, 8, 10}, {10, 11.5f, 8.5f, 10}, {10, 11, 9, 10}});
  auto boom = Make<TBOOMERSStudy>({{"BOOMUseTrendRule", 0}});
  THits hits;
  boom->Scan(*inside, 1, 3, hits);
  EXPECT_EQ(Pairs(hits), (Hits{{3, 0}}));  // code 0 without the trend rule
  EXPECT_EQ(boom->Evaluate(*inside, 2), nullptr);
  ExpectTexts(*boom, *inside, {3, "BOOM", "10.0", "11.5", "8.5"});  // priced from bar 2

  // GP: fewer than four bars would repeat the first bar in the pattern.
  auto lower = ChartOf({{10, 11, 9, 10}, {10, 10.8f, 8.8f, 9.5f}, {9, 10.6f, 8.6f, 9},
                        {9, 10.4f, 8.4f, 8.8f}});
  auto gp = Make<TGPStudy>({{"GPADXLength", 4}});
  EXPECT_EQ(gp->Evaluate(*lower, 3), nullptr);
  EXPECT_NE(gp->Evaluate(*lower, 4), nullptr);
}

TEST(SetupStudies, GannPullbackOnARise) {
  // Dips of three lower lows ending at bars 33 and 38; the highs keep rising.
  auto rise = RiseWithDips(40, {33, 38});
  auto adx14 = Make<TGPStudy>({{"GPADXLength", 14}});
  auto adx4 = Make<TGPStudy>({{"GPADXLength", 4}});
  // With the trend (codes from bar 29) the dip is a bullish pullback only.
  auto r = adx14->Evaluate(*rise, 33);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(adx14->HighSide);
  EXPECT_FALSE(adx14->LowSide);
  // ADX length 4 tests the pullback alone: higher highs with lower lows hold both ways.
  ASSERT_NE(adx4->Evaluate(*rise, 33), nullptr);
  EXPECT_TRUE(adx4->HighSide && adx4->LowSide);
  EXPECT_EQ(adx14->Evaluate(*rise, 34), nullptr);  // a higher low ends it
  // A 30-bar rise: the trend has no code yet at bar 28.
  auto short30 = RiseWithDips(30, {30});
  EXPECT_EQ(adx14->Evaluate(*short30, 30), nullptr);
  EXPECT_NE(adx4->Evaluate(*short30, 30), nullptr);
  // The scan starts five bars after the first bar with a code (29): bar 33 is too early.
  THits hits;
  adx14->Scan(*rise, 1, 40, hits);
  EXPECT_EQ(Pairs(hits), (Hits{{38, 0}}));
  // A stored trend kind other than 0 and 1 reads as ADX and DI.
  auto odd = Make<TGPStudy>({{"GPTrend", 7}, {"GPADXLength", 14}, {"GPVXFLength", 4}});
  ASSERT_NE(odd->Evaluate(*rise, 33), nullptr);
  EXPECT_FALSE(odd->LowSide);

  // One bar without a lower low and without a higher high is allowed once.
  auto pause = ChartOf({{10, 11, 9, 10}, {10, 11.2f, 8.8f, 10}, {10, 11.1f, 8.9f, 10},
                        {10, 11.3f, 8.7f, 10}, {10, 11.2f, 8.8f, 10}});
  auto gp = Make<TGPStudy>({{"GPADXLength", 4}});
  ASSERT_NE(gp->Evaluate(*pause, 4), nullptr);
  EXPECT_TRUE(gp->HighSide);
  EXPECT_EQ(gp->Evaluate(*pause, 5), nullptr);  // a second pause
}

TEST(SetupStudies, GannPullbackWithTheStochasticRSIDecidingTheSide) {
  auto rise = RiseWithDips(80, {40, 55, 70});
  auto gp = Make<TGPStudy>({{"GPADXLength", 14}});
  auto stoch = Make<TGPStoRSIStudy>({{"GPStoRSIADXLength", 14}});
  THits pullbacks, hits;
  gp->Scan(*rise, 1, 80, pullbacks);
  ASSERT_FALSE(pullbacks.Items().empty());
  stoch->Scan(*rise, 1, 80, hits);
  TPriceArray k(80), a1(80), a2(80);
  ASSERT_TRUE(StochRSIOscillatorSeries(*rise, k, a1, a2, 80, 8, 5, 3, 2));
  Hits expected;
  for (const THit& h : pullbacks.Items()) {
    const float v = k.GetValue(h.BarIndex);
    if (v < 20 || v > 80) expected.emplace_back(h.BarIndex, 0);
    auto r = stoch->Evaluate(*rise, h.BarIndex);
    ASSERT_EQ(r != nullptr, v < 20 || v > 80) << h.BarIndex;
    if (r) {
      EXPECT_EQ(stoch->HighSide, v < 20);
      EXPECT_EQ(stoch->LowSide, v > 80);
    }
  }
  EXPECT_EQ(Pairs(hits), expected);

  // An oscillator that cannot be made (an RSI longer than the chart): no hits, the pullbacks
  // counted.
  auto longRsi = Make<TGPStoRSIStudy>({{"GPStoRSIADXLength", 14}, {"GPStoRSIRSILength", 200}});
  TScriptedPrompt prompt;  // the library's failure is reported
  hits.Add(1, 1);
  EXPECT_EQ(longRsi->Scan(*rise, 1, 80, hits), pullbacks.Count());
  EXPECT_TRUE(hits.Items().empty());
}

TEST(SetupStudies, OutsideAndInsideBarsWithTheTrendFilter) {
  // A rise of 30 bars; bar 25 made an outside bar, or one with an equal high, or an inside
  // narrow-range bar.
  auto riseWith = [](std::function<void(std::vector<Ohlc>&)> edit) {
    std::vector<Ohlc> bars;
    for (int i = 1; i <= 30; ++i) {
      const float h = 100.0f + 2.0f * i;
      bars.push_back({h - 1, h, h - 3, h - 0.5f});
    }
    edit(bars);
    return ChartOf(bars);
  };
  auto outside = riseWith([](auto& b) { b[24].L = b[23].L - 0.5f; });
  auto equalHigh = riseWith([](auto& b) {
    b[24].L = b[23].L - 0.5f;
    b[24].H = b[23].H;
  });
  auto inside = riseWith([](auto& b) { b[24] = {b[23].H - 1.5f, b[23].H - 1, b[23].H - 2, b[23].H - 1.1f}; });
  auto osd = Make<TOSDTCStudy>({{"OSDTCLength", 5}});
  THits hits;
  osd->Scan(*outside, 1, 30, hits);
  EXPECT_EQ(Pairs(hits), (Hits{{25, 2}}));
  ASSERT_NE(osd->Evaluate(*outside, 25), nullptr);
  EXPECT_TRUE(osd->HighSide);
  osd->Scan(*equalHigh, 1, 30, hits);
  EXPECT_TRUE(hits.Items().empty());
  EXPECT_EQ(osd->Evaluate(*equalHigh, 25), nullptr);

  // IBNR/TC prices the bar before with IDTCPrevBar, else the bar itself.
  auto ibnr = Make<TIBNRTCStudy>({{"IDTCVXFLength", 5}});
  ExpectTexts(*ibnr, *inside, {25, "IBNR/TC", "147.5", "148.0", " "});
  ibnr->Options.Set("IDTCPrevBar", 0);
  ExpectTexts(*ibnr, *inside, {25, "IBNR/TC", "146.9", "147.0", " "});
  EXPECT_EQ(Pairs(EvaluatedHits(*ibnr, *inside, 1, 30)), (Hits{{25, 0}}));
}

TEST(SetupStudies, CandlesOnTheHighSideWithNearMisses) {
  // A rising bar of body 1 before the bar under test, which sets the average body.
  const Ohlc before{20, 21, 19.5f, 21};
  struct Row {
    const char* name;
    TCandlePattern pattern;
    std::vector<Ohlc> hit, miss;
  } rows[] = {
      {"hammer", 0, {before, {10, 10.2f, 6, 9}}, {before, {10, 10.2f, 7.5f, 9}}},
      {"hanging man", 1, {before, {9, 10.2f, 6, 10}}, {before, {9, 10.8f, 6, 10}}},
      {"inverted hammer", 2, {before, {9, 13, 8.9f, 10}}, {before, {9, 13, 8, 10}}},
      {"shooting star", 3, {before, {9, 13, 8.9f, 10}}, {before, {100, 102, 100, 100.5f}}},
      {"evening star", 4, {before, {10, 10.5f, 10, 10.5f}, {10, 20, 10, 20}, {21, 22, 21, 22}, {21, 21, 14, 14}},
       {before, {10, 10.5f, 10, 10.5f}, {10, 20, 10, 20}, {21, 22, 21, 22}, {21, 21, 16, 16}}},
      {"morning star", 5, {before, {20, 20.5f, 20, 20.5f}, {20, 20, 10, 10}, {9, 9, 8, 8}, {9.5f, 16, 9.5f, 16}},
       {before, {20, 20.5f, 20, 20.5f}, {20, 20, 10, 10}, {9, 9, 8, 8}, {8.5f, 16, 8.5f, 16}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TCandleStudy study(r.pattern);
    auto hitChart = ChartOf(r.hit), missChart = ChartOf(r.miss);
    const int last = static_cast<int>(r.hit.size());
    auto result = study.Evaluate(*hitChart, last);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(study.HighSide);
    // The bar's high, whatever side the pattern turns to.
    EXPECT_EQ(result->HighText, hitChart->FormatPrice(false, false, r.hit.back().H));
    EXPECT_EQ(result->LowText, " ");
    EXPECT_EQ(study.Evaluate(*missChart, last), nullptr);
    THits hits;
    study.Scan(*hitChart, 1, last, hits);
    EXPECT_EQ(Pairs(hits), Pairs(EvaluatedHits(study, *hitChart, 1, last)));
    EXPECT_EQ(hits.Items().back().BarIndex, last);
  }
}

TEST(SetupStudies, FileRangeAndFiftyTwoWeeks) {
  // Highs 10 12 11 12 9: the earlier of the two highest highs is marked.
  auto chart = ChartOf({{9, 10, 8, 9}, {10, 12, 7.5f, 11}, {10, 11, 9, 10}, {11, 12, 7, 11.5f},
                        {9, 9, 8, 8.5f}});
  TCHLStudy dhl;
  THits hits;
  EXPECT_EQ(dhl.Scan(*chart, 1, 5, hits), 2);
  EXPECT_EQ(Pairs(hits), (Hits{{4, 1}, {2, 2}}));
  ExpectTexts(dhl, *chart, {3, "DHL", "", "12.0", "7.5"});

  // Weekdays from Thursday 26 February 2015 to Tuesday 1 March 2016. The year before Monday
  // 29 February 2016 is Saturday 28 February 2015, nearest to Friday the 27th.
  std::vector<Ohlc> bars;
  for (int i = 0; i < 265; ++i) bars.push_back({100, 101, 99, 100});
  bars[0] = {100, 130, 60, 100};  // Thursday 26 February 2015, outside the year
  bars[1] = {100, 120, 70, 100};  // Friday 27 February 2015
  auto year = ChartOf(bars, 1, 42061);
  TW52Study w52;
  EXPECT_FALSE(w52.Enabled);
  const int leapDay = year->IndexOfDate(42429);  // 29 February 2016
  ASSERT_EQ(year->GetBar(leapDay).Date, 42429);
  ExpectTexts(w52, *year, {leapDay, "W52", "", "120.0", "70.0"});
  ExpectTexts(w52, *year, {leapDay + 1, "W52", "", "101.0", "99.0"});  // 1 March: from 2 March
  ExpectTexts(w52, *year, {20, "W52", "", "130.0", "60.0"});  // within a year of the first bar
}

}  // namespace vx
