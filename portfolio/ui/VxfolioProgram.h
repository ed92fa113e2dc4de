// The portfolio manager's run: its command line, the start (the chart numbering raised, the
// manager's window, or in scan mode the scanner alone) and the event loop.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct TServices;

struct TVxfolioOptions {
  // The arguments that are not the program's own options: the main program's window number
  // and, for the scanner, "SCAN".
  std::vector<std::string> Arguments;
  // Saves a picture of the manager's window once it has painted, then ends the program.
  std::string Screenshot;
  // With Screenshot: the manager's button of this caption ("Edit...") is pressed first and the
  // dialog it opens is pictured.
  std::string Action;
  // Said over the window once it shows (what the start made of saves a killed program left).
  std::string StartMessage;
};

// Runs the program; its exit status. The services must hold the average true range.
int RunVxfolio(const TVxfolioOptions& Options, const TServices& Services);

}  // namespace vx
