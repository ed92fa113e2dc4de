// The main window's alert list as the chart windows and chart objects reach it (through the
// window's host): one call that adds an alert. The alerts subsystem implements it with its list,
// set-up dialog and file; until then TRecordingAlertList keeps what it is handed, so the chart's
// alert commands work end to end.
#pragma once

#include <string>
#include <vector>

#include "core/chart/Bars.h"

namespace vx {

class TVxChartBox;

// The arguments of TAlertList.AddAlert, in its order.
struct TAlertRequest {
  int Kind = 1;  // 1 last bar, 4 full chart
  std::string Symbol;
  bool SetupFlag = false;
  bool NoDialog = false;
  std::string Caption;
  std::string WindowId;
  std::string Description;
  std::string FormulaText;
  std::string Condition;
  bool Live = false;
  std::string Interval;
};

class IAlertList {
 public:
  virtual ~IAlertList() = default;
  // Creates the alert (showing the set-up dialog unless NoDialog and a formula text are given),
  // adds and saves it; false when no alert was made.
  virtual bool AddAlert(const TAlertRequest& request) = 0;
  // An alert of the list has lost its live connection.
  virtual bool HasDisconnected() const { return false; }
  // A new bar of a chart: every alert of the list gets it. Pane is the price pane of the chart
  // window that shows the bar, none for a bar of the shared-memory feed.
  virtual void CheckNewBar(const std::string& /*symbol*/, const std::string& /*interval*/,
                           TVxChartBox* /*pane*/, const TBar& /*bar*/) {}
};

// Stand-in until the alerts subsystem: keeps every request it is handed and accepts it.
class TRecordingAlertList : public IAlertList {
 public:
  bool AddAlert(const TAlertRequest& request) override {
    Added.push_back(request);
    return true;
  }
  bool HasDisconnected() const override { return Disconnected; }
  void CheckNewBar(const std::string& symbol, const std::string& interval, TVxChartBox* pane,
                   const TBar& bar) override {
    Checked.push_back({symbol, interval, pane, bar});
  }
  struct TCheckedBar {
    std::string Symbol, Interval;
    TVxChartBox* Pane;
    TBar Bar;
  };
  std::vector<TAlertRequest> Added;
  std::vector<TCheckedBar> Checked;
  bool Disconnected = false;
};

}  // namespace vx
