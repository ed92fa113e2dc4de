#include "apps/cdsedit/Options.h"

#include <cstring>

namespace vx {

TCdsEditOptions ReadCdsEditOptions(int argc, char** argv) {
  TCdsEditOptions o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc) o.Open = argv[++i];
    else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) o.Screenshot = argv[++i];
    else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) o.Help = true;
  }
  return o;
}

const char* CdsEditUsage() {
  return "usage: cdsedit [--root DIR] [--open TABLE] [--screenshot FILE.png]\n"
         "The table editor: it opens in the db folder of the root (--root DIR, else VX_ROOT, else\n"
         "the folder above the program's bin folder). A double click on a table loads it; \"Save\"\n"
         "writes it back to the file it came from.\n"
         "  --root DIR             the root folder\n"
         "  --open TABLE           load a table of the db folder at start (Portfols.cds)\n"
         "  --screenshot FILE.png  save a picture of the window once it is painted, then end\n"
         "  --help                 print this text and end\n";
}

}  // namespace vx
