// The lines of a data file that became no bars, by why, and the words in which every program
// tells them (a chart window, the scanner's results, mktdump): one text for all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vx {

// The lines left out for one reason: how many, and the line numbers of the first of them (0
// past the count).
struct TLeftOutLines {
  static constexpr int kNamed = 3;
  int32_t Count = 0;
  std::array<int32_t, kNamed> First{};
  bool operator==(const TLeftOutLines&) const = default;
};

// Every line of a data file that was no bar, by reason. The reader keeps the first line of a
// date; the others are these.
struct TSkippedLines {
  TLeftOutLines Unreadable;  // its fields do not all read (a line cut short, rubbish)
  TLeftOutLines OutOfOrder;  // dated before the line kept before it
  TLeftOutLines Repeated;    // dated as the line kept before it: a date already read
  int32_t Count() const;
  bool operator==(const TSkippedLines&) const = default;
};

// The market data library's MktFileLeftOut, or a stand-in with its contract.
using TLeftOutCall = int32_t (*)(int32_t reason, int32_t* lines, int32_t size);
// What the file open in the library left out, asked through Call (none without one).
TSkippedLines AskSkippedLines(TLeftOutCall call);

// Empty for none; one reason: "1 line of ES.txt could not be read and was left out (line 12).",
// "2 lines of ES.txt were out of date order and were left out (lines 12 and 40).", "1 line of
// ES.txt repeated a date already read and was left out (line 7)."; more: "5 lines of ES.txt
// were left out: 3 out of date order (lines 12, 40 and 41) and 2 that could not be read (lines
// 7 and 9).". Past three lines of a reason the first three are named: "(lines 2, 3, 5, ...)".
std::string SkippedLinesText(const std::string& fileName, const TSkippedLines& skipped);

// Why a file of which no line became a bar is not taken, naming the file and its lines: "The
// data file "/d/ES.txt" holds no bar that could be read: 60 lines of ES.txt could not be read and
// were left out (lines 1, 2, 3, ...)."; "... holds no bar that could be read." when it left no
// line out.
std::string NoBarsReadText(const std::string& path, const TSkippedLines& skipped);

}  // namespace vx
