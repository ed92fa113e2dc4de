// Formulas in the first bars of a chart, before their averages and bar tests have a value: the
// formula tool says "no value" there and a run over the chart marks no bar there, whatever the
// function and wherever it stands in the formula.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/formulas/FormulaEval.h"
#include "analysis/formulas/FormulaStudy.h"
#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/studies/Studies.h"

namespace vx::formulatest {
namespace {

// The bar numbers the tool gives a value that is not 0, and those it says have none.
struct TToolBars {
  std::vector<int> True, NoValue;
};

TToolBars ToolBars(TChart& chart, const std::vector<std::string>& texts) {
  std::ostringstream out;
  EXPECT_EQ(RunFormulaTexts(chart, texts, {true}, out, NoDayStudies()), 0) << out.str();
  // "bar date time value", a line a bar; a message shown at a bar stands between its date and
  // its value, so that the value is the last line before the next bar's.
  std::vector<std::pair<int, std::string>> values;
  std::istringstream lines(out.str());
  std::string line;
  while (std::getline(lines, line)) {
    const std::string start = std::to_string(values.size() + 1) + " ";
    if (line.rfind(start, 0) == 0) {
      std::istringstream fields(line);
      int bar = 0;
      std::string date, time, value;
      fields >> bar >> date >> time;
      std::getline(fields, value);
      values.emplace_back(bar, value.empty() ? value : value.substr(1));
    } else if (!values.empty()) {
      values.back().second = line;
    }
  }
  EXPECT_EQ(values.size(), size_t(chart.GetRealBarCount())) << out.str();
  TToolBars bars;
  for (const auto& [bar, value] : values) {
    if (value == kNoValueText)
      bars.NoValue.push_back(bar);
    else if (!value.empty() && value.find_first_not_of("-0123456789.e") == std::string::npos &&
             std::stod(value) != 0)
      bars.True.push_back(bar);
  }
  return bars;
}

// The bars the formula study marks.
std::vector<int> StudyBars(TChart& chart, const std::string& text) {
  TFormulaStudy study(NoDayStudies());
  study.FormulaText = text;
  THits hits;
  study.Scan(chart, 1, chart.GetRealBarCount(), hits);
  std::vector<int> bars;
  for (const THit& h : hits.Items()) bars.push_back(h.BarIndex);
  return bars;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int b = from; b <= to; ++b) r.push_back(b);
  return r;
}

// Thirty bars, each closing one higher, with higher highs and lows: no inside bar, every range
// alike after the first. Each condition is true wherever it has a value, and most would be true
// of the 0 a read without a value gives, as an average below the close.
constexpr int kBars = 30;

struct WarmUpRow {
  const char* Name;
  const char* Definition;  // defined first when not empty
  const char* Text;
  int FirstBar;  // the first bar with a value
};

const WarmUpRow kRows[] = {
    {"average", "", "MA(5,Close,0,0) < CL", 5},
    {"average_shifted", "", "MA(5,Close,2,0) < CL", 7},
    {"average_then_price", "", "MA(20,Close,0,0) < CL", 20},
    {"price_then_average", "", "CL > MA(20,Close,0,0)", 20},
    {"named_average", "Slow = MA(20,Close,0,0)", "Slow < CL", 20},
    {"defined_series", "Slow = MA!(20,Close,0)", "Slow < CL", 20},
    {"defined_series_in_an_argument", "Fast = MA!(5,Close,0)", "Abs(Fast) < CL", 5},
    // A crossing compares a bar with the one before: the long line has both from bar 21.
    {"crossover_long_line_first", "", "MACrossover(Up,20,Close,0,5,Close,0,0) = 0", 21},
    {"crossover_long_line_second", "", "MACrossover(Up,5,Close,0,20,Close,0,0) = 0", 21},
    // %K of one bar has a value from bar 2, %D (its 5-bar average) from bar 7; the window of 3
    // bars begins two bars back and compares with the bar before it.
    {"crossover_window", "", "StocKDCrossover(Up,5,1,1,0,0,3,0) >= 0", 10},
    {"inside_bar", "", "IB >= 0", 2},
    {"narrow_range", "", "NR(4) >= 0", 5},
    // Bar 1, compared with itself, counts as an inside bar: five others end at bar 6.
    {"highest_non_inside_high", "", "BH(5) > 0", 6},
    {"highest_high", "", "HH(5) > 0", 5},
    {"sum", "", "Sum(Close,5) > 0", 5},
    {"bars_back", "", "CL(3) > 0", 4},
    {"turn", "", "TurnUp(CL) >= 0", 3},
    {"turn_of_an_average", "Fast = MA!(5,Close,0)", "TurnUp(Fast) >= 0", 7},
    {"highest_of_an_average", "Fast = MA!(5,Close,0)", "HST(Fast,2) > 0", 5},
};

class WarmUp : public testing::TestWithParam<WarmUpRow> {
 protected:
  std::unique_ptr<TChart> chart = [] {
    std::vector<double> closes;
    for (int i = 0; i < kBars; ++i) closes.push_back(100 + i);
    return ChartOfCloses(closes);
  }();
  TScriptedPrompt prompt;
};

TEST_P(WarmUp, NoBarBeforeTheFirstValueIsMarked) {
  const WarmUpRow& r = GetParam();
  std::vector<std::string> texts;
  if (*r.Definition) texts.push_back(r.Definition);
  texts.push_back(r.Text);
  const TToolBars tool = ToolBars(*chart, texts);
  EXPECT_EQ(tool.True, Range(r.FirstBar, kBars));
  // The bars before are no value or an error (a read before the first bar), never a value.
  for (int b : tool.NoValue) EXPECT_LT(b, r.FirstBar);

  EXPECT_TRUE(prompt.Messages.empty());
  if (*r.Definition) return;  // the study runs one formula of its own

  // The study starts after the first bar its first evaluation read a value on: it marks every
  // bar from there and none before the first value.
  const std::vector<int> marked = StudyBars(*chart, r.Text);
  ASSERT_FALSE(marked.empty());
  EXPECT_GE(marked.front(), r.FirstBar);
  EXPECT_EQ(marked, Range(marked.front(), kBars));
  EXPECT_LE(marked.front(), r.FirstBar + 1);
  EXPECT_TRUE(prompt.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Functions, WarmUp, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// The demo S&P 500 bars as the formula tool reads them ("yyyy-mm-dd,open,high,low,close,
// adjclose,volume" mapped onto its columns).
std::string DemoChartCsv(std::vector<float>& closes) {
  std::ifstream in(SourceDir() + "/demo/sp500-daily.csv");
  std::string line, text = "Date,Time,Open,High,Low,Close,Volume,OpenInt\n";
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, ',');) f.push_back(field);
    if (f.size() != 7 || f[0].size() != 10) continue;
    text += std::to_string(std::stoi(f[0].substr(5, 2))) + "/" +
            std::to_string(std::stoi(f[0].substr(8, 2))) + "/" + f[0].substr(0, 4) + ",00:00," +
            f[1] + "," + f[2] + "," + f[3] + "," + f[4] + "," + f[6] + ",0\n";
    closes.push_back(std::stof(f[4]));
  }
  return text;
}

