// The portfolio manager's command line: the main program starts it with its window's number and,
// for the scanner, "SCAN". Besides those, "--root DIR" (read by the folder rules, as VX_ROOT)
// and "--screenshot FILE.png" (a picture of the window once painted, then the program ends;
// with "--action CAPTION" the manager's button of that caption is pressed first and the dialog it
// opens is pictured).
#pragma once

#include "portfolio/ui/VxfolioProgram.h"

namespace vx {

TVxfolioOptions ReadVxfolioOptions(int argc, char** argv);

}  // namespace vx
