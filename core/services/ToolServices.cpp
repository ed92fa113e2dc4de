#include "core/services/ToolServices.h"

#include "core/settings/Vxini.h"

namespace vx {

TToolWindows& ToolWindows() {
  static TToolWindows windows;
  return windows;
}

void SaveLastReportType(int kind) { WriteVXIniInteger("Sets", "LastReport", kind); }

}  // namespace vx
