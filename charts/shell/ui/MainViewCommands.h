#pragma once
// The main window's view, swing and band commands over the active chart window: the keys', the
// right dock's and the menus' way to its bars, swings, panes and scale; and the full-screen switch
// of the window's bars and docks.

namespace vx {

class TChartChildWindow;
class TVexorMainForm;

class TMainViewCommands {
 public:
  explicit TMainViewCommands(TVexorMainForm& main) : main_(main) {}

  // The active chart window, its price pane holding a chart; nullptr otherwise.
  TChartChildWindow* ActiveChartWithBars() const;
  // Repaints the active chart window.
  void RefreshActiveChart();
  void SetBarType(int barType);
  // Ends the current tool and switches the active chart window's training mode.
  void TrainingModeCommand();
  void LogScaleCommand();
  // F3: the top bar's visibility flips and the status bar, the docks and the nine menus follow.
  void FullScreenSwitch();
  bool IsFullScreen() const { return fullScreen_; }

  void TallerBars();
  void ShorterBars();
  void MoreBars(int bars);
  void FewerBars(int bars);
  void ChartUp();
  void ChartDown();
  void ShiftBarsLeft();   // scroll forward one bar
  void ShiftBarsRight();  // scroll back one bar
  void ToggleBars();
  void ToggleSwings();
  void TrainingNextBar();
  void RangeFromMarker();
  void RangeToMarker();
  void ZoomInKey();   // halves the visible range, keeping the last bar
  void ZoomOutKey();  // doubles it to the left
  void CycleRange();
  void ToggleGrid();
  void SelectPrimaryDegree(int degree);
  void SelectReferenceDegree(int degree);
  void ToggleWaveBand(int band);
  void HideIndicatorsCommand();
  void ToggleIndicatorPanes();  // all hidden or shown again
  void ToggleTabbedPanes();
  void EditPivotAtMarker(char command);

 private:
  // The degree buttons and menu items after a degree command.
  void ShowDegrees();
  TVexorMainForm& main_;
  bool fullScreen_ = false;
};

}  // namespace vx
