// Loading a price pane's chart: what a load asks for, the loader the pane calls, and the chart
// of a chart-table row behind the pane's bar interface.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/chart/BarListOptions.h"
#include "objects/view/ChartBars.h"

namespace vx {

class TChart;

// What a load asks for: the chart-table row and the bar list's options, passed on whole; a
// loader returns the chart or nullptr when it cannot be had, and says why in Why (when given)
// where it knows more than that the file could not be opened.
struct TChartLoadRequest {
  int ChartNo = 0;
  TBarListOptions Options;
  std::string* Why = nullptr;
};
using TChartLoader = std::function<std::unique_ptr<IChartBars>(const TChartLoadRequest&)>;

// The chart of a row of the chart table, loaded as the request says; nullptr when the row is
// missing or the load fails (a file that gives no closes, or of which no line could be read, said
// so in the request's Why).
std::unique_ptr<IChartBars> LoadChartFromTable(const TChartLoadRequest& request);

// A chart behind the pane's bar interface.
class TChartBars : public IChartBars {
 public:
  explicit TChartBars(std::unique_ptr<TChart> chart);
  ~TChartBars() override;
  TChart& Chart() const { return *chart_; }

  int RealBarCount() const override;
  int TotalBarCount() const override;
  TBarValues Bar(int n) const override;
  int IndexOfDate(double date) const override;
  char Periodicity() const override;
  bool HasProvisionalBar() const override;
  std::string Name() const override;
  int PriceFormat() const override;
  bool Reload() override;
  bool ReloadWithCount(int count) override;

 private:
  std::unique_ptr<TChart> chart_;
};

}  // namespace vx
