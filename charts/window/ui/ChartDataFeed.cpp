// The chart window's data updates: reloads that wait while the user works, live ticks, bars of
// the shared-memory feed, and the auto update from the data file with its retries.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "charts/live/SharedBarFeed.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/SwingCommands.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartPaneMouse.h"
#include "charts/window/ui/ChartTopBar.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/chart/Charts.h"
#include "core/live/ChartLive.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "platform/fs/WriteProbe.h"
#include "tools/LineTool.h"

namespace vx {

namespace {

// The busy cursor over a reload, given back on every path.
class TBusyCursorScope {
 public:
  TBusyCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursorScope() { QApplication::restoreOverrideCursor(); }
  TBusyCursorScope(const TBusyCursorScope&) = delete;
  TBusyCursorScope& operator=(const TBusyCursorScope&) = delete;
};

}  // namespace

bool TChartDataFeed::UpdatesAllowed() const {
  TUpdateFacts f;
  f.ActiveChartWindow = w_.Host().ActiveChartBox() == w_.ChartBox;
  if (!f.ActiveChartWindow) return true;
  f.ActiveForm = w_.PaneMouse().ActiveFormKind();
  f.Crosshair = w_.Host().CrosshairMode();
  f.DrawingTool = CurrentLineTool() != nullptr;
  f.ZoomTool = w_.Host().ZoomTool() != nullptr;
  return vx::UpdatesAllowed(f);
}

void TChartDataFeed::ReloadBars() {
  if (!UpdatesAllowed()) {
    w_.ReloadPending = true;
    if (!w_.ChartBox->UpdateBlocked) {
      w_.ChartBox->UpdateBlocked = true;
      w_.PriceAxis->InvalidateContent();  // the axis shows the waiting mark
    }
    w_.BlockedUpdateTimer->start();
    return;
  }
  w_.ReloadPending = false;
  if (w_.ChartBox->UpdateBlocked) {
    w_.ChartBox->UpdateBlocked = false;
    w_.PriceAxis->InvalidateContent();
  }
  if (!w_.ChartBox->Chart) return;
  TChartView& view = w_.ChartBox->View;
  const double first = view.FirstVisibleDate(), last = view.LastVisibleDate();
  const int before = w_.RealBarCount();
  const bool atEnd = view.LastBar >= before;
  // A read that failed left the chart as it was, the feed's bars on it.
  if (ReadChartBars()) ReapplyFeedBars();
  if (view.FirstVisibleDate() < first)
    view.SetRange(w_.ChartBox->Chart->IndexOfDate(first), w_.ChartBox->Chart->IndexOfDate(last));
  // A live chart showing its newest bar keeps showing it as new bars come.
  const int added = w_.RealBarCount() - before;
  if (w_.LiveChart && atEnd && added > 0 && view.LastBar < w_.RealBarCount())
    view.SetRange(view.FirstBar + added, view.LastBar + added);
  RecalculateAll();
  w_.RepaintChart();
  // Each bar that waited reaches the alerts as it goes on; else the last bar read.
  if (!TakeWaitingFeedBars()) PassLastBarToAlerts();
}

void TChartDataFeed::BlockedUpdateTimerTick() {
  w_.BlockedUpdateTimer->stop();
  if (w_.ReloadPending) ReloadBars();
}

void TChartDataFeed::LiveTick() {
  if (!UpdatesAllowed()) {
    ReloadBars();
    return;
  }
  // The tick is the market's last bar, written over the chart's last: a what-if bar goes first,
  // or it would take the market's prices at a time the market has not reached.
  RemoveWhatIfBar();
  w_.ChartBox->ReloadWithCount(1);
  RecalculateAll();
  w_.RepaintChart();
  PassLastBarToAlerts();
}

namespace {

// The chart's bars of the market's: a what-if bar is none of them.
int MarketBarCount(const TChart& chart) {
  return chart.GetRealBarCount() - (chart.ProvisionalBar ? 1 : 0);
}

// The chart's last bar of the market's; none without one.
const TBar* MarketLastBar(const TChart* chart) {
  const int real = chart ? MarketBarCount(*chart) : 0;
  return real < 1 ? nullptr : &chart->GetBar(real);
}

}  // namespace

TFeedFacts TChartDataFeed::ChartFacts() const {
  const TChart* chart = w_.ChartOf();
  TFeedFacts f;
  f.ChartName = chart->GetName();
  // A bar is judged against the market's bars.
  f.RealBars = MarketBarCount(*chart);
  if (f.RealBars > 0) {
    f.LastDate = chart->GetBar(f.RealBars).Date;
    f.LastClose = chart->GetBar(f.RealBars).Close;
    f.FirstDate = chart->GetBar(1).Date;
  }
  f.LastTickClose = w_.LastTickClose;
  f.ChartInterval = chart->GetIntervalCaption();
  if (const TBarList* list = chart->BarList.get()) {
    f.TwoSeries = list->Options.Spread.IsSpread;
    // The file's own times, not the future bars' template: that one is laid out from the first
    // bar after midnight, and a session over midnight has other steps before it.
    f.DayTimes.assign(list->LoadedDayTimes.begin(), list->LoadedDayTimes.end());
    const TPeriodicity p = chart->GetPeriodicity();
    if ((p == 'W' || p == 'M') && !list->BuiltOfDays && !list->LoadedLastBars.empty())
      f.FileLastDate = list->LoadedLastBars.back().Date;
  }
  if (const auto* live = dynamic_cast<const TChartLive*>(chart))
    f.SourceBars = live->SourceBarCount();
  f.FedDays = FedDays();
  return f;
}

std::vector<double> TChartDataFeed::FedDays() const {
  const TBar* last = MarketLastBar(w_.ChartOf());
  if (!last || !SameBarValues(*last, fedBar_)) return {};
  return fedDays_;
}

TFeedAction TChartDataFeed::FeedAction(const std::string& symbol, const std::string& interval,
                                       const TBar& bar, TFeedFacts& f) const {
  f = WithFeedBar(ChartFacts(), symbol, interval, bar);
  return FeedBarAction(f);
}

void TChartDataFeed::ChangeByFeedBar(TFeedAction action, const TBar& bar) {
  TChart* chart = w_.ChartOf();
  if (!IsFeedChange(action)) return;
  std::vector<double> fed = FedDays();
  const double day = std::floor(bar.Date);
  switch (action) {
    case TFeedAction::Append:
      chart->AppendBar(bar.Open, bar.High, bar.Low, bar.Close, bar.Volume, bar.OpenInterest,
                       bar.Date);
      fed.assign(1, day);
      break;
    case TFeedAction::Fold:
      // A day before one the feed gave already leaves the later day's date and close.
      chart->FoldIntoLastBar(
          bar, std::all_of(fed.begin(), fed.end(), [&](double d) { return d < day; }));
      fed.push_back(day);
      break;
    default:
      chart->SetLastClose(bar.Close);
      break;
  }
  fedDays_ = std::move(fed);
  if (const TBar* last = MarketLastBar(chart)) fedBar_ = *last;
  // Each change leaves the feed's close on the last bar, or the close it had.
  w_.LastTickClose = fedBar_.Close;
}

TKeptFeedBar TChartDataFeed::Came(const std::string& symbol, const std::string& interval,
                                  const TBar& bar) {
  TKeptFeedBar k{symbol, interval, bar};
  if (const TChart* chart = w_.ChartOf()) StampFileEnd(k, ChartFacts(), fileLast_.Now(*chart));
  return k;
}

bool TChartDataFeed::TakeFeedBar(TKeptFeedBar k, TFeedRefusal* refusal) {
  TFeedFacts f;
  const TFeedAction action = FeedAction(k.Symbol, k.Interval, k.Bar, f);
  // The market's bar belongs after the real bars: a what-if bar goes first, or the feed would
  // write its close into the what-if bar, append behind it, or pass over the real last bar.
  // The bar was judged against the real bars, so the judgement stands.
  if (action != TFeedAction::NotThisChart && w_.ChartOf()->ProvisionalBar) {
    RemoveWhatIfBar();
    if (!IsFeedChange(action)) {
      RecalculateAll();
      w_.RepaintChart();
    }
  }
  if (refusal) *refusal = {FeedRefusal(f, action), action};
  // A close the chart has already is kept all the same: a read of the file may take the close
  // it stands on away.
  if (IsFeedChange(action) || action == TFeedAction::Unchanged) {
    k.Applied = true;
    kept_.push_back(std::move(k));
  }
  if (!IsFeedChange(action)) return FeedAnswer(action);
  ChangeByFeedBar(action, kept_.back().Bar);
  RecalculateAll();
  if (action == TFeedAction::Append) w_.ChartBox->View.ScrollToEnd();
  w_.RepaintChart();
  PassLastBarToAlerts();
  return true;
}

bool TChartDataFeed::ApplyFeedBar(const std::string& symbol, const std::string& interval,
                                  const TBar& bar, TFeedRefusal* refusal) {
  TChart* chart = w_.ChartOf();
  if (!chart) return false;
  // A chart in training ends at its cut-off, so the bar waits as under the cross-hair, to go on
  // when training ends. It is judged then, against the bars after the cut-off too: now only a bar
  // older than the cut-off's, or not this chart's, is surely refused.
  if (IsTraining()) {
    TFeedFacts f;
    const TFeedAction action = FeedAction(symbol, interval, bar, f);
    const bool refused = action == TFeedAction::NotThisChart || action == TFeedAction::Older ||
                         action == TFeedAction::UnreadInterval || action == TFeedAction::OffStep;
    if (refusal) *refusal = refused ? TFeedRefusal{FeedRefusal(f, action), action} : TFeedRefusal();
    if (refused) return false;
    kept_.push_back(Came(symbol, interval, bar));
    return true;
  }
  if (!UpdatesAllowed()) {
    // Read from the data file when updates resume, the chart would not hold this bar: it waits
    // beside it, to go on after that read in the order it came, judged then. Only what the file
    // as it is now refuses too is surely refused now: the chart's bars of the feed may give way
    // to the file by then, and the chart may show a read of the file caught part-way.
    TKeptFeedBar k = Came(symbol, interval, bar);
    TFeedFacts f;
    const TFeedAction action = FeedAction(symbol, interval, bar, f);
    const bool refused = SurelyRefusedBeforeARead(k, f, action);
    if (refusal) *refusal = refused ? TFeedRefusal{FeedRefusal(f, action), action} : TFeedRefusal();
    if (refused) return false;
    kept_.push_back(std::move(k));
    ReloadBars();
    return true;
  }
  TKeptFeedBar k = Came(symbol, interval, bar);
  // Bars that waited go first, and a file that moved on since it was read is read first: the
  // bar is judged against the file's bars, and the chart's own bars of the feed that give way
  // to them.
  if (HasWaitingFeedBars() || fileLast_.MovedOnSinceRead(*chart)) ReloadBars();
  return TakeFeedBar(std::move(k), refusal);
}

bool TChartDataFeed::HasWaitingFeedBars() const {
  return std::any_of(kept_.begin(), kept_.end(), [](const TKeptFeedBar& k) { return !k.Applied; });
}

bool TChartDataFeed::ReadChartBars() {
  // A chart in training keeps hiding the bars past its cut-off, whatever reads its file again:
  // the bars of the feed that wait go on waiting until training ends.
  if (IsTraining()) return TrainingReload(w_.ChartBox->TrainingLastBar) == 0;
  return ReadDataFile();
}

bool TChartDataFeed::ReadDataFile() {
  if (TryReadDataFile()) return true;
  // Told once, until a read succeeds: an auto update would tell it at every tick.
  if (!readFailureTold_) TellReadFailure(TReadFailureShows::BarsShown);
  return false;
}

bool TChartDataFeed::TryReadDataFile() {
  TChart* chart = w_.ChartOf();
  if (!chart) return false;
  const TDataFiles before = FindDataFiles(*chart);
  if (!w_.ChartBox->Reload()) return false;
  readFailureTold_ = false;
  fileLast_.ChartRead(*chart, before);
  return true;
}

void TChartDataFeed::TellReadFailure(TReadFailureShows shows) {
  const TChart* chart = w_.ChartOf();
  if (!chart || chart->IsLive()) return;
  readFailureTold_ = true;
  // The files of the last whole read, and those of the chart's name there now.
  std::vector<std::string> paths = fileLast_.ReadPaths();
  for (const std::string& p : FindDataFiles(*chart).Paths)
    if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) paths.push_back(chart->GetDir() + "/" + chart->GetFileName());
  CurrentMessagePrompt().MessageBox(DataFileReadFailureText(
      paths, chart->BarList ? chart->BarList->LoadResult : 0, shows));
}

