/*
 * Maps report kinds to short codes; rkCPP has none and takes the default branch.
 */
#include "core/services/ReportKinds.h"

namespace vx {

std::string GetReportTypeCode(int kind) {
  switch (kind) {
    case rkVXP:
      return "VXP";
    case rkFTB:
      return "FTB";
    case rkCTP:
      return "CTP";
    default:
      return {};
  }
}

}  // namespace vx
