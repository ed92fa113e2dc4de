/*
 * Runs the view, swing and pane commands on whichever chart is active at the moment of the call.
 * No command keeps a chart pointer: it asks the main window again, and the chart part is skipped
 * when there is none. The usual path is to change a setting on the price pane or its view, then
 * repaint, since the picture follows the changed state; commands that buttons or menu items
 * reflect also refresh the actions or command states. The full-screen flag is the only state held
 * here.
 */
#include "charts/shell/ui/MainViewCommands.h"

#include <QAction>
#include <QMenu>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/swings/SwingsManager.h"

namespace vx {

namespace {

// A display-state switch of the pane; the cross-hair comes off for the repaint and back after.
template <class Switch>
void SwitchAndRepaint(TChartChildWindow& w, Switch change) {
  TVxChartBox& box = *w.ChartBox;
  // The change reports whether it altered anything. On false the function returns before the
  // cross-hair is touched, so an unchanged state costs no repaint.
  if (!change(box.State)) return;
  // Noted before the cross-hair is hidden, so that it is drawn again only if it was on screen
  // beforehand.
  const bool cross = box.CrosshairDrawn;
  if (cross) box.HideCrosshair();
  w.RepaintChart();
  if (cross) box.DrawCrosshair();
}

}  // namespace

TChartChildWindow* TMainViewCommands::ActiveChartWithBars() const {
  TChartChildWindow* w = main_.ActiveChartWindow();
  // The tests run from the outside in, each guarding the next. A caller that gets a window back
  // may therefore use its ChartBox and Chart without testing them again.
  return w && w->ChartBox && w->ChartBox->Chart ? w : nullptr;
}

void TMainViewCommands::RefreshActiveChart() { main_.ScreenManager().PaintActiveChart(); }

void TMainViewCommands::SetBarType(int barType) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  box->State.SetBarType(barType);
  RefreshActiveChart();
  main_.UpdateCommandStates();
}

void TMainViewCommands::TrainingModeCommand() {
  main_.EndCurrentTool();
  // The tool is ended first, so it is not left active across the switch. That and the refresh of
  // the command states happen even without a chart; only the switch itself needs one.
  if (TChartChildWindow* w = ActiveChartWithBars()) w->SetTrainingMode(!w->IsTraining());
  main_.UpdateCommandStates();
}

void TMainViewCommands::LogScaleCommand() {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  box->LogScale = !box->LogScale;
  RefreshActiveChart();
  main_.UpdateActions();
}

void TMainViewCommands::FullScreenSwitch() {
  fullScreen_ = !fullScreen_;
  // Visibility follows the flag flipped above, not what the widgets show at present, so the bars,
  // docks and menus cannot get out of step with each other.
  const bool shown = !fullScreen_;
  main_.TopControlBar->setVisible(shown);
  // Leaving full screen brings the status bar back only if its own command state has it on; the
  // other bars return unconditionally.
  main_.panStatus->setVisible(shown && main_.CommandStates().StatusBar);
  main_.DocLeft->setVisible(shown);
  main_.DocRight->setVisible(shown);
  for (TMenuId m :
       {TMenuId::File, TMenuId::Edit, TMenuId::Workspaces, TMenuId::Chart, TMenuId::Reports,
        TMenuId::Indicators, TMenuId::Statistics, TMenuId::Tools, TMenuId::Help})
    main_.Menu(m)->menuAction()->setVisible(shown);
  // The panes are laid out again before the repaint, because the bars and docks have just given up
  // or taken back room.
  if (main_.ActiveChartBox()) main_.ScreenManager().RelayoutActiveChart();
  RefreshActiveChart();
}

void TMainViewCommands::TallerBars() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.NarrowMargins();
    w->RepaintChart();
  }
}

void TMainViewCommands::ShorterBars() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    // The margins fit in the main window's client height less the status bar and the top bar.
    const int limit = main_.centralWidget()->height() -
                      (main_.panStatus->isVisible() ? main_.panStatus->height() : 0) -
                      (main_.TopControlBar->isVisible() ? main_.TopControlBar->height() : 0);
    // With a central height of 800, a status bar of 20 and a top bar of 60, the limit is 720. In
    // full screen both bars are hidden and count as 0, so it is 800.
    w->ChartBox->View.WidenMarginsChecked(limit);
    w->RepaintChart();
  }
}

void TMainViewCommands::MoreBars(int bars) {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    // The count goes to the view as given; this command puts no limit on it.
    w->ChartBox->View.ExtendLeft(bars);
    w->RepaintChart();
  }
}

void TMainViewCommands::FewerBars(int bars) {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ShrinkLeft(bars);
    w->RepaintChart();
  }
}

void TMainViewCommands::ChartUp() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.MoveChartUp();
    w->RepaintChart();
  }
}

void TMainViewCommands::ChartDown() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.MoveChartDown();
    w->RepaintChart();
  }
}

void TMainViewCommands::ShiftBarsLeft() {
  if (TChartChildWindow* w = ActiveChartWithBars()) w->ScrollOneBar(false);
}

