// The portfolio manager's settings in VX.INI: the chart numbering of section "sequence" and the
// remembered folders, data sources and ASCII choices of section "Portfolio".
#pragma once

#include <string>

#include "core/settings/Vxini.h"

namespace vx {

inline constexpr const char* kSequenceSection = "sequence";
inline constexpr const char* kPortfolioSection = "Portfolio";

// [sequence] "charts": the last chart number given out.
inline constexpr TStudyOptionRec kChartSequenceKey{okInteger, "charts", 0};

// "DefaultDir" (Configuration 0) and "DefaultDir1".."DefaultDir3": a folder, the user's home
// folder when the key is missing. "DefaultType" and "DefaultType1".."DefaultType3": a data
// source's name, "CSI (name)" when missing. Configuration outside 0..3 is taken as 0.
const TSPar& DefaultDirKey(int Configuration = 0);
const TSPar& DefaultTypeKey(int Configuration = 0);

// The ASCII set-up's remembered choices, all texts of the dialog.
extern const TSPar kASCIISkip, kASCIIDate, kASCIITime, kASCIIOpen, kASCIIHigh, kASCIILow,
    kASCIIClose, kASCIIVolume, kASCIIOpenInt, kASCIIDelimiter, kASCIIExtension, kASCIIDateFormat,
    kASCIITimeFormat, kASCIIPriceFormat;

// The settings accessor of a section of the root's VX.INI.
std::string VxIniFileName();

}  // namespace vx
