// The portfolio manager's command line: the main program starts it with its window's number and,
// for the scanner, "SCAN". Besides those, "--root DIR" (read by the folder rules, as VX_ROOT)
// and "--screenshot FILE.png" (a picture of the window once painted, then the program ends;
// with "--action CAPTION" the manager's button of that caption is pressed first and the dialog it
// opens is pictured).
#pragma once

#include <string>

#include "portfolio/ui/VxfolioProgram.h"

namespace vx {

// The options, or why the command line is refused (empty: read); Help asks for the usage.
struct TVxfolioCommandLine {
  TVxfolioOptions Options;
  bool Help = false;
  std::string Refused;
};

TVxfolioCommandLine ReadVxfolioOptions(int argc, char** argv);
// What --help prints.
const char* VxfolioUsage();

}  // namespace vx
