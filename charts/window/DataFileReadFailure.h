// What the user is told when a chart's data file could not be read: the file, why in words, and
// what the chart shows meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// What a chart shows after its data file could not be read.
enum class TReadFailureShows {
  BarsShown,      // the bars it showed before the read
  TrainingStart,  // training ended: the bars it had when training began, the feed's since
};

// The words of a reader's result code (LoadResult of a bar list: 0 when the file held no bar,
// else the market data library's negative code), as the end of "... could not be read: ".
std::string ReadFailureReason(int32_t loadResult);

// The message for a chart whose data file, one of Paths (the chart's files: its data file and
// the files beside it of the same name, a text file's layout descriptor among them), could not be
// read. It names the first of them that is gone, no plain file, not to be opened or empty (the
// data before the descriptors), with why; else the data file, with the reader's reason.
std::string DataFileReadFailureText(const std::vector<std::string>& paths, int32_t loadResult,
                                    TReadFailureShows shows = TReadFailureShows::BarsShown);

}  // namespace vx
