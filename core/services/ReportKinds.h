// The kinds of time- and price-projection report and their short codes.
#pragma once

#include <string>

namespace vx {

// 0 VXP, 1 FTB, 2 CTP (time projections), 3 CPP (custom price projection).
enum TReportKind : int { rkVXP = 0, rkFTB = 1, rkCTP = 2, rkCPP = 3 };

// "VXP", "FTB" or "CTP" for the kinds 0, 1 and 2; empty for any other.
std::string GetReportTypeCode(int kind);

}  // namespace vx
