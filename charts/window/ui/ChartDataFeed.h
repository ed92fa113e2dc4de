// The chart window's data kept current: reloads that wait while the user works, live ticks, bars
// of the shared-memory feed, the auto update from the data file with its light and retries, the
// what-if bar, the CSV export and training mode (the chart cut off at a bar and stepped on).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "charts/window/ChartWindowRules.h"
#include "charts/window/DataFileLastBar.h"
#include "charts/window/DataFileReadFailure.h"

namespace vx {

class TBar;
class TChartChildWindow;

class TChartDataFeed {
 public:
  explicit TChartDataFeed(TChartChildWindow& w) : w_(w) {}

  // ---- Updates ----
  // The last bars of the chart in view (as many as the program shows).
  void ShowLastBars();
  // Everything that follows a change of the bars: panes, caption, buttons, repaint, alerts.
  void AfterDataChange();
  void RecalculateAll();
  int AutoUpdatePeriodMs() const;
  bool UpdatesAllowed() const;
  void ReloadBars();
  void LiveTick();
  void AutoUpdateFromFile();
  // Tells the user once about lines of the data file the load left out (a file cut short).
  void ReportSkippedLines();
  // Tells the status line of the records a live chart refused of its server since last told.
  void TellLiveRefusals();
  // The last bar to the alert list, when it is the market's: a what-if bar or a chart cut off in
  // training shows a bar the market has not made, and an alert that fired on it would hold (and
  // save) a firing that never was, and be spent for the real one.
  void PassLastBarToAlerts();
  // A bar of the shared-memory feed for the chart of key Symbol, of the record's Interval: true
  // when this chart took it; a bar the chart refuses (older than its last bar, far after it, of
  // no interval, off its steps) says why in Refusal.
  bool ApplyFeedBar(const std::string& symbol, const std::string& interval, const TBar& bar,
                    TFeedRefusal* refusal = nullptr);
  // Whether a refusal of Kind the window tells is its first of that kind (told in a message box).
  bool FirstRefusalOfItsKind(TFeedAction kind) { return refusalKinds_.FirstTold(kind); }
  // The feed's bars taken since the chart was opened that its data file does not hold yet (each
  // read of the file is followed by them) belong to that chart alone.
  void ForgetFeedBars() {
    kept_.clear();
    fileLast_.Forget();
    readEnd_.reset();
  }
  // The chart was opened on its data file, read whole.
  void ChartOpened();
  void AddBars();  // "+ 50" of a live chart
  // Switches auto update on or off as a click of the button does.
  void SetAutoUpdate(bool on);
  void UpdateTimerActionExecute();
  void UpdateTimerActionUpdate();
  void AutoUpdateTimerTick();
  void BlockedUpdateTimerTick();
  // The live panel's real bar count and " bars", its label sized to the text.
  void UpdateBarCountLabel();
  void SetLight(TAutoUpdateLight light);
  TAutoUpdateLight Light() const { return light_; }
  // The right-button press on the auto-update button: "Auto Update Options" with the window's
  // values; OK takes the new ones (and a running timer its new period).
  void EditAutoUpdateOptions();

  // ---- What-if bar and export ----
  // Adds the provisional bar (once) and edits its prices in "Set What-If Bar Prices".
  void EditWhatIfPrices();
  // AfterDataChange, then the focus to the price pane.
  void FocusAfterChange();
  // Takes the what-if bar off the chart (nothing without one), the future bars made again.
  void RemoveWhatIfBar();
  // "Export bars as CSV...": every real bar.
  void ExportBarsAsCsv();

  // ---- Training ----
  bool IsTraining() const;
  void SetTrainingMode(bool on);
  // The training cut-off tool finished on a bar: the chart keeps its first Bars bars.
  void ApplyTrainingCutoff(int bars);
  // One bar more or fewer; false when the reload failed (or there is no bar fewer to show).
  bool TrainingForward();
  bool TrainingBack();

 private:
  bool TrainingStep(int step);
  // Keeps the chart's bars as they stand as those training began with, unless it has them.
  void KeepTrainingStart();
  // The chart cut to its first Bars bars (ReloadBars' answer), kept as it stood before the first
  // cut of a training.
  int TrainingReload(int bars);
  // The chart's facts for the feed, of its real bars (a what-if bar is none of them).
  TFeedFacts ChartFacts() const;
  TFeedAction FeedAction(const std::string& symbol, const std::string& interval, const TBar& bar,
                         TFeedFacts& f) const;
  void ChangeByFeedBar(TFeedAction action, const TBar& bar);
  // The days the feed put into the chart's last real bar, while that bar stands as they left it:
  // a bar changed otherwise since (read from the file anew) holds days the feed did not give.
  std::vector<double> FedDays() const;
  // The bar as it came, with the data file's last bar of that moment.
  TKeptFeedBar Came(const std::string& symbol, const std::string& interval, const TBar& bar);
  // Takes the bar with updates allowed: changes the chart, shows it, passes it to the alerts.
  bool TakeFeedBar(TKeptFeedBar bar, TFeedRefusal* refusal);
  bool HasWaitingFeedBars() const;
  // The chart's data file read again: to the cut-off in training, else whole (ReadDataFile);
  // false when the read failed.
  bool ReadChartBars();
  // The whole data file read again (not a training cut-off); false when the read failed, told
  // once until a read succeeds.
  bool ReadDataFile();
  // The same read, not told.
  bool TryReadDataFile();
  // Tells the user that the chart's data file could not be read, and what the chart shows.
  void TellReadFailure(TReadFailureShows shows);
  // After a read of the data file: the bars taken before go on again, quietly.
  void ReapplyFeedBars();
  // Then the bars that waited, each as it would have gone on; true when one did. Each bar refused
  // on the way, and the first refused by the read before, is told.
  bool TakeWaitingFeedBars();

  TChartChildWindow& w_;
  TAutoUpdateLight light_ = TAutoUpdateLight::Off;
  std::vector<TKeptFeedBar> kept_;
  std::vector<double> fedDays_;  // see FedDays
  TBar fedBar_;                  // the last real bar as the feed's last change left it
  TDataFileLastBar fileLast_;
  // The end of the file as the last read the feed's bars went on after gave it.
  std::optional<TFileEnd> readEnd_;
  std::string dropped_;  // the first kept bar a read refused, told with the bars that waited
  TFeedRefusalKinds refusalKinds_;
  bool readFailureTold_ = false;
};

}  // namespace vx
