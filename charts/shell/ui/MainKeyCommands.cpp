#include "charts/shell/ui/MainKeyCommands.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QToolButton>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/ui/HelpService.h"
#include "tools/LineTool.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/swings/SwingsManager.h"

namespace vx {

TVxChartBox* TMainKeyCommands::Box() const { return main_.ActiveChartBox(); }

// ---- Stage 1 ----

// The panel's own visibility: it stays shown while full screen hides the top bar around it.
bool TMainKeyCommands::LivePanelVisible() const {
  return !main_.LiveDataPanel || !main_.LiveDataPanel->isHidden();
}
bool TMainKeyCommands::AlertListEnabled() const {
  return main_.Action(TCmd::AlertList)->isEnabled();
}
bool TMainKeyCommands::NewChartEnabled() const {
  return main_.ViewButtons().Button(TPanelButton::NewChart)->isEnabled();
}
bool TMainKeyCommands::FlippingOn() const { return main_.ScreenManager().FlippingEnabled(); }
bool TMainKeyCommands::DrawingToolActive() const { return CurrentLineTool() != nullptr; }
void TMainKeyCommands::AlertListCommand() { main_.Menus().Run(TCmd::AlertList); }
void TMainKeyCommands::QuoteListCommand() { main_.Menus().Run(TCmd::QuoteList); }
void TMainKeyCommands::HelpTopics() { main_.Menus().Run(TCmd::HelpTopics); }
void TMainKeyCommands::FullScreenSwitch() { main_.FullScreenSwitch(); }
void TMainKeyCommands::NewChart() { main_.ScreenManager().OpenChartDialog(); }
void TMainKeyCommands::OpenWorkspace() { main_.ScreenManager().OpenWorkspaceDialog(); }
void TMainKeyCommands::NewWorkspace() { main_.ScreenManager().NewWorkspace(); }
void TMainKeyCommands::ActivatePreviousChild() { main_.MdiArea->activatePreviousSubWindow(); }
void TMainKeyCommands::ActivateNextChild() { main_.MdiArea->activateNextSubWindow(); }
void TMainKeyCommands::FlipPrevious() { main_.ScreenManager().FlipPrevious(); }
void TMainKeyCommands::FlipNext() { main_.ScreenManager().FlipNext(); }
void TMainKeyCommands::ToolPageDown() {
  if (TLineTool* tool = CurrentLineTool().get()) tool->KeyPageDown();
}

// ---- Stage 2 ----

bool TMainKeyCommands::ChartBoxActive() const { return Box() != nullptr; }
bool TMainKeyCommands::PrimaryDegreeEnabled(int degree) const {
  return degree >= 1 && degree <= 4 && main_.ActionStates().PrimaryDegree[degree - 1].Enabled;
}
bool TMainKeyCommands::PrintEnabled() const { return main_.Action(TCmd::PrintChart)->isEnabled(); }
bool TMainKeyCommands::LoadPrimaryEnabled() const {
  return main_.Action(TCmd::LoadPrimarySwings)->isEnabled();
}
bool TMainKeyCommands::LoadReferenceEnabled() const {
  return main_.Action(TCmd::LoadReferenceSwings)->isEnabled();
}
void TMainKeyCommands::SelectPrimaryDegree(int degree) { main_.SelectPrimaryDegree(degree); }
void TMainKeyCommands::LoadPrimarySwings() { main_.Menus().Run(TCmd::LoadPrimarySwings); }
void TMainKeyCommands::LoadReferenceSwings() { main_.Menus().Run(TCmd::LoadReferenceSwings); }

// ---- Stage 3 ----

bool TMainKeyCommands::FocusOnPricePane() const {
  return dynamic_cast<TVxChartBox*>(QApplication::focusWidget()) != nullptr;
}
bool TMainKeyCommands::ChartBoxHasChart() const { return Box() && Box()->Chart; }
bool TMainKeyCommands::PrimarySwingsLoaded() const {
  TVxChartBox* box = Box();
  return box && box->HasPrimarySwings && box->HasPrimarySwings();
}
bool TMainKeyCommands::SwingsShown() const {
  TVxChartBox* box = Box();
  return box && box->Chart && box->State.SwingsShown();
}
bool TMainKeyCommands::BarTypeEnabled(int barType) const {
  const TCommandStates& s = main_.CommandStates();
  switch (barType) {
    case 0:
      return s.BarCandles;
    case 1:
      return s.BarLine;
    case 2:
      return s.BarOHLC;
    case 3:
      return s.BarColor;
    case 4:
      return s.BarColorByPeriod;
    default:
      return false;
  }
}
bool TMainKeyCommands::HideIndicatorsEnabled() const {
  return main_.Action(TCmd::HideIndicators)->isEnabled();
}
bool TMainKeyCommands::ChartWindowActive() const { return main_.ActiveChartWindow() != nullptr; }
bool TMainKeyCommands::SaveWorkspaceEnabled() const {
  return main_.Action(TCmd::SaveWorkspace)->isEnabled();
}
bool TMainKeyCommands::ToggleSwingsEnabled() const {
  return DockButtonEnabled(TDockButton::ToggleSwings);
}
bool TMainKeyCommands::ToggleBarsEnabled() const {
  return DockButtonEnabled(TDockButton::ToggleBars);
}
bool TMainKeyCommands::TrainingButtonsVisible() const {
  return main_.CommandStates().TrainingButtons;
}
bool TMainKeyCommands::TallerBarsEnabled() const {
  return DockButtonEnabled(TDockButton::TallerBars);
}
bool TMainKeyCommands::ShorterBarsEnabled() const {
  return DockButtonEnabled(TDockButton::ShorterBars);
}
bool TMainKeyCommands::MoreBarsEnabled() const { return DockButtonEnabled(TDockButton::MoreBars); }
bool TMainKeyCommands::FewerBarsEnabled() const {
  return DockButtonEnabled(TDockButton::FewerBars);
}
// The button itself: a floating tool window's session disables it beyond the command states.
bool TMainKeyCommands::DockButtonEnabled(TDockButton button) const {
  return main_.ViewButtons().Button(button)->isEnabled();
}

void TMainKeyCommands::ScrollPageForward() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->ScrollOnePage(false);
}
void TMainKeyCommands::ScrollPageBack() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->ScrollOnePage(true);
}
void TMainKeyCommands::MarkerKey(int key, bool, bool ctrl) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  if (!w || !w->Cursors) return;
  TMarkerKey k = TMarkerKey::Other;
  switch (key) {
    case 'M':
      k = TMarkerKey::M;
      break;
    case vkHome:
      k = TMarkerKey::Home;
      break;
    case vkEnd:
      k = TMarkerKey::End;
      break;
    case vkLeft:
      k = TMarkerKey::Left;
      break;
    case vkRight:
      k = TMarkerKey::Right;
      break;
    default:
      return;
  }
  w->Cursors->Marker.HandleKey(k, ctrl);
  main_.ShowSwingFiles();
}
void TMainKeyCommands::ShiftBarsLeft() { main_.ShiftBarsLeft(); }
void TMainKeyCommands::ShiftBarsRight() { main_.ShiftBarsRight(); }
void TMainKeyCommands::ZoomIn() { main_.ZoomInKey(); }
void TMainKeyCommands::ZoomOut() { main_.ZoomOutKey(); }
void TMainKeyCommands::ToggleFreezeScale() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) {
    w->ToggleFreezeScale();
    w->RepaintChart();
  }
}
void TMainKeyCommands::ResetView() {
  if (TChartChildWindow* w = main_.ActiveChartWindow()) w->ResetScaleMargins();
}
void TMainKeyCommands::ToggleGrid() { main_.ToggleGrid(); }
void TMainKeyCommands::SetBarType(int barType) { main_.SetBarType(barType); }
void TMainKeyCommands::ToggleIndicators() { main_.HideIndicatorsCommand(); }
void TMainKeyCommands::HideShowIndicatorPanes() { main_.ToggleIndicatorPanes(); }
void TMainKeyCommands::ToggleTabbedPanes() { main_.ToggleTabbedPanes(); }
void TMainKeyCommands::SaveWorkspace() { main_.Menus().Run(TCmd::SaveWorkspace); }
void TMainKeyCommands::ToggleSwings() { main_.ToggleSwings(); }
void TMainKeyCommands::TileHorizontal() { main_.ScreenManager().TileStandard(); }
void TMainKeyCommands::TileVertical() { main_.ScreenManager().TileGrid(); }
void TMainKeyCommands::EditPivotAtMarker(char command) { main_.EditPivotAtMarker(command); }
void TMainKeyCommands::ToggleBars() { main_.ToggleBars(); }
void TMainKeyCommands::TrainingNextBar() { main_.TrainingNextBar(); }
void TMainKeyCommands::ChartUp() { main_.ChartUp(); }
void TMainKeyCommands::ChartDown() { main_.ChartDown(); }
void TMainKeyCommands::PrintChart() { main_.PrintChartCommand(); }
void TMainKeyCommands::UpdateAllCharts() { main_.ScreenManager().UpdateAllCharts(); }
void TMainKeyCommands::Undo() { main_.ScreenManager().UndoActiveWindow(); }
void TMainKeyCommands::CycleRange() { main_.CycleRange(); }
void TMainKeyCommands::TallerBars() { main_.TallerBars(); }
void TMainKeyCommands::ShorterBars() { main_.ShorterBars(); }
void TMainKeyCommands::MoreBars(int bars) { main_.MoreBars(bars); }
void TMainKeyCommands::FewerBars(int bars) { main_.FewerBars(bars); }
void TMainKeyCommands::RangeFromMarker() { main_.RangeFromMarker(); }
void TMainKeyCommands::RangeToMarker() { main_.RangeToMarker(); }

void TMainKeyCommands::ShowHotBar() {
  if (TVxChartBox* box = Box()) main_.ShowBar(box->HotBar);
}

}  // namespace vx
