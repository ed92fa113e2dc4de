// The chart series functions through the real indicator library: where each output becomes
// valid, values against the definitions computed here, short charts, and how failures reach the
// user.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/indicators/ChartSeries.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "core/services/MessagePrompt.h"
#include "analysis/tests/Reference.h"
#include "core/services/ScriptedPrompt.h"

namespace vx {

using namespace indtest;

namespace {

constexpr int N = 5105;  // bars of the demo chart

// Bars count from 1 while the reference series is zero-based, so bar 1 is compared with want[0].
// The tolerance grows with the value: at a reference of 999 and 2e-4 it is 0.2. The NaN check
// leaves only this helper when it fails, and the calling test goes on.
void ExpectAt(const TPriceArray& got, const ref::Series& want, int bar, double tol = 2e-4) {
  ASSERT_FALSE(std::isnan(want[bar - 1])) << "no reference value at bar " << bar;
  EXPECT_NEAR(got.GetValue(bar), want[bar - 1], tol * (1 + std::fabs(want[bar - 1])))
      << "bar " << bar;
}

// At the first valid bar, one in the middle and the last.
void ExpectSeries(const TPriceArray& got, const ref::Series& want, double tol = 2e-4) {
  // The first bar comes from the output itself, so an output that claims to be valid too early
  // meets a NaN reference and fails. With FirstValid 15 the bars are 15, 2560 and 5105.
  for (int bar : {got.FirstValid, (got.FirstValid + N) / 2, N}) ExpectAt(got, want, bar, tol);
}

// One row of the warm-up table. The length of FirstValid also decides how many outputs Run
// receives, so it must cover the highest o[] index the lambda uses.
struct FirstValidCase {
  const char* Name;
  // Runs the function into the given outputs; answers its result.
  std::function<bool(std::vector<TPriceArray>&)> Run;
  std::vector<int> FirstValid;  // per output
};

}  // namespace

TEST(ChartSeries, EachOutputIsValidFromItsWarmUp) {
  const TChart& c = DemoChart();
  // Most starts are sums of the lengths. ATR 14 needs a previous close for its first range, hence
  // 15. MACD 5,34,5 has its oscillator from 34 + 5 = 39 and its signal from 39 + 5 = 44. A plain
  // second average adds one bar less: the double MA 10,5 starts at 10 + 5 - 1 = 14. Outputs of one
  // call may start apart, as Keltner's middle at 10 and its bands at 20.
  const std::vector<FirstValidCase> cases = {
      {"Bollinger 20/10",
       [&](auto& o) {
         return BollingerSeries(c, o[0], o[1], o[2], o[3], o[4], N, 20, 10, false, makSimple, 2, 2);
       },
       {20, 20, 20, 20, 20}},
      {"ADX 14,14", [&](auto& o) { return ADXSeries(c, o[0], N, 14, 14); }, {29}},
      {"ATR 14", [&](auto& o) { return AverageTrueRangeSeries(c, o[0], N, 14); }, {15}},
      {"DI 14", [&](auto& o) { return DISeries(c, o[0], o[1], N, 14); }, {15, 15}},
      {"HVR 6/100", [&](auto& o) { return HVRSeries(c, o[0], N, 6, 100); }, {101}},
      // A short window longer than the long one: the ratio starts after the longer.
      {"HVR 10/5", [&](auto& o) { return HVRSeries(c, o[0], N, 10, 5); }, {11}},
      {"RSI 14", [&](auto& o) { return RSISeries(c, o[0], N, 14); }, {15}},
      {"RSI 14 + EMA 5",
       [&](auto& o) { return RSIWithAverageSeries(c, o[0], o[1], N, 14, 5); },
       {15, 20}},
      {"Momentum/ROC 10",
       [&](auto& o) { return MomentumAndROCSeries(c, o[0], o[1], N, 10); },
       {11, 11}},
      {"Slow stochastic 13,3,3",
       [&](auto& o) { return SlowStochasticSeries(c, o[0], o[1], N, 13, 3, 3); },
       {16, 19}},
      {"Double-smoothed stochastic 8,5,3,8",
       [&](auto& o) { return DoubleSmoothedStochasticSeries(c, o[0], o[1], N, 8, 5, 3, 8); },
       {16, 24}},
      {"Stochastic RSI 13,8,5,5",
       [&](auto& o) { return StochRSIOscillatorSeries(c, o[0], o[1], o[2], N, 13, 8, 5, 5); },
       {21, 26, 31}},
      {"Trend filter 21,2,0.2",
       [&](auto& o) { return TrendFilterSeries(c, o[0], o[1], N, 21, 2, 0.2f, false); },
       {22, 22}},
      {"MA 34", [&](auto& o) { return MovingAverageSeries(c, o[0], N, 34, ptClose, 0); }, {34}},
      {"Double MA 10,5",
       [&](auto& o) { return DoubleMovingAverageSeries(c, o[0], N, 10, 5, ptClose, 0); },
       {14}},
      {"MA oscillator 5,34,5",
       [&](auto& o) { return MAOscillatorSeries(c, o[0], o[1], N, 1, 0, 5, 34, 5); },
       {39, 44}},
      // The histogram is the oscillator less its signal: valid where the signal is.
      {"MACD 5,34,5",
       [&](auto& o) { return MACDHistogramSeries(c, o[0], N, 1, 1, 5, 34, 5); },
       {44}},
      {"MA percent 21",
       [&](auto& o) {
         return MAPercentBandsSeries(c, o[0], o[1], o[2], N, 21, ptClose, 0, 1.01f, 0.99f);
       },
       {21, 21, 21}},
      {"Keltner 20/10",
       [&](auto& o) { return KeltnerBandsSeries(c, o[0], o[1], o[2], N, 20, 10, 1, 2.5f, 2.5f); },
       {10, 20, 20}},
      {"Vexic MA 13",
       [&](auto& o) { return VexicMABandsSeries(c, o[0], o[1], o[2], N, 13, 0.2f, 1.01f, 0.99f); },
       {13, 13, 13}},
      {"Open interest 21",
       [&](auto& o) { return OpenInterestSeries(c, o[0], o[1], N, 21); },
       {1, 21}},
      {"Volume 21", [&](auto& o) { return VolumeSeries(c, o[0], o[1], N, 21); }, {1, 21}},
  };
  for (const auto& k : cases) {
    // Names the case in a failure message, since the checks below are the same lines for every
    // row.
    SCOPED_TRACE(k.Name);
    // Fresh arrays for each case, so no FirstValid is left over from the row before.
    std::vector<TPriceArray> out(k.FirstValid.size(), TPriceArray(N));
    // A refused call ends the whole test here, and the rows after it are not run.
    ASSERT_TRUE(k.Run(out));
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].FirstValid, k.FirstValid[i]) << i;
  }
}

