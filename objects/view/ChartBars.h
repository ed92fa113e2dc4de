// What the panes read of a chart's bars: counts, clamped bar access and the date search. The
// price pane hands its chart through this to the view, so the view and its tests need no loader.
#pragma once

#include <string>

namespace vx {

struct TBarValues {
  int Number = 0;
  double Date = 0;
  float Open = 0, High = 0, Low = 0, Close = 0, Volume = 0, OpenInterest = 0;
};

class IChartBars {
 public:
  virtual ~IChartBars() = default;
  virtual int RealBarCount() const = 0;
  virtual int TotalBarCount() const = 0;  // future bars included
  // Bar n (1-based), clamped to 1..TotalBarCount.
  virtual TBarValues Bar(int n) const = 0;
  // The bar nearest to the date (ties to the earlier search position), as the chart's date search.
  virtual int IndexOfDate(double date) const = 0;
  virtual char Periodicity() const = 0;
  // A provisional copy of the last bar is on the chart.
  virtual bool HasProvisionalBar() const { return false; }
  virtual std::string Name() const { return {}; }
  // Price-format code of the chart's prices (below 0: fractions).
  virtual int PriceFormat() const { return 2; }
  // Loads the bars again (all, or the first count records); false when the load fails.
  virtual bool Reload() { return false; }
  virtual bool ReloadWithCount(int) { return false; }
};

}  // namespace vx
