// Charts and helpers of the formula tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/formulas/Formulas.h"
#include "core/studies/FormulaStudies.h"
#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"

namespace vx::formulatest {

// F5: five daily bars, 12/27/2005 to 1/3/2006 (tests/data/f5.csv). Columns 1-based by bar.
std::unique_ptr<TChart> F5();
struct TF5 {
  double O[6], H[6], L[6], C[6], V[6], OI[6];
};
const TF5& F5Bars();

// A chart of the given CSV rows after the header.
std::unique_ptr<TChart> ChartOf(const std::string& rows);
// N daily bars whose closes follow the values; open the previous close, high and low one above
// and below.
std::unique_ptr<TChart> ChartOfCloses(const std::vector<double>& closes);

// What a definition gives at the last bar of the chart: its value, or the error it raises (the
// parse error's code and the message shown for it).
struct TOutcome {
  std::optional<double> Value;
  std::string Error;  // what() of an evaluation error; the shown message of a parse error
  int ParseCode = 0;
};
TOutcome Outcome(TVariables& table, const std::string& name, const std::string& definition);

std::string SourceDir();  // the project's source folder

// The shared bar tests; no day study has a value (the studies answer those, a layer above).
const IFormulaStudies& NoDayStudies();

// A table over F5 whose definitions are evaluated at the last bar.
class F5Table : public testing::Test {
 protected:
  void SetUp() override { table.SetChart(chart.get()); }
  double Eval(const std::string& text) {
    TFormula* f = table.DefineFormula(text);
    table.SeriesManager()->SetCurrentBar(table.SeriesManager()->LastBar);
    return f->Evaluate();
  }
  std::unique_ptr<TChart> chart = F5();
  TVariables table{NoDayStudies()};
  TScriptedPrompt prompt;
};

}  // namespace vx::formulatest
