#pragma once
// Which menu items and buttons are enabled, checked, down and shown, as a pure function of the
// state of the active chart and the workspace: UpdateCommandStates in its nineteen steps, the
// update rules of the menu actions and the opening rules of the Workspaces, Chart and
// Indicators menus. The main window gathers the inputs, calls these and applies the flags; the
// tool docks and the live panel read the same flags.
#include <array>
#include <optional>
#include <string>

namespace vx {

// What the rules read. All chart conditions are false when no price pane is active.
struct TCommandInputs {
  bool ChartBoxActive = false;  // a chart window's price pane is the active one
  bool C = false;               // ... and it holds a chart
  bool P = false, R = false;    // primary, reference swings loaded
  bool A = false, M = false;    // automatic (ATR) or manual swings
  char Periodicity = ' ';       // 'D', 'I', 'W', ...
  bool W = false;               // a window is open
  bool F = false;               // the workspace has a file name
  bool T = false;               // a tool form works on the chart
  int BarType = 2;              // 0 candles, 1 line, 2 OHLC, 3 colour bars, 4 colour by period
  bool ThickBars = false;
  bool Zoomed = false;
  bool PrimaryModified = false, ReferenceModified = false;
  bool EditPrimarySelected = true;  // the current check of "Edit Primary" (else "Edit Reference")
  int MouseMode = 0;
  bool Training = false;        // the active chart window is in training mode
  bool Live = false;            // its bars come from the quote service
  bool AutoUpdateDown = false;  // its auto-update button is down
  bool WhatIfBar = false;       // the price pane holds a what-if bar
  bool IndicatorPanes = false;  // the chart window has indicator panes
  bool Overlays = false;        // the price pane holds an overlay analysis
  bool CppAnalysis = false;     // the projection column is visible and holds an analysis
  bool LastBarDisplay = true;   // the screen manager's last-bar display
  bool Crosshair = false;       // the cross-hair flag
  bool HotPivots = false;       // the price pane snaps to pivots
  // Action update rules and menu opening.
  bool Flipping = false;
  bool CanUndo = false;
  bool LogScale = false;
  bool SwingsShown = false;       // the chart shows its swings
  bool IndicatorsHidden = false;  // the chart window's indicator panes are hidden
  int PrimaryDegree = 0, ReferenceDegree = 0;
  std::array<bool, 5> OverlayShown{};  // Keltner, moving average, Vexic MA, MA %, Bollinger
  std::array<bool, 5> WaveBandShown{};
  // Settings shown by check marks.
  bool OpenLast = false, ShowChartIndicatorValues = false, ShowIndicatorValues = false,
       TimerVisible = false, AlertPopup = false;
};

// A control's enabling and check (or down) state.
struct TFlag {
  bool Enabled = false;
  bool Checked = false;
  bool operator==(const TFlag&) const = default;
};

// The result of UpdateCommandStates, in the order of its steps.
struct TCommandStates {
  // 1
  bool NewChartButton = false, OpenWorkspaceButton = false, NewWorkspaceButton = false;
  bool FileMenu = false, ToolsMenu = false;
  // 2
  bool ChartMenu = false, IndicatorsMenu = false, StatisticsMenu = false;
  TFlag LastBarInfoButton;
  bool WhatIfButton = false, LogButton = false;
  // 3
  std::string StatisticsHint;
  // 4
  bool PortfolioManager = false, TradeScanner = false;
  // 5, 6
  bool SaveTemplateAs = false, PrintChart = false;
  // 7
  bool LoadPrimary = false, UnloadPrimary = false, LoadReference = false, UnloadReference = false;
  bool ManualSwingsButton = false, AutoSwingsButton = false;
  // 8
  TFlag EditPrimary, EditReference;  // the check marks exclude each other
  // 9
  TFlag EditSwingsWithMouse;
  // 10
  bool SavePrimary = false, SavePrimaryAs = false, SaveReference = false, SaveReferenceAs = false;
  // 11
  bool AnniversaryStatistics = false, SwingTable = false, Setups = false, ViewBars = false,
       Notes = false, CompareTwoSwings = false, TimeBetweenDates = false, FuturePastDates = false;
  // 12: view buttons of the right dock and the calendar-days, PDL and DPL buttons.
  bool MoreBars = false, FewerBars = false, TallerBars = false, ShorterBars = false,
       ToggleBars = false, ShiftUp = false, ShiftDown = false, ShiftLeft = false,
       ShiftRight = false, ToggleSwings = false;
  bool CalendarDaysButton = false;  // visible and enabled
  bool PdlButton = false, DplButton = false;
  // 13: bar type items; thin and thick (Checked: down).
  bool BarOHLC = false, BarCandles = false, BarColor = false, BarLine = false,
       BarColorByPeriod = false;
  TFlag ThinButton, ThickButton;
  // 14
  bool ZoomIn = false, UnZoom = false;
  // 15: the left dock.
  bool DrawingButtons = false, DateCountsButton = false;
  TFlag HotPivotsButton;
  bool FibPriceButtons = false, FastFibTimeButton = false, AutoBox = false, AddText = false,
       Arrow = false;
  TFlag CrosshairButton;
  // 16
  TFlag TrainingMode;
  bool TrainingButtons = false;  // the training buttons and the "T" mark shown
  // 17
  bool StatusBar = false;
  // 18
  bool SaveWorkspace = false, SaveWorkspaceAs = false, CloseWorkspace = false, TileButtons = false;
  // 19
  bool SnapToBarButton = false;

  bool operator==(const TCommandStates&) const = default;
};

// The statistics menu's hint for the loaded swing files.
std::string StatisticsHint(bool primary, bool reference);

// UpdateCommandStates: nothing (nullopt) while a tool form works (T).
std::optional<TCommandStates> ComputeCommandStates(const TCommandInputs& in);

// The update rules of the actions (they run on every action update, T included).
struct TActionStates {
  TFlag Undo, OpenLast;
  bool ReportVXP = false, ReportFTB = false, ReportCTP = false, ReportCPP = false,
       ReportTRZ = false, ReportPRZ = false;
  bool IntervalHighLow = false;
  TFlag LogScale;  // Checked also puts the Log button down
  TFlag ShowPriceValues, ShowPaneValues, ShowAutoTimer, AlertPopup;
  bool Backup = true;
  // Buttons bound to actions: the flip buttons, what-if, hide indicators, degrees, wave bands.
  bool FlipButtons = false;
  bool WhatIf = false;
  TFlag HideIndicators;                  // Checked: the indicators are shown
  std::array<TFlag, 4> PrimaryDegree;    // degrees 1..4
  std::array<TFlag, 3> ReferenceDegree;  // degrees 2..4
  std::array<TFlag, 5> WaveBand;

  bool operator==(const TActionStates&) const = default;
};
TActionStates ComputeActionStates(const TCommandInputs& in);

// Opening "Wor&kspaces": the window commands and the tile buttons, flipping's check and the flip
// items.
struct TWorkspacesMenuStates {
  bool WindowCommands = false;  // Cascade, Arrange Icons, both tiles and the tile buttons
  TFlag Flipping;
  bool FlipItems = false;
  bool operator==(const TWorkspacesMenuStates&) const = default;
};
TWorkspacesMenuStates WorkspacesMenuStates(const TCommandInputs& in);

// Opening "&Chart": the bar type whose item carries the check mark (-1 for none: no active pane).
int CheckedBarType(const TCommandInputs& in);
// Opening "&Indicators": the check of each overlay item.
std::array<bool, 5> CheckedOverlays(const TCommandInputs& in);

}  // namespace vx
