// The swing finders: the worked examples, the edges of both finders, and the scan that keeps
// running extremes against a look-back written here from the rules.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/services/ScriptedPrompt.h"
#include "core/swings/SwingFile.h"
#include "core/swings/SwingFinders.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/studies/SwingParams.h"

namespace vx {

namespace {

using swingtest::HLC;
using swingtest::InjectedATR;
using swingtest::MakeChart;

// "L1@95 H3@112" and so on: kind, bar number, price.
std::string Describe(const TPivotList& list) {
  std::string s;
  for (const auto& p : list) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%c%d@%g", s.empty() ? "" : " ", p->Kind, p->GetBarNumber(),
                  double(p->Price));
    s += buf;
  }
  return s;
}

TSwingParams Percent(float pct, int minBars, bool closes = false) {
  TSwingParams p;
  p.SwingPct = pct;
  p.MinBars = minBars;
  p.UseCloses = closes;
  return p;
}

TSwingParams Atr(int length, double factor, int minBars) {
  TSwingParams p;
  p.isATR = true;
  p.ATRLength = length;
  p.ATRFactor = factor;
  p.MinBars = minBars;
  return p;
}

const std::vector<HLC> kSevenBars = {{100, 95, 98},   {105, 99, 104}, {112, 104, 110},
                                     {108, 100, 101}, {102, 96, 97},  {104, 98, 103},
                                     {110, 102, 109}};

TEST(PercentFinder, WorkedExampleAndItsExtension) {
  auto chart = MakeChart(kSevenBars);
  TSwingsTool tool(*chart);
  tool.MinPercent = 0.1f;
  EXPECT_EQ(tool.FirstUpConfirmation(), 2);
  EXPECT_EQ(tool.FirstDownConfirmation(), 4);

  TSwingParams params = Percent(10, 1);
  params.UpdatePct = 10;
  params.UpdateMinBars = 1;
  auto file = TSwings::CreateFromTool(chart.get(), 7, 'D', params);
  EXPECT_EQ(Describe(file->Pivots()), "L1@95 H3@112 L5@96 H7@110");
  EXPECT_TRUE(file->Modified());

  // Bar 8 carries the provisional high on; bar 9 turns it into a swing. The stored last pivot
  // itself moves (the same object, with its bar, date and price).
  const TPivot* last = &file->Pivots().Last();
  swingtest::AppendBar(*chart, {115, 108, 114});
  swingtest::AppendBar(*chart, {113, 103, 104});
  file->ClearModified();
  file->ExtendToNewBars();
  EXPECT_EQ(Describe(file->Pivots()), "L1@95 H3@112 L5@96 H8@115 L9@103");
  EXPECT_EQ(&file->GetPivot(4), last);
  EXPECT_EQ(last->GetDate(), chart->GetBar(8).Date);
  EXPECT_FALSE(file->Modified());  // as before the extension

  // A modified file stays modified.
  swingtest::AppendBar(*chart, {130, 120, 129});
  file->InsertPivot(TPivot::CreateHigh(chart->GetBar(2), false));
  file->DeletePivot(&file->GetPivot(2));
  ASSERT_TRUE(file->Modified());
  file->ExtendToNewBars();
  EXPECT_TRUE(file->Modified());
  EXPECT_EQ(Describe(file->Pivots()), "L1@95 H3@112 L5@96 H8@115 L9@103 H10@130");
}

