// Charts for the indicator tests: the demo S&P 500 chart loaded through the chart table and the
// data library into a laid-out root, and small charts made in memory from a list of closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/chart/Charts.h"
#include "core/indicators/IndicatorCalls.h"

namespace vx::indtest {

// The demo chart (5,105 daily bars), loaded once per test program into a root that stays laid
// out (and is the programs' root) until the program ends.
const TChart& DemoChart();
const std::string& DemoRoot();
// Its row of the chart table.
int DemoChartNumber();

// A daily chart of weekday bars: close as given, open the previous close, high and low one above
// and one below the larger and smaller of the two, volume 1000 + i, open interest 500 + i.
std::unique_ptr<TChart> ChartOfCloses(const std::vector<float>& closes);
// N bars of a wave around 100.
std::unique_ptr<TChart> WaveChart(int n);

// The bars of a chart as plain columns (index 0 is bar 1).
struct Columns {
  std::vector<double> Open, High, Low, Close, Volume, OpenInterest;
  int Count() const { return int(Close.size()); }
};
Columns ColumnsOf(const TChart& chart);

// Records every failure the library calls report.
struct RecordingSink : TIndicatorFailureSink {
  std::vector<std::string> Texts;
  RecordingSink() { SetIndicatorFailureSink(this); }
  ~RecordingSink() override { SetIndicatorFailureSink(nullptr); }
  void Report(int32_t result, const std::string& label) override;
};

}  // namespace indtest
