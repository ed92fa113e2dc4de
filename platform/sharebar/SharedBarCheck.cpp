#include "platform/sharebar/SharedBarCheck.h"

#include <algorithm>
#include <cmath>

#include "platform/datetime/VxDateTime.h"

namespace vx::sharebar {

namespace {

std::string Number(float v) { return ReasonNumber(double(v)); }

}  // namespace

std::string BarValuesFault(const float v[6]) {
  static const char* const kNames[6] = {"open", "high", "low", "close", "volume", "open interest"};
  for (int i = 0; i < 4; ++i)
    if (const std::string fault = ChartPriceFault(double(v[i])); !fault.empty())
      return std::string("the ") + kNames[i] + (std::isfinite(v[i]) ? " " + Number(v[i]) : "") +
             " " + fault;
  for (int i = 4; i < 6; ++i)
    if (const std::string fault = ChartCountFault(double(v[i])); !fault.empty())
      return std::string("the ") + kNames[i] + (std::isfinite(v[i]) ? " " + Number(v[i]) : "") +
             " " + fault;
  const float open = v[0], high = v[1], low = v[2], close = v[3];
  if (high < low) return "the high " + Number(high) + " is below the low " + Number(low);
  if (high < std::max(open, close))
    return "the high " + Number(high) + " is below the " + (open > close ? "open " : "close ") +
           Number(std::max(open, close));
  if (low > std::min(open, close))
    return "the low " + Number(low) + " is above the " + (open < close ? "open " : "close ") +
           Number(std::min(open, close));
  return {};
}

bool PackedDateTime(int32_t date, int32_t time, double& out) {
  if (date <= 0 || time < 0) return false;
  const auto day = TryEncodeDate(date / 10000 + 1900, date % 10000 / 100, date % 100);
  const auto clock = TryEncodeTime(time / 100, time % 100);
  if (!day || !clock) return false;
  out = *day + *clock;
  return true;
}

bool CalendarDateTime(double value) {
  return std::isfinite(value) && value >= -657434.0 && value < 2958466.0;
}

}  // namespace vx::sharebar
