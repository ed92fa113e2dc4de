/*
 * Turns argv into a TVxfolioCommandLine in one pass from left to right: each word sets an option,
 * joins the positional arguments or refuses the line. The usage text is a separate literal, so an
 * option that changes has to be changed in both places.
 */
#include "apps/vxfolio/Options.h"

#include <string>

#include "platform/cli/ProgramHelp.h"

namespace vx {

TVxfolioCommandLine ReadVxfolioOptions(int argc, char** argv) {
  TVxfolioCommandLine c;
  TVxfolioOptions& o = c.Options;
  // The first refusal ends the loop, so Refused names the earliest fault. Help does not end it: a
  // bad option after --help still sets Refused.
  for (int i = 1; i < argc && c.Refused.empty(); ++i) {
    const std::string a = argv[i];
    // The next word is the value of these three. The branches below step onto it unchecked, so the
    // missing-value test must stay ahead of them.
    const bool takesValue = a == "--root" || a == "--screenshot" || a == "--action";
    if (IsHelpOption(a))
      c.Help = true;
    else if (takesValue && i + 1 >= argc)
      c.Refused = OptionWithoutValue(a);
    else if (a == "--root")
      ++i;
    else if (a.rfind("--root=", 0) == 0)
      continue;
    else if (a == "--screenshot")
      o.Screenshot = argv[++i];
    else if (a == "--action")
      o.Action = argv[++i];
    else if (IsLongOption(a))
      c.Refused = UnknownOption(a);
    else
      o.Arguments.emplace_back(a);
  }
  return c;
}

const char* VxfolioUsage() {
  return "usage: vxfolio [--root DIR] [HANDLE [SCAN]] [--screenshot FILE.png [--action CAPTION]]\n"
         "The portfolio manager on the root folder (--root DIR, else VX_ROOT, else the folder\n"
         "above the program's bin folder).\n"
         "  --root DIR             the root folder\n"
         "  HANDLE                 the number of the main program's window that starts it\n"
         "  HANDLE SCAN            the set-up scanner alone, on the first portfolio by name\n"
         "  --screenshot FILE.png  save a picture of the window once it is painted, then end\n"
         "  --action CAPTION       press the manager's button of this caption before the picture\n"
         "  --help                 print this text and end\n"
         "Arguments with one '-' (-platform NAME, -style NAME, ...) are Qt's own.\n";
}

}  // namespace vx
