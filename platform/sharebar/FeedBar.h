// The bar a feed program is asked to write, read from the texts of its command line. Every text
// is checked before anything is written: numbers that are none or do not fit, an empty symbol,
// texts with control characters (a tab) or longer than their fields of the record, dates and
// times that are none, and values that are no bar (SharedBarCheck.h) are refused with the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sharebar/SharedBarLayout.h"

namespace vx::sharebar {

struct TFeedBarText {
  std::string Index, Symbol, Interval, Key;
  std::string Date;                 // yyyymmdd, 19000101 to 99991231
  std::string Time;                 // hhmm
  std::vector<std::string> Values;  // open, high, low, close [, volume [, open interest]]
};

struct TFeedBar {
  uint32_t Index = 0;  // the record, below kRecordCount
  TSharedBarFields Fields;
};

// The bar of the texts, with the packed date and time and the date-time both filled; false with
// the reason in Error.
bool ReadFeedBar(const TFeedBarText& text, TFeedBar& out, std::string& error);

}  // namespace vx::sharebar
