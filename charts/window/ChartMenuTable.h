#pragma once
// The chart window's popup menus as data, in the shape of the main menu's table: every command
// with its object name, caption, shortcut, hint and flags, and every menu's entries in order.
// The chart window builds its menus from these tables and runs each command by its id; what a
// menu enables or checks as it opens is decided when it opens.
#include <vector>

namespace vx {

enum class TChartCmd : int {
  // The chart's own menu
  Erase,
  Crosshair,
  EditMyAlerts,
  NewChart,
  NewWorkspace,
  OpenWorkspace,
  SaveWorkspace,
  SaveWorkspaceAs,
  MakeSwingFile,
  LoadPrimarySwings,
  ExportBars,
  LoadTemplate,
  PortfolioManager,
  ShowAllTimeWindows,
  HideAllTimeWindows,
  RemoveAllTimeWindows,
  ShowPrzColumn,
  ShowCppColumn,
  // The menu of a drawn object
  EraseLine,
  EraseGroup,
  KeepMe,
  EraseAll,
  MakeAlert,
  Color,
  GroupColor,
  CopyLine,
  MoveLine,
  Thick,
  GroupThick,
  EditText,
  MoveGroupVertically,
  MoveSelection,
  ObjectProperties,
  CancelObjectMenu,
  // The cross-hair's menu
  MakePriceAlert,
  MakeTimeAlert,
  CancelCrosshairMenu,
  // The price rhythm zone column's menu
  ShowPrz,
  RunPrz,
  ShowPrzDetail,
  // The custom price projection column's menu
  ShowCpp,
  UpdateCpp,
  ShowCppDetail,
  // The indicator pane's menu
  PaneProperties,
  PaneDetails,
  TimeReports,
  TimeBands,
  RemoveTimeBands,
  Tabbed,
  RemoveThisWindow,
  Count
};
constexpr int kChartCommandCount = static_cast<int>(TChartCmd::Count);

// The popup menus and their submenus.
enum class TChartMenuId : int {
  Chart,
  Indicators,
  Alerts,
  MyAlerts,
  WindowSize,
  Object,
  Crosshair,
  Prz,
  Cpp,
  Pane,
  TechnicalIndicators,
  PaneWindowSize,
  Count
};
constexpr int kChartMenuCount = static_cast<int>(TChartMenuId::Count);

enum TChartMenuFlag : unsigned {
  cmHidden = 1,     // in the menu but not shown
  cmCheckable = 2,  // carries a check mark
};

enum class TChartMenuEntryKind {
  Command,
  Separator,
  Submenu,
  SizeChoices,     // the five exclusive "Time Window Size" items, "Tiny" .. "Extra Large"
  IndicatorItems,  // the overlays and pane indicators of the indicator tables
};

struct TChartMenuEntry {
  TChartMenuId Menu;  // the menu that holds the entry
  TChartMenuEntryKind Kind;
  TChartCmd Command = TChartCmd::Count;        // Command
  TChartMenuId Submenu = TChartMenuId::Count;  // Submenu
};

struct TChartCommandSpec {
  const char* Name;  // the item's object name ("" for none)
  const char* Caption;
  const char* Shortcut;  // as a key sequence reads it ("Ctrl+E"); "" for none
  const char* Hint;      // tool and status tip; "" for none
  unsigned Flags;
};

struct TChartMenuSpec {
  const char* Name;     // the menu's object name ("" for none)
  const char* Caption;  // a submenu's caption
  // The submenu's item in its parent carries the name too.
  bool NamedItem;
};

const TChartCommandSpec& ChartCommandSpec(TChartCmd command);
const TChartMenuSpec& ChartMenuSpec(TChartMenuId menu);
// Every menu's entries in order (a submenu appears as an entry of its parent, then its own
// entries carry the submenu's id).
const std::vector<TChartMenuEntry>& ChartMenuEntries();

}  // namespace vx
