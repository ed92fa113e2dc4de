/*
 * Answers the questions that decide whether a key row applies, and carries out the command of a
 * row. Test only reads: the enabled state of menu items and dock buttons, the flags the main
 * window last applied, and the active chart window and its box. Run then takes one of two paths,
 * to a menu command's handler or to RunOwn, which passes the key's own command on to the view
 * commands, the MDI area, the workspace manager or the active chart window. Nothing is kept
 * between calls but the reference to the main window, so each call looks up the active chart
 * afresh.
 */
#include "charts/shell/ui/MainKeyCommands.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QToolButton>

#include "charts/live/ui/LiveDataPanel.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/MainCommands.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainViewCommands.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/swings/SwingsManager.h"
#include "tools/LineTool.h"

namespace vx {

TVxChartBox* TMainKeyCommands::Box() const { return main_.ActiveChartBox(); }

// The button itself: a floating tool window's session disables it beyond the command states.
bool TMainKeyCommands::DockButtonEnabled(TDockButton button) const {
  return main_.ViewButtons().Button(button)->isEnabled();
}

// Has no side effects of its own. The argument matters only to the degree and bar type tests; the
// others ignore it.
bool TMainKeyCommands::Test(TKeyTest test, int arg) const {
  using T = TKeyTest;
  using D = TDockButton;
  const auto enabled = [this](TCmd c) { return main_.Action(c)->isEnabled(); };
  // These flags are those last applied, not gathered anew here, so an answer taken from them is as
  // old as the last update of the command states.
  const TCommandStates& s = main_.CommandStates();
  TVxChartBox* box = Box();
  switch (test) {
    case T::Always:
      return true;
    // The panel's own visibility: it stays shown while full screen hides the top bar around it.
    case T::LivePanelVisible:
      // A panel not yet made counts as visible. isHidden() tells only of the widget's own hiding,
      // while isVisible() would also turn false with a hidden parent.
      return !main_.LiveDataPanel || !main_.LiveDataPanel->isHidden();
    case T::AlertListEnabled:
      return enabled(TCmd::AlertList);
    case T::NewChartEnabled:
      return main_.ViewButtons().Button(TPanelButton::NewChart)->isEnabled();
    case T::FlippingOn:
      return main_.ScreenManager().FlippingEnabled();
    case T::DrawingToolActive:
      return CurrentLineTool() != nullptr;
    case T::ChartBoxActive:
      return box != nullptr;
    case T::PrimaryDegreeEnabled:
      // Degrees count from 1 and the array from 0: 4 reads entry 3, while 0 and 5 fail the range
      // check before the array is touched.
      return arg >= 1 && arg <= 4 && main_.Commands().ActionStates().PrimaryDegree[arg - 1].Enabled;
    case T::PrintEnabled:
      return enabled(TCmd::PrintChart);
    case T::LoadPrimaryEnabled:
      return enabled(TCmd::LoadPrimarySwings);
    case T::LoadReferenceEnabled:
      return enabled(TCmd::LoadReferenceSwings);
    case T::FocusOnPricePane:
      // The chart box itself must hold the focus; a null focus widget gives false through the
      // cast.
      return dynamic_cast<TVxChartBox*>(QApplication::focusWidget()) != nullptr;
    case T::ChartBoxHasChart:
      return box && box->Chart;
    case T::PrimarySwingsLoaded:
      // The callback is tested before it is called, so a box without one counts as having no
      // primary swings.
      return box && box->HasPrimarySwings && box->HasPrimarySwings();
    case T::SwingsShown:
      return box && box->Chart && box->State.SwingsShown();
    case T::BarTypeEnabled: {
      // The order here gives the argument its meaning: 0 is candles, 2 is OHLC, 4 is color by
      // period, and 5 is refused.
      const bool types[] = {s.BarCandles, s.BarLine, s.BarOHLC, s.BarColor, s.BarColorByPeriod};
      return arg >= 0 && arg < 5 && types[arg];
    }
    case T::HideIndicatorsEnabled:
      return enabled(TCmd::HideIndicators);
    case T::ChartWindowActive:
      return main_.ActiveChartWindow() != nullptr;
    case T::SaveWorkspaceEnabled:
      return enabled(TCmd::SaveWorkspace);
    case T::ToggleSwingsEnabled:
      return DockButtonEnabled(D::ToggleSwings);
    case T::ToggleBarsEnabled:
      return DockButtonEnabled(D::ToggleBars);
    case T::TrainingButtonsVisible:
      return s.TrainingButtons;
    case T::TallerBarsEnabled:
      return DockButtonEnabled(D::TallerBars);
    case T::ShorterBarsEnabled:
      return DockButtonEnabled(D::ShorterBars);
    case T::MoreBarsEnabled:
      return DockButtonEnabled(D::MoreBars);
    case T::FewerBarsEnabled:
      return DockButtonEnabled(D::FewerBars);
    case T::UpdateAllRunning:
      return UpdateAllGuard;
  }
  // A test value without a case above counts as failed.
  return false;
}

// A menu command runs its handler whatever its item's state: the rows test what they need.
void TMainKeyCommands::Run(const TKeyCommand& command, const TKeyPress& press) {
  // TCmd::Count stands for "no menu command"; only then is the row's own action used.
  if (command.Menu != TCmd::Count)
    main_.Menus().RunHandler(command.Menu);
  else
    RunOwn(command.Own, press, command.Arg);
}

// The chart window is looked up once and may be null, in which case the actions that go through it
// do nothing. Only the marker and pivot actions use the key press, and only MoreBars and FewerBars
// use the argument.
void TMainKeyCommands::RunOwn(TKeyAction action, const TKeyPress& press, int arg) {
  using A = TKeyAction;
  TVexorMainForm& m = main_;
  TMainViewCommands& v = m.ViewCommands();
  TChartChildWindow* w = m.ActiveChartWindow();
  switch (action) {
    case A::None:
      break;
    case A::FullScreen:
      v.FullScreenSwitch();
      break;
    case A::PreviousWindow:
      m.MdiArea->activatePreviousSubWindow();
      break;
    case A::NextWindow:
      m.MdiArea->activateNextSubWindow();
      break;
    case A::ToolPageDown:
      if (TLineTool* tool = CurrentLineTool().get()) tool->KeyPageDown();
      break;
    case A::ScrollPageForward:
      // The flag is the direction: false pages forward, true pages back.
      if (w) w->ScrollOnePage(false);
      break;
    case A::ScrollPageBack:
      if (w) w->ScrollOnePage(true);
      break;
    case A::MarkerKey:
      MarkerKey(press.Key, press.Ctrl);
      break;
    case A::ShiftBarsLeft:
      v.ShiftBarsLeft();
      break;
    case A::ShiftBarsRight:
      v.ShiftBarsRight();
      break;
    case A::ZoomIn:
      v.ZoomInKey();
      break;
    case A::ZoomOut:
      v.ZoomOutKey();
      break;
    case A::ToggleFreezeScale:
      if (w) {
        w->ToggleFreezeScale();
        w->RepaintChart();
      }
      break;
    case A::ResetView:
      if (w) w->ResetScaleMargins();
      break;
    case A::ToggleGrid:
      v.ToggleGrid();
      break;
    case A::HideShowIndicatorPanes:
      v.ToggleIndicatorPanes();
      break;
    case A::ToggleTabbedPanes:
      v.ToggleTabbedPanes();
      break;
    case A::ToggleSwings:
      v.ToggleSwings();
      break;
    case A::EditPivotAtMarker:
      // The key code is narrowed to a character, so 65 arrives as 'A'.
      v.EditPivotAtMarker(static_cast<char>(press.Key));
      break;
    case A::ToggleBars:
      v.ToggleBars();
      break;
    case A::TrainingNextBar:
      v.TrainingNextBar();
      break;
    case A::ChartUp:
      v.ChartUp();
      break;
    case A::ChartDown:
      v.ChartDown();
      break;
    case A::UpdateAllCharts:
      m.ScreenManager().UpdateAllCharts();
      break;
    case A::CycleRange:
      v.CycleRange();
      break;
    case A::TallerBars:
      v.TallerBars();
      break;
    case A::ShorterBars:
      v.ShorterBars();
      break;
    case A::MoreBars:
      v.MoreBars(arg);
      break;
    case A::FewerBars:
      v.FewerBars(arg);
      break;
    case A::RangeFromMarker:
      v.RangeFromMarker();
      break;
    case A::RangeToMarker:
      v.RangeToMarker();
      break;
    case A::ShowHotBar:
      if (TVxChartBox* box = Box()) m.ShowBar(box->HotBar);
      break;
  }
}

void TMainKeyCommands::MarkerKey(int key, bool ctrl) {
  TChartChildWindow* w = main_.ActiveChartWindow();
  // Without a chart window or its cursors the key is dropped, and the swing files are not shown
  // again either.
  if (!w || !w->Cursors) return;
  TMarkerKey k = TMarkerKey::Other;
  switch (key) {
    // Matches the capital's code, 77, alone; a lowercase 'm', 109, is not taken for it.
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
      // Leaving here keeps unlisted keys from the marker, so the initial value Other is never
      // passed on.
      return;
  }
  // The marker handles the key first, so that the swing files are shown for its state after the
  // key.
  w->Cursors->Marker.HandleKey(k, ctrl);
  main_.ShowSwingFiles();
}

}  // namespace vx
