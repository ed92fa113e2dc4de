// Formula definitions: each part of the input (the files separator between them) is defined in
// a formula table bound to a small chart (the choice picks one bar or eight), evaluated at the
// last bar and run over the chart; then formulas are deleted by the choice's bits and the rest
// evaluated again (references to deleted formulas must raise, not crash).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "analysis/formulas/FormulaEval.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/studies/Studies.h"
#include "fuzz/FuzzSupport.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

struct Quiet : vx::TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return vx::mrNo; }
};

const char* const kOneBar =
    "Date,Time,Open,High,Low,Close,Volume,OpenInt\n1/3/2006,00:00,13.5,15,13,15,1200,61\n";
const char* const kEightBars =
    "Date,Time,Open,High,Low,Close,Volume,OpenInt\n"
    "12/27/2005,09:30,10,12,9,11,1000,50\n12/27/2005,09:31,11,13,10,12,1500,55\n"
    "12/27/2005,09:32,12,12.5,11,11.5,900,60\n12/27/2005,09:33,11.5,14,11,13.5,2000,58\n"
    "12/27/2005,09:34,13.5,15,13,15,1200,61\n12/27/2005,09:35,15,15,15,15,0,0\n"
    "12/27/2005,09:36,15,16,14,14.5,700,61\n12/27/2005,09:37,14.5,14.5,12,12,100,60\n";

// HST, LST and the turning points evaluate their first argument once per bar they look at:
// nested, they cost bars to the power of the depth by design, which no input is to test.
bool TooManyBarWalks(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  int walks = 0;
  for (const char* name : {"ST(", "TURN"})
    for (size_t at = upper.find(name); at != std::string::npos; at = upper.find(name, at + 1))
      ++walks;
  return walks > 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const vx::vxfuzz::Input in = vx::vxfuzz::Split(data, size);
  for (std::string_view part : in.parts)
    if (TooManyBarWalks(part)) return 0;
  Quiet quiet;
  vx::TMessagePrompt* previous = vx::SetMessagePrompt(&quiet);
  {
    auto chart = vx::ReadChartCsv((in.choice & 1) ? kEightBars : kOneBar);
    vx::TVariables table(vx::SetupFormulaStudies());
    table.SetChart(chart.get());
    std::vector<vx::TFormula*> defined;
    int n = 0;
    for (std::string_view part : in.parts) {
      const std::string text(part);
      try {
        vx::TFormula* f = text.find('=') != std::string::npos
                              ? table.DefineFormula(text)
                              : table.SetFormula("f" + std::to_string(++n), text);
        defined.push_back(f);
        f->Evaluate();
        vx::THits hits;
        vx::RunFormulaOverChart(*f, hits);
      } catch (const std::exception&) {
      }
    }
    for (size_t i = 0; i < defined.size(); ++i) {
      if (!((in.choice >> (1 + i % 7)) & 1)) continue;
      bool present = false;
      for (int k = table.BuiltInCount; k < table.Count(); ++k)
        present = present || table.Formula(k) == defined[i];
      if (!present) continue;
      table.DeleteFormula(defined[i]);
    }
    for (int k = table.BuiltInCount; k < table.Count(); ++k) {
      try {
        if (vx::TFormula* f = table.Formula(k)) f->Evaluate();
      } catch (const std::exception&) {
      }
    }
    table.ClearUserFormulas();
  }
  vx::SetMessagePrompt(previous);
  return 0;
}
