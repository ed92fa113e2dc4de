/*
 * Fills a price pane with bars through the loader callbacks the pane carries, and reports 0 for a
 * successful load. OpenChart and OpenLiveChart record in the pane what is to be shown, put up the
 * wait cursor, run the load and show a message if it fails. A new chart is given to the pane with
 * SetChart first and AttachLoadedChart after it. A failed table load leaves the pane without a
 * chart, while a failed live load leaves the present chart in place. The reloads change only the
 * bar count and keep the training position within the real bars.
 */
#include "charts/panes/ui/ChartBoxLoader.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <ctime>

#include "charts/panes/ui/VxChartBox.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "platform/ini/IniFile.h"

namespace vx {

const char* const kBadChartNoMessage = "System Error: Trying to create Scenario; Bad ChartNo.";

namespace {

// The hourglass while a chart loads.
class WaitCursor {
 public:
  WaitCursor() {
    // Without a QApplication no cursor is set. Qt stacks override cursors, so active_ makes sure
    // that one is taken off only if one was put on.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(Qt::WaitCursor), active_ = true;
  }
  ~WaitCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_ = false;
};

}  // namespace

double TodayDateTime() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Days since 1899-12-30 of the civil date, plus the time of day.
  const int y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year. 1 January 1900 gives day number 2415021, so the result is 2, and
  // 2.75 at 18:00.
  const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
  return static_cast<double>(jdn - 2415019) +
         (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

bool TChartBoxLoader::GetLoadParams(bool hasStartDate, int& maxBars, int& loadMode) const {
  // Read at each load, so a changed setting applies to the next one; 15700 is used where the key
  // is absent.
  maxBars = IniFile(box_.SettingsPath()).ReadInteger("Cutoff", "Auto", 15700);
  loadMode = hasStartDate ? 2 : 1;
  return true;
}

int TChartBoxLoader::LoadChart(int chartNo, char chartType, double startDate, int maxBars,
                               int loadMode) {
  // Cleared first, so that the reason for an earlier failure is not shown for this load. The
  // loader receives a pointer to it and may fill it in.
  failure_.clear();
  const TChartLoadRequest r{chartNo,
                            {chartType, box_.TickBars, static_cast<TBarLoadMode>(loadMode), maxBars,
                             startDate, box_.Spread},
                            &failure_};
  std::unique_ptr<IChartBars> chart = box_.Loader ? box_.Loader(r) : nullptr;
  if (!chart) {
    box_.SetChart(nullptr);
    return -1;
  }
  box_.SetChart(std::move(chart));
  box_.AttachLoadedChart();
  return 0;
}

int TChartBoxLoader::LoadFromDate(double date) {
  int maxBars = 0, loadMode = 0;
  if (!GetLoadParams(date != 0, maxBars, loadMode)) return -1;
  return LoadChart(box_.ChartNumber, box_.ChartType, date, maxBars, loadMode);
}

int TChartBoxLoader::OpenChart(int chartNo, char chartType, const TSpreadSpec& spread) {
  // Set before the number is checked, so the pane keeps these values even when opening fails.
  // LoadChart takes the spread from the pane, and LoadFromDate later reuses the number and type.
  box_.ChartNumber = chartNo;
  box_.ChartType = chartType;
  box_.Spread = spread;
  box_.IsLive = false;
  if (chartNo <= 0) {
    CurrentMessagePrompt().MessageBox(kBadChartNoMessage);
    return -1;
  }
  WaitCursor wait;
  int maxBars = 0, loadMode = 0;
  GetLoadParams(false, maxBars, loadMode);
  const int result = LoadChart(chartNo, chartType, TodayDateTime(), maxBars, loadMode);
  // A reason given by the loader takes precedence over the general message.
  if (result != 0 && !failure_.empty())
    CurrentMessagePrompt().MessageBox(failure_);
  else if (result != 0)
    ShowUnableToOpenFileMessage();
  return result;
}

int TChartBoxLoader::LoadLiveChart(const std::string& symbol, const std::string& interval,
                                   char chartType, int barCount, bool allSessions) {
  box_.LiveSymbol = symbol;
  box_.LiveInterval = interval;
  box_.LiveAllSessions = allSessions;
  int error = -1;
  std::unique_ptr<IChartBars> chart =
      box_.LiveLoader ? box_.LiveLoader({symbol, interval, chartType, barCount, allSessions,
                                         box_.Services().Settings.LiveBarCount},
                                        error)
                      : nullptr;
  // A missing chart is a failure even if the loader set the error to 0, so -1 is returned in that
  // case.
  if (!chart) return error != 0 ? error : -1;
  box_.SetChart(std::move(chart));
  box_.AttachLoadedChart();
  return 0;
}

int TChartBoxLoader::OpenLiveChart(const std::string& symbol, const std::string& interval,
                                   bool allSessions, char chartType, const TSpreadSpec& spread) {
  box_.Spread = spread;
  box_.Spread.Dir.clear();
  box_.Spread.File.clear();
  box_.Spread.ChartName.clear();
  box_.Spread.Vendor.clear();
  box_.IsLive = true;
  WaitCursor wait;
  const int result = LoadLiveChart(symbol, interval, chartType, -1, allSessions);
  if (result != 0) ShowCannotAccessDataFileMessage();
  return result;
}

int TChartBoxLoader::ReloadBars(int n) {
  bool ok;
  {
    // The inner block ends the wait cursor as soon as the reload is over.
    WaitCursor wait;
    ok = box_.ReloadWithCount(n);
  }
  if (!ok) return -1;
  // The position can only shrink here: 120 becomes 100 when the reloaded chart has 100 real bars,
  // while 80 stays.
  box_.TrainingLastBar = std::min(box_.TrainingLastBar, box_.Chart->RealBarCount());
  return 0;
}

bool TChartBoxLoader::TrainingAddBars(int n) {
  box_.TrainingLastBar += n;
  const bool ok = box_.ReloadWithCount(box_.TrainingLastBar);
  // Brings the raised position back to what was loaded: from 100, adding 5 asks for 105 bars, and
  // if only 103 exist it becomes 103. This runs whatever the reload returned, provided there is a
  // chart.
  if (box_.Chart) box_.TrainingLastBar = std::min(box_.TrainingLastBar, box_.Chart->RealBarCount());
  return ok;
}

}  // namespace vx
