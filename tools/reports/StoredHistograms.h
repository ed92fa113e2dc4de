// Saved histograms: one row per histogram in HISTGRMS.cds (number, name, chart, report kind) and
// its dated scores in HstScors.cds (custom price projections keep their price lines in
// CPPLines.cds instead). A histogram saved under a name its chart already has for the kind
// replaces the old one, which goes only once the new one is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx {

class DataSet;

struct THistogramScore {
  double Date = 0;  // days since 1899-12-30
  int32_t Score = 0;
};

struct TSavedHistogram {
  int32_t Number = 0;
  std::string Name;
  bool operator==(const TSavedHistogram&) const = default;
};

// The width of the Name field.
constexpr int kHistogramNameWidth = 24;

// The histograms of a chart and report kind, by name.
std::vector<TSavedHistogram> ListHistograms(int32_t chartNo, int32_t reportKind);

// A new histogram: its HISTGRMS.cds row (and CPPBinWidth for kind 3), then its own rows written
// by WriteRows into the second table (HstScors.cds, or CPPLines.cds for kind 3). When the second
// save fails the first row is taken back and the error passed on. Returns the new number.
int32_t SaveHistogramRows(int32_t chartNo, int32_t reportKind, const std::string& name,
                          double binWidth, const std::string& rowsTable,
                          const std::function<void(DataSet& table, int32_t number)>& writeRows);

// A time-projection histogram with its scores in the given order.
int32_t SaveHistogram(int32_t chartNo, int32_t reportKind, const std::string& name,
                      const std::vector<THistogramScore>& scores);

// How many dated scores a time-projection histogram has stored. Throws the table's error.
int32_t StoredScoreCount(int32_t histogramNumber);

// After a save: the other histograms of the chart and kind that the name stands for (the name
// cut to the field's width, any case) go.
void DeleteReplacedHistograms(int32_t chartNo, int32_t reportKind, const std::string& name,
                              int32_t keepNumber);

}  // namespace vx
