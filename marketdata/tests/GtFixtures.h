// Tick files for the tick-bar reader: the 146-byte header and the tick records the tick-bar
// library reads.
#pragma once

#include <string>
#include <vector>

#include "platform/bytes/GtHeader.h"

namespace vx::mkttest {

using GtHeaderSpec = vx::gt::Header;
using GtTick = vx::gt::Tick;

std::string GtFileBytes(const GtHeaderSpec& header, const std::vector<GtTick>& ticks);

}  // namespace mkttest
