/*
 * Supplies the host behaviour that needs other classes: commands act on the given window or the
 * active price pane, and OverlayCommand does nothing until an OverlayDialog is set.
 */
#include "ShellHost.h"

#include "ChartBox.h"
#include "ChartChild.h"
#include "ChartWindowRules.h"
#include "Folders.h"
#include "IndicatorServices.h"
#include "LineTool.h"
#include "ToolServices.h"
#include "ini/IniFile.h"

namespace vx {

void IShellHost::CrosshairCommand(TChartChildWindow& window) { window.ToggleCrosshair(); }

void IShellHost::EndCurrentTool() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  // The mode decides only whether the arrow comes back; the line tool is dropped in every mode.
  // Without an active pane both stay as they are.
  const int mode = box->State.MouseMode;
  if (mode != mmCompareSwings && mode != mmTimeBetweenDates && mode != mmFuturePastDates)
    box->State.MouseMode = mmArrow;
  CurrentLineTool().reset();
}

void IShellHost::DefaultMouseModeCommand() { EndCurrentTool(); }

void IShellHost::OverlayCommand(const std::string& elementName) {
  if (const auto& dialog = IndicatorServices().OverlayDialog)
    dialog(elementName, ActiveChartBox(), nullptr);
}

int IShellHost::BarsToShow() const {
  return IniFile(GetVXIniPath()).ReadInteger("options", "BarsToShow", kDefaultBarsToShow);
}

IShellHost& DefaultShellHost() {
  static IShellHost host;
  return host;
}

}  // namespace vx
