// The keyboard dispatcher over a recording context: which commands a key runs, in which order,
// and whether the key is handled.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "charts/shell/KeyDispatch.h"
#include "charts/shell/MenuTable.h"

namespace vx {

using namespace vx;

namespace {

// Sends key presses to Dispatch and checks which commands run, in what order, and whether the key
// counts as handled. TKeyState holds the answers to the dispatcher's questions; TRecorder copies
// it, answers Test from it and turns each Run into a name in Calls, which Join makes into one
// string to compare. The defaults describe a focused chart without swings, so a setup changes only
// what differs. Further tests read the menu table and check that no shortcut bound there also runs
// a command through the dispatcher unhandled.
struct TKeyState {
  bool LivePanel = true, AlertList = true, NewChart = true, Flipping = false, Tool = false;
  bool ChartBox = true, Degrees = true, Print = true, LoadPrimary = true, LoadReference = true;
  bool Focus = true, HasChart = true, Primary = false, SwingsShown = false;
  bool BarTypes[5] = {true, true, true, true, true};
  bool HideIndicators = true, ChartWindow = true, SaveWorkspace = true, ToggleSwings = false,
       ToggleBars = true, Training = false, Taller = true, Shorter = true, More = true,
       Fewer = true, Guard = false;
};

// Answers the tests from the state and records the commands by name.
class TRecorder : public IKeyCommands {
 public:
  // UpdateAllGuard belongs to the base class, so it is assigned in the body; an initializer list
  // can only name the class's own members and its bases.
  explicit TRecorder(TKeyState s) : s_(s) { UpdateAllGuard = s.Guard; }
  std::vector<std::string> Calls;
  // Sampled while UpdateAllCharts runs, because the guard is cleared again by the time Dispatch
  // returns.
  bool GuardSeenDuringUpdate = false;

  // Only looks up answers and records nothing, so the dispatcher may ask as often as it likes
  // without changing Calls. A new TKeyTest value needs a case here, or it is answered with false.
  bool Test(TKeyTest test, int arg) const override {
    switch (test) {
      case TKeyTest::Always:
        return true;
      case TKeyTest::LivePanelVisible:
        return s_.LivePanel;
      case TKeyTest::AlertListEnabled:
        return s_.AlertList;
      case TKeyTest::NewChartEnabled:
        return s_.NewChart;
      case TKeyTest::FlippingOn:
        return s_.Flipping;
      case TKeyTest::DrawingToolActive:
        return s_.Tool;
      case TKeyTest::ChartBoxActive:
        return s_.ChartBox;
      case TKeyTest::PrimaryDegreeEnabled:
        // Degrees count from 1. A row that asks with a number outside 1 to 4 is refused and shows
        // up as a missing command.
        return s_.Degrees && arg >= 1 && arg <= 4;
      case TKeyTest::PrintEnabled:
        return s_.Print;
      case TKeyTest::LoadPrimaryEnabled:
        return s_.LoadPrimary;
      case TKeyTest::LoadReferenceEnabled:
        return s_.LoadReference;
      case TKeyTest::FocusOnPricePane:
        return s_.Focus;
      case TKeyTest::ChartBoxHasChart:
        return s_.HasChart;
      case TKeyTest::PrimarySwingsLoaded:
        return s_.Primary;
      case TKeyTest::SwingsShown:
        return s_.SwingsShown;
      case TKeyTest::BarTypeEnabled:
        // The argument indexes the array unchecked, so it must be 0 to 4, the same numbers as in
        // the BarType names of MenuName.
        return s_.BarTypes[arg];
      case TKeyTest::HideIndicatorsEnabled:
        return s_.HideIndicators;
      case TKeyTest::ChartWindowActive:
        return s_.ChartWindow;
      case TKeyTest::SaveWorkspaceEnabled:
        return s_.SaveWorkspace;
      case TKeyTest::ToggleSwingsEnabled:
        return s_.ToggleSwings;
      case TKeyTest::ToggleBarsEnabled:
        return s_.ToggleBars;
      case TKeyTest::TrainingButtonsVisible:
        return s_.Training;
      case TKeyTest::TallerBarsEnabled:
        return s_.Taller;
      case TKeyTest::ShorterBarsEnabled:
        return s_.Shorter;
      case TKeyTest::MoreBarsEnabled:
        return s_.More;
      case TKeyTest::FewerBarsEnabled:
        return s_.Fewer;
      case TKeyTest::UpdateAllRunning:
        // The guard is to be read from UpdateAllGuard, so a question about it arriving here is an
        // error. ADD_FAILURE does not stop the test; control leaves the switch and false is
        // returned.
        ADD_FAILURE() << "the dispatcher answers the guard";
    }
    return false;
  }

