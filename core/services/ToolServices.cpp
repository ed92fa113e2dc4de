/*
 * Writes the last report kind to VX.INI as its number.
 */
#include "core/services/ToolServices.h"

#include "core/settings/Vxini.h"

namespace vx {

void SaveLastReportType(int kind) { WriteVXIniInteger("Sets", "LastReport", kind); }

}  // namespace vx
