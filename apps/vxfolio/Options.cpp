#include "apps/vxfolio/Options.h"

#include <cstring>

namespace vx {

TVxfolioOptions ReadVxfolioOptions(int argc, char** argv) {
  TVxfolioOptions o;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--root") == 0 && hasValue)
      ++i;
    else if (std::strncmp(argv[i], "--root=", 7) == 0)
      continue;
    else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue)
      o.Screenshot = argv[++i];
    else if (std::strcmp(argv[i], "--action") == 0 && hasValue)
      o.Action = argv[++i];
    else
      o.Arguments.emplace_back(argv[i]);
  }
  return o;
}

}  // namespace vx
