// The running averages step in double and fall back to the wide type where the two could round
// apart: their values must be those of the wide evaluation bit for bit, on long random series and
// on values built to land exactly on points halfway between two floats. The references here are
// the plain wide-type loops of the formulas.
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/src/Series.h"
#include "indicatorlib/tests/TestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace vx {

using pennix::Ext;

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameBits(const std::vector<float>& got, const std::vector<float>& want, int from,
                    const char* what) {
  ASSERT_EQ(got.size(), want.size());
  int differing = 0, firstAt = -1;
  for (int i = from; i < int(got.size()); ++i)
    if (!SameBits(got[i], want[i]) && differing++ == 0) firstAt = i;
  EXPECT_EQ(differing, 0) << what << ": first at " << firstAt << " (" << got[firstAt] << " for "
                          << want[firstAt] << ")";
}

// out[first] = the mean of in[s .. s + n - 1] in the wide type, then (in + prev x (n - 1)
// rounded to single) x 1 / n.
std::vector<float> WilderAverage(const std::vector<float>& in, int n) {
  std::vector<float> out(in.size(), 0.0f);
  Ext sum = 0;
  for (int i = 0; i < n; ++i) sum += in[i];
  float prev = static_cast<float>(sum / n);
  out[n - 1] = prev;
  const Ext inverse = Ext(1) / n;
  for (std::size_t i = n; i < in.size(); ++i) {
    const float product = prev * static_cast<float>(n - 1);
    prev = static_cast<float>((static_cast<Ext>(in[i]) + product) * inverse);
    out[i] = prev;
  }
  return out;
}

// The Wilder averages of the up and down moves, and RSI from them.
struct Moves {
  std::vector<float> up, down, rsi;
};
Moves WilderMoves(const std::vector<float>& in, int n) {
  Moves m{std::vector<float>(in.size(), 0.0f), std::vector<float>(in.size(), 0.0f),
          std::vector<float>(in.size(), 0.0f)};
  auto move = [&](std::size_t i, bool upward) {
    const Ext d = upward ? static_cast<Ext>(in[i]) - in[i - 1] : static_cast<Ext>(in[i - 1]) - in[i];
    return d > 0 ? d : Ext(0);
  };
  Ext upSum = 0, downSum = 0;
  for (int i = 1; i <= n; ++i) upSum += move(i, true), downSum += move(i, false);
  float up = static_cast<float>(upSum / n), down = static_cast<float>(downSum / n);
  const Ext keep = n - 1, inverse = Ext(1) / n;
  for (std::size_t i = n; i < in.size(); ++i) {
    if (i > std::size_t(n)) {
      up = static_cast<float>((static_cast<Ext>(up) * keep + move(i, true)) * inverse);
      down = static_cast<float>((static_cast<Ext>(down) * keep + move(i, false)) * inverse);
    }
    m.up[i] = up;
    m.down[i] = down;
    m.rsi[i] = down != 0 ? static_cast<float>(100 - 100 / (static_cast<double>(up) / down + 1))
                         : 100.0f;
  }
  return m;
}

std::vector<float> TrueRange(const pennix_test::Bars& b) {
  std::vector<float> tr(b.close.size());
  tr[0] = std::fabs(b.high[0] - b.low[0]);
  for (std::size_t i = 1; i < tr.size(); ++i)
    tr[i] = std::fmax(std::fabs(b.high[i] - b.low[i]),
                      std::fmax(std::fabs(b.high[i] - b.close[i - 1]),
                                std::fabs(b.low[i] - b.close[i - 1])));
  return tr;
}

// The single-precision running sum over n divided by n, from `from`.
std::vector<float> Simple(const std::vector<float>& in, int from, int n) {
  std::vector<float> out(in.size(), 0.0f);
  float sum = 0;
  for (int i = from; i < from + n; ++i) sum += in[i];
  out[from + n - 1] = sum / float(n);
  for (std::size_t i = from + n; i < in.size(); ++i) {
    sum = (sum + in[i]) - in[i - n];
    out[i] = sum / float(n);
  }
  return out;
}

