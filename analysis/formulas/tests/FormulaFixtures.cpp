/*
 * Builds the charts the formula tests run on and evaluates single definitions against them. Bars
 * reach a chart as CSV text through ReadChartCsv, whether they come from the data file, from given
 * rows or from generated closes. The evaluating helper defines the text, moves the series manager
 * to the last bar and then evaluates; it turns exceptions into fields of its result, so a test can
 * compare errors as plain data.
 */
#include "analysis/formulas/tests/FormulaFixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "analysis/formulas/FormulaEval.h"
#include "core/services/ScriptedPrompt.h"

namespace vx::formulatest {

std::string SourceDir() {
  const char* dir = std::getenv("VX_SOURCE_DIR");
  return dir ? dir : ".";
}

std::unique_ptr<TChart> F5() {
  std::ifstream in(SourceDir() + "/analysis/formulas/tests/data/f5.csv", std::ios::binary);
  std::stringstream s;
  // A file that can't be opened inserts nothing here, so ReadChartCsv then gets an empty text.
  s << in.rdbuf();
  return ReadChartCsv(s.str());
}

const TF5& F5Bars() {
  // Index 0 is filler, so an index equals the bar number and C[5] is the last close.
  static const TF5 bars = {{0, 10, 11, 12, 11.5, 13.5},   {0, 12, 13, 12.5, 14, 15},
                           {0, 9, 10, 11, 11, 13},         {0, 11, 12, 11.5, 13.5, 15},
                           {0, 1000, 1500, 900, 2000, 1200}, {0, 50, 55, 60, 58, 61}};
  return bars;
}

std::unique_ptr<TChart> ChartOf(const std::string& rows) {
  return ReadChartCsv("Date,Time,Open,High,Low,Close,Volume,OpenInt\n" + rows);
}

std::unique_ptr<TChart> ChartOfCloses(const std::vector<double>& closes) {
  std::string rows;
  // The first bar has no earlier close, so it opens at its own.
  double previous = closes.empty() ? 0 : closes[0];
  for (size_t i = 0; i < closes.size(); ++i) {
    // Consecutive days from 1/1/2001 on, months of 28 days.
    const int month = int(i / 28) % 12 + 1, day = int(i % 28) + 1, year = 2001 + int(i / 336);
    const double c = closes[i];
    rows += std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) +
            ",00:00," + std::to_string(previous) + "," + std::to_string(std::max(previous, c) + 1) +
            "," + std::to_string(std::min(previous, c) - 1) + "," + std::to_string(c) + ",1000,10\n";
    previous = c;
  }
  return ChartOf(rows);
}

TOutcome Outcome(TVariables& table, const std::string& name, const std::string& definition) {
  // Declared outside the try block so that the handler can still read the messages shown while
  // parsing.
  TScriptedPrompt prompt;
  TOutcome o;
  try {
    TFormula* f = table.SetFormula(name, definition);
    table.SeriesManager()->SetCurrentBar(table.SeriesManager()->LastBar);
    o.Value = f->Evaluate();
  } catch (const EParseError& e) {
    o.ParseCode = e.ErrorCode;
    o.Error = prompt.Messages.empty() ? std::string() : prompt.Messages.back().Text;
  } catch (const std::exception& e) {
    o.Error = e.what();
  }
  return o;
}

const IFormulaStudies& NoDayStudies() {
  struct NoDays : IFormulaStudies {
    std::optional<bool> IsDayStudyHit(TChart&, TDayStudyKind, int32_t, int32_t) const override {
      return std::nullopt;
    }
  };
  static const NoDays studies;
  return studies;
}

}  // namespace vx::formulatest
