// The main window's alert list as the chart windows and chart objects reach it (through the
// window's host): one call that adds an alert. The alerts subsystem implements it with its list,
// set-up dialog and file; until then TRecordingAlertList keeps what it is handed, so the chart's
// alert commands work end to end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/chart/Bars.h"

class QWidget;

namespace vx {

namespace quotes {
class IQuoteClient;
}

class TVxChartBox;
class IAlertWindowModel;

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
  // The live alerts that are not connected try again (the alert window opens, the quote service
  // is back).
  virtual void Resubscribe() {}
  // The alert window's view of the list; nullptr for a list without alerts of its own.
  virtual IAlertWindowModel* WindowModel() { return nullptr; }
  // Window is one of the list's alert set-up dialogs (making or editing an alert, or a fired
  // alert's pop-up): the chart in front goes on updating under it, so the trader sets an alert
  // on the bars as they come and the alerts go on being tested meanwhile.
  virtual bool IsSetupDialog(const QWidget* /*window*/) const { return false; }
};

// One alert as the alert window shows it.
struct TAlertWindowRow {
  uint64_t Id = 0;  // what the window's commands name the alert by
  std::string Comment, Description, Triggered, Formula;
  bool Connected = true;
  bool Error = false;  // its condition does not compile or raised an error
};

// A group of the alert window: the alerts of one symbol (live full-chart alerts: of one symbol
// and interval). State 0: alerts that are not full-chart alerts; 1: full-chart alerts whose chart
// is open; 2: full-chart alerts whose chart is not open.
struct TAlertWindowGroup {
  std::string Key;
  int State = 0;
  std::vector<TAlertWindowRow> Alerts;
};

// The alert list as the alert window works it; alerts are named by their id, and an id whose
// alert has gone is passed over.
class IAlertWindowModel {
 public:
  virtual ~IAlertWindowModel() = default;
  virtual std::vector<TAlertWindowGroup> Groups() const = 0;
  // The state of a full-chart group now (1 or 2) from its first alert; 0 for other groups.
  virtual int GroupState(uint64_t firstAlert) const = 0;
  virtual bool Exists(uint64_t id) const = 0;
  virtual std::string Description(uint64_t id) const = 0;
  virtual int Count() const = 0;
  virtual bool AnyTriggered() const = 0;
  // The set-up dialog; true on OK.
  virtual bool Edit(uint64_t id) = 0;
  virtual void Delete(uint64_t id) = 0;
  virtual void DeleteTriggered() = 0;
  virtual void DeleteAll() = 0;
  // Copied's condition for Target's symbol, interval, live state, chart window and comment; false
  // when no alert was made.
  virtual bool Paste(uint64_t copied, uint64_t target) = 0;
  virtual bool CanShowChart(uint64_t id) const = 0;
  virtual void ShowChart(uint64_t id) = 0;
  virtual void Resubscribe() = 0;
};

// What the alert list asks of the main window and its workspace manager.
class IAlertListOwner {
 public:
  virtual ~IAlertListOwner() = default;
  // A chart window shows a chart of the symbol and interval.
  virtual bool IsChartOpen(const std::string& symbol, const std::string& interval) const = 0;
  virtual bool IsWindowIdOpen(const std::string& id) const = 0;
  virtual void ActivateWindowById(const std::string& id) = 0;
  // Every alert window rebuilds its tree; the main window's commands follow the list.
  virtual void RefreshAlertViews() = 0;
  virtual void FlashAlertButton() = 0;
  // The quote service's client; nullptr without one.
  virtual quotes::IQuoteClient* QuoteClient() = 0;
  // VX.INI [Alerts] popUp: a firing alert shows its dialog, else the alert button flashes.
  virtual bool PopUpAlerts() const = 0;
};

// Makes the program's alert list (the alerts' own, with their file and dialogs). Without one the
// main window keeps the recording list below.
class IAlertListMaker {
 public:
  virtual ~IAlertListMaker() = default;
  // Subscribe: live alerts subscribe to their quotes at once.
  virtual std::unique_ptr<IAlertList> MakeAlertList(IAlertListOwner& owner, bool subscribe) = 0;
  // "My Alerts", the library of saved alert conditions, modal.
  virtual void ShowMyAlertsDialog() {}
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
