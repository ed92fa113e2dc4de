#pragma once
// The program's keyboard commands: one dispatcher sees every key-down before the focused control
// and the menu shortcuts, and turns keys into the main window's commands in three stages (every
// key; with an active price pane; with the keyboard focus on a price pane) and a final step that
// shows the hot bar in the status bar. A key marked handled goes no further; any other key goes
// on to the focused control and the menu shortcuts.
//
// Keys are Windows virtual-key codes (letters 65-90, digits 48-57, keypad 96-111, F1-F12
// 112-123, ...): several rows name a letter and the code 32 above it (a keypad or function key),
// and both act.

namespace vx {

// What the dispatcher asks and commands: the main window, the active chart window and the
// command-state flags. Every command checks what it needs and does nothing otherwise.
class IKeyCommands {
 public:
  virtual ~IKeyCommands() = default;

  // ---- Stage 1 ----
  virtual bool LivePanelVisible() const = 0;
  virtual bool AlertListEnabled() const = 0;
  virtual bool NewChartEnabled() const = 0;
  virtual bool FlippingOn() const = 0;
  virtual bool DrawingToolActive() const = 0;
  virtual void AlertListCommand() = 0;
  virtual void QuoteListCommand() = 0;
  virtual void HelpTopics() = 0;
  // The top bar's visibility flips; the status bar, both docks and the nine menus follow it.
  virtual void FullScreenSwitch() = 0;
  virtual void NewChart() = 0;
  virtual void OpenWorkspace() = 0;
  virtual void NewWorkspace() = 0;
  virtual void ActivatePreviousChild() = 0;
  virtual void ActivateNextChild() = 0;
  virtual void FlipPrevious() = 0;
  virtual void FlipNext() = 0;
  virtual void ToolPageDown() = 0;

  // ---- Stage 2 ----
  virtual bool ChartBoxActive() const = 0;
  virtual bool PrimaryDegreeEnabled(int degree) const = 0;
  virtual bool PrintEnabled() const = 0;
  virtual bool LoadPrimaryEnabled() const = 0;
  virtual bool LoadReferenceEnabled() const = 0;
  virtual void SelectPrimaryDegree(int degree) = 0;
  virtual void LoadPrimarySwings() = 0;
  virtual void LoadReferenceSwings() = 0;

  // ---- Stage 3 ----
  virtual bool FocusOnPricePane() const = 0;
  virtual bool ChartBoxHasChart() const = 0;
  virtual bool PrimarySwingsLoaded() const = 0;
  virtual bool SwingsShown() const = 0;
  virtual bool BarTypeEnabled(int barType) const = 0;
  virtual bool HideIndicatorsEnabled() const = 0;
  virtual bool ChartWindowActive() const = 0;
  virtual bool SaveWorkspaceEnabled() const = 0;
  virtual bool ToggleSwingsEnabled() const = 0;
  virtual bool ToggleBarsEnabled() const = 0;
  virtual bool TrainingButtonsVisible() const = 0;
  virtual bool TallerBarsEnabled() const = 0;
  virtual bool ShorterBarsEnabled() const = 0;
  virtual bool MoreBarsEnabled() const = 0;
  virtual bool FewerBarsEnabled() const = 0;
  // The update-all guard: set while every chart window updates (they pump events meanwhile).
  virtual bool UpdateAllGuard() const = 0;
  virtual void SetUpdateAllGuard(bool on) = 0;

  // Scroll by the visible bars less one: forward shows later bars.
  virtual void ScrollPageForward() = 0;
  virtual void ScrollPageBack() = 0;
  // The marker's keys (M, Home, End, Left and Right), then the swing files in the status bar.
  virtual void MarkerKey(int key, bool shift, bool ctrl) = 0;
  virtual void ShiftBarsLeft() = 0;
  virtual void ShiftBarsRight() = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void ToggleFreezeScale() = 0;
  virtual void ResetView() = 0;
  virtual void ToggleGrid() = 0;
  virtual void SetBarType(int barType) = 0;
  virtual void ToggleIndicators() = 0;        // the hide-indicators action
  virtual void HideShowIndicatorPanes() = 0;  // Ctrl+T
  virtual void ToggleTabbedPanes() = 0;       // T
  virtual void SaveWorkspace() = 0;
  virtual void ToggleSwings() = 0;
  virtual void TileHorizontal() = 0;
  virtual void TileVertical() = 0;
  // The pivot edit at the marker: '.' (Delete) deletes, 'H'/'h' inserts a high, 'L'/'l' a low;
  // then the command states and a refresh.
  virtual void EditPivotAtMarker(char command) = 0;
  virtual void ToggleBars() = 0;
  virtual void TrainingNextBar() = 0;
  virtual void ChartUp() = 0;
  virtual void ChartDown() = 0;
  virtual void PrintChart() = 0;
  virtual void UpdateAllCharts() = 0;
  virtual void Undo() = 0;
  virtual void CycleRange() = 0;
  virtual void TallerBars() = 0;
  virtual void ShorterBars() = 0;
  virtual void MoreBars(int bars) = 0;
  virtual void FewerBars(int bars) = 0;
  virtual void RangeFromMarker() = 0;
  virtual void RangeToMarker() = 0;

  // ---- Final step ----
  virtual void ShowHotBar() = 0;
};

// Virtual-key codes the rows name.
enum TVirtualKey : int {
  vkSpace = 32,
  vkPageUp = 33,
  vkPageDown = 34,
  vkEnd = 35,
  vkHome = 36,
  vkLeft = 37,
  vkUp = 38,
  vkRight = 39,
  vkDown = 40,
  vkDelete = 46,
  vkNumpad0 = 96,
  vkMultiply = 106,
  vkAdd = 107,
  vkSeparator = 108,
  vkSubtract = 109,
  vkDecimal = 110,
  vkDivide = 111,
  vkF1 = 112,
  vkF12 = 123,
  vkComma = 188,
  vkPeriod = 190,
  vkOpenBracket = 219,
  vkCloseBracket = 221,
};

// One key-down: its code, Shift and Ctrl, and the letter test (true only for the first
// key-down of a letter key; never for a function key, so F1 and F5, whose test is inverted,
// pass it). Answers whether the key was handled.
bool Dispatch(int key, bool shift, bool ctrl, bool letterTest, IKeyCommands& commands);

}  // namespace vx