TEST(ChartSeries, ValuesMatchTheDefinitions) {
  const TChart& c = DemoChart();
  // The reference functions work on these plain columns, so the expected values do not pass
  // through the indicator library.
  const Columns col = ColumnsOf(c);

  TPriceArray atr(N);
  ASSERT_TRUE(AverageTrueRangeSeries(c, atr, N, 14));
  // The range is smoothed by a simple average of 14, not by an exponential one.
  ExpectSeries(atr, ref::Sma(ref::TrueRange(col.High, col.Low, col.Close), 14));

  TPriceArray twice(N);
  ASSERT_TRUE(DoubleMovingAverageSeries(c, twice, N, 10, 5, ptTypical, makSimple));
  const ref::Series typical = ref::Price(col.High, col.Low, col.Close, ptTypical);
  // The second average runs over the first one's output. At bar 14, the first valid one, its
  // window of 5 covers bars 10 to 14, which are exactly the first five values of the average of
  // 10.
  ExpectSeries(twice, ref::Sma(ref::ZeroFilled(ref::Sma(typical, 10)), 5));

  TPriceArray average(N), direction(N);
  ASSERT_TRUE(TrendFilterSeries(c, average, direction, N, 21, 3, 0.2f, false));
  ExpectSeries(average, ref::Adaptive(col.Close, 21, 0.2));
  // The direction follows the sign of each move once it has persisted for 3 bars.
  int agree = 0, checked = 0;
  // The loop reads back to b - 3, so the lowest bar used is 97, well past the filter's start at
  // bar 22.
  for (int b = 100; b <= N; ++b) {
    const double d1 = average.GetValue(b) - average.GetValue(b - 1);
    const double d2 = average.GetValue(b - 1) - average.GetValue(b - 2);
    const double d3 = average.GetValue(b - 2) - average.GetValue(b - 3);
    // Only bars whose last three moves have the same strict sign are judged. After a turn or a
    // flat move the expected direction is left open, so such bars are passed over.
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) {
      ++checked;
      agree += direction.GetValue(b) == (d1 > 0 ? 1.0f : -1.0f);
    }
  }
  // Without this the equality below would also hold if no bar had qualified, as 0 == 0.
  EXPECT_GT(checked, 100);
  EXPECT_EQ(agree, checked);

  TPriceArray k(N), signal(N);
  ASSERT_TRUE(DoubleSmoothedStochasticSeries(c, k, signal, N, 8, 5, 3, 8));
  const ref::Series dss = ref::DoubleSmoothedStoch(col.High, col.Low, col.Close, 8, 5, 3);
  // Several smoothings in a row need a wider tolerance: 1e-3 allows about 0.05 at a value of 49.
  ExpectSeries(k, dss, 1e-3);
  ExpectSeries(signal, ref::Ema(ref::ZeroFilled(dss), 8), 1e-3);
}

