#include "charts/window/DataFileLastBar.h"

#include <algorithm>
#include <filesystem>

#include "charts/window/ChartWindowRules.h"
#include "core/chart/Charts.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace {

// Live charts and charts without a row of the chart table have no data file to look at.
bool HasDataFile(const TChart& chart) {
  return !chart.IsLive() && chart.ChartNo > 0 && chart.BarList && chart.ChartRec;
}

// The same files looked at again.
TDataFiles LookAgain(const TDataFiles& files) {
  TDataFiles now;
  now.ReadAt = FileClockNow();
  now.Paths = files.Paths;
  for (const std::string& p : files.Paths) now.Ids.push_back(FileIdentity::Of(p));
  return now;
}

// Whether the files seen Then are still what was read, by their identities alone.
bool UnchangedSince(const TDataFiles& then, const TDataFiles& now) {
  if (then.Paths != now.Paths || then.Ids.size() != now.Ids.size()) return false;
  for (size_t i = 0; i < then.Ids.size(); ++i)
    if (!UnchangedByIdentity(then.Ids[i], then.ReadAt, now.Ids[i])) return false;
  return true;
}

}  // namespace

TDataFiles FindDataFiles(const TChart& chart) {
  TDataFiles files;
  files.ReadAt = FileClockNow();
  const std::string name = chart.GetFileName();
  if (name.empty()) return files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(chart.GetDir(), ec)) {
    const std::string entryName = entry.path().filename().string();
    const std::string stem = entryName.substr(0, entryName.find('.', 1));
    if (SameTextAscii(entryName, name) || SameTextAscii(stem, name))
      files.Paths.push_back(entry.path().string());
  }
  std::sort(files.Paths.begin(), files.Paths.end());
  for (const std::string& p : files.Paths) files.Ids.push_back(FileIdentity::Of(p));
  return files;
}

TFileEnd FileEndOf(const TChart& chart) {
  TFileEnd end;
  end.Last = chart.GetLastRealBar();
  if (chart.BarList) end.Bars = chart.BarList->LoadedLastBars;
  if (end.Bars.empty()) end.Bars.push_back(end.Last);
  const TPeriodicity p = chart.GetPeriodicity();
  end.OwnPeriods = (p == 'W' || p == 'M') && !(chart.BarList && chart.BarList->BuiltOfDays);
  return end;
}

std::optional<TFileEnd> TDataFileLastBar::Now(const TChart& chart) {
  if (!HasDataFile(chart)) return std::nullopt;
  if (known_ && !files_.Paths.empty() && UnchangedSince(files_, LookAgain(files_))) return last_;
  TDataFiles found = FindDataFiles(chart);
  // Where no file of the chart's name is found (a vendor's store of another layout, or the file
  // away while it is written anew) the end last known stands, rather than a read aside at every
  // bar; the folder is looked at again the next time.
  if (known_ && found.Paths.empty()) return last_;
  bool ok = false;
  TChart aside(chart.ChartNo, chart.BarList->Options, ok);
  known_ = true;
  if (ok && aside.GetRealBarCount() > 0) {
    last_ = FileEndOf(aside);
    files_ = std::move(found);
  } else {
    files_ = {};  // looked at again, and read, the next time
  }
  return last_;
}

void TDataFileLastBar::ChartRead(const TChart& chart, const TDataFiles& before) {
  if (!HasDataFile(chart)) return;
  known_ = true;
  files_ = before;
  last_.reset();
  if (chart.GetRealBarCount() > 0) last_ = FileEndOf(chart);
  readKnown_ = true;
  readPaths_ = before.Paths;
  readLast_.reset();
  if (last_) readLast_ = last_->Last;
}

bool TDataFileLastBar::MovedOnSinceRead(const TChart& chart) {
  if (!readKnown_) return false;
  const std::optional<TFileEnd> now = Now(chart);
  if (now.has_value() != readLast_.has_value()) return true;
  return now && !SameBarValues(now->Last, *readLast_);
}

}  // namespace vx
