/*
 * Gives the host's commands their default behaviour, for windows that run without a main window or
 * with a host that does not override them. Most tool commands take the same path: a tool is made
 * for the window's pane, the current one is ended, and the new one becomes current with the pane
 * in drawing mode. Services may be absent, so the commands that need a dialog or palette test for
 * it first.
 */
#include "charts/window/ui/ShellHost.h"

#include "charts/live/SharedBarFeed.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ChartWindowRules.h"
#include "tools/EraseTool.h"
#include "core/settings/Folders.h"
#include "core/services/IndicatorServices.h"
#include "tools/LineTool.h"
#include "core/services/MessagePrompt.h"
#include "tools/ParallelTool.h"
#include "charts/tooldock/ToolButtons.h"
#include "tools/ToolCatalogue.h"
#include "core/services/ToolServices.h"
#include "platform/ini/IniFile.h"

namespace vx {

void IShellHost::CrosshairCommand(TChartChildWindow& window) { window.ToggleCrosshair(); }

void IShellHost::EndCurrentTool() {
  TVxChartBox* box = ActiveChartBox();
  // Without an active price pane this returns before EndCurrentLineTool, so a current tool is left
  // as it is.
  if (!box) return;
  const int mode = box->State.MouseMode;
  // These three modes survive the end of a drawing tool; every other one falls back to the arrow.
  if (mode != mmCompareSwings && mode != mmTimeBetweenDates && mode != mmFuturePastDates)
    box->State.MouseMode = mmArrow;
  EndCurrentLineTool();
}

void IShellHost::DefaultMouseModeCommand() { EndCurrentTool(); }

void IShellHost::TellFeedRefusal(const std::string& text, bool inBox) {
  ReportFeedRefusal(text, inBox);
}

void IShellHost::TellLiveRefusal(const std::string& text) { ReportFeedRefusal(text, false); }

void IShellHost::OverlayCommand(const std::string& elementName) {
  // Does nothing when no overlay dialog is registered. The pane passed on is null when no chart is
  // active.
  if (const auto& dialog = IndicatorsOf(Services()).OverlayDialog)
    dialog(elementName, ActiveChartBox(), nullptr);
}

void IShellHost::EraseAllCommand(TChartChildWindow& window) {
  if (ShowMessageDialog(kEraseAllQuestion, mtConfirmation, mbYes | mbNo | mbSafeDefault) == mrYes) {
    CurrentLineTool().reset();  // it may hold an object of the chart
    TEraseTool(window.ToolPane(), emAll).EraseAll();
    window.ArrangePanes();
  }
  // Also runs when the user answers No, so the command leaves the current tool either way.
  DefaultMouseModeCommand();
}

namespace {

// The tool becomes the current one on the window's pane.
bool StartTool(IShellHost& host, TChartChildWindow& window, std::unique_ptr<TLineTool> tool) {
  // A tool that could not be made changes nothing: the current tool and the mouse mode stay.
  if (!tool) return false;
  // Must come before the two steps below, because it ends whatever tool is current and may set the
  // mode to the arrow.
  host.EndCurrentTool();
  CurrentLineTool() = std::move(tool);
  window.ChartBox->State.MouseMode = mmDrawingTool;
  return true;
}

}  // namespace

void IShellHost::StartEraser(TChartChildWindow& window, int mode) {
  // Mode 1 erases groups and 3 keeps one; any other value, 2 included, gives the single-object
  // eraser.
  const TToolKind kind = mode == 1   ? TToolKind::EraseGroup
                         : mode == 3 ? TToolKind::EraseKeepOne
                                     : TToolKind::EraseOne;
  StartTool(*this, window, TToolFactories().Create(kind, window.ToolPane()));
}

bool IShellHost::StartParallelCopy(TChartChildWindow& window, const TLine& object) {
  // The copy is made before StartTool ends the current tool, so the object is still there to be
  // copied.
  return StartTool(*this, window, TParallelTool::CreateCopy(window.ToolPane(), object));
}

void IShellHost::StartTrainingCutoffTool(TChartChildWindow& window) {
  StartTool(*this, window, TToolFactories().Create(TToolKind::TrainingCutoff, window.ToolPane()));
}

void IShellHost::ShowCustomPriceProjection(bool automatic) {
  if (IFibPricePalette* fib = Services().ToolWindows.FibPrice)
    automatic ? fib->StartCustomPriceProjection() : fib->ShowCustomPriceProjectionMode();
}

int IShellHost::BarsToShow() const {
  // Read from the settings file at each call, so a changed entry counts from the next call on.
  return IniFile(GetVXIniPath()).ReadInteger("options", "BarsToShow", kDefaultBarsToShow);
}

IShellHost& DefaultShellHost() {
  // One host for all callers: the active pane and the cross-hair state set through it are shared
  // by every window that uses it.
  static IShellHost host;
  return host;
}

}  // namespace vx
