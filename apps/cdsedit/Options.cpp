/*
 * Turns the argument list into the options main acts on and holds the usage text shown for help or
 * a refusal. A refusal is stored rather than printed, and main tests it before Help, so "--help
 * --bogus" is refused.
 */
#include "apps/cdsedit/Options.h"

#include <string>

#include "platform/cli/ProgramHelp.h"

namespace vx {

TCdsEditOptions ReadCdsEditOptions(int argc, char** argv) {
  TCdsEditOptions o;
  // Stops at the first refusal, so that reason is never overwritten.
  for (int i = 1; i < argc && o.Refused.empty(); ++i) {
    const std::string a = argv[i];
    // Tested before the branches that do ++i, which keeps them inside argv; the value itself is
    // taken unchecked, so "--open --help" opens "--help".
    const bool takesValue = a == "--root" || a == "--open" || a == "--screenshot";
    if (IsHelpOption(a) || a == "-h")
      o.Help = true;
    else if (takesValue && i + 1 >= argc)
      o.Refused = OptionWithoutValue(a);
    else if (a == "--open")
      o.Open = argv[++i];
    else if (a == "--screenshot")
      o.Screenshot = argv[++i];
    else if (a == "--root")
      ++i;  // read by the folder rules
    else if (a.rfind("--root=", 0) == 0)
      continue;
    else if (IsLongOption(a))
      o.Refused = UnknownOption(a);
  }
  // Arguments matching no branch, such as "-style", are passed over silently.
  return o;
}

const char* CdsEditUsage() {
  return "usage: cdsedit [--root DIR] [--open TABLE] [--screenshot FILE.png]\n"
         "The table editor: it opens in the db folder of the root (--root DIR, else VX_ROOT, else\n"
         "the folder above the program's bin folder). A double click on a table loads it; \"Save\"\n"
         "writes it back to the file it came from.\n"
         "  --root DIR             the root folder\n"
         "  --open TABLE           load a table of the db folder (Portfols.cds), or the table\n"
         "                         file a path names, at start; a name of no file ends the\n"
         "                         program with status 1\n"
         "  --screenshot FILE.png  save a picture of the window once it is painted, then end\n"
         "  --help                 print this text and end\n";
}

}  // namespace vx
