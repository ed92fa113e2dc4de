/*
 * Holds the program's commands and menus as data. Two tables are built on first use and then kept:
 * CommandSpec looks up a command's caption, shortcut and flags by its number, and MenuEntries
 * lists which command, separator or submenu stands in which menu. An entry carries the TCmd but no
 * text, so the caption has to come from CommandSpec, and a command shown in two menus has one
 * spec. MenuBarOrder gives the top menus, MenuCaption the titles, and ActionListCommands a run of
 * commands taken straight from the enum's order.
 */
#include "charts/shell/MenuTable.h"

#include <array>
#include <stdexcept>

namespace vx {

namespace {

using enum TCmd;

// Each spec travels with its command, so the rows of kSpecs may stand in any order without a
// caption landing on the wrong command.
struct TNamedSpec {
  TCmd Command;
  TCommandSpec Spec;
};

// Captions exactly as the user sees them, blanks and "&" included.
const TNamedSpec kSpecs[] = {
    {PortfolioManager, {"Portfolio &Manager", "", 0}},
    {NewChart, {"&New Chart...", "Ctrl+N", 0}},
    {NewGroup, {"New Group...", "", 0}},
    {PrintChart, {"&Print Chart...", "Ctrl+P", 0}},
    {PrintGroup, {"Print Group...", "", mfHidden}},
    {PrintSetup, {"Print Set&up...", "", 0}},
    {Exit, {"E&xit", "", 0}},
    {Undo, {"Undo", "Ctrl+Z", 0}},
    {NewWorkspace, {"&New Workspace...", "Ctrl+W", 0}},
    {OpenWorkspace, {"&Open Workspace...", "F2", 0}},
    {SaveWorkspace, {"&Save Workspace", "Ctrl+S", 0}},
    {SaveWorkspaceAs, {"Save Workspace &As...", "", 0}},
    {CloseWorkspace, {"&Close Workspace", "", 0}},
    {DeleteWorkspace, {"Delete Workspace...", "", 0}},
    {BuildFromPortfolio, {"Build Workspaces from Portfolio...", "", 0}},
    {BuildFromSymbolList, {"Build Workspaces from QuoteCom Symbol List...", "", mfShownLater}},
    {Flipping, {"&Flipping Workspace", "", mfCheckable}},
    {FlipPrevious, {"Flip &Previous", "PgUp", 0}},
    {FlipNext, {"Flip &Next", "PgDown", 0}},
    {TileHorizontal, {"Tile &Horizontal", "", 0}},
    {TileVertical, {"Tile &Vertical", "", 0}},
    {Cascade, {"Cascade", "", 0}},
    {ArrangeIcons, {"Arrange Icons", "", 0}},
    {OpenLastOnStartup, {"Open Last Workspace on Startup", "", mfCheckable}},
    {BarOHLC, {"Normal (OHLC) Bars          (N)", "", mfCheckable}},
    {BarCandles, {"Japanese Candle Sticks    (J)", "", mfCheckable}},
    {BarLine, {"Line Through Closes         (C)", "", mfCheckable}},
    {BarColor, {"Color Bars                         (O)", "", mfCheckable}},
    {BarColorByPeriod, {"Color By Period                 (P)", "", mfCheckable}},
    {LoadTemplate, {"Load &Template...", "", 0}},
    {SaveTemplateAs, {"Save Template &As ", "", 0}},
    {ViewBars, {"&View Bars", "", 0}},
    {Notes, {"Notes...", "", 0}},
    {TrainingMode, {"Training &Mode", "", mfCheckable}},
    {Alerts, {"Alerts...", "", mfHidden}},
    {CaptureGif, {"Capture as GIF", "F7", 0}},
    {LogScale, {"Log Scale", "", mfCheckable}},
    {OverlayKeltner, {"&Keltner Average True Range Bands...", "", mfCheckable}},
    {OverlayMovingAverage, {"Moving Average Lines...", "", mfCheckable}},
    {OverlayVexicMA, {"Vexic Moving &Average...", "", mfCheckable}},
    {OverlayMAPercent, {"Moving Average P&ct Bands...", "", mfCheckable}},
    {OverlayBollinger, {"Standard Deviation (&Bollinger) Bands...", "", mfCheckable}},
    {OverlayFormula, {"Formula...", "", mfHidden}},
    {ShowPriceValues, {"Show last values", "", mfCheckable}},
    {IndADX, {"AD&X...", "", 0}},
    {IndDI, {"&Directional Indicator...", "", 0}},
    {IndTrendFilter, {"Vexic Trend &Filter...", "", 0}},
    {IndHVR, {"Historica&l Volatility Ratio...", "", 0}},
    {IndMACD, {"MACD &Histogram...", "", 0}},
    {IndMAOscillator, {"Moving Average &Oscillator...", "", 0}},
    {IndOpenInterest, {"Open &Interest...", "", 0}},
    {IndROC, {"Rate of &Change...", "", 0}},
    {IndRSI, {"&RSI...", "", 0}},
    {IndSlowStochastics, {"Slow &Stochastics...", "", 0}},
    {IndBandWidth, {"Std Dev Bands - &Width...", "", 0}},
    {IndBandPosition, {"Std Dev Bands - &Position...", "", 0}},
    {IndVXOscillator, {"VX Oscillator...", "", 0}},
    {IndVXStochastic, {"VX Stochastic...", "", 0}},
    {IndVolume, {"&Volume...", "", 0}},
    {IndFormula, {"Formula...", "", mfHidden}},
    {ShowPaneValues, {"Show last values", "", mfCheckable}},
    {ReportVXP, {"Vexic Time Projection (VXP)", "", 0}},
    {ReportFTB, {"Fib Time Blitz (FTB)", "", 0}},
    {ReportTRZ, {"Time Rhythm Zone (TRZ)", "", 0}},
    {ReportCTP, {"Custom Time Projection (CTP)", "", 0}},
    {ReportCPP, {"Custom Price Projection (CPP)", "", 0}},
    {ReportPRZ, {"Price Rhythm Zones (PRZ)", "", 0}},
    {AnniversaryStatistics, {"Anni&versary Statistics...", "", 0}},
    {SwingTable, {"Swing Table, Graph, and Statistics...", "", 0}},
    {IntervalHighLow, {"Interval High Low", "", 0}},
    {CompareTwoSwings, {"&Compare Two Swings...", "", 0}},
    {TimeBetweenDates, {"Time &Between 2 Dates...", "", 0}},
    {FuturePastDates, {"&Future and Past Dates...", "", 0}},
    {DeleteSwingFile, {"Delete Swing File...", "", 0}},
    {KeyboardShortcuts, {"Show &Keyboard Shortcuts...", "", 0}},
    {Calendar, {"Calendar", "", 0}},
    {Backup, {"Backup", "", 0}},
    {EditSymbolHistory, {"Edit Symbol History", "", 0}},
    {TradeScanner, {"VX Trade Scanner...", "", 0}},
    {EOWScanner, {"VX EOW Scanner...", "", 0}},
    {FontChart, {"Set Chart Font", "", 0}},
    {FontPriceLabels, {"Set Price Label Font", "", 0}},
    {FontPriceAxis, {"Set Price Axis Font", "", 0}},
    {FontBarDate, {"Set Bar Date Font", "", 0}},
    {Colors, {"Colors", "", 0}},
    {ShowAutoTimer, {"Show Auto-timer", "", mfCheckable}},
    {AlertPopup, {"Alert Popup", "", mfCheckable}},
    {HomePage, {"VX &Home Page", "", 0}},
    {HelpTopics, {"Help Topics", "F1", mfShownShortcut}},
    {About, {"&About VX...", "", 0}},
    {MakeManualSwingFile, {"Make New Manual Swing File...", "", 0}},
    {LoadPrimarySwings, {"Load Primary Swing File...", "F5", mfShownShortcut}},
    {UnloadPrimarySwings, {"Unload Primary Swings", "", 0}},
    {LoadReferenceSwings, {"Load Reference Swing File...", "F4", mfShownShortcut}},
    {UnloadReferenceSwings, {"Unload Reference Swings", "", 0}},
    {SavePrimarySwings, {"Save Primary Swing File", "", 0}},
    {SavePrimarySwingsAs, {"Save Primary Swing File As...", "", 0}},
    {SaveReferenceSwings, {"Save Reference Swing File", "", 0}},
    {SaveReferenceSwingsAs, {"Save Reference Swing File As...", "", 0}},
    {EditPrimary, {"Edit Primary", "", mfCheckable}},
    {EditReference, {"Edit Reference", "", mfCheckable}},
    {EditSwingsWithMouse, {"Edit Swings With Mouse", "", mfCheckable}},
    {QuoteList, {"Quote List", "Ctrl+Q", mfShownShortcut}},
    {AlertList, {"AL", "Ctrl+A", mfShownShortcut}},
    {LiveChart, {"New Live Chart", "", 0}},
    {HotLists, {"Hot Lists", "", 0}},
    {NewQuoteGrid, {"New Quote Grid", "", 0}},
    {OpenQuoteGrid, {"Open Quote Grid...", "", 0}},
    {DeleteQuoteGrid, {"Delete Quote Grid...", "", 0}},
    {Help, {"Help", "", 0}},
    {RemoveWorkspaceTabs, {"Remove all workspace tabs", "", 0}},
    {ShowWorkspaceTabs, {"Show Workspace Tabs", "", 0}},
    {F10, {"F10", "F10", 0}},
    {WhatIf, {"What If", "", 0}},
    {Sorted, {"Sorted", "", mfCheckable}},
    {HideIndicators, {"HI", "Ctrl+I", mfShownShortcut | mfCheckable}},
    {PrimaryDegree1, {"1", "", mfCheckable}},
    {PrimaryDegree2, {"2", "", mfCheckable}},
    {PrimaryDegree3, {"3", "", mfCheckable}},
    {PrimaryDegree4, {"4", "", mfCheckable}},
    {ReferenceDegree2, {"2", "", mfCheckable}},
    {ReferenceDegree3, {"3", "", mfCheckable}},
    {ReferenceDegree4, {"4", "", mfCheckable}},
    {WaveBand2, {"2", "", mfCheckable}},
    {WaveBand3, {"3", "", mfCheckable}},
    {WaveBand4, {"4", "", mfCheckable}},
    {WaveBand5, {"5", "", mfCheckable}},
    {WaveBandC, {"C", "", mfCheckable}},
};

// Turns the list into an array indexed by command number, which makes CommandSpec a plain lookup.
// A command named twice in kSpecs is not noticed: the later row wins.
std::array<TCommandSpec, kCommandCount> BuildSpecs() {
  std::array<TCommandSpec, kCommandCount> specs{};
  // A slot that was not written holds a default TCommandSpec, which says nothing by itself, so a
  // separate mark records which commands had a row.
  std::array<bool, kCommandCount> seen{};
  for (const TNamedSpec& s : kSpecs) {
    specs[static_cast<int>(s.Command)] = s.Spec;
    seen[static_cast<int>(s.Command)] = true;
  }
  // A command number without a row in kSpecs ends here. The first CommandSpec call then throws,
  // whichever command it asked for, and the message does not say which one lacks its row.
  for (bool b : seen)
    if (!b) throw std::logic_error("a command without caption");
  return specs;
}

// Count fills the fields that an entry's kind has no use for: a command has no submenu, and a
// separator has neither command nor submenu.
TMenuEntry C(TMenuId m, TCmd c) { return {m, TMenuEntryKind::Command, c, TMenuId::Count}; }
TMenuEntry Sep(TMenuId m) { return {m, TMenuEntryKind::Separator, TCmd::Count, TMenuId::Count}; }
TMenuEntry Sub(TMenuId m, TMenuId sub) { return {m, TMenuEntryKind::Submenu, TCmd::Count, sub}; }

// Builds one flat list for all the menus. Each entry names the menu it belongs to, and order
// matters only among entries of the same menu, so the entries of a submenu may stand between those
// of its parent. Separators are placed by hand and stay in the list whatever flags their
// neighbours carry.
std::vector<TMenuEntry> BuildEntries() {
  using M = TMenuId;
  // Menus are written with M:: because the names of TCmd are in scope here, and Help, for one, is
  // both a command and a menu.
  std::vector<TMenuEntry> e;
  // Appends in the order given. It holds e by reference, so its calls and the direct push_back
  // calls fill the same list in turn.
  auto add = [&e](TMenuId m, std::initializer_list<TCmd> commands) {
    for (TCmd c : commands) e.push_back(C(m, c));
  };
  add(M::File, {PortfolioManager});
  e.push_back(Sep(M::File));
  add(M::File, {NewChart, NewGroup});
  e.push_back(Sep(M::File));
  // PrintGroup is listed although its spec has mfHidden. Flags play no part in this list, so a
  // command keeps its place whether it is hidden or not.
  add(M::File, {PrintChart, PrintGroup, PrintSetup});
  e.push_back(Sep(M::File));
  add(M::File, {Exit});

  add(M::Edit, {Undo});

  add(M::Workspaces, {NewWorkspace, OpenWorkspace, SaveWorkspace, SaveWorkspaceAs, CloseWorkspace,
                      DeleteWorkspace});
  e.push_back(Sep(M::Workspaces));
  add(M::Workspaces, {BuildFromPortfolio, BuildFromSymbolList});
  e.push_back(Sep(M::Workspaces));
  add(M::Workspaces, {Flipping, FlipPrevious, FlipNext});
  e.push_back(Sep(M::Workspaces));
  add(M::Workspaces, {TileHorizontal, TileVertical, Cascade, ArrangeIcons});
  e.push_back(Sep(M::Workspaces));
  add(M::Workspaces, {OpenLastOnStartup});

  // Sets the place of the submenu within Chart. The commands added next carry BarType as their
  // menu and take up no place in Chart itself.
  e.push_back(Sub(M::Chart, M::BarType));
  // This order is not the bar type number that the key table passes to BarTypeEnabled: BarCandles
  // is 0 there and second here, while BarOHLC is 2 there and first here.
  add(M::BarType, {BarOHLC, BarCandles, BarLine, BarColor, BarColorByPeriod});
  e.push_back(Sep(M::Chart));
  add(M::Chart, {LoadTemplate, SaveTemplateAs});
  e.push_back(Sep(M::Chart));
  add(M::Chart, {ViewBars});
  // Setups gets its place in Chart, but no entry in this list has Setups as its own menu, so a
  // walk over the list for that submenu finds nothing.
  e.push_back(Sub(M::Chart, M::Setups));
  add(M::Chart, {Notes, TrainingMode, Alerts});
  e.push_back(Sep(M::Chart));
  add(M::Chart, {CaptureGif, LogScale});

  add(M::Indicators, {OverlayKeltner, OverlayMovingAverage, OverlayVexicMA, OverlayMAPercent,
                      OverlayBollinger, OverlayFormula, ShowPriceValues});
  e.push_back(Sep(M::Indicators));
  // Formula... and Show last values appear in both halves of this menu, each time as a different
  // command. Code must tell them apart by TCmd and not by caption.
  add(M::Indicators,
      {IndADX, IndDI, IndTrendFilter, IndHVR, IndMACD, IndMAOscillator, IndOpenInterest, IndROC,
       IndRSI, IndSlowStochastics, IndBandWidth, IndBandPosition, IndVXOscillator, IndVXStochastic,
       IndVolume, IndFormula, ShowPaneValues});

  add(M::Reports, {ReportVXP, ReportFTB, ReportTRZ});
  e.push_back(Sep(M::Reports));
  add(M::Reports, {ReportCTP, ReportCPP, ReportPRZ});

  add(M::Statistics, {AnniversaryStatistics, SwingTable, IntervalHighLow});

  add(M::Tools, {CompareTwoSwings, TimeBetweenDates, FuturePastDates});
  e.push_back(Sep(M::Tools));
  // KeyboardShortcuts is added to Help as well, so a command may have more than one entry, and a
  // search by command must not stop at the first if it needs them all.
  add(M::Tools, {DeleteSwingFile, KeyboardShortcuts, Calendar, Backup, EditSymbolHistory});
  e.push_back(Sep(M::Tools));
  add(M::Tools, {TradeScanner, EOWScanner});
  e.push_back(Sep(M::Tools));
  e.push_back(Sub(M::Tools, M::Fonts));
  add(M::Fonts, {FontChart, FontPriceLabels, FontPriceAxis, FontBarDate});
  // Back in Tools: these follow the Fonts submenu entry there, although the font commands stand
  // between them in the list.
  add(M::Tools, {Colors, ShowAutoTimer, AlertPopup});

  add(M::Help, {HomePage});
  // Written out in full because no helper makes this kind. It has neither command nor submenu and
  // only marks a position, right after HomePage.
  e.push_back({M::Help, TMenuEntryKind::TutorialsPlace, TCmd::Count, M::Count});
  e.push_back(Sep(M::Help));
  add(M::Help, {HelpTopics, KeyboardShortcuts});
  e.push_back(Sep(M::Help));
  add(M::Help, {About});

  // No submenu entry points to SwingsPopup and MenuBarOrder leaves it out, so it can be reached
  // only by asking for its id.
  add(M::SwingsPopup, {MakeManualSwingFile});
  e.push_back(Sep(M::SwingsPopup));
  add(M::SwingsPopup,
      {LoadPrimarySwings, UnloadPrimarySwings, LoadReferenceSwings, UnloadReferenceSwings});
  e.push_back(Sep(M::SwingsPopup));
  add(M::SwingsPopup,
      {SavePrimarySwings, SavePrimarySwingsAs, SaveReferenceSwings, SaveReferenceSwingsAs});
  e.push_back(Sep(M::SwingsPopup));
  add(M::SwingsPopup, {EditPrimary, EditReference, EditSwingsWithMouse});
  return e;
}

}  // namespace

// The reference points into a static array and stays valid until the program ends.
const TCommandSpec& CommandSpec(TCmd command) {
  // Built once, on the first call. If BuildSpecs throws, the static counts as not initialised, so
  // the next call tries again and throws again.
  static const std::array<TCommandSpec, kCommandCount> specs = BuildSpecs();
  // A value past the table throws std::out_of_range instead of reading outside the array. A
  // negative one becomes a huge index in the cast and throws too.
  return specs.at(static_cast<size_t>(command));
}

// Covers the menus that are not on the bar as well: BarType, Setups, Fonts and SwingsPopup. The
// "&" stands before the letter that serves as the access key, such as the k in Workspaces.
std::string MenuCaption(TMenuId menu) {
  switch (menu) {
    case TMenuId::File:
      return "&File";
    case TMenuId::Edit:
      return "Edit";
    case TMenuId::Workspaces:
      return "Wor&kspaces";
    case TMenuId::Chart:
      return "&Chart";
    case TMenuId::BarType:
      return "&Bar Type";
    case TMenuId::Setups:
      return "&Setups";
    case TMenuId::Indicators:
      return "&Indicators";
    case TMenuId::Reports:
      return "Reports";
    case TMenuId::Statistics:
      return "&Statistics";
    case TMenuId::Tools:
      return "&Tools";
    case TMenuId::Fonts:
      return "Fonts";
    case TMenuId::Help:
      return "&Help";
    case TMenuId::SwingsPopup:
      return "Swings";
    // Named so that the switch covers the end mark without a default label; a compiler that checks
    // enum switches can then report a new menu that has no title.
    case TMenuId::Count:
      break;
  }
  // Reached for Count and for values outside the enum, which get an empty title.
  return {};
}

// The bar from left to right. A new top menu must be added here besides getting its entries and
// title, or it will not be part of this order.
const std::vector<TMenuId>& MenuBarOrder() {
  static const std::vector<TMenuId> order = {
      TMenuId::File,       TMenuId::Edit,       TMenuId::Workspaces,
      TMenuId::Chart,      TMenuId::Indicators, TMenuId::Reports,
      TMenuId::Statistics, TMenuId::Tools,      TMenuId::Help};
  return order;
}

// Every caller shares this one list and must pick out the entries of the menu it wants.
const std::vector<TMenuEntry>& MenuEntries() {
  static const std::vector<TMenuEntry> entries = BuildEntries();
  return entries;
}

// Filled once by the lambda, which is called on the spot, and shared by all callers afterwards.
const std::vector<TCmd>& ActionListCommands() {
  // The commands no menu shows close the command list, from QuoteList on.
  static const std::vector<TCmd> commands = [] {
    std::vector<TCmd> all;
    // Both ends are included, so the result depends on the order of TCmd: a command placed between
    // QuoteList and WaveBandC joins the list by itself, while one placed after WaveBandC stays out
    // until this bound is moved.
    for (int c = static_cast<int>(QuoteList); c <= static_cast<int>(WaveBandC); ++c)
      all.push_back(static_cast<TCmd>(c));
    return all;
  }();
  return commands;
}

// Only these four ids count. A submenu does not inherit the answer of its parent: Fonts gives
// false although it hangs under Tools.
bool MenuEndsCrosshair(TMenuId menu) {
  return menu == TMenuId::File || menu == TMenuId::Statistics || menu == TMenuId::Tools ||
         menu == TMenuId::Indicators;
}

}  // namespace vx