void TMainViewCommands::ShiftBarsRight() {
  if (TChartChildWindow* w = ActiveChartWithBars()) w->ScrollOneBar(true);
}

void TMainViewCommands::ToggleBars() {
  if (TChartChildWindow* w = ActiveChartWithBars())
    SwitchAndRepaint(*w, [](TVxState& s) {
      // The setter's result is returned so that SwitchAndRepaint can tell whether a repaint is
      // needed.
      return s.SetBarsVisibility(s.BarsHidden() ? vsBarsShown : vsBarsHidden);
    });
}

void TMainViewCommands::ToggleSwings() {
  if (TChartChildWindow* w = ActiveChartWithBars())
    SwitchAndRepaint(*w, [](TVxState& s) {
      return s.SetSwingsVisibility(s.SwingsShown() ? vsSwingsHidden : vsSwingsShown);
    });
}

void TMainViewCommands::TrainingNextBar() {
  // Outside training mode the command does nothing.
  if (TChartChildWindow* w = ActiveChartWithBars(); w && w->IsTraining()) w->TrainingForward();
}

void TMainViewCommands::RangeFromMarker() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.StartAtMarker();
    w->RepaintChart();
  }
}

void TMainViewCommands::RangeToMarker() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.EndAtMarker();
    w->RepaintChart();
  }
}

void TMainViewCommands::ZoomInKey() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ZoomIn();
    w->RepaintChart();
  }
}

void TMainViewCommands::ZoomOutKey() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.ZoomOut();
    w->RepaintChart();
  }
}

void TMainViewCommands::CycleRange() {
  if (TChartChildWindow* w = ActiveChartWithBars()) {
    w->ChartBox->View.CycleRange();
    w->RepaintChart();
  }
}

void TMainViewCommands::ToggleGrid() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) {
    w->ChartBox->Grid = !w->ChartBox->Grid;
    w->RepaintChart();
  }
}

void TMainViewCommands::SelectPrimaryDegree(int degree) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box || !box->Swings) return;
  box->ChangeSwings([&] {
    // Choosing the current primary degree again clears it: with 3 as primary, 3 leaves no primary
    // chosen, while 5 makes 5 the primary. The change runs inside ChangeSwings, so it must not be
    // made directly on Swings.
    if (box->Swings->PrimaryDegree == degree)
      box->Swings->ClearPrimary();
    else
      box->Swings->SetPrimary(degree);
  });
  // The marker is reset after the new primary degree is in place and before the repaint. The
  // reference command leaves the marker alone.
  box->ResetMarker();
  RefreshActiveChart();
  ShowDegrees();
}

void TMainViewCommands::SelectReferenceDegree(int degree) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box || !box->Swings) return;
  // A reference at or below the primary degree pushes the primary one down.
  box->ChangeSwings([&] {
    // The same toggle as for the primary degree: the current reference chosen again is cleared,
    // another one replaces it.
    if (box->Swings->ReferenceDegree == degree)
      box->Swings->ClearReference();
    else
      box->Swings->SetReference(degree);
  });
  RefreshActiveChart();
  ShowDegrees();
}

void TMainViewCommands::ShowDegrees() {
  // The swing panels name the degrees the chart now draws at once, not at the mouse's next move
  // over the chart; a study's title and a drawing tool's prompts stay over them.
  main_.ShowSwingFiles();
  main_.ShowStudyTitle();
  main_.ToolButtons().ShowCurrentToolPrompts();
  main_.UpdateCommandStates();
  // A tool window's session holds the command states as they were; the degree buttons, usable
  // in it, still show the degrees the chart now draws.
  if (main_.ToolFormMode()) main_.UpdateActions();
}

void TMainViewCommands::ToggleWaveBand(int band) {
  if (TVxChartBox* box = main_.ActiveChartBox()) {
    box->ToggleWaveBand(band);
    main_.UpdateActions();
  }
}

void TMainViewCommands::HideIndicatorsCommand() {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  // The flag means shown, so the command hides the overlays when it is true and brings them back
  // when it is false.
  box->ShowOverlays = !box->ShowOverlays;
  RefreshActiveChart();
  main_.UpdateActions();
}

void TMainViewCommands::ToggleIndicatorPanes() {
  // The window alone is enough here; unlike the bar commands, this one does not ask for a chart in
  // the price pane.
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w) return;
  w->ToggleAllPanes();
  w->RepaintChart();
}

void TMainViewCommands::ToggleTabbedPanes() {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w) return;
  w->TogglePanesTabbed();
  w->RepaintChart();
}

void TMainViewCommands::EditPivotAtMarker(char command) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  // The main window's EditPrimary setting is read at each call, so the edit follows the choice in
  // force at that moment. The command character is passed on as it came.
  box->EditPivotAtMarker(command, main_.EditPrimary());
  main_.UpdateCommandStates();
  RefreshActiveChart();
}

}  // namespace vx
