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
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/ProgramHelp.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

const char* const kUsage =
    "usage: vxformula CHART.csv TEXT... [--all-bars]\n"
    "Evaluates formula texts on the chart of a comma-separated file, at its last bar.\n"
    "  TEXT         \"NAME = ...\" defines NAME; any other text is evaluated\n"
    "  --all-bars   prints the last text at every bar\n"
    "  --help       print this text and end\n";

}  // namespace

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  vx::TFormulaRunOptions options;
  std::string chartPath;
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    if (vx::IsHelpOption(argv[i])) return vx::PrintHelp(kUsage);
    if (std::strcmp(argv[i], "--all-bars") == 0)
      options.AllBars = true;
    else if (vx::IsLongOption(argv[i]))
      return vx::RefuseCommandLine("vxformula", vx::UnknownOption(argv[i]), kUsage);
    else if (chartPath.empty())
      chartPath = argv[i];
    else
      texts.emplace_back(argv[i]);
  }
  if (chartPath.empty() || texts.empty())
    return vx::RefuseCommandLine("vxformula", "a chart file and a text are needed", kUsage);
  std::string error;
  const int status = vx::RunFormulaFile(chartPath, texts, options, std::cout,
                                        vx::SetupFormulaStudies(), error);
  if (!error.empty()) std::fprintf(stderr, "vxformula: %s\n", error.c_str());
  return status;
}