void TChartDataFeed::ChartOpened() {
  // A chart in training holds its bars to the cut-off only: its file's end is read aside.
  const TChart* chart = w_.ChartOf();
  readEnd_.reset();
  if (!chart) return;
  if (IsTraining())
    fileLast_.FilesSeen(FindDataFiles(*chart));
  else
    fileLast_.ChartRead(*chart, FindDataFiles(*chart));
}

void TChartDataFeed::ReapplyFeedBars() {
  TChart* chart = w_.ChartOf();
  // A chart in training ends at its cut-off; the bars go on again when it ends.
  if (!chart || IsTraining() || chart->GetRealBarCount() < 1) return;
  w_.LastTickClose = -1;  // the bar it was set on is read again
  const TFileEnd& file = readEnd_.emplace(FileEndOf(*chart));
  const TFeedFacts read = ChartFacts();
  const TFeedBarRefused told = DropFeedBarsTheFileHolds(kept_, read, file);
  if (dropped_.empty() && !told.Why.empty()) dropped_ = FeedBarNotAddedText(told.Symbol, told.Why);
  for (TKeptFeedBar& k : kept_)
    k.HeldBack = HeldBackByShorterFile(k, WithFeedBar(read, k.Symbol, k.Interval, k.Bar), file);
  std::vector<TKeptFeedBar> applied;
  for (const TKeptFeedBar& k : kept_) {
    if (!k.Applied) continue;
    if (k.HeldBack) {
      applied.push_back(k);
      continue;
    }
    TFeedFacts f;
    TFeedAction action = FeedAction(k.Symbol, k.Interval, k.Bar, f);
    // The close the window last set was set on a bar the read took away.
    if (action == TFeedAction::Unchanged) action = TFeedAction::SetClose;
    if (!IsFeedChange(action)) {
      // A read that found the file shorter cannot take it; the next read of the whole file can.
      if (KeptForALaterRead(k, f, action, file)) applied.push_back(k);
      continue;
    }
    ChangeByFeedBar(action, k.Bar);
    applied.push_back(k);
  }
  // Bars that waited are taken after these, one by one, as if they came now.
  for (const TKeptFeedBar& k : kept_)
    if (!k.Applied) applied.push_back(k);
  kept_ = std::move(applied);
}

