// What a record of the shared-memory bar feed must hold to be a bar. The feed program refuses
// to write anything else and the main program passes over anything else it finds, by the same
// rules.
#pragma once

#include <cstdint>
#include <string>

#include "platform/prices/ChartPriceRange.h"

namespace vx::sharebar {

// What a chart shows: prices by the chart's rule, volume and open interest 0 or from the least
// price to their most.
inline constexpr float kLeastBarValue = kLeastChartPrice;
inline constexpr float kMostBarCount = float(kMostChartCount);

// Why open, high, low, close, volume and open interest are no bar a chart can show, by the
// charts' own rule (ChartBarFault); empty when they are one.
std::string BarValuesFault(const float values[6]);

// The packed date ((year - 1900) x 10000 + month x 100 + day) and time (hours x 100 + minutes)
// of kinds 0 to 2 as a date-time; false when they are no day or no time of day.
bool PackedDateTime(int32_t date, int32_t time, double& out);
// A date-time of kinds 3 and up that is a finite date of the calendar (1 January 100 to
// 31 December 9999).
bool CalendarDateTime(double value);

}  // namespace vx::sharebar