// The commodity channel index over windows of n: typical prices of the window's extremes, their
// average, the average of the deviations from it.
std::vector<float> Cci(const pennix_test::Bars& b, int n) {
  const int count = b.count();
  std::vector<float> tp(count, 0.0f), dev(count, 0.0f), out(count, 0.0f);
  for (int i = n - 1; i < count; ++i) {
    float hh = b.high[i], ll = b.low[i];
    for (int k = i - n + 1; k < i; ++k) hh = std::max(hh, b.high[k]), ll = std::min(ll, b.low[k]);
    tp[i] = static_cast<float>((double(hh) + ll + b.close[i]) / 3);
  }
  const std::vector<float> avg = Simple(tp, n - 1, n);
  for (int i = 2 * n - 2; i < count; ++i) dev[i] = std::fabs(tp[i] - avg[i]);
  const std::vector<float> meanDev = Simple(dev, 2 * n - 2, n);
  for (int i = 3 * n - 3; i < count; ++i) {
    const double md = 0.015 * meanDev[i];
    out[i] = md != 0 ? static_cast<float>((double(tp[i]) - avg[i]) / md) : 0.0f;
  }
  return out;
}

}  // namespace

TEST(ExtendedSteps, LongSeriesGiveTheWideResults) {
  const int count = 200000;
  const pennix_test::Bars b = pennix_test::sampleBars(count);
  for (int n : {2, 3, 14, 20, 55}) {
    SCOPED_TRACE(n);
    std::vector<float> out(count);
    ASSERT_EQ(MktIndicatorA(b.close.data(), out.data(), count, MKT_IA_MOVING_AVERAGE,
                            MKT_MA_WILDER, n, 0, 0),
              0);
    ExpectSameBits(out, WilderAverage(b.close, n), n - 1, "Wilder average");

    const Moves m = WilderMoves(b.close, n);
    ASSERT_EQ(MktIndicatorA(b.close.data(), out.data(), count, MKT_IA_WILDER_UP, n, 0, 0, 0), 0);
    ExpectSameBits(out, m.up, n, "Wilder average of up moves");
    ASSERT_EQ(MktIndicatorA(b.close.data(), out.data(), count, MKT_IA_WILDER_DOWN, n, 0, 0, 0), 0);
    ExpectSameBits(out, m.down, n, "Wilder average of down moves");
    ASSERT_EQ(MktIndicatorA(b.close.data(), out.data(), count, MKT_IA_RSI, n, 0, 0, 0), 0);
    ExpectSameBits(out, m.rsi, n, "RSI");

    const std::vector<float> tr = TrueRange(b);
    for (const auto& [type, want] :
         {std::pair{MKT_MA_WILDER, WilderAverage(tr, n)}, std::pair{MKT_MA_SIMPLE, Simple(tr, 0, n)}}) {
      ASSERT_EQ(MktIndicatorC(b.high.data(), b.low.data(), b.close.data(), out.data(), count,
                              MKT_IC_ATR, type, n, 0, 0),
                0);
      ExpectSameBits(out, want, 0, type == MKT_MA_WILDER ? "Wilder ATR" : "simple ATR");
    }
    ASSERT_EQ(MktIndicatorC(b.high.data(), b.low.data(), b.close.data(), out.data(), count,
                            MKT_IC_CCI, n, 0, 0, 0),
              0);
    ExpectSameBits(out, Cci(b, n), 0, "CCI");
  }
}