bool TChartDataFeed::TakeWaitingFeedBars() {
  if (IsTraining()) return false;
  std::vector<TKeptFeedBar> waiting;
  std::erase_if(kept_, [&](const TKeptFeedBar& k) {
    if (!k.Applied) waiting.push_back(k);
    return !k.Applied;
  });
  bool taken = false;
  // Told once the bars are on: a message box waits for the user.
  std::vector<std::pair<std::string, TFeedAction>> told;
  if (!dropped_.empty()) told.emplace_back(std::move(dropped_), TFeedAction::Older);
  dropped_.clear();
  // The file as the chart shows it: of the last read the bars of the feed went on after.
  const TChart* chart = w_.ChartOf();
  const TFileEnd read = readEnd_ ? *readEnd_ : chart ? FileEndOf(*chart) : TFileEnd{};
  for (TKeptFeedBar& k : waiting) {
    TFeedFacts f;
    const TFeedAction action = FeedAction(k.Symbol, k.Interval, k.Bar, f);
    if (k.HeldBack || KeptForALaterRead(k, f, action, read)) {
      // Taken, as it would have been had the chart not waited, to go on at a later read.
      k.Applied = true;
      kept_.push_back(std::move(k));
      continue;
    }
    TFeedRefusal why;
    if (TakeFeedBar(k, &why))
      taken = true;
    else if (!why.Why.empty())
      told.emplace_back(FeedBarNotAddedText(k.Symbol, why.Why), why.Kind);
  }
  for (const auto& [text, kind] : told)
    w_.Host().TellFeedRefusal(text, FirstRefusalOfItsKind(kind));
  return taken;
}