TEST(ChartSeries, HistoricalVolatilityOfOneWindow) {
  const TChart& c = DemoChart();
  const Columns col = ColumnsOf(c);
  TPriceArray closes(c, N, 1, ptClose);
  // An answer of 1 stands for a volatility that cannot be computed; a window of one return has no
  // spread.
  EXPECT_FLOAT_EQ(SeriesHistoricalVolatility(closes, 500, 1), 1.0f);  // too short a window
  // Twenty returns ending at bar 20 would need the close of a bar 0. At bar 21 they span bars 1 to
  // 21, the earliest full window.
  EXPECT_FLOAT_EQ(SeriesHistoricalVolatility(closes, 20, 20), 1.0f);  // no return before bar 1
  // The reference takes a zero-based index, so bar 21 is index 20.
  EXPECT_FLOAT_EQ(SeriesHistoricalVolatility(closes, 21, 20),
                  float(ref::HistVol(col.Close, 20, 20)));
  EXPECT_NEAR(SeriesHistoricalVolatility(closes, N, 100), ref::HistVol(col.Close, N - 1, 100),
              1e-6);
}

TEST(ChartSeries, RegressionLineMeasuresFromTheEarlierBar) {
  const TChart& c = DemoChart();
  const Columns col = ColumnsOf(c);
  // Least squares over bars 10..30 with x = 1 at bar 10.
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  const int n = 21;
  for (int x = 1; x <= n; ++x) {
    // Index x + 8 is bar x + 9: x = 1 reads bar 10 and x = 21 reads bar 30.
    const double y = col.High[size_t(x + 8)];
    sx += x, sy += y, sxy += x * y, sxx += x * x;
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double intercept = sy / n - sx / n * slope;
  double sse = 0;
  for (int x = 1; x <= n; ++x) {
    const double e = col.High[size_t(x + 8)] - (intercept + slope * x);
    sse += e * e;
  }
  // Both orders of the end bars must give the same line, with x counted from the earlier bar, not
  // from the first argument.
  for (auto [a, b] : {std::pair{10, 30}, std::pair{30, 10}}) {
    float s = 0, i = 0, e = 0;
    ASSERT_TRUE(RegressionLine(c, a, b, ptHigh, s, i, e));
    EXPECT_NEAR(s, slope, 1e-4);
    EXPECT_NEAR(i, intercept, 1e-2);
    // The error divides by n - 2 = 19 because the slope and the intercept are both fitted from the
    // same 21 points.
    EXPECT_NEAR(e, std::sqrt(sse / (n - 2)), 1e-2);
  }
  // One bar is no line: the library's refusal is reported and the outputs keep their values.
  RecordingSink sink;
  // Marker values that add up to 24, so the check after the refused call shows whether the outputs
  // were left alone.
  float s = 7, i = 8, e = 9;
  EXPECT_FALSE(RegressionLine(c, 12, 12, ptClose, s, i, e));
  EXPECT_EQ(s + i + e, 24.0f);
  EXPECT_EQ(sink.Texts, std::vector<std::string>{"Invalid Param called from Regression"});
}

TEST(ChartSeries, TooShortAChartAnswersFalseWithoutAMessage) {
  RecordingSink sink;
  auto chart = WaveChart(16);
  TPriceArray rsi(16), ema(16), a(16), b(16), c(16);
  EXPECT_FALSE(RSISeries(*chart, rsi, 16, 20));
  // One past the last bar means that nothing is valid; an RSI of 20 would first have a value at
  // bar 21.
  EXPECT_EQ(rsi.FirstValid, 17);
  EXPECT_TRUE(rsi.NoValidData());
  // The RSI is there from bar 15; its average of 5 would start at bar 20.
  EXPECT_FALSE(RSIWithAverageSeries(*chart, rsi, ema, 16, 14, 5));
  // The call fails as a whole, yet the output that did fit keeps its proper start.
  EXPECT_EQ(rsi.FirstValid, 15);
  // The histogram would start at 8 + 5 + 5 = 18, two bars past the end of the chart.
  EXPECT_FALSE(MACDHistogramSeries(*chart, a, 16, 0, 0, 5, 8, 5));
  // Even the first output would start only at 13 + 8 = 21.
  EXPECT_FALSE(StochRSIOscillatorSeries(*chart, a, b, c, 16, 13, 8, 5, 5));
  // The middle line would fit from bar 10, but the bands need bar 20, and one missing output is
  // enough for false.
  EXPECT_FALSE(KeltnerBandsSeries(*chart, a, b, c, 16, 20, 10, 0, 1, 1));
  EXPECT_TRUE(sink.Texts.empty());
  // Outputs shorter than the count, or no bars at all, are refused before any call.
  TPriceArray small(10);
  // The array has 10 places for a count of 16.
  EXPECT_FALSE(RSISeries(*chart, small, 16, 5));
  EXPECT_FALSE(RSISeries(*chart, rsi, 0, 5));
  EXPECT_TRUE(sink.Texts.empty());
}

TEST(ChartSeries, NonFiniteOutputsFailWithoutAMessage) {
  RecordingSink sink;
  // Prices near the largest float: the sum of an average overflows to infinity.
  std::vector<float> closes(60, 100.0f);
  // These are bars 41 and 42. A window of 3 that holds both sums to about 6e38, above the float
  // limit of about 3.4e38.
  closes[40] = closes[41] = 3e38f;
  auto chart = ChartOfCloses(closes);
  TPriceArray out(60), prices(*chart, 60, 1, ptClose);
  EXPECT_FALSE(MovingAverageSeries(*chart, out, 60, 3, ptClose, makSimple));
  // With a count of 39 the large closes lie outside the bars averaged, so the same chart succeeds.
  EXPECT_TRUE(MovingAverageSeries(*chart, out, 39, 3, ptClose, makSimple));  // before them
  EXPECT_TRUE(sink.Texts.empty());
}

TEST(ChartSeries, FailuresReachTheSinkOncePerOperation) {
  auto chart = WaveChart(50);
  TPriceArray out(50), a(50), b(50), c(50);
  {
    RecordingSink sink;
    EXPECT_FALSE(MovingAverageSeries(*chart, out, 50, 0, ptClose, makSimple));
    EXPECT_FALSE(MovingAverageSeries(*chart, out, 50, 5, ptClose, 7));  // no such average
    // Outside an operation each failed call reports, even when the text is the same as the one
    // before.
    EXPECT_EQ(sink.Texts, (std::vector<std::string>{"Invalid Param called from Indicator A",
                                                    "Invalid Param called from Indicator A"}));
  }
  {
    RecordingSink sink;
    // While this object lives, repeated failures of one function give a single message: the eight
    // Bollinger calls below leave one text.
    TIndicatorOperation operation;
    for (int set = 0; set < 8; ++set)
      EXPECT_FALSE(BollingerSeries(*chart, a, b, c, out, out, 50, 0, 0, false, 0, 2, 2));
    EXPECT_FALSE(MovingAverageSeries(*chart, out, 50, 0, ptClose, makSimple));
    {
      TIndicatorOperation inner;  // nested: still the same operation
      EXPECT_FALSE(MovingAverageSeries(*chart, out, 50, -3, ptClose, makSimple));
    }
    // The messages are told apart by function and stand in the order of their first failure. The
    // two failed averages, one outside and one inside the nested operation, add one text together.
    EXPECT_EQ(sink.Texts, (std::vector<std::string>{"Invalid Param called from Bollinger",
                                                    "Invalid Param called from Indicator A"}));
  }
}

TEST(ChartSeries, TheDefaultSinkIsTheMessageDialog) {
  // No RecordingSink is set up here, so the report takes the default way to the message prompt,
  // which this object answers and records in place of a dialog.
  TScriptedPrompt prompt;
  auto chart = WaveChart(50);
  TPriceArray out(50);
  EXPECT_FALSE(HVRSeries(*chart, out, 50, 1, 10));  // a volatility needs two returns
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Invalid Param called from HVR");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbOK);
}

}  // namespace vx
