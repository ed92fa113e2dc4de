// Where a price pane's bars come from: a chart of the table from a date or the last bars up to
// the settings' cut-off, a live chart of the quote service, a reload with a bar count and the
// bars a training chart adds. The hourglass shows while a chart loads.
#pragma once

#include <string>

#include "objects/view/ChartLoad.h"

namespace vx {

class TVxChartBox;

class TChartBoxLoader {
 public:
  explicit TChartBoxLoader(TVxChartBox& box) : box_(box) {}

  // The settings' cut-off of bars and the load mode (2 from a start date, else 1).
  bool GetLoadParams(bool hasStartDate, int& maxBars, int& loadMode) const;
  int LoadChart(int chartNo, char chartType, double startDate, int maxBars, int loadMode);
  // Why the last LoadChart failed, where the loader knew more than that the file could not be
  // opened (a file that gives no closes); empty otherwise.
  const std::string& Failure() const { return failure_; }
  int LoadFromDate(double date);
  int OpenChart(int chartNo, char chartType, const TSpreadSpec& spread = {});
  int LoadLiveChart(const std::string& symbol, const std::string& interval, char chartType,
                    int barCount, bool allSessions);
  // A live spread keeps the operation and factors only: its second series is not read.
  int OpenLiveChart(const std::string& symbol, const std::string& interval, bool allSessions,
                    char chartType, const TSpreadSpec& spread = {});
  int ReloadBars(int n);
  bool TrainingAddBars(int n);

 private:
  TVxChartBox& box_;
  std::string failure_;
};

extern const char* const kBadChartNoMessage;

// Now as a date-time (days since 1899-12-30), in local time: where loads up to today end.
double TodayDateTime();

}  // namespace vx
