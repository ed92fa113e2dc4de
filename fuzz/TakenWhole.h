// What the program writes, its readers take whole: a target that reads its own writing again
// stops at once on anything that reading left out (it would be lost at the next save).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "core/text/XmlRead.h"

namespace vx::vxfuzz {

inline void AbortUnlessTakenWhole(const TXmlRead& Read) {
  const std::vector<std::string> left = Read.LeftOut();
  if (left.empty()) return;
  std::fprintf(stderr, "its own writing read in part: %s\n", left.front().c_str());
  std::abort();
}

}  // namespace vx::vxfuzz
