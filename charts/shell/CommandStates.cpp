/*
 * Derives the enabled and checked flags of menus and buttons from one snapshot of inputs, touching
 * no widget and keeping no state between calls. ComputeCommandStates yields nothing while a tool
 * form works, whereas ComputeActionStates always answers and tests T rule by rule. Both first mask
 * the chart inputs with the active price pane, so stale chart values cannot enable anything.
 * Smaller functions answer what single menus need when they open.
 */
#include "charts/shell/CommandStates.h"

namespace vx {

namespace {

bool Daily(const TCommandInputs& in) { return in.ChartBoxActive && in.Periodicity == 'D'; }
bool Intraday(const TCommandInputs& in) { return in.ChartBoxActive && in.Periodicity == 'I'; }

}  // namespace

// A missing primary file is reported first, whether or not a reference is loaded; the hint is
// empty only when both are.
std::string StatisticsHint(bool primary, bool reference) {
  if (!primary) return "A primary swing file is required for statistic reports.";
  if (reference) return {};
  return "Swing table reports require primary and reference swing files.";
}

std::optional<TCommandStates> ComputeCommandStates(const TCommandInputs& in) {
  // An empty optional differs from a state with all flags false, which would mean switching
  // everything off.
  if (in.T) return std::nullopt;
  // Every chart condition is false without an active price pane.
  const bool box = in.ChartBoxActive;
  const bool C = box && in.C, P = box && in.P, R = box && in.R, A = box && in.A;
  const bool D = Daily(in), I = Intraday(in);
  TCommandStates s;
  // 1
  s.NewChartButton = s.OpenWorkspaceButton = s.NewWorkspaceButton = true;
  s.FileMenu = s.ToolsMenu = true;
  // 2
  s.ChartMenu = s.IndicatorsMenu = s.StatisticsMenu = C;
  // The check is not masked with C: the display setting still shows while the button is disabled.
  s.LastBarInfoButton = {C, in.LastBarDisplay};
  s.WhatIfButton = s.LogButton = C;
  // 3
  s.StatisticsHint = StatisticsHint(P, R);
  // 4
  s.PortfolioManager = s.TradeScanner = true;
  // 5
  s.SaveTemplateAs = C && (in.IndicatorPanes || in.Overlays || in.CppAnalysis);
  // 6
  s.PrintChart = C;
  // 7
  s.LoadPrimary = C;
  // Under automatic swings the files can be neither unloaded here nor saved in step 10, though
  // loading stays possible.
  s.UnloadPrimary = C && P && !A;
  s.LoadReference = C && P;
  s.UnloadReference = C && R && !A;
  s.ManualSwingsButton = s.AutoSwingsButton = C;
  // 8
  s.EditPrimary.Enabled = C && P;
  s.EditReference.Enabled = C && R;
  bool primarySelected = in.EditPrimarySelected;
  // The selection moves to whichever file can be edited. With only the reference loaded it becomes
  // reference; with only the primary, or neither, it becomes primary; with both, the user's choice
  // stands. The second test must come last to settle the case of neither.
  if (!s.EditPrimary.Enabled && s.EditReference.Enabled) primarySelected = false;
  if (!s.EditReference.Enabled) primarySelected = true;
  s.EditPrimary.Checked = primarySelected;
  s.EditReference.Checked = !primarySelected;
  // 9
  s.EditSwingsWithMouse.Enabled = (P && primarySelected) || (R && !primarySelected);
  s.EditSwingsWithMouse.Checked = C && in.MouseMode == 7;
  // 10
  s.SavePrimary = C && P && !A && in.PrimaryModified;
  s.SavePrimaryAs = C && P && !A;
  s.SaveReference = C && R && !A && in.ReferenceModified;
  s.SaveReferenceAs = C && R && !A;
  // 11
  s.AnniversaryStatistics = s.SwingTable = C && P;
  s.Setups = s.ViewBars = s.Notes = C;
  s.CompareTwoSwings = P;
  s.TimeBetweenDates = s.FuturePastDates = C;
  // 12
  s.MoreBars = s.FewerBars = s.TallerBars = s.ShorterBars = s.ToggleBars = C;
  s.ShiftUp = s.ShiftDown = s.ShiftLeft = s.ShiftRight = C;
  s.ThinButton.Enabled = s.ThickButton.Enabled = C;
  s.ToggleSwings = P;
  s.CalendarDaysButton = C && D;
  s.PdlButton = s.DplButton = C && I;
  // 13
  s.BarOHLC = s.BarCandles = s.BarColor = s.BarLine = C;
  s.BarColorByPeriod = C && (D || I);
  if (C) {
    s.ThickButton.Checked = in.ThickBars;
    s.ThinButton.Checked = !in.ThickBars;
    const bool thickness = in.BarType == 2 || in.BarType == 4;
    // Overrides the plain C from step 12. With BarType 0 both buttons are disabled but keep
    // showing which thickness is set; with 2 or 4 they are enabled.
    s.ThinButton.Enabled = s.ThickButton.Enabled = thickness;
  }
  // 14
  s.ZoomIn = C;
  s.UnZoom = C && in.Zoomed;
  // 15
  s.DrawingButtons = C;
  s.DateCountsButton = C && !I;
  s.HotPivotsButton = {P, P && in.HotPivots};
  s.FibPriceButtons = s.FastFibTimeButton = s.AutoBox = C;
  s.AddText = s.Arrow = C;
  s.CrosshairButton = {C, C && in.Crosshair};
  // 16
  s.TrainingMode = {D || I, C && in.Training};
  // A live chart cannot be cut: its reload with a count renews the last bars and keeps the rest.
  if (C && (in.AutoUpdateDown || in.WhatIfBar || in.Live)) s.TrainingMode = {false, false};
  // Read after the reset above, so the training buttons disappear together with the mode.
  s.TrainingButtons = s.TrainingMode.Checked;
  // 17
  s.StatusBar = C;
  // 18
  s.SaveWorkspace = s.SaveWorkspaceAs = s.TileButtons = in.W;
  // A workspace that has a file name can be closed even with no window open.
  s.CloseWorkspace = in.W || in.F;
  // 19
  s.SnapToBarButton = C;
  return s;
}

TActionStates ComputeActionStates(const TCommandInputs& in) {
  const bool box = in.ChartBoxActive;
  const bool C = box && in.C, P = box && in.P, R = box && in.R, A = box && in.A;
  TActionStates a;
  a.Undo = {in.CanUndo, false};
  a.OpenLast = {true, in.OpenLast};
  // T is tested here because this function also runs while a tool form works; the reports then go
  // off.
  a.ReportVXP = a.ReportFTB = a.ReportCTP = a.ReportCPP = P && !in.T;
  a.ReportTRZ = a.ReportPRZ = P && R && !in.T;
  a.IntervalHighLow = Daily(in);
  a.LogScale = {box, box && in.LogScale};
  a.ShowPriceValues = {true, in.ShowChartIndicatorValues};
  a.ShowPaneValues = {true, in.ShowIndicatorValues};
  a.ShowAutoTimer = {true, in.TimerVisible};
  a.AlertPopup = {true, in.AlertPopup};
  a.Backup = true;
  a.FlipButtons = in.Flipping && !in.T;
  // With a what-if bar on the chart the command edits it again (and offers "Remove Bar"): the
  // bar must never be left without a way to change or remove it.
  a.WhatIf = C && !in.T;
  // A tool form only disables the command; the check keeps showing whether the indicators are
  // visible.
  a.HideIndicators = {box && !in.T, box && !in.IndicatorsHidden};
  const bool degrees = C && A && in.SwingsShown;
  for (int n = 1; n <= 4; ++n) a.PrimaryDegree[n - 1] = {degrees, degrees && in.PrimaryDegree == n};
  // There is no reference degree 1, so degree 2 sits at index 0 and degree 4 at index 2.
  for (int n = 2; n <= 4; ++n)
    a.ReferenceDegree[n - 2] = {degrees, degrees && in.ReferenceDegree == n};
  for (int b = 0; b < 5; ++b) a.WaveBand[b] = {P, P && in.WaveBandShown[b]};
  return a;
}

TWorkspacesMenuStates WorkspacesMenuStates(const TCommandInputs& in) {
  return {in.W, {true, in.Flipping}, in.Flipping};
}

// Gives -1 without an active pane because 0 is itself a bar type.
int CheckedBarType(const TCommandInputs& in) { return in.ChartBoxActive ? in.BarType : -1; }

std::array<bool, 5> CheckedOverlays(const TCommandInputs& in) {
  if (!in.ChartBoxActive) return {};
  return in.OverlayShown;
}

}  // namespace vx
