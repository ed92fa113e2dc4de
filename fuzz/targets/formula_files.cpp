// Formula files: the parts of the input are ".FOR" files of a Formulas folder (names by the
// choice: "A.FOR", "b.for", ...), loaded into a formula table bound to a chart; every file
// formula is evaluated. Loading must leave every file as it was.
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/formulas/FormulaEdit.h"
#include "analysis/formulas/FormulaEval.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "fuzz/FuzzSupport.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "platform/fs/AtomicFile.h"

namespace {

struct Quiet : vx::TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return vx::mrNo; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const vx::vxfuzz::Input in = vx::vxfuzz::Split(data, size);
  if (in.parts.size() > 6) return 0;
  vx::vxfuzz::RunFolder folder;
  const std::vector<std::string> names = {"A.FOR", "b.for", "Breakout.FOR", "Hi20.For",
                                          "x y.FOR", "Z.FOR"};
  std::vector<std::string> paths;
  for (size_t i = 0; i < in.parts.size(); ++i)
    paths.push_back(folder.Write(names[(i + in.choice) % names.size()], in.parts[i]));
  Quiet quiet;
  vx::TMessagePrompt* previous = vx::SetMessagePrompt(&quiet);
  {
    auto chart = vx::ReadChartCsv(
        "Date,Time,Open,High,Low,Close,Volume,OpenInt\n12/30/2005,00:00,11.5,14,11,13.5,2000,58\n"
        "1/3/2006,00:00,13.5,15,13,15,1200,61\n");
    vx::TVariables table(vx::SetupFormulaStudies());
    table.SetChart(chart.get());
    std::vector<std::string> before;
    for (const std::string& p : paths) before.push_back(vx::ReadWholeFile(p));
    vx::LoadFormulaFiles(table, folder.Path() + "/");
    for (size_t i = 0; i < paths.size(); ++i)
      if (vx::ReadWholeFile(paths[i]) != before[i]) std::abort();
    for (int k = table.BuiltInCount; k < table.Count(); ++k) {
      try {
        if (vx::TFormula* f = table.Formula(k)) f->Evaluate();
      } catch (const std::exception&) {
      }
    }
  }
  vx::SetMessagePrompt(previous);
  return 0;
}