void TChartDataFeed::AddBars() {
  TChart* chart = w_.ChartOf();
  if (!chart || !w_.ChartBox->Chart) return;
  TChartView& view = w_.ChartBox->View;
  const double first = view.FirstVisibleDate(), last = view.LastVisibleDate();
  chart->ExtendBars(50);
  // A live chart read its records again: the feed's bars stand after them again.
  if (chart->IsLive()) ReapplyFeedBars();
  view.SetRange(w_.ChartBox->Chart->IndexOfDate(first), w_.ChartBox->Chart->IndexOfDate(last));
  UpdateBarCountLabel();
  TellLiveRefusals();
  w_.RepaintChart();
}

// ---- Auto update ----

void TChartDataFeed::SetAutoUpdate(bool on) {
  w_.AutoUpdateButton->setChecked(on);
  UpdateTimerActionExecute();
}

void TChartDataFeed::UpdateTimerActionExecute() {
  if (w_.ChartBox->IsTraining) {
    CurrentMessagePrompt().MessageBox("Please exit from Training Mode before using Auto Update.");
    w_.AutoUpdateButton->setChecked(false);
    return;
  }
  const bool down = w_.AutoUpdateButton->isChecked();
  w_.DataFeed().SetLight(down ? TAutoUpdateLight::On : TAutoUpdateLight::Off);
  w_.AutoUpdate = down;
  w_.AutoUpdateTimer->setInterval(AutoUpdatePeriodMs());
  if (down)
    w_.AutoUpdateTimer->start();
  else
    w_.AutoUpdateTimer->stop();
  w_.Host().UpdateCommandStates();
}