  void Run(const TKeyCommand& c, const TKeyPress& p) override {
    // A row carries either a menu command or an action of its own, and TCmd::Count means no menu
    // command. Menu commands return here, so the switch below sees only the dispatcher's own
    // actions.
    if (c.Menu != TCmd::Count) {
      Calls.push_back(MenuName(c.Menu));
      return;
    }
    using A = TKeyAction;
    // Only MoreBars and FewerBars add the argument to their name, which tells the step sizes
    // apart: keypad add gives "More10", with Shift "More1".
    const std::string n = std::to_string(c.Arg);
    switch (c.Own) {
      case A::None:
        // A row with neither a menu command nor an action would do nothing unnoticed, so it fails
        // the test.
        ADD_FAILURE() << "a row ran no command";
        break;
      case A::FullScreen:
        Calls.push_back("FullScreen");
        break;
      case A::PreviousWindow:
        Calls.push_back("PreviousChild");
        break;
      case A::NextWindow:
        Calls.push_back("NextChild");
        break;
      case A::ToolPageDown:
        Calls.push_back("ToolPageDown");
        break;
      case A::ScrollPageForward:
        Calls.push_back("PageForward");
        break;
      case A::ScrollPageBack:
        Calls.push_back("PageBack");
        break;
      case A::MarkerKey:
        // One action serves several keys, so the name carries the key code and the modifiers:
        // Shift+Left is code 37 and gives "Marker37S", Ctrl+Right gives "Marker39C". This also
        // checks that the key press reaches the command unchanged.
        Calls.push_back("Marker" + std::to_string(p.Key) + (p.Shift ? "S" : "") +
                        (p.Ctrl ? "C" : ""));
        break;
      case A::ShiftBarsLeft:
        Calls.push_back("ShiftLeft");
        break;
      case A::ShiftBarsRight:
        Calls.push_back("ShiftRight");
        break;
      case A::ZoomIn:
        Calls.push_back("ZoomIn");
        break;
      case A::ZoomOut:
        Calls.push_back("ZoomOut");
        break;
      case A::ToggleFreezeScale:
        Calls.push_back("Freeze");
        break;
      case A::ResetView:
        Calls.push_back("Reset");
        break;
      case A::ToggleGrid:
        Calls.push_back("Grid");
        break;
      case A::HideShowIndicatorPanes:
        Calls.push_back("HidePanes");
        break;
      case A::ToggleTabbedPanes:
        Calls.push_back("TabbedPanes");
        break;
      case A::ToggleSwings:
        Calls.push_back("ToggleSwings");
        break;
      case A::EditPivotAtMarker:
        // The key code is shown as a character, which makes some names look odd: Delete is code
        // 46, a point, so "Pivot."; keypad 8 is code 104, a small h, so "Pivoth", while the letter
        // key gives "PivotH".
        Calls.push_back(std::string("Pivot") + static_cast<char>(p.Key));
        break;
      case A::ToggleBars:
        Calls.push_back("ToggleBars");
        break;
      case A::TrainingNextBar:
        Calls.push_back("NextBar");
        break;
      case A::ChartUp:
        Calls.push_back("Up");
        break;
      case A::ChartDown:
        Calls.push_back("Down");
        break;
      case A::UpdateAllCharts:
        // Has to be read inside the command; see GuardSeenDuringUpdate.
        GuardSeenDuringUpdate = UpdateAllGuard;
        Calls.push_back("UpdateAll");
        break;
      case A::CycleRange:
        Calls.push_back("Cycle");
        break;
      case A::TallerBars:
        Calls.push_back("Taller");
        break;
      case A::ShorterBars:
        Calls.push_back("Shorter");
        break;
      case A::MoreBars:
        Calls.push_back("More" + n);
        break;
      case A::FewerBars:
        Calls.push_back("Fewer" + n);
        break;
      case A::RangeFromMarker:
        Calls.push_back("FromMarker");
        break;
      case A::RangeToMarker:
        Calls.push_back("ToMarker");
        break;
      case A::ShowHotBar:
        Calls.push_back("Status");
        break;
    }
  }

