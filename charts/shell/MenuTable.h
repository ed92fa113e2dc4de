#pragma once
// The main window's menu bar and action list as data: every command with its caption, shortcut
// and whether it shows, in menu order. The main window builds its menus from these tables and
// the other subsystems hook their handlers to the commands by id.
#include <string>
#include <vector>

namespace vx {

// Every command of the menus, the swings pop-up menu and the action list.
enum class TCmd : int {
  // File
  PortfolioManager,
  NewChart,
  NewGroup,
  PrintChart,
  PrintGroup,
  PrintSetup,
  Exit,
  // Edit
  Undo,
  // Workspaces
  NewWorkspace,
  OpenWorkspace,
  SaveWorkspace,
  SaveWorkspaceAs,
  CloseWorkspace,
  DeleteWorkspace,
  BuildFromPortfolio,
  BuildFromSymbolList,
  Flipping,
  FlipPrevious,
  FlipNext,
  TileHorizontal,
  TileVertical,
  Cascade,
  ArrangeIcons,
  OpenLastOnStartup,
  // Chart
  BarOHLC,
  BarCandles,
  BarLine,
  BarColor,
  BarColorByPeriod,
  LoadTemplate,
  SaveTemplateAs,
  ViewBars,
  Notes,
  TrainingMode,
  Alerts,
  CaptureGif,
  LogScale,
  // Indicators: the five overlays, then the pane indicators
  OverlayKeltner,
  OverlayMovingAverage,
  OverlayVexicMA,
  OverlayMAPercent,
  OverlayBollinger,
  OverlayFormula,
  ShowPriceValues,
  IndADX,
  IndDI,
  IndTrendFilter,
  IndHVR,
  IndMACD,
  IndMAOscillator,
  IndOpenInterest,
  IndROC,
  IndRSI,
  IndSlowStochastics,
  IndBandWidth,
  IndBandPosition,
  IndVXOscillator,
  IndVXStochastic,
  IndVolume,
  IndFormula,
  ShowPaneValues,
  // Reports
  ReportVXP,
  ReportFTB,
  ReportTRZ,
  ReportCTP,
  ReportCPP,
  ReportPRZ,
  // Statistics
  AnniversaryStatistics,
  SwingTable,
  IntervalHighLow,
  // Tools
  CompareTwoSwings,
  TimeBetweenDates,
  FuturePastDates,
  DeleteSwingFile,
  KeyboardShortcuts,
  Calendar,
  Backup,
  EditSymbolHistory,
  TradeScanner,
  EOWScanner,
  FontChart,
  FontPriceLabels,
  FontPriceAxis,
  FontBarDate,
  Colors,
  ShowAutoTimer,
  AlertPopup,
  // Help
  HomePage,
  HelpTopics,
  About,
  // The swings pop-up menu
  MakeManualSwingFile,
  LoadPrimarySwings,
  UnloadPrimarySwings,
  LoadReferenceSwings,
  UnloadReferenceSwings,
  SavePrimarySwings,
  SavePrimarySwingsAs,
  SaveReferenceSwings,
  SaveReferenceSwingsAs,
  EditPrimary,
  EditReference,
  EditSwingsWithMouse,
  // Actions no menu shows: from here to WaveBandC, the last, they make the action list
  QuoteList,
  AlertList,
  LiveChart,
  HotLists,
  NewQuoteGrid,
  OpenQuoteGrid,
  DeleteQuoteGrid,
  Help,
  RemoveWorkspaceTabs,
  ShowWorkspaceTabs,
  F10,
  WhatIf,
  Sorted,
  HideIndicators,
  PrimaryDegree1,
  PrimaryDegree2,
  PrimaryDegree3,
  PrimaryDegree4,
  ReferenceDegree2,
  ReferenceDegree3,
  ReferenceDegree4,
  WaveBand2,
  WaveBand3,
  WaveBand4,
  WaveBand5,
  WaveBandC,
  Count
};
constexpr int kCommandCount = static_cast<int>(TCmd::Count);

// The menus: the bar's, its submenus and the swings pop-up menu.
enum class TMenuId : int {
  File,
  Edit,
  Workspaces,
  Chart,
  BarType,
  Setups,
  Indicators,
  Reports,
  Statistics,
  Tools,
  Fonts,
  Help,
  SwingsPopup,
  Count
};
constexpr int kMenuCount = static_cast<int>(TMenuId::Count);

enum TMenuFlag : unsigned {
  mfHidden = 1,     // in the menu but not shown
  mfCheckable = 2,  // carries a check mark
  // The key reaches its command through the keyboard dispatcher: the menu shows the shortcut,
  // but the item does not bind it (the key would run the command twice).
  mfShownShortcut = 4,
  mfShownLater = 8,  // hidden until the main window is first shown
};

enum class TMenuEntryKind { Command, Separator, Submenu, TutorialsPlace };

struct TMenuEntry {
  TMenuId Menu;  // the menu that holds the entry
  TMenuEntryKind Kind;
  TCmd Command = TCmd::Count;        // Command
  TMenuId Submenu = TMenuId::Count;  // Submenu
};

struct TCommandSpec {
  const char* Caption;
  const char* Shortcut;  // as a key sequence reads it ("Ctrl+N", "PgUp"); "" for none
  unsigned Flags;
};

// Caption, shortcut and flags of a command (one action per command, in every menu showing it).
const TCommandSpec& CommandSpec(TCmd command);
std::string MenuCaption(TMenuId menu);
// The menus of the bar, left to right.
const std::vector<TMenuId>& MenuBarOrder();
// Every menu's entries in order (submenus appear as an entry of their parent, then their own
// entries carry the submenu's id).
const std::vector<TMenuEntry>& MenuEntries();
// The commands of the action list that no menu shows.
const std::vector<TCmd>& ActionListCommands();

// The menus whose opening ends the cross-hair and updates the command states.
bool MenuEndsCrosshair(TMenuId menu);

}  // namespace vx
