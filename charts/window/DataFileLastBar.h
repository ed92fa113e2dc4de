// The last bar of a chart's data file as the file is now, without reading the chart again: what
// a bar of the feed is judged against when it comes, while the chart shows other bars (its own
// bars of the feed, a training cut-off, a read that waits).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/window/ChartWindowRules.h"
#include "core/chart/Bars.h"
#include "platform/fs/FileIdentity.h"

namespace vx {

class TChart;

// The files a chart's bars are read from, as the file system sees them: every file of the
// chart's folder named as its data file, with any extension (the vendors add their own).
struct TDataFiles {
  std::vector<std::string> Paths;
  std::vector<FileIdentity> Ids;
  int64_t ReadAt = 0;  // when they were looked at
};
TDataFiles FindDataFiles(const TChart& chart);

// The end of the file as the chart read it last: its last real bar and the file's bars it was
// made of.
TFileEnd FileEndOf(const TChart& chart);

class TDataFileLastBar {
 public:
  // The file's end, the chart's conversion to weeks or months applied. Known from the last read
  // while the files show no change; else the file is read aside (the chart keeps its bars). A
  // file that cannot be read now (away while its vendor writes it anew, cut short) leaves the
  // end last known. None when the chart has no file of its own, or the file never gave a bar.
  std::optional<TFileEnd> Now(const TChart& chart);
  // The chart has just read its whole file, its files looked at before the read began.
  void ChartRead(const TChart& chart, const TDataFiles& before);
  // Whether the file's last bar is another than the chart read last (false while no read is
  // known): the chart's own bars are not the file's any more.
  bool MovedOnSinceRead(const TChart& chart);
  void Forget() { *this = {}; }
  // The chart's files as a load that read only a part of them (a training cut-off) found them:
  // the files a failed read names until a whole read.
  void FilesSeen(const TDataFiles& files) { readPaths_ = files.Paths; }
  // The chart's files at its last read; none before one.
  const std::vector<std::string>& ReadPaths() const { return readPaths_; }

 private:
  bool known_ = false;
  TDataFiles files_;
  std::optional<TFileEnd> last_;
  bool readKnown_ = false;
  std::optional<TBar> readLast_;  // the file's last bar at the chart's last read
  std::vector<std::string> readPaths_;
};

}  // namespace vx
