// The chart window's top panel: the auto-update and freeze buttons, the margins and notes marks,
// the last bar's values and the live chart's bar count, placed left to right; the notes editor.
#pragma once

namespace vx {

class TChartChildWindow;

class TChartTopBar {
 public:
  explicit TChartTopBar(TChartChildWindow& w) : w_(w) {}

  // The panel's widgets, made once with the window (the window keeps them).
  void BuildTopPanel();
  // The top panel by the last-bar display option (the workspace manager's, else VX.INI's).
  void ShowTopPanelByOption();
  // The widgets placed left to right, the last bar's values filling the middle.
  void LayoutTopPanel();
  // The last bar's date and prices, the change and close red or green.
  void UpdateLastBarPanel();
  // The notes editor; both OK and Cancel count as a change of the window.
  void EditNotes();

 private:
  TChartChildWindow& w_;
};

}  // namespace vx
