#include "apps/cdsedit/Options.h"

#include <cstring>

namespace vx {

TCdsEditOptions ReadCdsEditOptions(int argc, char** argv) {
  TCdsEditOptions o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--open") == 0 && i + 1 < argc) o.Open = argv[++i];
    else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) o.Screenshot = argv[++i];
  }
  return o;
}

}  // namespace vx