void TChartDataFeed::UpdateTimerActionUpdate() {
  w_.AutoUpdateButton->setVisible(!w_.LiveChart && w_.Host().Services().Settings.TimerVisible);
  UpdateBarCountLabel();
}

void TChartDataFeed::UpdateBarCountLabel() {
  w_.BarCountLabel->setText(QString::number(w_.RealBarCount()) + QStringLiteral(" bars"));
  if (!w_.TopPanel->isHidden()) w_.TopBar().LayoutTopPanel();
}

void TChartDataFeed::AutoUpdateTimerTick() {
  if (!UpdatesAllowed()) return;  // this tick is skipped
  w_.AutoUpdateTimer->stop();
  AutoUpdateFromFile();
  // A failed try keeps its white light until a try succeeds.
  if (light_ != TAutoUpdateLight::Failed) w_.DataFeed().SetLight(TAutoUpdateLight::On);
  if (w_.AutoUpdate) w_.AutoUpdateTimer->start();
}

void TChartDataFeed::AutoUpdateFromFile() {
  TChart* chart = w_.ChartOf();
  if (!chart) return;
  // A data file another program writes is left alone until it is free; the descriptor is held
  // while the chart reloads.
  std::optional<TDenyWriteOpen> hold;
  if (NeedsFreeFileCheck(chart->GetVendor())) {
    hold.emplace(AutoUpdateFilePath(chart->GetVendor(), chart->GetDir(), chart->GetFileName()));
    if (!hold->Ok()) {
      const TAutoUpdateRetry::TBusy busy = w_.Retry.FileBusy(AutoUpdatePeriodMs());
      if (busy.Report) {
        CurrentMessagePrompt().MessageBox(kFileInUseMessage);
      } else {
        w_.DataFeed().SetLight(TAutoUpdateLight::Failed);
        if (busy.StartRetryTimer) w_.RetryUpdateTimer->start();
      }
      return;
    }
  }
  w_.Retry.FileFree();
  w_.DataFeed().SetLight(TAutoUpdateLight::Reloading);
  // "Update All Charts" reaches a chart in training too.
  if (ReadChartBars()) {
    ReapplyFeedBars();
    w_.ChartBox->View.ScrollToEnd();
    AfterDataChange();
    TakeWaitingFeedBars();
  }
  w_.DataFeed().SetLight(w_.AutoUpdate ? TAutoUpdateLight::On : TAutoUpdateLight::Off);
}

