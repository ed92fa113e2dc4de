// vxformula: evaluates formulas of the formula language on a chart read from a comma-separated
// file, the way the program evaluates alert formulas, to check formulas from a shell.
//   vxformula CHART.csv TEXT... [--all-bars]
// CHART.csv starts with the line "Date,Time,Open,High,Low,Close,Volume,OpenInt" (dates M/d/yyyy,
// times hh:mm, 00:00 for daily bars). The texts are taken in order: "NAME = ..." defines NAME,
// any other text is evaluated at the last bar; the last text always is, and its value is the
// last line printed. The first error prints its message and ends with status 1. --all-bars
// prints the last text at every bar, bar 1 included: "bar date time value", with "no value" where
// the text reads a bar before a series has one (an average's first bars).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/formulas/FormulaEval.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vxformula CHART.csv TEXT... [--all-bars]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vx::TFormulaRunOptions options;
  std::string chartPath;
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--all-bars") == 0)
      options.AllBars = true;
    else if (chartPath.empty())
      chartPath = argv[i];
    else
      texts.emplace_back(argv[i]);
  }
  if (chartPath.empty() || texts.empty()) return Usage();
  std::string error;
  const int status = vx::RunFormulaFile(chartPath, texts, options, std::cout,
                                        vx::SetupFormulaStudies(), error);
  if (!error.empty()) std::fprintf(stderr, "vxformula: %s\n", error.c_str());
  return status;
}