  // The names the cases read for the menu commands the rows run.
  static std::string MenuName(TCmd c) {
    switch (c) {
      case TCmd::AlertList:
        return "AlertList";
      case TCmd::QuoteList:
        return "QuoteList";
      case TCmd::HelpTopics:
        return "Help";
      case TCmd::NewChart:
        return "NewChart";
      case TCmd::OpenWorkspace:
        return "OpenWorkspace";
      case TCmd::NewWorkspace:
        return "NewWorkspace";
      case TCmd::FlipPrevious:
        return "FlipPrevious";
      case TCmd::FlipNext:
        return "FlipNext";
      case TCmd::LoadPrimarySwings:
        return "LoadPrimary";
      case TCmd::LoadReferenceSwings:
        return "LoadReference";
      case TCmd::BarCandles:
        // The numbers are the bar type indexes used by BarTypeEnabled, not the order of TCmd,
        // which lists OHLC before candles.
        return "BarType0";
      case TCmd::BarLine:
        return "BarType1";
      case TCmd::BarOHLC:
        return "BarType2";
      case TCmd::BarColor:
        return "BarType3";
      case TCmd::BarColorByPeriod:
        return "BarType4";
      case TCmd::HideIndicators:
        return "HideIndicators";
      case TCmd::SaveWorkspace:
        return "SaveWorkspace";
      case TCmd::TileHorizontal:
        return "TileH";
      case TCmd::TileVertical:
        return "TileV";
      case TCmd::PrintChart:
        return "Print";
      case TCmd::Undo:
        return "Undo";
      default:
        break;
    }
    // Relies on the four primary degrees standing next to each other in TCmd: PrimaryDegree3 is 2
    // after the first, plus 1 makes 3. The next entry, ReferenceDegree2, gives 5 and falls outside
    // the range.
    const int degree = static_cast<int>(c) - static_cast<int>(TCmd::PrimaryDegree1) + 1;
    if (degree >= 1 && degree <= 4) return "Degree" + std::to_string(degree);
    // A command without a name here still leaves a readable trace, and the prefix keeps it from
    // matching any expected string in the table.
    return std::string("unnamed ") + CommandSpec(c).Caption;
  }

  // A copy, so a setup must be applied before the recorder is made; later changes to the caller's
  // state have no effect.
  TKeyState s_;
};

// Puts single spaces between the names and none at the ends, so no calls give "", the form the
// table uses for a key that runs nothing. The order of the calls is kept and therefore tested.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& c : v) s += (s.empty() ? "" : " ") + c;
  return s;
}

// Letter is passed separately from Key because it is not the same for every press of a letter: 'M'
// comes with true on the first key-down and with false when it repeats, and the expected results
// differ.
struct TCase {
  const char* Name;
  std::function<void(TKeyState&)> Setup;
  int Key;
  bool Shift, Ctrl, Letter;
  bool Handled;
  const char* Calls;
};

// Clears the three chart answers together. The others keep their defaults, so commands such as New
// Chart remain available.
void NoChart(TKeyState& s) { s.ChartBox = s.Focus = s.HasChart = false; }
// The chart box stays active, so keys that do not need the price pane's focus must still work,
// such as Ctrl+2.
void NoFocus(TKeyState& s) { s.Focus = false; }
// ToggleSwings is off by default and has to be switched on along with the loaded and shown swings,
// or the S key would find its command disabled.
void WithSwings(TKeyState& s) { s.Primary = s.SwingsShown = s.ToggleSwings = true; }
// Gives rows without changes something to call; calling an empty std::function would throw.
void Plain(TKeyState&) {}

}  // namespace