double Average(const std::vector<float>& c, size_t end, size_t length) {
  double s = 0;
  for (size_t k = end + 1 - length; k <= end; ++k) s += c[k];
  return s / double(length);
}

// The 5-bar average rising above the 20-bar one on the demo data: counted here from the closes,
// by the tool at every bar and by the study. The 20-bar average has no value before bar 20, so
// nothing before bar 21 crosses.
TEST(WarmUpDemo, MovingAverageCrossingsOfTheDemoData) {
  TScriptedPrompt prompt;
  std::vector<float> closes;
  const auto chart = ReadChartCsv(DemoChartCsv(closes));
  ASSERT_GT(closes.size(), 5000u);
  std::vector<int> expected;
  for (size_t i = 20; i < closes.size(); ++i)
    if (Average(closes, i, 5) > Average(closes, i, 20) &&
        Average(closes, i - 1, 5) <= Average(closes, i - 1, 20))
      expected.push_back(int(i) + 1);
  EXPECT_EQ(expected.size(), 154u);

  const std::string text = "MACrossover(Up,5,Close,0,20,Close,0,0)";
  const TToolBars tool = ToolBars(*chart, {text});
  EXPECT_EQ(tool.True, expected);
  EXPECT_EQ(tool.NoValue, Range(1, 20));  // bar 5 (1/7/2000) among them
  EXPECT_EQ(StudyBars(*chart, text), expected);
}

}  // namespace
}  // namespace vx::formulatest
