// The chart window's data updates: reloads that wait while the user works, live ticks, bars of
// the shared-memory feed, and the auto update from the data file with its retries.
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <optional>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ShellHost.h"
#include "tools/LineTool.h"
#include "core/services/ToolServices.h"
#include "platform/fs/WriteProbe.h"

namespace vx {

bool TChartChildWindow::UpdatesAllowed() const {
  TUpdateFacts f;
  f.ActiveChartWindow = Host().ActiveChartBox() == ChartBox;
  if (!f.ActiveChartWindow) return true;
  f.ActiveForm = ActiveFormKind();
  f.Crosshair = Host().CrosshairMode();
  f.DrawingTool = CurrentLineTool() != nullptr;
  f.ZoomTool = Host().ZoomTool() != nullptr;
  return vx::UpdatesAllowed(f);
}

void TChartChildWindow::ReloadBars() {
  if (!UpdatesAllowed()) {
    ReloadPending = true;
    if (!ChartBox->UpdateBlocked) {
      ChartBox->UpdateBlocked = true;
      PriceAxis->InvalidateContent();  // the axis shows the waiting mark
    }
    BlockedUpdateTimer->start();
    return;
  }
  ReloadPending = false;
  if (ChartBox->UpdateBlocked) {
    ChartBox->UpdateBlocked = false;
    PriceAxis->InvalidateContent();
  }
  if (!ChartBox->Chart) return;
  TChartView& view = ChartBox->View;
  const double first = view.FirstVisibleDate(), last = view.LastVisibleDate();
  const int before = RealBarCount();
  const bool atEnd = view.LastBar >= before;
  ChartBox->Reload();
  if (view.FirstVisibleDate() < first)
    view.SetRange(ChartBox->Chart->IndexOfDate(first), ChartBox->Chart->IndexOfDate(last));
  // A live chart showing its newest bar keeps showing it as new bars come.
  const int added = RealBarCount() - before;
  if (LiveChart && atEnd && added > 0 && view.LastBar < RealBarCount())
    view.SetRange(view.FirstBar + added, view.LastBar + added);
  RecalculateAll();
  RepaintChart();
  PassLastBarToAlerts();
}

void TChartChildWindow::BlockedUpdateTimerTick() {
  BlockedUpdateTimer->stop();
  if (ReloadPending) ReloadBars();
}

void TChartChildWindow::LiveTick() {
  if (!UpdatesAllowed()) {
    ReloadBars();
    return;
  }
  ChartBox->ReloadWithCount(1);
  RecalculateAll();
  RepaintChart();
  PassLastBarToAlerts();
}

bool TChartChildWindow::ApplyFeedBar(const std::string& symbol, const TBar& bar,
                                     std::string* refusal) {
  TChart* chart = ChartOf();
  // A chart in training ends at its cut-off: the feed's bars lie in its hidden future.
  if (!chart || ChartBox->IsTraining) return false;
  TFeedFacts f;
  auto actionOf = [&] {
    f = TFeedFacts();
    f.ChartName = chart->GetName();
    f.Key = symbol;
    f.RealBars = chart->GetRealBarCount();
    if (f.RealBars > 0) {
      f.LastDate = chart->GetLastRealBar().Date;
      f.FirstDate = chart->GetBar(1).Date;
    }
    f.BarDate = bar.Date;
    f.Close = bar.Close;
    f.LastTickClose = LastTickClose;
    return FeedBarAction(f);
  };
  TFeedAction action = actionOf();
  // The market's bar belongs after the real bars: a what-if bar goes first, or the feed would
  // write its close into the what-if bar, append behind it, or pass over the real last bar.
  const bool whatIfRemoved =
      action != TFeedAction::NotThisChart && chart->ProvisionalBar && UpdatesAllowed();
  if (whatIfRemoved) {
    RemoveWhatIfBar();
    action = actionOf();
  }
  switch (action) {
    case TFeedAction::Append:
      if (!UpdatesAllowed()) {
        ReloadBars();
        break;
      }
      chart->AppendBar(bar.Open, bar.High, bar.Low, bar.Close, bar.Volume, bar.OpenInterest,
                       bar.Date);
      RecalculateAll();
      RepaintChart();
      PassLastBarToAlerts();
      ChartBox->View.ScrollToEnd();
      RepaintChart();
      break;
    case TFeedAction::SetClose:
      LastTickClose = bar.Close;
      if (!UpdatesAllowed()) {
        ReloadBars();
        break;
      }
      chart->SetLastClose(bar.Close);
      RecalculateAll();
      RepaintChart();
      PassLastBarToAlerts();
      break;
    default:
      if (whatIfRemoved) {
        RecalculateAll();
        RepaintChart();
      }
      break;
  }
  if (refusal) *refusal = FeedRefusal(f, action);
  return FeedAnswer(action);
}

void TChartChildWindow::AddBars() {
  TChart* chart = ChartOf();
  if (!chart || !ChartBox->Chart) return;
  TChartView& view = ChartBox->View;
  const double first = view.FirstVisibleDate(), last = view.LastVisibleDate();
  chart->ExtendBars(50);
  view.SetRange(ChartBox->Chart->IndexOfDate(first), ChartBox->Chart->IndexOfDate(last));
  UpdateBarCountLabel();
  RepaintChart();
}

// ---- Auto update ----

void TChartChildWindow::SetAutoUpdate(bool on) {
  AutoUpdateButton->setChecked(on);
  UpdateTimerActionExecute();
}

void TChartChildWindow::UpdateTimerActionExecute() {
  if (ChartBox->IsTraining) {
    CurrentMessagePrompt().MessageBox("Please exit from Training Mode before using Auto Update.");
    AutoUpdateButton->setChecked(false);
    return;
  }
  const bool down = AutoUpdateButton->isChecked();
  SetLight(down ? TAutoUpdateLight::On : TAutoUpdateLight::Off);
  AutoUpdate = down;
  AutoUpdateTimer->setInterval(AutoUpdatePeriodMs());
  if (down)
    AutoUpdateTimer->start();
  else
    AutoUpdateTimer->stop();
  Host().UpdateCommandStates();
}

void TChartChildWindow::UpdateTimerActionUpdate() {
  AutoUpdateButton->setVisible(!LiveChart && Host().Services().Settings.TimerVisible);
  UpdateBarCountLabel();
}

void TChartChildWindow::UpdateBarCountLabel() {
  BarCountLabel->setText(QString::number(RealBarCount()) + QStringLiteral(" bars"));
  if (!TopPanel->isHidden()) LayoutTopPanel();
}

void TChartChildWindow::AutoUpdateTimerTick() {
  if (!UpdatesAllowed()) return;  // this tick is skipped
  AutoUpdateTimer->stop();
  AutoUpdateFromFile();
  // A failed try keeps its white light until a try succeeds.
  if (light_ != TAutoUpdateLight::Failed) SetLight(TAutoUpdateLight::On);
  if (AutoUpdate) AutoUpdateTimer->start();
}

void TChartChildWindow::AutoUpdateFromFile() {
  TChart* chart = ChartOf();
  if (!chart) return;
  // A data file another program writes is left alone until it is free; the descriptor is held
  // while the chart reloads.
  std::optional<TDenyWriteOpen> hold;
  if (NeedsFreeFileCheck(chart->GetVendor())) {
    hold.emplace(AutoUpdateFilePath(chart->GetVendor(), chart->GetDir(), chart->GetFileName()));
    if (!hold->Ok()) {
      const TAutoUpdateRetry::TBusy busy = Retry.FileBusy(AutoUpdatePeriodMs());
      if (busy.Report) {
        CurrentMessagePrompt().MessageBox(kFileInUseMessage);
      } else {
        SetLight(TAutoUpdateLight::Failed);
        if (busy.StartRetryTimer) RetryUpdateTimer->start();
      }
      return;
    }
  }
  Retry.FileFree();
  SetLight(TAutoUpdateLight::Reloading);
  // A chart in training keeps hiding the bars past its cut-off ("Update All Charts" reaches it).
  const bool reloaded = ChartBox->IsTraining ? ChartBox->ReloadBars(ChartBox->TrainingLastBar) == 0
                                             : ChartBox->Reload();
  if (reloaded) {
    ChartBox->View.ScrollToEnd();
    AfterDataChange();
  }
  SetLight(AutoUpdate ? TAutoUpdateLight::On : TAutoUpdateLight::Off);
}

}  // namespace vx