bool TChartDataFeed::IsTraining() const { return w_.ChartBox && w_.ChartBox->IsTraining; }

void TChartDataFeed::SetTrainingMode(bool on) {
  if (on && w_.ChartBox->IsLive) return;  // a live chart shows every bar it has (see the command)
  if (on && w_.IsModified()) {
    const int answer =
        ShowMessageDialog(TrainingSaveQuestion(), mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer != mrYes && answer != mrNo) return;
    // A cancelled save, or one the user stopped to save the swing files first, starts nothing.
    if (answer == mrYes && !(w_.ScreenManager && w_.ScreenManager->SaveWorkspaceToGoOn())) return;
  }
  w_.ChartBox->IsTraining = on;
  if (on) {
    w_.ChartBox->TrainingLastBar = w_.RealBarCount();
    KeepTrainingStart();
    w_.Host().StartTrainingCutoffTool(w_);
  } else {
    std::optional<TBarListState> start = std::move(w_.ChartBox->TrainingStartBars);
    w_.ChartBox->TrainingStartBars.reset();
    const bool read = TryReadDataFile();
    // Without its file the chart is what it was before the cut-off, its feed's bars on it: the
    // bars that came in training go on after it.
    const bool restored = !read && start && w_.ChartOf();
    if (read)
      ReapplyFeedBars();
    else if (restored)
      w_.ChartOf()->RestoreBars(std::move(*start));
    AfterDataChange();
    TakeWaitingFeedBars();
    w_.Modified = true;
    // Told over the chart as it now stands; a chart given back is told of whatever was told
    // before.
    if (restored)
      TellReadFailure(TReadFailureShows::TrainingStart);
    else if (!read && !readFailureTold_)
      TellReadFailure(TReadFailureShows::BarsShown);
  }
}

void TChartDataFeed::KeepTrainingStart() {
  if (!w_.ChartBox->TrainingStartBars && w_.ChartOf())
    w_.ChartBox->TrainingStartBars = w_.ChartOf()->SaveBars();
}

int TChartDataFeed::TrainingReload(int bars) {
  // A chart put in training by other means than the command is kept as it stands at its first
  // cut-off.
  KeepTrainingStart();
  return w_.ChartBox->ReloadBars(bars);
}

void TChartDataFeed::ApplyTrainingCutoff(int bars) {
  TBusyCursorScope busy;
  w_.ChartBox->TrainingLastBar = bars;
  if (TrainingReload(bars) != 0) {
    w_.Host().SetActiveChartBox(nullptr);
    return;
  }
  AfterDataChange();
  w_.Modified = true;
  w_.ChartBox->setFocus();
}

bool TChartDataFeed::TrainingForward() { return TrainingStep(1); }

// Back from one bar would ask the chart for no bars at all and lose it: nothing happens.
bool TChartDataFeed::TrainingBack() { return TrainingStep(-1); }