// Steps whose exact value lies a hair above a float midpoint M, where double rounds the sum onto
// 14 M and so the average onto M itself (then down to the even float), while the wide type keeps
// the hair and rounds up. The up-move average of 14: a seed of one rise of A (A / 14 = prev, with
// 13 prev = 14 M) and a fall back to 0, then a rise of e, a few units of 2^-50.
TEST(ExtendedSteps, StepsJustAboveFloatMidpointsGiveTheWideResults) {
  const int n = 14;
  int cases = 0, doubleWouldMiss = 0, differing = 0;
  for (int j = 0; j < 400000 && cases < 200; ++j) {
    // M = 1 + (2j + 1) 2^-24; prev = 14 M / 13 must be a float.
    const long long numerator = 14LL * (1LL << 23) + 14LL * j + 7;  // 14 M in units of 2^-23
    if (numerator % 13 != 0) continue;
    const float prev = std::ldexp(float(numerator / 13), -23);
    const float a = prev * 14.0f;  // rounded: the seed's rise
    if (static_cast<float>(static_cast<Ext>(a) / n) != prev) continue;
    for (int k = 1; k <= 3; ++k, ++cases) {
      const float e = std::ldexp(float(k), -51);
      std::vector<float> in(n + 2, 0.0f), out(n + 2);
      in[1] = a;
      in[n + 1] = e;
      ASSERT_EQ(MktIndicatorA(in.data(), out.data(), n + 2, MKT_IA_WILDER_UP, n, 0, 0, 0), 0);
      const float wide =
          static_cast<float>((static_cast<Ext>(prev) * (n - 1) + e) * (Ext(1) / n));
      const float plainDouble = static_cast<float>((double(prev) * (n - 1) + e) * (1.0 / n));
      doubleWouldMiss += !SameBits(plainDouble, wide);
      differing += !SameBits(out[n + 1], wide);
    }
  }
  ASSERT_GT(cases, 50);
  if (sizeof(Ext) > sizeof(double)) {
    EXPECT_GT(doubleWouldMiss, 0) << "the cases must tell them apart";
  }
  EXPECT_EQ(differing, 0);
}

// On prices of few bits the averages of moves land exactly on points halfway between two floats
// once in a dozen steps or so, where RSI takes the wide step by a shorter way than elsewhere: it
// must give the wide results there too. The series is a walk of steps of a few bits.
TEST(ExtendedSteps, RsiOnPricesOfFewBitsGivesTheWideResults) {
  const int count = 100000;
  std::vector<float> in(count);
  unsigned state = 7u;
  float price = 100.0f;
  for (float& p : in) {
    state = state * 1103515245u + 12345u;
    price = std::fmax(1.0f, price + (float((state >> 8) % 1001) - 500.0f) / 1024.0f);
    p = price;
  }
  auto halfway = [](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & ((std::uint64_t{1} << 29) - 1)) == std::uint64_t{1} << 28;
  };
  for (int n : {3, 14, 20}) {
    SCOPED_TRACE(n);
    const Moves m = WilderMoves(in, n);
    int halfwaySteps = 0;
    for (int i = n + 1; i < count; ++i) {
      const double d = double(in[i]) - in[i - 1];
      halfwaySteps += halfway((m.up[i - 1] * double(n - 1) + (d > 0 ? d : 0)) * (1.0 / n));
      halfwaySteps += halfway((m.down[i - 1] * double(n - 1) + (d < 0 ? -d : 0)) * (1.0 / n));
    }
    EXPECT_GT(halfwaySteps, count / 100);
    std::vector<float> out(count);
    ASSERT_EQ(MktIndicatorA(in.data(), out.data(), count, MKT_IA_RSI, n, 0, 0, 0), 0);
    ExpectSameBits(out, m.rsi, n, "RSI");
  }
}

// Which double values the check sends to the wide evaluation: those within 64 units of a float
// midpoint and those beside the normal floats.
TEST(ExtendedSteps, TheCheckNearMidpoints) {
  if (sizeof(Ext) == sizeof(double)) GTEST_SKIP() << "no wider type: every double step stands";
  const double midpoint = 1.0 + std::ldexp(1.0, -24);  // halfway between 1 and its next float
  struct Case {
    double value;
    bool stands;
  };
  const Case cases[] = {
      {midpoint, false},
      {std::nextafter(midpoint, 2.0), false},
      {midpoint + 64 * std::ldexp(1.0, -52), false},
      {midpoint + 65 * std::ldexp(1.0, -52), true},
      {midpoint - 65 * std::ldexp(1.0, -52), true},
      {1.0, true},
      {0.0, true},
      {-0.0, true},
      {-midpoint, false},
      {1e-39, false},  // below the normal floats
      {1e39, false},   // beyond the floats
  };
  for (const Case& c : cases) EXPECT_EQ(pennix::roundsLikeExt(c.value), c.stands) << c.value;
}

}  // namespace vx
