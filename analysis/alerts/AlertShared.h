// What every alert of the run shares: the counter that numbers the compiled conditions, the
// formula table they are defined in, and the alert chart of two bars whose last bar each new bar
// and quote replaces. The main window makes one after start-up and keeps it as long as its list.
#pragma once

#include <memory>
#include <string>

namespace vx {

class IFormulaStudies;
class TChart;
class TVariables;

class TAlertShared {
 public:
  // Studies (not owned) answers the formulas' bar tests. The table is bound to the alert chart,
  // then every formula file of FormulasFolder is loaded into it (none when it is empty); a file
  // that fails to load is passed over. Now dates the alert chart's bars.
  TAlertShared(const IFormulaStudies& studies, const std::string& formulasFolder, double now);
  ~TAlertShared();
  TAlertShared(const TAlertShared&) = delete;
  TAlertShared& operator=(const TAlertShared&) = delete;

  // 1 for the first compilation of the run, a new number for every one after.
  int NextFormulaNumber() { return ++counter_; }
  TVariables& Table() { return *table_; }
  // Bar 1 stays open 5, high 7, low 11, close 13 for the whole run: a condition that looks one
  // bar back on a last-bar alert sees those values.
  TChart& AlertChart() { return *chart_; }

 private:
  int counter_ = 0;
  std::unique_ptr<TVariables> table_;
  std::unique_ptr<TChart> chart_;
};

}  // namespace vx
