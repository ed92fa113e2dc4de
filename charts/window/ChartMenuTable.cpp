/*
 * Holds the popup menus as three constant tables: the commands, the menus and the entries that tie
 * them together. An entry names its menu and, by its kind, a command or a submenu; those ids are
 * then looked up with ChartCommandSpec and ChartMenuSpec. Both lookups use the id as an index, so
 * the first two tables must stay in the order of their enums.
 */
#include "charts/window/ChartMenuTable.h"

#include <stdexcept>

namespace vx {

namespace {

using enum TChartCmd;

// Pairs a row with its command id. The id is not needed to find the row, but it lets
// ChartCommandSpec notice a row that stands in the wrong place.
struct TNamedSpec {
  TChartCmd Command;
  TChartCommandSpec Spec;
};

// Captions exactly as the user sees them.
const TNamedSpec kSpecs[] = {
    {Erase, {"EraseMenuItem", "Erase", "", "Erase a single line", 0}},
    {Crosshair, {"CrosshairItem", "Crosshair", "", "", 0}},
    {EditMyAlerts, {"EditMyAlertsItem", "Edit My Alerts...", "", "", 0}},
    {NewChart, {"mnuFileNew2", "New Chart...", "", "", 0}},
    {NewWorkspace, {"NewWorkspace2", "New &Workspace...", "", "", 0}},
    {OpenWorkspace, {"mnuFileOpen2", "Open Workspace...", "", "", 0}},
    {SaveWorkspace, {"mnuFileSave2", "Save Workspace", "", "", 0}},
    {SaveWorkspaceAs, {"mnuFileSaveAs2", "Save Workspace As...", "", "", 0}},
    {MakeSwingFile, {"MakeSwingFile", "Make Manual Swing File...", "", "", 0}},
    {LoadPrimarySwings, {"mnuSwingsLoadPriSwings", "Load Primary Manual Swing File...", "", "", 0}},
    {ExportBars, {"ExportMenuItem", "Export bars as CSV...", "Ctrl+E", "", 0}},
    {LoadTemplate, {"LoadTemplate1", "Load Template...", "", "", 0}},
    {PortfolioManager, {"mnuGoToPortfolioManager2", "Portfolio Manager/Scanner...", "", "", 0}},
    {ShowAllTimeWindows, {"ShowAllTimeWindows", "Show All Time Windows", "Ctrl+T", "", 0}},
    {HideAllTimeWindows, {"Hidealltimewindows", "Hide All Time Windows", "Ctrl+T", "", 0}},
    {RemoveAllTimeWindows, {"CloseAllTimeWindowsMenuItem", "Remove All Time Windows", "", "", 0}},
    {ShowPrzColumn, {"PRZ1", "Show Price Rhythm Zone", "", "", cmCheckable}},
    {ShowCppColumn,
     {"ShowCustomPriceProjection1", "Show Custom Price Projection", "", "", cmCheckable}},
    {EraseLine, {"EraseLineMenuItem", "Erase", "", "", 0}},
    {EraseGroup, {"EraseGroupItem", "Erase Group", "", "", 0}},
    {KeepMe, {"KeepmeItem", "Keep me", "", "", 0}},
    {EraseAll, {"EraseAllMenuItem", "Erase All", "", "", 0}},
    {MakeAlert, {"MakeAlertItem", "Make Alert", "", "", 0}},
    {Color, {"ColorItem", "Color", "", "", 0}},
    {GroupColor, {"GroupColorItem", "Group Color", "", "", 0}},
    {CopyLine, {"CopyLineItem", "Copy", "", "", 0}},
    {MoveLine, {"MoveLineItem", "Move", "", "", 0}},
    {Thick, {"ThickItem", "Thick", "", "", cmCheckable}},
    {GroupThick, {"GroupThickItem", "Group Thick", "", "", cmCheckable}},
    {EditText, {"EditTextItem", "Edit...", "", "", cmHidden}},
    {MoveGroupVertically, {"ShiftGroupVerticallyItem", "Move Group Vertically", "", "", 0}},
    {MoveSelection, {"ShiftSelectionItem", "Move Selection", "", "", 0}},
    {ObjectProperties, {"PropertiesMenuItem", "Properties...", "", "", cmHidden}},
    {CancelObjectMenu, {"CancelpopMenuItem", "Cancel", "", "", 0}},
    {MakePriceAlert, {"MakePriceAlertItem", "Make Price Alert", "", "", 0}},
    {MakeTimeAlert, {"MakeTimeAlertItem", "Make Time Alert", "", "", 0}},
    {CancelCrosshairMenu, {"Cancel1", "Cancel", "", "", 0}},
    {ShowPrz, {"ShowPRZItem", "Show PRZ", "", "", 0}},
    {RunPrz, {"RunPRZItem", "Run PRZ...", "", "", 0}},
    {ShowPrzDetail, {"ShowPrzDetailItem", "Show PRZ Detail...", "", "", 0}},
    {ShowCpp, {"showCPPItem", "Show CPP", "", "", 0}},
    {UpdateCpp, {"UpdateCPPItem", "Update CPP...", "", "", 0}},
    {ShowCppDetail, {"ShowCPPDetailItem", "Show CPP Detail...", "", "", 0}},
    {PaneProperties, {"PanePropertiesItem", "Properties...", "", "", 0}},
    {PaneDetails, {"PaneDetailsItem", "Details...", "", "", 0}},
    {TimeReports, {"TimeReportsItem", "Time Reports...", "", "", 0}},
    {TimeBands, {"TimeBandsItem", "Time Bands", "", "", 0}},
    {RemoveTimeBands, {"RemoveTimeBandsItem", "Remove Time Bands", "", "", 0}},
    {Tabbed, {"TabbedItem", "Tabbed", "", "", cmCheckable}},
    {RemoveThisWindow, {"RemoveThisWindowItem", "Remove This Window", "", "", 0}},
};
// Stops the build when a command is added to the enum without a row here, or the reverse. It
// compares counts only; two swapped rows pass it and are caught when either is looked up.
static_assert(std::size(kSpecs) == kChartCommandCount);

// One row per TChartMenuId, in enum order. The rows carry no id, so a swapped pair would go
// unnoticed and give menus each other's names; move a row only together with its enum value. The
// popups that are not submenus have an empty caption. Two submenus share the caption "Time Window
// Size" and differ in their names.
const TChartMenuSpec kMenus[] = {
    {"PicManagementMenu", "", false},
    {"Indicators1", "Indicators", true},
    {"AlertsItems", "Alerts", true},
    {"MyAlertsItem", "My Alerts", true},
    {"WindowSize1", "Time Window Size", true},
    {"LineHitPopupMenu", "", false},
    {"CrossHairPopupMenu", "", false},
    {"PRZManagementMenu", "", false},
    {"CPPManagementMenu", "", false},
    {"", "", false},
    {"TechnicalIndicatorsItem", "Technical Indicators", false},
    {"PaneWindowSize", "Time Window Size", false},
};
// Checks the number of rows, not their order.
static_assert(std::size(kMenus) == kChartMenuCount);

using M = TChartMenuId;
using K = TChartMenuEntryKind;

// These four helpers keep the entry list short, one for each shape of entry. Here Submenu keeps
// its default, Count, which means none.
TChartMenuEntry C(M menu, TChartCmd command) { return {menu, K::Command, command}; }
TChartMenuEntry Sep(M menu) { return {menu, K::Separator}; }
// Submenu is the last field, so Command has to be filled in before it; Count stands there for no
// command.
TChartMenuEntry Sub(M menu, M submenu) { return {menu, K::Submenu, TChartCmd::Count, submenu}; }
// Marks the spot where a run of items goes that this table does not list one by one; the kind says
// which run.
TChartMenuEntry Place(M menu, K kind) { return {menu, kind}; }

}  // namespace

// Looks the command up by its position and confirms the row's own id, so a misplaced row raises an
// error instead of giving a menu item another command's caption.
const TChartCommandSpec& ChartCommandSpec(TChartCmd command) {
  const auto i = static_cast<size_t>(command);
  // The range test comes first, as the row may only be read when it exists. It also refuses Count,
  // the value held by separators and submenu entries: Count is 50 and the rows run from 0 to 49.
  if (i >= std::size(kSpecs) || kSpecs[i].Command != command)
    throw std::logic_error("chart menu table out of order");
  return kSpecs[i].Spec;
}

// The id goes straight in as the index, so it must name a real menu. An entry's Submenu may be
// passed on only when its kind is Submenu; otherwise it is Count, one past the last row.
const TChartMenuSpec& ChartMenuSpec(TChartMenuId menu) { return kMenus[static_cast<size_t>(menu)]; }

// The list is built on the first call and kept for the life of the program, so the reference stays
// valid and later calls cost nothing.
const std::vector<TChartMenuEntry>& ChartMenuEntries() {
  // Entries of different menus are mixed: the IndicatorItems entry of Indicators stands between
  // two entries of Chart. Only the order among entries with the same Menu counts, so a reader must
  // go by that field, not by neighbours. Each submenu is named in its parent before its own
  // entries come. Alerts and MyAlerts are named too but have no entries of their own in this list.
  static const std::vector<TChartMenuEntry> entries = {
      C(M::Chart, Erase),
      C(M::Chart, Crosshair),
      Sub(M::Chart, M::Indicators),
      Place(M::Indicators, K::IndicatorItems),
      Sep(M::Chart),
      Sub(M::Chart, M::Alerts),
      Sub(M::Chart, M::MyAlerts),
      C(M::Chart, EditMyAlerts),
      Sep(M::Chart),
      C(M::Chart, NewChart),
      C(M::Chart, NewWorkspace),
      C(M::Chart, OpenWorkspace),
      C(M::Chart, SaveWorkspace),
      C(M::Chart, SaveWorkspaceAs),
      Sep(M::Chart),
      C(M::Chart, MakeSwingFile),
      C(M::Chart, LoadPrimarySwings),
      Sep(M::Chart),
      C(M::Chart, ExportBars),
      C(M::Chart, LoadTemplate),
      C(M::Chart, PortfolioManager),
      Sep(M::Chart),
      C(M::Chart, ShowAllTimeWindows),
      C(M::Chart, HideAllTimeWindows),
      C(M::Chart, RemoveAllTimeWindows),
      Sub(M::Chart, M::WindowSize),
      Place(M::WindowSize, K::SizeChoices),
      Sep(M::Chart),
      C(M::Chart, ShowPrzColumn),
      C(M::Chart, ShowCppColumn),

      C(M::Object, EraseLine),
      C(M::Object, EraseGroup),
      C(M::Object, KeepMe),
      C(M::Object, EraseAll),
      Sep(M::Object),
      C(M::Object, MakeAlert),
      Sep(M::Object),
      C(M::Object, Color),
      C(M::Object, GroupColor),
      C(M::Object, CopyLine),
      C(M::Object, MoveLine),
      C(M::Object, Thick),
      C(M::Object, GroupThick),
      C(M::Object, EditText),
      C(M::Object, MoveGroupVertically),
      C(M::Object, MoveSelection),
      C(M::Object, ObjectProperties),
      Sep(M::Object),
      C(M::Object, CancelObjectMenu),

      C(M::Crosshair, MakePriceAlert),
      C(M::Crosshair, MakeTimeAlert),
      Sep(M::Crosshair),
      C(M::Crosshair, CancelCrosshairMenu),

      C(M::Prz, ShowPrz),
      C(M::Prz, RunPrz),
      C(M::Prz, ShowPrzDetail),

      C(M::Cpp, ShowCpp),
      C(M::Cpp, UpdateCpp),
      C(M::Cpp, ShowCppDetail),

      C(M::Pane, PaneProperties),
      C(M::Pane, PaneDetails),
      Sub(M::Pane, M::TechnicalIndicators),
      Place(M::TechnicalIndicators, K::IndicatorItems),
      C(M::Pane, TimeReports),
      Sep(M::Pane),
      C(M::Pane, TimeBands),
      C(M::Pane, RemoveTimeBands),
      Sep(M::Pane),
      C(M::Pane, Tabbed),
      C(M::Pane, RemoveThisWindow),
      Sub(M::Pane, M::PaneWindowSize),
      Place(M::PaneWindowSize, K::SizeChoices),
  };
  return entries;
}

}  // namespace vx
