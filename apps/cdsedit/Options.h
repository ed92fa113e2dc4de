// The table editor's command line. The editor itself takes no arguments; these serve the root
// folder ("--root DIR", read by the folder rules) and pictures of the window without a desktop:
// "--open NAME" loads a table of the start folder (or the table file a path names),
// "--screenshot FILE.png" saves the window once it is painted, or the message in front of it, and
// ends the program; "--help" (or "-h") prints the usage and ends it.
#pragma once

#include <string>

namespace vx {

struct TCdsEditOptions {
  std::string Open;
  std::string Screenshot;
  bool Help = false;
  std::string Refused;  // why the command line is refused (an option it does not know)
};

TCdsEditOptions ReadCdsEditOptions(int argc, char** argv);
// What --help prints.
const char* CdsEditUsage();

}  // namespace vx
