// The formula language's day-study functions answered by the set-up studies: RD(1, 0) is true at
// the reversal days of degree 1, and without swings it has no value, silently.
#include <gtest/gtest.h>

#include "analysis/formulas/Formulas.h"
#include "core/services/ScriptedPrompt.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace setuptest;

TEST(FormulaDayStudies, ReversalDaysThroughTheFormulaTable) {
  TScriptedPrompt prompt;
  auto chart = TenBarChart();
  TPivotList pivots({{3, 'H'}, {6, 'L'}, {7, 'H'}, {9, 'L'}});
  chart->SwingsManager = &pivots;
  TVariables table(SetupFormulaStudies());
  table.SetChart(chart.get());
  TFormula* rd = table.DefineFormula("ff = RD(1, 0)");
  rd->Evaluate();  // as the formula study does before its run
  THits hits;
  RunFormulaOverChart(*rd, hits);
  EXPECT_EQ(Pairs(hits), (std::vector<std::pair<int, int>>{{6, 1}, {7, 1}, {8, 1}}));
  ASSERT_FALSE(pivots.Degrees.empty());
  EXPECT_EQ(pivots.Degrees.back(), 1);

  chart->SwingsManager = nullptr;
  hits.Clear();
  RunFormulaOverChart(*rd, hits);
  EXPECT_TRUE(hits.Items().empty());
  EXPECT_TRUE(prompt.Messages.empty());
}

}  // namespace vx