TEST(PercentFinder, AMoveOfExactlyTheMinimumDoesNotConfirm) {
  struct Case {
    const char* name;
    std::vector<HLC> bars;
    bool closes;
    const char* expected;
  } cases[] = {
      // Low 100 then a high of 110: (110 - 100) / 100 is 10 % exactly.
      {"up exactly 10%", {{100, 100, 100}, {110, 101, 105}, {109, 105, 107}}, false, "H2@110"},
      {"up above 10%",
       {{100, 100, 100}, {110.01f, 101, 105}, {109, 105, 107}},
       false,
       "L1@100 H2@110.01"},
      // High 100 then a low of 90.
      {"down exactly 10%", {{100, 100, 100}, {99, 90, 95}}, false, "H1@100"},
      {"down above 10%", {{100, 100, 100}, {99, 89.99f, 95}}, false, "H1@100 L2@89.99"},
      // On closes the closes count: low close 100, close 110.
      {"closes exactly 10%", {{101, 99, 100}, {112, 101, 110}}, true, "H2@110"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chart = MakeChart(c.bars);
    EXPECT_EQ(Describe(*TSwingsTool(*chart).Run(Percent(10, 1, c.closes))), c.expected);
  }
}

TEST(PercentFinder, Edges) {
  const std::vector<HLC> upAfterTwo = {
      {100, 90, 91}, {120, 95, 118}, {121, 110, 119}, {122, 111, 120}};
  struct Case {
    const char* name;
    std::vector<HLC> bars;
    int minBars;
    const char* expected;
  } cases[] = {
      {"no bars", {}, 1, ""},
      {"one bar", {{10, 9, 9.5f}}, 1, "H1@10"},
      // No move ever reaches 10 %: a single provisional high moved to the highest high.
      {"no move",
       {{100, 98, 99}, {103, 99, 102}, {101, 97, 98}, {104, 100, 103}, {102, 99, 100}},
       1,
       "H4@104"},
      // MinBars 1: the bar right after the low confirms the up swing.
      {"min bars 1", upAfterTwo, 1, "L1@90 H4@122"},
      // MinBars 3: the first confirmations are at bar 4 both ways, so the run starts high.
      {"min bars 3", upAfterTwo, 3, "H4@122"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chart = MakeChart(c.bars);
    EXPECT_EQ(Describe(*TSwingsTool(*chart).Run(Percent(10, c.minBars))), c.expected);
  }
}

TEST(PercentFinder, NoBarInBetweenMayGoBeyondTheConfirmingBar) {
  // Low 100 on bar 1. With MinBars 3 bar 2 (115) cannot confirm; bar 3 (114) lies below bar 2's
  // high and must not; bar 4 (115, level with bar 2) may.
  auto chart = MakeChart({{105, 100, 101}, {115, 101, 114}, {114, 109, 110}, {115, 110, 112}});
  TSwingsTool tool(*chart);
  tool.MinBars = 2;
  tool.MinPercent = 0.1f;
  TPivot low = *TPivot::CreateLow(chart->GetBar(1), false);
  EXPECT_FALSE(tool.IsUpSwing(chart->GetBar(3), low));  // 114 below bar 2's 115
  EXPECT_TRUE(tool.IsUpSwing(chart->GetBar(4), low));   // 115 level with it
  tool.MinBars = 4;
  EXPECT_FALSE(tool.IsUpSwing(chart->GetBar(4), low));  // too few bars
  TPivot zero = low;
  zero.Price = 0;
  tool.MinBars = 1;
  EXPECT_FALSE(tool.IsUpSwing(chart->GetBar(4), zero));  // no division by a zero price
}

// A file holding only a low pivot on bar 1, extended by the ATR finder over the other bars:
// the scan from bar 2 that a run makes after it chose to start with that low.
std::unique_ptr<TSwings> ExtendedFromFirstLow(TChart& chart, double factor, int minBars,
                                             TATRSeriesProvider& atr) {
  TSwingParams p = Atr(100, factor, minBars);
  p.UpdateMinBars = minBars;
  auto file = TSwings::CreateFromTool(&chart, 7, 'D', p, &atr);  // too few bars: the end pivots
  while (file->GetPivotCount() > 0) file->DeletePivot(&file->GetPivot(1));
  file->InsertPivot(TPivot::CreateLow(chart.GetBar(1), false));
  file->ExtendToNewBars();
  return file;
}

// The ATR worked example: a series of 5 for bars 1-4 and 20 for bars 5-6, factor 1.
TEST(ATRFinder, BreakoutConfirmsASwingSmallerThanTheRange) {
  auto chart = MakeChart({{100, 95, 98},
                          {110, 101, 109},
                          {106, 99, 100},
                          {104, 96, 97},
                          {111, 100, 110},
                          {109, 104, 105}});
  InjectedATR atr({5, 5, 5, 5, 20, 20}, 1);
  auto file = ExtendedFromFirstLow(*chart, 1, 1, atr);
  // Bar 5 breaks above the high of bar 2 (111 > 110) although 111 - 96 is not above 20.
  EXPECT_EQ(Describe(file->Pivots()), "L1@95 H2@110 L4@96 H5@111");
}

TEST(ATRFinder, AMoveOfExactlyTheRangeTimesTheFactorDoesNotConfirm) {
  auto chart = MakeChart({{100, 95, 98}, {105, 96, 104}, {105.5f, 97, 105}});
  InjectedATR atr({5, 5, 5}, 1);
  // 105 - 95 = 10 = 5 x 2 does not confirm; 105.5 - 95 does.
  EXPECT_EQ(Describe(ExtendedFromFirstLow(*chart, 2, 1, atr)->Pivots()), "L1@95 H3@105.5");
}

TEST(ATRFinder, NoBarBeforeTheSeriesFirstValidBarConfirms) {
  auto chart = MakeChart({{100, 95, 98}, {107, 96, 104}, {105.5f, 97, 105}});
  {
    InjectedATR atr({5, 5, 5}, 1);
    EXPECT_EQ(Describe(ExtendedFromFirstLow(*chart, 2, 1, atr)->Pivots()), "L1@95 H2@107");
  }
  // Bar 2 is before the first valid bar; bar 3 has bar 2's higher high before it.
  InjectedATR late({5, 5, 5}, 3);
  TScriptedPrompt prompt;
  EXPECT_EQ(Describe(ExtendedFromFirstLow(*chart, 2, 1, late)->Pivots()), "L1@95");
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST(ATRFinder, Edges) {
  // Length 14 needs 24 real bars: on 23 the two end pivots, on 24 a scan.
  auto rising = [](int n) {
    std::vector<HLC> rows;
    for (int i = 0; i < n; ++i) {
      const float base = 100 + (i % 6 < 3 ? i : -i) * 2.0f;
      rows.push_back({base + 3, base - 3, base});
    }
    return rows;
  };
  {
    auto chart = MakeChart(rising(23));
    InjectedATR atr(std::vector<float>(23, 0.5f), 15);
    auto list = TATRSwingsTool(*chart, &atr).Run(Atr(14, 1, 1));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(atr.Calls, 0);
    EXPECT_EQ(list->GetPivot(1).GetBarNumber(), 1);
    EXPECT_EQ(list->GetPivot(2).GetBarNumber(), 23);
  }
  {
    auto chart = MakeChart(rising(24));
    InjectedATR atr(std::vector<float>(24, 0.5f), 15);
    auto list = TATRSwingsTool(*chart, &atr).Run(Atr(14, 1, 1));
    EXPECT_EQ(atr.Calls, 1);
    EXPECT_GT(list->Count(), 2);
    EXPECT_TRUE(list->PivotsAlternate());
  }
  // One bar: both end pivots on bar 1 (the last close is not above the first: high, then low).
  {
    auto chart = MakeChart({{10, 9, 9.5f}});
    EXPECT_EQ(Describe(*TATRSwingsTool(*chart, nullptr).Run(Atr(10, 2, 5))), "H1@10 L1@9");
  }
  // No bars: no pivot.
  {
    auto chart = MakeChart({});
    EXPECT_EQ(TATRSwingsTool(*chart, nullptr).Run(Atr(10, 2, 5))->Count(), 0);
  }
  // A failed series falls back to the end pivots (rising closes: low first).
  {
    std::vector<HLC> rows;
    for (int i = 0; i < 30; ++i) rows.push_back({101.0f + i, 99.0f + i, 100.0f + i});
    auto chart = MakeChart(rows);
    InjectedATR atr({}, 31);  // no valid element
    EXPECT_EQ(Describe(*TATRSwingsTool(*chart, &atr).Run(Atr(10, 2, 5))), "L1@99 H30@130");
  }
}

TEST(ATRFinder, ExtendWithoutASeriesSaysSoAndChangesNothing) {
  auto chart = MakeChart(kSevenBars);
  TSwingParams p = Percent(10, 1);
  InjectedATR atr({}, 99);
  auto file = TSwings::CreateFromTool(chart.get(), 7, 'D', p, &atr);
  file->SetIsATR(true);
  const std::string before = Describe(file->Pivots());
  swingtest::AppendBar(*chart, {150, 120, 149});
  TScriptedPrompt prompt;
  file->ExtendToNewBars();
  EXPECT_EQ(Describe(file->Pivots()), before);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "ATR Length not valid.");
}

TEST(Finders, ExtendingAFileWithoutPivotsChangesNothing) {
  auto chart = MakeChart(kSevenBars);
  auto file = TSwings::CreateFromTool(chart.get(), 7, 'D', Percent(10, 1));
  while (file->GetPivotCount() > 0) file->DeletePivot(&file->GetPivot(1));
  file->ExtendToNewBars();
  EXPECT_EQ(file->GetPivotCount(), 0);
  file->SetIsATR(true);
  TScriptedPrompt prompt;
  file->ExtendToNewBars();
  EXPECT_EQ(file->GetPivotCount(), 0);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST(Finders, AFileIsNotCarriedOnAcrossBarsThatAreNotLoaded) {
  auto chart = MakeChart(kSevenBars);
  TSwingParams p = Percent(10, 1);
  p.UpdatePct = 10;
  p.UpdateMinBars = 1;
  auto file = TSwings::CreateFromTool(chart.get(), 7, 'D', p);
  ASSERT_EQ(Describe(file->Pivots()), "L1@95 H3@112 L5@96 H7@110");
  // The chart loaded again from two days after the last pivot: what came in between is unseen,
  // so the provisional high cannot move to these bars (nor a swing be confirmed from it).
  auto later = MakeChart({{125, 118, 124}, {119, 105, 106}, {126, 115, 125}});
  for (int i = 1; i <= 3; ++i) later->GetBar(i).Date += 9;
  file->SetChart(later.get());
  file->ExtendToNewBars();
  EXPECT_EQ(Describe(file->Pivots()), "L1@95 H3@112 L5@96 H7@110");
  EXPECT_EQ(file->Pivots().Last().GetDate(), chart->GetBar(7).Date);
  // Loaded from the last pivot's own bar on, the file is carried on as usual.
  auto from7 = MakeChart({{110, 102, 109}, {115, 108, 114}, {113, 103, 104}});
  for (int i = 1; i <= 3; ++i) from7->GetBar(i).Date += 6;
  file->SetChart(from7.get());
  file->ExtendToNewBars();
  EXPECT_EQ(Describe(file->Pivots()), "L1@95 H3@112 L5@96 H2@115 L3@103");
}

// ---- the scan against a look-back written from the rules ----

struct RefPivot {
  int bar;  // index into rows, 1-based
  char kind;
  bool onClose;
  float price;
};

struct LookBack {
  const std::vector<HLC>& rows;
  int minBars;
  float minPercent;
  bool closes;
  // ATR: empty for the percent finder.
  std::vector<float> atr;
  int atrFirst = 1;
  double factor = 1;

  const HLC& at(int i) const { return rows[std::size_t(i - 1)]; }
  RefPivot make(int bar, char kind) const {
    const HLC& r = at(bar);
    return {bar, kind, closes, closes ? r.close : kind == 'H' ? r.high : r.low};
  }
  bool lowerLow(const RefPivot& p, int i) const {
    const HLC& b = at(i);
    const HLC& pb = at(p.bar);
    if (p.onClose) return b.close < p.price || (b.close == p.price && pb.low >= b.low);
    return b.low < p.price || (b.low == p.price && pb.close >= b.close);
  }
  bool higherHigh(const RefPivot& p, int i) const {
    const HLC& b = at(i);
    const HLC& pb = at(p.bar);
    if (p.onClose) return b.close > p.price || (b.close == p.price && b.high >= pb.high);
    return b.high > p.price || (b.high == p.price && b.close >= pb.close);
  }
  bool upConfirms(const RefPivot& p, int i) const {
    if (i - p.bar < minBars || p.price == 0) return false;
    const HLC& b = at(i);
    const float v = p.onClose ? b.close : b.high;
    if (atr.empty()) {
      if (!(float((double(v) - p.price) / p.price) > minPercent)) return false;
    } else {
      if (i < atrFirst || !(double(v) - p.price > double(atr[std::size_t(i - 1)]) * factor))
        return false;
    }
    for (int k = p.bar + 1; k < i; ++k)
      if ((p.onClose ? at(k).close : at(k).high) > v) return false;
    return true;
  }
  bool downConfirms(const RefPivot& p, int i) const {
    if (i - p.bar < minBars || p.price == 0) return false;
    const HLC& b = at(i);
    const float v = p.onClose ? b.close : b.low;
    if (atr.empty()) {
      if (!(float((double(p.price) - v) / p.price) > minPercent)) return false;
    } else {
      if (i < atrFirst || !(double(p.price) - v > double(atr[std::size_t(i - 1)]) * factor))
        return false;
    }
    for (int k = p.bar + 1; k < i; ++k)
      if ((p.onClose ? at(k).close : at(k).low) < v) return false;
    return true;
  }
  int firstConfirmation(char kind) const {
    const int n = int(rows.size());
    RefPivot p = make(1, kind);
    for (int i = std::max(minBars, 1); i <= n; ++i) {
      if (kind == 'L' ? lowerLow(p, i) : higherHigh(p, i))
        p = make(i, kind);
      else if (kind == 'L' ? upConfirms(p, i) : downConfirms(p, i))
        return i;
    }
    return n;
  }
  std::string run() const {
    const int n = int(rows.size());
    RefPivot cur = make(1, firstConfirmation('L') < firstConfirmation('H') ? 'L' : 'H');
    std::vector<RefPivot> out;
    float prevHigh = 2147483647.0f, prevLow = -2147483647.0f;
    const bool breakouts = !atr.empty();
    for (int i = 2; i <= n; ++i) {
      const HLC& b = at(i);
      if (cur.kind == 'L') {
        if (breakouts && b.high > prevHigh && prevHigh > cur.price && i - cur.bar >= minBars) {
          prevLow = cur.price;
          out.push_back(cur);
          cur = make(i, 'H');
        } else if (lowerLow(cur, i)) {
          cur = make(i, 'L');
        } else if (upConfirms(cur, i)) {
          prevLow = cur.price;
          out.push_back(cur);
          cur = make(i, 'H');
        }
      } else {
        if (breakouts && b.low < prevLow && prevLow < cur.price && i - cur.bar >= minBars) {
          prevHigh = cur.price;
          out.push_back(cur);
          cur = make(i, 'L');
        } else if (higherHigh(cur, i)) {
          cur = make(i, 'H');
        } else if (downConfirms(cur, i)) {
          prevHigh = cur.price;
          out.push_back(cur);
          cur = make(i, 'L');
        }
      }
    }
    out.push_back(cur);
    std::string s;
    for (const RefPivot& p : out) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "%s%c%d@%g", s.empty() ? "" : " ", p.kind, p.bar,
                    double(p.price));
      s += buf;
    }
    return s;
  }
};

std::vector<HLC> RandomWalk(unsigned seed, int n) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> step(0, 1.5f);
  std::uniform_real_distribution<float> wick(0, 2);
  std::vector<HLC> rows;
  float close = 100;
  for (int i = 0; i < n; ++i) {
    const float open = close;
    close = std::max(1.0f, close + step(rng));
    // Coarse prices make level highs, lows and closes common, so the tie rules are exercised.
    const float high = std::round((std::max(open, close) + wick(rng)) * 4) / 4;
    const float low = std::round((std::min(open, close) - wick(rng)) * 4) / 4;
    rows.push_back({high, low, std::round(close * 4) / 4});
  }
  return rows;
}

TEST(Finders, RunningExtremesGiveTheLookBacksPivots) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const auto rows = RandomWalk(seed, 1500);
    auto chart = MakeChart(rows);
    for (int minBars : {1, 3, 8})
      for (bool closes : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << " minBars " << minBars << (closes ? " closes" : ""));
        const LookBack ref{rows, minBars, 0.04f, closes, {}};
        EXPECT_EQ(Describe(*TSwingsTool(*chart).Run(Percent(4, minBars, closes))), ref.run());
      }
    // The ATR finder with a series of its own (pivots on highs and lows).
    std::mt19937 rng(seed * 77);
    std::uniform_real_distribution<float> range(0.5f, 4.0f);
    std::vector<float> series(rows.size());
    for (float& v : series) v = range(rng);
    InjectedATR atr(series, 11);
    for (int minBars : {1, 5}) {
      SCOPED_TRACE(::testing::Message() << "ATR seed " << seed << " minBars " << minBars);
      LookBack ref{rows, minBars, 0, false, series, 11, 2.0};
      EXPECT_EQ(Describe(*TATRSwingsTool(*chart, &atr).Run(Atr(10, 2.0, minBars))), ref.run());
    }
  }
}

}  // namespace

}  // namespace vx
