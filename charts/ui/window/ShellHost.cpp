#include "ShellHost.h"

#include "ChartBox.h"
#include "ChartChild.h"
#include "ChartWindowRules.h"
#include "Folders.h"
#include "ToolServices.h"
#include "MessagePrompt.h"
#include "ini/IniFile.h"

namespace vx {

void IShellHost::CrosshairCommand(TChartChildWindow& window) { window.ToggleCrosshair(); }

void IShellHost::EndCurrentTool() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  const int mode = box->State.MouseMode;
  if (mode != mmCompareSwings && mode != mmTimeBetweenDates && mode != mmFuturePastDates)
    box->State.MouseMode = mmArrow;
  CurrentLineTool().reset();
}

void IShellHost::DefaultMouseModeCommand() { EndCurrentTool(); }

const char* const kEraseAllQuestion = "Do you want to erase ALL lines, labels and text now?";

void IShellHost::EraseAllCommand() {
  TVxChartBox* box = ActiveChartBox();
  if (box && ShowMessageDialog(kEraseAllQuestion, mtConfirmation, mbYes | mbNo) == mrYes &&
      box->RootSet().Count() > 0) {
    box->RootSet().Clear();
    box->Refresh();
  }
  DefaultMouseModeCommand();
}

void IShellHost::StartTrainingCutoffTool() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  EndCurrentTool();
  auto tool = std::make_unique<TTrainingModeCutoffTool>(
      [box](int x, int) { return box->View.BarAtColumn(x, 1, ' ').Number; });
  tool->View = &box->View;
  CurrentLineTool() = std::move(tool);
  box->State.MouseMode = mmDrawingTool;
}

void IShellHost::ShowCustomPriceProjection(bool automatic) {
  if (IFibPricePalette* fib = ToolWindows().FibPrice)
    automatic ? fib->StartCustomPriceProjection() : fib->ShowCustomPriceProjectionMode();
}

int IShellHost::BarsToShow() const {
  return IniFile(GetVXIniPath()).ReadInteger("options", "BarsToShow", kDefaultBarsToShow);
}

IShellHost& DefaultShellHost() {
  static IShellHost host;
  return host;
}

}  // namespace vx
