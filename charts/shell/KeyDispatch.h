#pragma once
// The program's keyboard commands: one dispatcher sees every key-down before the focused control
// and the menu shortcuts, and turns keys into the main window's commands by a table of rows read
// in order: every key; with an active price pane; with the keyboard focus on a price pane; then a
// final step that shows the hot bar in the status bar. A key marked handled goes no further; any
// other key goes on to the focused control and the menu shortcuts.
//
// Keys are Windows virtual-key codes (letters 65-90, digits 48-57, keypad 96-111, F1-F12
// 112-123, ...): several rows name a letter and the code 32 above it (a keypad or function key),
// and both act.
#include <span>

#include "charts/shell/MenuTable.h"

namespace vx {

// What a row asks of the main window, the active chart window and the command-state flags.
enum class TKeyTest : int {
  Always,
  LivePanelVisible,
  AlertListEnabled,
  NewChartEnabled,
  FlippingOn,
  DrawingToolActive,
  ChartBoxActive,
  PrimaryDegreeEnabled,  // the row's argument: the degree
  PrintEnabled,
  LoadPrimaryEnabled,
  LoadReferenceEnabled,
  FocusOnPricePane,
  ChartBoxHasChart,
  PrimarySwingsLoaded,
  SwingsShown,
  BarTypeEnabled,  // the row's argument: the bar type
  HideIndicatorsEnabled,
  ChartWindowActive,
  SaveWorkspaceEnabled,
  ToggleSwingsEnabled,
  ToggleBarsEnabled,
  TrainingButtonsVisible,
  TallerBarsEnabled,
  ShorterBarsEnabled,
  MoreBarsEnabled,
  FewerBarsEnabled,
  // The update-all guard: set while every chart window updates (they pump events meanwhile).
  // The dispatcher answers it itself.
  UpdateAllRunning,
};

// The keys' own commands, those no menu item runs.
enum class TKeyAction : int {
  None,
  // The top bar's visibility flips; the status bar, both docks and the nine menus follow it.
  FullScreen,
  PreviousWindow,
  NextWindow,
  ToolPageDown,
  // Scroll by the visible bars less one: forward shows later bars.
  ScrollPageForward,
  ScrollPageBack,
  // The marker's keys (M, Home, End, Left and Right), then the swing files in the status bar.
  MarkerKey,
  ShiftBarsLeft,
  ShiftBarsRight,
  ZoomIn,
  ZoomOut,
  ToggleFreezeScale,
  ResetView,
  ToggleGrid,
  HideShowIndicatorPanes,  // Ctrl+T
  ToggleTabbedPanes,       // T
  ToggleSwings,
  // The pivot edit at the marker: '.' (Delete) deletes, 'H'/'h' inserts a high, 'L'/'l' a low;
  // then the command states and a refresh.
  EditPivotAtMarker,
  ToggleBars,
  TrainingNextBar,
  ChartUp,
  ChartDown,
  UpdateAllCharts,
  CycleRange,
  TallerBars,
  ShorterBars,
  MoreBars,   // the row's argument: how many
  FewerBars,  // the row's argument: how many
  RangeFromMarker,
  RangeToMarker,
  // The final step.
  ShowHotBar,
};

// What a row runs: a command of the menus (its handler, as the item runs it) or a key's own.
struct TKeyCommand {
  TCmd Menu = TCmd::Count;
  TKeyAction Own = TKeyAction::None;
  int Arg = 0;
};
constexpr TKeyCommand MenuCommand(TCmd command) { return {command, TKeyAction::None, 0}; }
constexpr TKeyCommand OwnCommand(TKeyAction action, int arg = 0) {
  return {TCmd::Count, action, arg};
}

// One key-down: its code, Shift and Ctrl, and the letter test (true only for the first key-down
// of a letter key; never for a function key, so F1 and F5, whose test is inverted, pass it).
struct TKeyPress {
  int Key = 0;
  bool Shift = false, Ctrl = false, Letter = false;
};

// What the dispatcher asks and commands: the main window. Every command checks what it needs and
// does nothing otherwise.
class IKeyCommands {
 public:
  virtual ~IKeyCommands() = default;
  // The argument is the row's (a degree, a bar type).
  virtual bool Test(TKeyTest test, int arg) const = 0;
  virtual void Run(const TKeyCommand& command, const TKeyPress& press) = 0;
  // Set while a row that updates every chart window runs: the same key meanwhile is ignored.
  bool UpdateAllGuard = false;
};

// A modifier a row asks for.
enum class TKeyMod : unsigned char { Any, On, Off };

// What a row does to the handled mark and where the dispatcher goes on.
enum class THandled : unsigned char { Keep, Yes, No };
enum class TKeyFlow : unsigned char {
  Next,   // the next row
  Stop,   // the dispatcher ends, without the final step
  Final,  // the final step, then the dispatcher ends
};
struct TKeyOutcome {
  THandled Handled = THandled::Keep;
  TKeyFlow Flow = TKeyFlow::Next;
};

// A condition of a row, or its negation.
struct TKeyIf {
  TKeyTest Test = TKeyTest::Always;
  int Arg = 0;
  bool Not = false;
};

constexpr int kAnyKey = -1;

// A row matches its key (with Alias, the code 32 above too) and modifiers; when both conditions
// hold it runs its command and takes its Pass outcome, else its Fail outcome.
struct TKeyRow {
  int Key = kAnyKey;
  bool Alias = false;
  TKeyMod Ctrl = TKeyMod::Any, Shift = TKeyMod::Any, Letter = TKeyMod::Any;
  TKeyIf If{}, And{};
  TKeyCommand Command{};
  TKeyOutcome Pass{}, Fail{};
  // The update-all guard is set while the command runs.
  bool Guarded = false;
};

// The rows in the order the dispatcher reads them.
std::span<const TKeyRow> KeyRows();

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

// One key-down through the rows. Answers whether the key was handled.
bool Dispatch(int key, bool shift, bool ctrl, bool letterTest, IKeyCommands& commands);

}  // namespace vx
