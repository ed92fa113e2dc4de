#include "indicatorlib/src/Candles.h"
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/tests/TestSupport.h"

#include <algorithm>
#include <vector>

namespace vx {

using namespace pennix_test;

namespace {

struct Ohlc {
  std::vector<float> o, h, l, c;
};

// Runs the scan with the thresholds the candle study uses (200, 75, 1).
int scan(Ohlc b, int pattern, std::vector<float>& flags, int start = 0) {
  const int n = static_cast<int>(b.c.size());
  flags = filled(n);
  return MktIndicatorD(b.o.data(), b.h.data(), b.l.data(), b.c.data(), flags.data(), n,
                       MKT_ID_CANDLES, pattern, 200, 75, 1, start);
}

// One test bar followed by a long rising bar that lifts the average body.
Ohlc withFiller(float o, float h, float l, float c) { return {{o, 20}, {h, 25}, {l, 20}, {c, 25}}; }

}  // namespace

TEST(Candles, OneBarPatternsHitAndNearMiss) {
  struct Case {
    const char* what;
    int pattern;
    Ohlc hit, miss;
  } cases[] = {
      {"hammer", MKT_CP_HAMMER, withFiller(10, 10.2f, 6, 9), withFiller(10, 10.2f, 7.5f, 9)},
      {"hanging man", MKT_CP_HANGING_MAN, withFiller(9, 10.2f, 6, 10), withFiller(9, 10.8f, 6, 10)},
      {"inverted hammer", MKT_CP_INVERTED_HAMMER, withFiller(9, 13, 8.9f, 10),
       withFiller(9, 13, 8, 10)},
      // A small body is an inverted hammer but not a shooting star.
      {"shooting star", MKT_CP_SHOOTING_STAR, withFiller(9, 13, 8.9f, 10),
       withFiller(100, 102, 100, 100.5f)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> flags;
    EXPECT_EQ(scan(c.hit, c.pattern, flags), 1);
    expectSeries(flags, {1, 0});
    EXPECT_EQ(scan(c.miss, c.pattern, flags), 0);
    expectSeries(flags, {0, 0});
  }
  std::vector<float> flags;
  EXPECT_EQ(scan(withFiller(100, 102, 100, 100.5f), MKT_CP_INVERTED_HAMMER, flags), 1);
}

TEST(Candles, StarsHitNearMissAndNeverAtTheFirstTwoBars) {
  const Ohlc evening{{10, 10, 21, 21}, {10.5f, 20, 22, 21}, {10, 10, 21, 14}, {10.5f, 20, 22, 14}};
  Ohlc eveningMiss = evening;
  eveningMiss.c[3] = 16;  // closes above the midpoint of the long rising bar
  eveningMiss.l[3] = 16;
  const Ohlc morning{{20, 20, 9, 9.5f}, {20.5f, 20, 9, 16}, {20, 10, 8, 9.5f}, {20.5f, 10, 8, 16}};
  Ohlc morningMiss = morning;
  morningMiss.o[3] = 8.5f;  // opens below the star's open
  morningMiss.l[3] = 8.5f;
  std::vector<float> flags;
  EXPECT_EQ(scan(evening, MKT_CP_EVENING_STAR, flags), 1);
  expectSeries(flags, {0, 0, 0, 1});
  EXPECT_EQ(scan(eveningMiss, MKT_CP_EVENING_STAR, flags), 0);
  EXPECT_EQ(scan(morning, MKT_CP_MORNING_STAR, flags), 1);
  expectSeries(flags, {0, 0, 0, 1});
  EXPECT_EQ(scan(morningMiss, MKT_CP_MORNING_STAR, flags), 0);
  // The scan starts at Start: earlier flags are not written.
  EXPECT_EQ(scan(morning, MKT_CP_MORNING_STAR, flags, 2), 1);
  expectSeries(flags, {U, U, 0, 1});
  // Three-bar patterns are never flagged on bars 0 and 1, even for a short series.
  EXPECT_EQ(scan({{20, 20}, {20.5f, 20}, {20, 10}, {20.5f, 10}}, MKT_CP_MORNING_STAR, flags), 0);
}

TEST(Candles, AScanFromItsLastBarFlagsThatBarAsTheWholeScanDoes) {
  // A walk with long and small bodies, stars and shadows: only the bars from Start - 2 on are
  // classified, against the average body of every bar.
  Ohlc b;
  float c = 100;
  for (int i = 0; i < 300; ++i) {
    const float o = i % 7 == 3 ? c + 2.5f : c;  // a gap now and then
    c = o + static_cast<float>((i * 37 % 23) - 11) * 0.4f;
    const float top = std::max(o, c), bottom = std::min(o, c);
    b.o.push_back(o);
    b.c.push_back(c);
    b.h.push_back(top + static_cast<float>(i * 13 % 9) * 0.5f);
    b.l.push_back(bottom - static_cast<float>(i * 29 % 7) * 0.5f);
  }
  // An evening star and a morning star planted in the walk.
  const Ohlc stars[] = {{{10, 21, 21}, {20, 22, 21}, {10, 21, 14}, {20, 22, 14}},
                        {{20, 9, 9.5f}, {20, 9, 16}, {10, 8, 9.5f}, {10, 8, 16}}};
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 3; ++k) {
      const int at = 100 + 100 * s + k;
      b.o[at] = stars[s].o[k];
      b.h[at] = stars[s].h[k];
      b.l[at] = stars[s].l[k];
      b.c[at] = stars[s].c[k];
    }
  for (int pattern = 0; pattern < 6; ++pattern) {
    SCOPED_TRACE(pattern);
    std::vector<float> whole, late;
    const int hits = scan(b, pattern, whole);
    for (int a = 0; a < 300; ++a) {
      scan(b, pattern, late, a);
      ASSERT_EQ(late[a], whole[a]) << a;
    }
    EXPECT_GT(hits, 0);
  }
}

TEST(Candles, PatternNumberIsAWholeInteger) {
  for (int pattern : {-1, 6, 256, 261}) {
    std::vector<float> flags;
    EXPECT_EQ(scan(withFiller(10, 10.2f, 6, 9), pattern, flags), -1) << pattern;
    expectSeries(flags, {U, U});
  }
}

TEST(Candles, UnchangedBarMeasuresShadowsAgainstItsPrice) {
  // Open = close = 10: colour 0, reference 0.01 x 10 = 0.1, long above 0.2, medium from 0.075.
  const std::vector<float> o{10, 10, 20}, h{10.15f, 10.25f, 25}, l{9.95f, 9.7f, 20}, c{10, 10, 25};
  std::vector<pennix::Candle> candles(3);
  pennix::classifyCandles(candles.data(), {o.data(), h.data(), l.data(), c.data(), 3}, 200, 75, 1);
  EXPECT_EQ(candles[0].colour, 0);
  EXPECT_EQ(candles[0].size, 0);
  EXPECT_EQ(candles[0].upper, 2);
  EXPECT_EQ(candles[0].lower, 3);
  EXPECT_EQ(candles[1].upper, 1);
  EXPECT_EQ(candles[1].lower, 1);
  EXPECT_EQ(candles[2].colour, 2);
  EXPECT_EQ(candles[2].size, 1);
}

TEST(Candles, BodyOfExactlyOnePercentIsNotSmall) {
  // Open 100, close 101: the body 1 is above 100 x 0.01 (the float 0.01 is a little below
  // one hundredth), so the body is normal, not small, and the bar is a shooting star
  // (upper shadow 3 > 2 x 1, no lower shadow). The falling filler (body 3) keeps the
  // average body at 2. Open 100, close 100.9 stays small: 0.9 < 1.
  const std::vector<float> o{100, 110}, h{104, 110}, l{100, 107}, c{101, 107};
  std::vector<pennix::Candle> candles(2);
  pennix::classifyCandles(candles.data(), {o.data(), h.data(), l.data(), c.data(), 2}, 200, 75, 1);
  EXPECT_EQ(candles[0].colour, 2);
  EXPECT_EQ(candles[0].size, 3);
  EXPECT_EQ(candles[0].upper, 1);
  EXPECT_EQ(candles[0].lower, 3);

  std::vector<float> flags;
  EXPECT_EQ(scan({o, h, l, c}, MKT_CP_SHOOTING_STAR, flags), 1);
  expectSeries(flags, {1, 0});
  EXPECT_EQ(scan({o, {104, 110}, l, {100.9f, 107}}, MKT_CP_SHOOTING_STAR, flags), 0);
  expectSeries(flags, {0, 0});
}

namespace {

std::vector<float> formFill(const std::vector<float>& h, const std::vector<float>& l, int kind,
                            int window, int start, int expectResult = 0) {
  auto out = filled(static_cast<int>(h.size()));
  EXPECT_EQ(MktFormFill(h.data(), l.data(), nullptr, out.data(), static_cast<int>(h.size()), kind,
                        window, start),
            expectResult);
  return out;
}

// Inside bars at 1 and 3; ranges 5, 3, 3.5, 1.5, 8.
const std::vector<float> highs{10, 9, 9.5f, 8, 12}, lows{5, 6, 6, 6.5f, 4};

}  // namespace

TEST(FormFill, InsideBarsNarrowRangesAndBoth) {
  expectSeries(formFill(highs, lows, MKT_FF_INSIDE_BAR, 0, 0), {0, 1, 0, 1, 0});
  expectSeries(formFill(highs, lows, MKT_FF_NARROW_RANGE, 2, 0), {0, 1, 0, 1, 0});
  expectSeries(formFill(highs, lows, MKT_FF_NARROW_RANGE, 3, 0), {0, 0, 0, 1, 0});
  expectSeries(formFill(highs, lows, MKT_FF_NARROW_RANGE, 3, 1), {U, 0, 0, 1, 0});
  expectSeries(formFill(highs, lows, MKT_FF_BOTH, 3, 0), {0, 0, 0, 1, 0});
  expectSeries(formFill(highs, lows, MKT_FF_BOTH, 2, 2), {U, U, 0, 1, 0});
  expectSeries(formFill(highs, lows, 3, 2, 0, -1), {U, U, U, U, U});
  // Equal highs or lows are not inside.
  expectSeries(formFill({10, 10, 9}, {5, 6, 5}, MKT_FF_INSIDE_BAR, 0, 0), {0, 0, 0});
}

TEST(FormFill, NarrowRangeNeedsAStrictlySmallerRange) {
  // Ranges 4, 3, 5, then 3 (equal to one before) or 2.9.
  expectSeries(formFill({14, 13, 15, 13}, {10, 10, 10, 10}, MKT_FF_NARROW_RANGE, 4, 0),
               {0, 0, 0, 0});
  expectSeries(formFill({14, 13, 15, 12.9f}, {10, 10, 10, 10}, MKT_FF_NARROW_RANGE, 4, 0),
               {0, 0, 0, 1});
}

TEST(VolatilityFlags, RatioAndNarrowOrInsideFlags) {
  const std::vector<float> measured{100, 110, 99, 108.9f, 100};
  auto s5 = filled(5), s6 = filled(5);
  ASSERT_EQ(MktIndicatorE(measured.data(), highs.data(), lows.data(), nullptr, s5.data(), s6.data(),
                          5, MKT_IE_VOLATILITY_FLAGS, 2, 2, 3, 0),
            0);
  expectSeries(s5, {0, 0, 1.02473593, 0.97463648, 0.97177212});
  expectSeries(s6, {0, 1, 0, 1, 0});
  EXPECT_EQ(MktIndicatorE(measured.data(), highs.data(), lows.data(), nullptr, s5.data(), s6.data(),
                          5, MKT_IE_VOLATILITY_FLAGS, 2, 1, 3, 0),
            -1);
}

}  // namespace vx