// Each row: the state, the key with Shift, Ctrl and the letter test, whether it is handled and
// the commands it runs in order ("Status" is the final step).
TEST(KeyDispatch, Rows) {
  // Function keys are written as an offset from F1, so vkF1 + 7 is F8. Handled and Calls are
  // independent: a key can be swallowed without running anything (true, ""), or run a command and
  // still be passed on, as F1 does without a chart. "Status" at the end of a row means that the
  // dispatcher went on to its final step; a row without it stopped earlier.
  const TCase cases[] = {
      // Stage 1, without any chart.
      {"Ctrl+N opens a chart", NoChart, 'N', false, true, true, true, "NewChart"},
      {"Ctrl+keypad point too", NoChart, vkDecimal, false, true, false, true, "NewChart"},
      {"Ctrl+N while New Chart is disabled", [](TKeyState& s) { NoChart(s); s.NewChart = false; },
       'N', false, true, true, false, ""},
      {"Ctrl+O", NoChart, 'O', false, true, true, true, "OpenWorkspace"},
      {"Ctrl+W", NoChart, 'W', false, true, true, true, "NewWorkspace"},
      {"Ctrl+F8 is Ctrl+W", NoChart, vkF1 + 7, false, true, false, true, "NewWorkspace"},
      {"F1 help, not handled", NoChart, vkF1, false, false, false, false, "Help"},
      {"F3 full screen", NoChart, vkF1 + 2, false, false, false, true, "FullScreen"},
      {"Page Up without flipping swallowed", NoChart, vkPageUp, false, false, false, true, ""},
      {"Page Up flips", [](TKeyState& s) { NoChart(s); s.Flipping = true; }, vkPageUp, false,
       false, false, true, "FlipPrevious"},
      {"Shift+Page Up previous window", NoChart, vkPageUp, true, false, false, true,
       "PreviousChild"},
      {"Shift+Page Down next window", NoChart, vkPageDown, true, false, false, true, "NextChild"},
      {"Page Down without flipping swallowed", NoChart, vkPageDown, false, false, false, true, ""},
      {"Page Down goes to the tool before flipping",
       [](TKeyState& s) { s.Tool = s.Flipping = true; }, vkPageDown, false, false, false, true,
       "ToolPageDown Status"},
      {"Ctrl+A alert list, not handled", NoChart, 'A', false, true, true, false, "AlertList"},
      {"Ctrl+keypad 1 is Ctrl+A", NoChart, vkNumpad0 + 1, false, true, false, false, "AlertList"},
      {"Ctrl+A needs the live panel", [](TKeyState& s) { NoChart(s); s.LivePanel = false; }, 'A',
       false, true, true, false, ""},
      {"Ctrl+Q quote list", NoChart, 'Q', false, true, true, false, "QuoteList"},
      {"Ctrl+F2 is Ctrl+Q", NoChart, vkF1 + 1, false, true, false, false, "QuoteList"},
      {"a letter without a chart", NoChart, 'X', false, false, true, false, ""},
      {"Left without a chart", NoChart, vkLeft, false, false, false, false, ""},
      // Stage 2.
      {"Ctrl+2 selects degree 2", NoFocus, '2', false, true, false, false, "Degree2 Status"},
      {"F9 swallowed while printing is possible", Plain, vkF1 + 8, false, false, false, true, ""},
      {"F9 passed on without printing", [](TKeyState& s) { s.Print = false; }, vkF1 + 8, false,
       false, false, false, ""},
      {"F5 loads primary swings", Plain, vkF1 + 4, false, false, false, true, "LoadPrimary"},
      {"F5 disabled: indicator panes tabbed", [](TKeyState& s) { s.LoadPrimary = false; },
       vkF1 + 4, false, false, false, true, "TabbedPanes Status"},
      {"F4 loads reference swings", Plain, vkF1 + 3, false, false, false, true, "LoadReference"},
      {"F4 disabled still swallowed", [](TKeyState& s) { s.LoadReference = false; }, vkF1 + 3,
       false, false, false, true, ""},
      // Stage 3 is only for the price pane's focus.
      {"Left without focus: final step", NoFocus, vkLeft, false, false, false, false, "Status"},
      {"comma pages forward", Plain, vkComma, false, false, false, true, "PageForward"},
      {"period pages back", Plain, vkPeriod, false, false, false, true, "PageBack"},
      {"Left scrolls one bar", Plain, vkLeft, false, false, false, true, "ShiftLeft"},
      {"Right scrolls back one bar", Plain, vkRight, false, false, false, true, "ShiftRight"},
      {"Shift+Left goes to the marker", WithSwings, vkLeft, true, false, false, true,
       "Marker37S"},
      {"Ctrl+Right goes to the marker", WithSwings, vkRight, false, true, false, true,
       "Marker39C"},
      {"Shift+Left without swings does nothing", Plain, vkLeft, true, false, false, false, ""},
      {"Home with swings", WithSwings, vkHome, false, false, false, true, "Marker36"},
      {"End with swings", WithSwings, vkEnd, false, false, false, true, "Marker35"},
      {"Home without swings", Plain, vkHome, false, false, false, false, ""},
      {"M first key-down", WithSwings, 'M', false, false, true, true, "Marker77"},
      {"M repeated", WithSwings, 'M', false, false, false, false, "Status"},
      {"Shift+X zooms in", Plain, 'X', true, false, true, true, "ZoomIn"},
      {"X zooms out", Plain, 'X', false, false, true, true, "ZoomOut"},
      {"X without a chart", [](TKeyState& s) { s.HasChart = false; }, 'X', false, false, true,
       false, "Status"},
      {"F freezes", Plain, 'F', false, false, true, true, "Freeze"},
      {"keypad 6 is F", Plain, vkNumpad0 + 6, false, false, false, true, "Freeze"},
      {"R resets", Plain, 'R', false, false, true, true, "Reset"},
      {"keypad 7 grid", Plain, vkNumpad0 + 7, false, false, false, true, "Grid"},
      {"J candles", Plain, 'J', false, false, true, true, "BarType0"},
      {"keypad multiply candles", Plain, vkMultiply, false, false, false, true, "BarType0"},
      {"C line", Plain, 'C', false, false, true, true, "BarType1"},
      {"N OHLC", Plain, 'N', false, false, true, true, "BarType2"},
      {"O colour bars", Plain, 'O', false, false, true, true, "BarType3"},
      {"Ctrl+O opens a workspace, no bar type", Plain, 'O', false, true, true, true,
       "OpenWorkspace Status"},
      {"P colour by period", Plain, 'P', false, false, true, true, "BarType4"},
      {"P swallowed while colour by period is disabled",
       [](TKeyState& s) { s.BarTypes[4] = false; }, 'P', false, false, true, true, "Status"},
      {"P repeated swallowed", Plain, 'P', false, false, false, true, "Status"},
      {"Ctrl+P prints", Plain, 'P', false, true, true, true, "Print Status"},
      {"F1 on the pane: help, then swallowed", Plain, vkF1, false, false, false, true,
       "Help Status"},
      {"Ctrl+F1 prints", Plain, vkF1, false, true, false, true, "Help Print Status"},
      {"I toggles indicators, not handled", Plain, 'I', false, false, true, false,
       "HideIndicators Status"},
      {"Ctrl+I the same", Plain, 'I', false, true, true, false, "HideIndicators Status"},
      {"T tabbed panes", Plain, 'T', false, false, true, true, "TabbedPanes Status"},
      {"Ctrl+T hides the panes", Plain, 'T', false, true, true, true, "HidePanes Status"},
      {"Ctrl+S saves", Plain, 'S', false, true, true, true, "SaveWorkspace Status"},
      {"Ctrl+S with saving disabled toggles swings",
       [](TKeyState& s) { WithSwings(s); s.SaveWorkspace = false; }, 'S', false, true, true, true,
       "ToggleSwings Status"},
      {"S toggles swings", WithSwings, 'S', false, false, true, true, "ToggleSwings Status"},
      {"Ctrl+H tiles then edits the pivot", WithSwings, 'H', false, true, true, true,
       "TileH PivotH Status"},
      {"Ctrl+H without swings only tiles", Plain, 'H', false, true, true, false, "TileH Status"},
      {"Ctrl+V tiles", Plain, 'V', false, true, true, false, "TileV Status"},
      {"Delete deletes the pivot", WithSwings, vkDelete, false, false, false, true,
       "Pivot. Status"},
      {"keypad 8 inserts a high", WithSwings, vkNumpad0 + 8, false, false, false, true,
       "Pivoth Status"},
      {"L inserts a low", WithSwings, 'L', false, false, true, true, "PivotL Status"},
      {"B toggles bars", Plain, 'B', false, false, true, true, "ToggleBars Status"},
      {"keypad 2 is B", Plain, vkNumpad0 + 2, false, false, false, true, "ToggleBars Status"},
      {"Space in training", [](TKeyState& s) { s.Training = true; }, vkSpace, false, false, false,
       false, "NextBar Status"},
      {"Up", Plain, vkUp, false, false, false, true, "Up Status"},
      {"Down", Plain, vkDown, false, false, false, true, "Down Status"},
      {"U updates every chart", Plain, 'U', false, false, true, true, "UpdateAll Status"},
      {"U during an update is ignored", [](TKeyState& s) { s.Guard = true; }, 'U', false, false,
       true, false, ""},
      {"U with a drawing tool", [](TKeyState& s) { s.Tool = true; }, 'U', false, false, true,
       false, "Status"},
      {"Ctrl+Z undoes", Plain, 'Z', false, true, true, true, "Undo Status"},
      {"Ctrl+Z without a chart still swallowed", [](TKeyState& s) { s.HasChart = false; }, 'Z',
       false, true, true, true, "Status"},
      {"Z cycles the range", Plain, 'Z', false, false, true, true, "Cycle Status"},
      {"Ctrl+keypad add taller", Plain, vkAdd, false, true, false, true, "Taller Status"},
      {"Shift+keypad add one more bar", Plain, vkAdd, true, false, false, true, "More1 Status"},
      {"keypad add ten more bars", Plain, vkAdd, false, false, false, true, "More10 Status"},
      {"Ctrl+keypad subtract shorter", Plain, vkSubtract, false, true, false, true,
       "Shorter Status"},
      {"Shift+keypad subtract one fewer", Plain, vkSubtract, true, false, false, true,
       "Fewer1 Status"},
      {"keypad subtract ten fewer", Plain, vkSubtract, false, false, false, true,
       "Fewer10 Status"},
      {"[ from the marker", Plain, vkOpenBracket, false, false, false, true, "FromMarker Status"},
      {"] to the marker", Plain, vkCloseBracket, false, false, false, true, "ToMarker Status"},
      {"a key of no row", Plain, 'Y', false, false, true, false, "Status"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKeyState state;
    // Runs on a fresh default state and before the recorder copies it, so no row sees the changes
    // of another.
    c.Setup(state);
    TRecorder r(state);
    // Both checks are EXPECT, so a wrong handled result does not hide the list of commands, and
    // the remaining rows still run.
    EXPECT_EQ(Dispatch(c.Key, c.Shift, c.Ctrl, c.Letter, r), c.Handled);
    EXPECT_EQ(Join(r.Calls), c.Calls);
  }
}

TEST(KeyDispatch, FullScreenStopsAndUpdateGuardIsClearedAfterwards) {
  // The inner braces make this a variable; TRecorder r(TKeyState()) would declare a function. The
  // one recorder serves both key presses of this test.
  TRecorder r{TKeyState{}};
  EXPECT_TRUE(Dispatch(vkF1 + 2, false, false, false, r));
  EXPECT_EQ(Join(r.Calls), "FullScreen");  // no final step
  // Calls still holds "FullScreen" from the first key, so from here on only the guard is checked.
  EXPECT_TRUE(Dispatch('U', false, false, true, r));
  EXPECT_TRUE(r.GuardSeenDuringUpdate);
  // A guard left set would make the next U do nothing, as the row "U during an update is ignored"
  // shows.
  EXPECT_FALSE(r.UpdateAllGuard);
}

namespace {

// The virtual key of a shortcut as the menu table writes it.
bool ShortcutKey(const std::string& text, int& key, bool& ctrl) {
  std::string rest = text;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  ctrl = rest.rfind("Ctrl+", 0) == 0;
  // Five is the length of "Ctrl+", so "Ctrl+N" leaves "N".
  if (ctrl) rest = rest.substr(5);
  if (rest.size() == 1) {
    // A capital letter or a digit is its own virtual key code. This test comes before the one for
    // function keys, so that a lone "F" is read as the letter and never reaches stoi with an empty
    // string.
    key = rest[0];
  } else if (rest == "PgUp") {
    key = vkPageUp;
  } else if (rest == "PgDown") {
    key = vkPageDown;
  } else if (rest[0] == 'F') {
    // Function key codes follow one another: "F8" gives vkF1 + 8 - 1.
    key = vkF1 + std::stoi(rest.substr(1)) - 1;
  } else {
    // Other spellings, such as a Shift prefix, are not understood. The caller then stops the test,
    // so a new form of shortcut in the menu table has to be added here first.
    return false;
  }
  return true;
}

}  // namespace

// A key the dispatcher acts on without marking it handled would also reach a menu shortcut of
// the same key: one key, two commands. Every shortcut an action binds must be either handled by
// the dispatcher or left alone by it, in every state.
TEST(KeyDispatch, NoBoundShortcutRunsTwice) {
  // Whether a key is handled depends on the state, so one state would not be enough. The last one
  // switches commands off, since a key whose own command is disabled may run another: F5 then
  // toggles the tabbed panes.
  const std::vector<std::function<void(TKeyState&)>> states = {
      Plain, NoChart, NoFocus, WithSwings, [](TKeyState& s) {
        for (bool& b : s.BarTypes) b = false;
        s.SaveWorkspace = s.Print = s.NewChart = s.LoadPrimary = s.LoadReference = false;
        s.HideIndicators = s.Degrees = s.ToggleBars = s.More = s.Fewer = s.Taller = false;
      }};
  int bound = 0;
  // Goes through the whole enum, so a command added to the menu table is covered without a change
  // here.
  for (int c = 0; c < kCommandCount; ++c) {
    const TCommandSpec& spec = CommandSpec(static_cast<TCmd>(c));
    // Commands without a shortcut, and those whose shortcut is only shown, bind no key and so
    // cannot run twice.
    if (!*spec.Shortcut || spec.Flags & mfShownShortcut) continue;
    int key = 0;
    bool ctrl = false;
    // Fatal on purpose: without a key code the checks below would test key 0 and say nothing about
    // the shortcut.
    ASSERT_TRUE(ShortcutKey(spec.Shortcut, key, ctrl)) << spec.Shortcut;
    ++bound;
    for (size_t i = 0; i < states.size(); ++i) {
      SCOPED_TRACE(std::string(spec.Shortcut) + " in state " + std::to_string(i));
      TKeyState state;
      states[i](state);
      TRecorder r(state);
      // Treats a letter as a first key-down, as the rows above do. With false, rows that need the
      // letter test would not match and a double command could go unseen.
      const bool letter = key >= 'A' && key <= 'Z';
      // Shift is always false, because ShortcutKey accepts no shortcut that contains it.
      const bool handled = Dispatch(key, false, ctrl, letter, r);
      std::vector<std::string> commands;
      // The final step also follows keys that match no row, so it does not count as a command of
      // the key.
      for (const std::string& call : r.Calls)
        if (call != "Status") commands.push_back(call);
      // A handled key may run anything or nothing, since it goes no further. An unhandled one must
      // have run nothing, because the menu shortcut still gets it.
      EXPECT_TRUE(handled || commands.empty()) << Join(commands);
    }
  }
  // Keeps the test from passing without checking anything, for instance if every shortcut were
  // marked as shown only. It is a lower bound, so new shortcuts do not break it.
  EXPECT_GE(bound, 9);
}

// The shortcuts the dispatcher runs without handling them are shown, never bound.
TEST(KeyDispatch, DispatcherKeysAreShownOnly) {
  // The rows above show these four running while their key is not handled: F1, Ctrl+A, Ctrl+Q and
  // I. The previous test skips commands with the flag, so the flag itself has to be checked here.
  for (TCmd c : {TCmd::HelpTopics, TCmd::AlertList, TCmd::QuoteList, TCmd::HideIndicators}) {
    SCOPED_TRACE(CommandSpec(c).Caption);
    EXPECT_TRUE(CommandSpec(c).Flags & mfShownShortcut);
  }
}

}  // namespace vx
