// The words in which every program tells the lines of a data file that were no bars: the count,
// each reason with how many, and the first lines of each.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "marketdata/leftout/SkippedLines.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {
// Arguments come in a different order from the told text: unreadable first here, while the
// sentence names out of order, then repeated, then unreadable.
TSkippedLines Lines(TLeftOutLines unreadable, TLeftOutLines outOfOrder = {},
                    TLeftOutLines repeated = {}) {
  TSkippedLines s;
  s.Unreadable = unreadable;
  s.OutOfOrder = outOfOrder;
  s.Repeated = repeated;
  return s;
}
}  // namespace

// Each braced pair is a count and the first line numbers kept for that reason. Where the count is
// larger than the list, the text ends in dots: 181 with 2, 3, 4 gives "2, 3, 4, ...", while 3 with
// 7, 9, 12 gives "7, 9 and 12". With several reasons the sentence opens with their sum, so 97 and
// 181 are told as 278.
TEST(SkippedLinesText, TellsTheCountTheReasonsAndTheFirstLines) {
  struct Case {
    const char* Name;
    TSkippedLines Lines;
    std::string Told;
  } cases[] = {
      {"none", {}, ""},
      {"one unreadable", Lines({1, {5102}}),
       "1 line of F could not be read and was left out (line 5102)."},
      {"two unreadable", Lines({2, {7, 9}}),
       "2 lines of F could not be read and were left out (lines 7 and 9)."},
      {"three unreadable", Lines({3, {7, 9, 12}}),
       "3 lines of F could not be read and were left out (lines 7, 9 and 12)."},
      {"many unreadable", Lines({181, {2, 3, 4}}),
       "181 lines of F could not be read and were left out (lines 2, 3, 4, ...)."},
      {"one out of order", Lines({}, {1, {40}}),
       "1 line of F was out of date order and was left out (line 40)."},
      {"two out of order", Lines({}, {2, {40, 97}}),
       "2 lines of F were out of date order and were left out (lines 40 and 97)."},
      {"one repeated", Lines({}, {}, {1, {7}}),
       "1 line of F repeated a date already read and was left out (line 7)."},
      {"five repeated", Lines({}, {}, {5, {7, 8, 9}}),
       "5 lines of F repeated a date already read and were left out (lines 7, 8, 9, ...)."},
      {"out of order and unreadable", Lines({181, {2, 3, 4}}, {97, {14, 15, 16}}),
       "278 lines of F were left out: 97 out of date order (lines 14, 15, 16, ...) and 181 that "
       "could not be read (lines 2, 3, 4, ...)."},
      {"all three", Lines({1, {30}}, {2, {12, 40}}, {1, {7}}),
       "4 lines of F were left out: 2 out of date order (lines 12 and 40), 1 repeating a date "
       "already read (line 7) and 1 that could not be read (line 30)."},
      {"repeated and out of order", Lines({}, {3, {3, 4, 5}}, {2, {9, 10}}),
       "5 lines of F were left out: 3 out of date order (lines 3, 4 and 5) and 2 repeating a "
       "date already read (lines 9 and 10)."},
      {"no line numbers known", Lines({}, {2, {}}),
       "2 lines of F were out of date order and were left out."},
  };
  // The file name is passed as plain "F", so the expected strings also pin where the name goes in
  // the sentence.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SkippedLinesText("F", c.Lines), c.Told);
  }
}

// The reasons as a library call gives them (here a stand-in with the call's contract).
TEST(SkippedLinesText, AskedOfTheLibraryByReason) {
  // Static storage lets the lambda below use the map without a capture.
  static std::map<int32_t, std::pair<int32_t, std::vector<int32_t>>> given;
  given = {
      {mloUnreadable, {1, {30}}}, {mloOutOfOrder, {4, {12, 40, 41}}}, {mloRepeatedDate, {0, {}}}};
  // The answer is the full count, whether or not lines were asked for. A null array is left alone,
  // and slots beyond the known lines are set to 0.
  const TLeftOutCall call = [](int32_t reason, int32_t* lines, int32_t size) -> int32_t {
    const auto& [count, first] = given[reason];
    for (int32_t i = 0; lines && i < size; ++i)
      lines[i] = std::size_t(i) < first.size() ? first[std::size_t(i)] : 0;
    return count;
  };
  const TSkippedLines s = AskSkippedLines(call);
  // Four lines were out of order but only three are known by number, so the total below is 1 + 4 +
  // 0 = 5 and does not follow from the lists' lengths. The reason with count 0 must equal a
  // default entry.
  EXPECT_EQ(s, (Lines({1, {30}}, {4, {12, 40, 41}})));
  EXPECT_EQ(s.Count(), 5);
  // A null call, as from a library without the export, yields the empty result.
  EXPECT_EQ(AskSkippedLines(nullptr), TSkippedLines{});
}

}  // namespace vx