bool TChartDataFeed::TrainingStep(int step) {
  const std::optional<int> cutoff = TrainingStepCutoff(w_.ChartBox->TrainingLastBar, step);
  if (!cutoff) return false;
  w_.ChartBox->TrainingLastBar = *cutoff;
  if (TrainingReload(*cutoff) != 0) {
    w_.Host().SetActiveChartBox(nullptr);
    return false;
  }
  w_.ChartBox->View.ScrollToEnd();
  AfterDataChange();
  w_.Modified = true;
  w_.Host().ShowBarValues(*w_.ChartBox, w_.ChartBox->HotBar);
  w_.ChartBox->setFocus();
  return true;
}

void TChartDataFeed::SetLight(TAutoUpdateLight light) {
  light_ = light;
  TColor c = clRed;
  switch (light) {
    case TAutoUpdateLight::Off:
      c = clRed;
      break;
    case TAutoUpdateLight::On:
      c = clGreen;
      break;
    case TAutoUpdateLight::Reloading:
      c = clYellow;
      break;
    case TAutoUpdateLight::Failed:
      c = clWhite;
      break;
  }
  SetFontColor(w_.AutoUpdateButton, c);
}

void TChartDataFeed::ReportSkippedLines() {
  TChart* chart = w_.ChartOf();
  if (!chart || !chart->BarList) return;
  const TSkippedLines& s = chart->BarList->SkippedLines;
  const std::string path = chart->GetDir() + "/" + chart->GetFileName();
  if (!w_.Host().SkippedLines().AreNews(path, s)) return;
  // Told after the load's work is done, not from inside it: a message waits for the user.
  const bool onlyUnread = s.Count() == s.Unreadable.Count;
  const std::string text =
      SkippedLinesText(chart->GetFileName(), s) +
      (onlyUnread ? "\nThe chart shows the bars of the lines that could be read."
                  : "\nThe chart shows the bars of the lines kept.");
  QTimer::singleShot(0, &w_, [text] { ShowMessageBox(text); });
}

void TChartDataFeed::PassLastBarToAlerts() {
  TChart* chart = w_.ChartOf();
  if (!chart || chart->GetRealBarCount() < 1 || chart->ProvisionalBar || IsTraining()) return;
  w_.Host().CheckNewBar(chart->GetDisplayName(), chart->GetIntervalText(), w_.ChartBox,
                        chart->GetLastRealBar());
}

void TChartDataFeed::ShowLastBars() {
  const int n = w_.RealBarCount();
  w_.ChartBox->View.SetRange(FirstOfLastBars(n, w_.Host().BarsToShow()), n);
}

void TChartDataFeed::AfterDataChange() {
  RecalculateAll();
  w_.UpdateCaption();
  w_.Ready = true;
  w_.Host().UpdateCommandStates();
  w_.Host().SyncChartButtons(w_);
  w_.FreezeScaleButton->setChecked(w_.ChartBox->FreezeScale);
  w_.DataFeed().UpdateTimerActionUpdate();
  w_.RepaintChart();
  w_.DataFeed().PassLastBarToAlerts();
}

void TChartDataFeed::RecalculateAll() {
  w_.ChartBox->AfterBarsChanged();
  w_.TopBar().UpdateLastBarPanel();
  w_.DataFeed().UpdateBarCountLabel();  // every change of the bars passes here
  // The status bar's panels show the hot bar as it now stands (a fold, a feed bar in place of
  // the what-if bar), not as it stood when the pointer last moved.
  if (const TChart* chart = w_.ChartOf(); chart && chart->GetTotalBarCount() > 0)
    w_.Host().ShowBarValues(*w_.ChartBox, w_.ChartBox->HotBar);
  w_.TimeStudyManager->RecalculatePanes();
  w_.DataFeed().ReportSkippedLines();
  TellLiveRefusals();
}

void TChartDataFeed::TellLiveRefusals() {
  if (auto* live = dynamic_cast<TChartLive*>(w_.ChartOf()))
    if (const std::string text = live->TakeRefusalText(); !text.empty())
      w_.Host().TellLiveRefusal(text);
}

int TChartDataFeed::AutoUpdatePeriodMs() const {
  return vx::AutoUpdatePeriodMs(w_.UpdateFrequency, w_.UpdateUnitSeconds);
}

}  // namespace vx
