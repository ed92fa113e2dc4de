// The indicator functions of the formula language on a 300-bar wave, their failure texts, the
// registration order of the built-ins and the formula tool's output.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "analysis/formulas/FormulaEval.h"
#include "analysis/formulas/FormulaFunctions.h"
#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/services/ScriptedPrompt.h"

namespace vx::formulatest {
namespace {

std::vector<double> WaveCloses() {
  std::vector<double> closes;
  for (int i = 0; i < 300; ++i) closes.push_back(100 + 10 * std::sin(i * 0.11) + (i % 5) * 0.3);
  return closes;
}

class Wave : public testing::Test {
 protected:
  void SetUp() override { table.SetChart(chart.get()); }
  // The formula at every bar (0-based index), NaN where it raises.
  std::vector<double> AtEveryBar(const std::string& text) {
    TFormula* f = table.SetFormula("x" + std::to_string(++n), text);
    std::vector<double> out;
    TSeriesManager& sm = *table.SeriesManager();
    for (int b = 0; b <= sm.LastBar; ++b) {
      sm.SetCurrentBar(b);
      try {
        const double v = f->Evaluate();
        out.push_back(sm.NoValue ? std::nan("") : v);
      } catch (const std::exception&) {
        out.push_back(std::nan(""));
      }
    }
    return out;
  }
  std::vector<double> closes = WaveCloses();
  std::unique_ptr<TChart> chart = ChartOfCloses(closes);
  TVariables table{NoDayStudies()};
  TScriptedPrompt prompt;
  int n = 0;
};

double Average(const std::vector<double>& c, int end, int length) {
  double s = 0;
  for (int k = end - length + 1; k <= end; ++k) s += float(c[size_t(k)]);
  return s / length;
}

// Up only on the bar where the 5-bar average rises above the 20-bar one.
TEST_F(Wave, MovingAverageCrossoverMarksTheCrossingBar) {
  const auto up = AtEveryBar("MACrossover(Up,5,Close,0,20,Close,0,0)");
  const auto either = AtEveryBar("MACrossover(Either,5,Close,0,20,Close,0,0)");
  int crossings = 0;
  for (int b = 20; b < 300; ++b) {
    const double f = Average(closes, b, 5), s = Average(closes, b, 20);
    const double pf = Average(closes, b - 1, 5), ps = Average(closes, b - 1, 20);
    if (std::fabs(f - s) < 1e-3 || std::fabs(pf - ps) < 1e-3) continue;  // too close to call
    const bool rises = f > s && pf <= ps;
    const bool falls = f < s && pf >= ps;
    crossings += rises;
    EXPECT_EQ(up[size_t(b)], rises ? 1 : 0) << "bar " << b + 1;
    EXPECT_EQ(either[size_t(b)], rises || falls ? 1 : 0) << "bar " << b + 1;
  }
  EXPECT_GE(crossings, 3);
}

// With include 3 the last three bars are looked at, the oldest first, and the first crossing of
// %K and %D either way decides.
TEST_F(Wave, StochasticCrossoverLooksBackOverItsWindow) {
  const auto k = AtEveryBar("STOCHK(14,3,3,0)");
  const auto d = AtEveryBar("STOCHD(14,3,3,0)");
  const auto up = AtEveryBar("StocKDCrossover(Up,14,3,3,0,0,3,0)");
  const auto signed_ = AtEveryBar("StocKDCrossover(Signed,14,3,3,0,0,3,0)");
  int seen = 0;
  for (int b = 40; b < 300; ++b) {
    int first = 0;
    for (int j = b - 2; j <= b && first == 0; ++j) {
      const size_t now = size_t(j), prev = size_t(j - 1);
      if (k[now] > d[now] && k[prev] <= d[prev]) first = 1;
      if (k[now] < d[now] && k[prev] >= d[prev]) first = -1;
    }
    seen += first == 1;
    EXPECT_EQ(up[size_t(b)], first == 1 ? 1 : 0) << "bar " << b + 1;
    EXPECT_EQ(signed_[size_t(b)], first) << "bar " << b + 1;
  }
  EXPECT_GT(seen, 5);
}

TEST_F(Wave, BandsAndDefinedSeries) {
  // BOLU!( defines the upper band, BOLL!( the lower one, as the plain forms give them.
  table.DefineFormula("Up = BOLU!(20,2,Close,0)")->Evaluate();
  table.DefineFormula("Dn = BOLL!(20,2,Close,0)")->Evaluate();
  const auto up = AtEveryBar("Up");
  const auto dn = AtEveryBar("Dn");
  const auto plainUp = AtEveryBar("BOLU(20,2,Close,0,0)");
  const auto ma = AtEveryBar("MA(20,Close,0,0)");
  for (int b = 30; b < 300; b += 17) {
    EXPECT_GT(up[size_t(b)], ma[size_t(b)]);
    EXPECT_LT(dn[size_t(b)], ma[size_t(b)]);
    EXPECT_NEAR(up[size_t(b)] - ma[size_t(b)], ma[size_t(b)] - dn[size_t(b)], 1e-3);
    EXPECT_EQ(up[size_t(b)], plainUp[size_t(b)]);
    EXPECT_NEAR(ma[size_t(b)], Average(closes, b, 20), 1e-3);
  }
  // A defined average three bars further back is the plain one three bars back.
  table.DefineFormula("Slow = MA!(10,Close,3)")->Evaluate();
  const auto slow = AtEveryBar("Slow");
  for (int b = 20; b < 300; b += 23) EXPECT_NEAR(slow[size_t(b)], Average(closes, b - 3, 10), 1e-3);
}

TEST_F(Wave, DayStudiesWithoutSwingsHaveNoValueAndSayNothing) {
  const auto rd = AtEveryBar("RD(1,0)");
  for (double v : rd) EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(prompt.Messages.empty());
  TFormula* f = table.DefineFormula("r = RD(1)");
  try {
    f->Evaluate();
    FAIL();
  } catch (const EParamsIncorrect& e) {
    EXPECT_STREQ(e.what(), "RD needs 2 arguments: degree, bars back");
  }
}

struct FailureRow {
  const char* Name;
  std::string Text, Error;
};

class IndicatorFailures : public Wave, public testing::WithParamInterface<FailureRow> {};

TEST_P(IndicatorFailures, SayWhatWentWrong) {
  TFormula* f = table.SetFormula("f", GetParam().Text);
  try {
    f->Evaluate();
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().Error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IndicatorFailures,
    testing::Values(
        FailureRow{"bollinger_price", "BOLU(20,2,Open,0,0)",
                   "Close and HLC are the only valid price types for the Bollinger indicator."},
        FailureRow{"macd_price_missing", "MACDHisto!()",
                   "Close, C, HL, and HLC are the only valid types for the MACDHisto indicator."},
        FailureRow{"oscillator_price", "MAOSC!(High,3,5,0)",
                   "Close, C, HL, and HLC are the only valid types for the MAOsc indicator."},
        FailureRow{"crossover_mode", "MACrossover(7,5,Close,0,20,Close,0,0)",
                   "MaCrossover result must be Either, Up, Dn or Signed"},
        FailureRow{"stochastic_crossover_mode", "VXStocKDCrossover(4,1,2,2,2,0,0,1,0)",
                   "VXOSCCrossover2 result must be Either, Up, Dn or Signed"},
        FailureRow{"result_line", "VXOSCCrossover1(Up,5,5,3,3,Raw,3,0,0,1,0)",
                   "ResultLine parameter must be: Raw, Avg1 or Avg2"},
        FailureRow{"average_past_chart", "MA(400,Close,0,0)", "Moving average failed"},
        FailureRow{"double_average_past_chart", "DblMA(400,3,Close,0,0)",
                   "Double Moving average failed"},
        FailureRow{"rsi_past_chart", "RSI(400,0)", "RSI failed"},
        FailureRow{"atr_past_chart", "ATR(400,0)", "ATR failed"},
        FailureRow{"short_crossover_average", "MACrossover(Up,400,Close,0,20,Close,0,0)",
                   "Crossover: Short Moving average failed"},
        FailureRow{"long_crossover_average", "MACrossover(Up,5,Close,0,400,Close,0,0)",
                   "Crossover: Long Moving average failed"},
        FailureRow{"plain_count", "RSIMA(14,3)",
                   "RSIMA needs 3 arguments: RSI length, average length, bars back"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BuiltIns, RegisteredInTheirOrder) {
  const std::vector<std::string>& names = BuiltInNames();
  ASSERT_EQ(names.size(), 132u);
  EXPECT_EQ(names[0], "Sum(");
  EXPECT_EQ(names[14], "OP");
  EXPECT_EQ(names[22], "IB");
  EXPECT_EQ(names[46], "TurnDn(");
  EXPECT_EQ(names[47], "RD!(");
  EXPECT_EQ(names[66], "BOLL!(");
  EXPECT_EQ(names[72], "MAOSC!(");
  EXPECT_EQ(names[89], "RSIMaCrossover!(");
  EXPECT_EQ(names[90], "RD(");
  EXPECT_EQ(names[131], "RSIMaCrossover(");
  EXPECT_EQ(std::count(names.begin(), names.end(), "MAOSC("), 0);
}

TEST(FormulaTool, DefinesEvaluatesAndStopsAtTheFirstError) {
  auto chart = F5();
  std::ostringstream out;
  EXPECT_EQ(RunFormulaTexts(*chart, {"Fast = MA!(3,Close)", "Sig = Fast - CL", "Sig"}, {}, out,
                            NoDayStudies()),
            0);
  EXPECT_EQ(out.str(), "-1.6666669845581055\n");
  out.str("");
  EXPECT_EQ(RunFormulaTexts(*chart, {"CL > OP"}, {true}, out, NoDayStudies()), 0);
  EXPECT_EQ(out.str(),
            "1 12/27/2005 00:00 1\n2 12/28/2005 00:00 1\n3 12/29/2005 00:00 0\n"
            "4 12/30/2005 00:00 1\n5 1/3/2006 00:00 1\n");
  out.str("");
  EXPECT_EQ(RunFormulaTexts(*chart, {"CL OP", "CL"}, {}, out, NoDayStudies()), 1);
  EXPECT_EQ(out.str(),
            "An operator was expected.  See if a keyword or operator or ',' is missing\r\n"
            "CL >>OP\n");
  out.str("");
  EXPECT_EQ(RunFormulaTexts(*chart, {"CL = OP"}, {}, out, NoDayStudies()), 0);  // a comparison
  EXPECT_EQ(out.str(), "0\n");
  EXPECT_THROW(ReadChartCsv("Date,Time,Open,High,Low,Close,Volume,OpenInt\n31/12/2005,00:00,1,1,1,1,1,1\n"),
               std::runtime_error);
}

// Before 12/30/1899 the date-time of a time of day counts back from its day's number: the tool
// reads and prints each bar at the day and time its line gives, in the order of the lines.
TEST(FormulaTool, BarsBefore1900KeepTheirDayAndTime) {
  const std::string header = "Date,Time,Open,High,Low,Close,Volume,OpenInt\n";
  auto chart = ReadChartCsv(header +
                            "3/15/1024,09:30,1,2,0.5,1.5,10,0\n3/15/1024,23:55,1,2,0.5,1.5,10,0\n"
                            "3/16/1024,00:05,1,2,0.5,1.5,10,0\n12/30/1899,10:00,1,2,0.5,1.5,10,0\n");
  std::ostringstream out;
  EXPECT_EQ(RunFormulaTexts(*chart, {"CL"}, {true}, out, NoDayStudies()), 0);
  EXPECT_EQ(out.str(),
            "1 3/15/1024 09:30 1.5\n2 3/15/1024 23:55 1.5\n3 3/16/1024 00:05 1.5\n"
            "4 12/30/1899 10:00 1.5\n");
  EXPECT_THROW(ReadChartCsv(header + "1/1/1800,10:05,1,2,0.5,1.5,10,0\n"
                                     "1/1/1800,10:00,1,2,0.5,1.5,10,0\n"),
               std::runtime_error);
}

// The tool's errors name the function the text calls and what it needs, not the entry the tool
// keeps the text under.
TEST(FormulaTool, ErrorsNameTheFunctionAndWhatItNeeds) {
  auto chart = F5();
  struct Row {
    const char* Text;
    const char* Error;
  } rows[] = {
      {"MA(3,Close)", "MA needs 4 arguments: length, price, shift, bars back\n"},
      {"HH(20,1)", "HH(20,1) needs 21 bars; the chart has 5\n"},
      {"CL > LL(5,1)", "LL(5,1) needs 6 bars; the chart has 5\n"},
  };
  for (const Row& r : rows) {
    std::ostringstream out;
    EXPECT_EQ(RunFormulaTexts(*chart, {r.Text}, {}, out, NoDayStudies()), 1) << r.Text;
    EXPECT_EQ(out.str(), r.Error);
  }
  // Over every bar, the bars before the fourth cannot have a 4-bar high.
  std::ostringstream out;
  EXPECT_EQ(RunFormulaTexts(*chart, {"HH(4)"}, {true}, out, NoDayStudies()), 0);
  EXPECT_NE(out.str().find("2 12/28/2005 00:00 HH(4) needs 4 bars; there are 2 up to bar 2\n"),
            std::string::npos)
      << out.str();
}

// Over every bar, a read before the first bar is no value, and a call the formula makes wrongly
// or an error at the last bar ends the run with 1, as without --all-bars. "MA(Close,3)" printed
// its message at every bar and gave 0, and "Sum(Close,5)" printed "Series Bar Number out of
// Range: -4" to "-1" on bars 1 to 4.
TEST(FormulaTool, OverEveryBarAWrongCallFailsAndNoBarBeforeTheFirstHasAValue) {
  auto chart = F5();
  const std::string none = " no value\n";
  const std::string first4 = "1 12/27/2005 00:00" + none + "2 12/28/2005 00:00" + none +
                             "3 12/29/2005 00:00" + none + "4 12/30/2005 00:00" + none;
  const struct {
    const char* Text;
    int Status;
    std::string Out;
  } rows[] = {
      {"Sum(Close,5)", 0, first4 + "5 1/3/2006 00:00 63\n"},
      {"MA(Close,3)", 1, "1 12/27/2005 00:00 MA needs 4 arguments: length, price, shift, bars back\n"},
      {"Sum(Close,6)", 1,
       "1 12/27/2005 00:00 Offset out of range in Sum\n2 12/28/2005 00:00 Offset out of range in "
       "Sum\n3 12/29/2005 00:00 Offset out of range in Sum\n4 12/30/2005 00:00 Offset out of "
       "range in Sum\n5 1/3/2006 00:00 Offset out of range in Sum\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Text);
    std::ostringstream out;
    EXPECT_EQ(RunFormulaTexts(*chart, {r.Text}, {true}, out, NoDayStudies()), r.Status);
    EXPECT_EQ(out.str(), r.Out);
  }
}

}  // namespace
}  // namespace vx::formulatest
