// The readers' little-endian fields are the shared ones of the platform layer.
#pragma once

#include "platform/bytes/LittleEndian.h"

namespace vx::mkt {
namespace le = vx::le;
}  // namespace mkt
