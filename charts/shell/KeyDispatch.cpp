/*
 * Turns one key-down into main-window commands by reading a fixed table from top to bottom.
 * Dispatch packs the key and modifiers into a TKeyPress, Matches picks the rows that fit it, Holds
 * asks for their conditions, and each matching row's outcome sets the handled mark and the way on.
 * Several rows may act on one key, and the last outcome that is not Keep decides the mark. Rows
 * without a key serve as gates between the sections. The only state kept between calls is the
 * update-all guard, which lives in the IKeyCommands object.
 */
#include "charts/shell/KeyDispatch.h"

#include <iterator>

namespace vx {

namespace {

using T = TKeyTest;
using A = TKeyAction;
constexpr TKeyMod On = TKeyMod::On, Off = TKeyMod::Off;
constexpr THandled Yes = THandled::Yes, No = THandled::No, Keep = THandled::Keep;
// TKeyFlow::Next needs no short name, being the default: a row with {Yes} marks the key and reads
// on, and a row without Fail leaves the mark alone and reads on.
constexpr TKeyFlow Stop = TKeyFlow::Stop, Final = TKeyFlow::Final;
// The argument is fixed at 0, so this fits only tests that take no argument from the row.
constexpr TKeyIf Not(TKeyTest test) { return {test, 0, true}; }
constexpr TKeyCommand Menu(TCmd c) { return MenuCommand(c); }
constexpr TKeyCommand Own(A a, int arg = 0) { return OwnCommand(a, arg); }
// Counted up from F1 (112), which gives 114, 115, 116 and 120.
constexpr int vkF3 = vkF1 + 2, vkF4 = vkF1 + 3, vkF5 = vkF1 + 4, vkF9 = vkF1 + 8;

// clang-format off
// A marker key: with primary swings it moves the marker, else the key goes no further.
constexpr TKeyRow Marker(int key, TKeyMod shift, TKeyMod ctrl, TKeyMod letter) {
  // Shift comes before Ctrl in the parameters but after it in TKeyRow; the field names keep the
  // two from being swapped. Both outcomes stop, so once Shift+Left has matched here, the plain
  // Left row further down is not reached.
  return {.Key = key, .Ctrl = ctrl, .Shift = shift, .Letter = letter,
          .If = {T::PrimarySwingsLoaded}, .Command = Own(A::MarkerKey), .Pass = {Yes, Stop},
          .Fail = {No, Stop}};
}
// A pivot edit: with the swings shown it acts; the key then goes to the final step either way.
constexpr TKeyRow Pivot(int key, bool alias) {
  // Delete passes false for alias because 46 + 32 is 78, the letter N, which would then edit
  // pivots too. H and L pass true, so the keypad codes 104 and 108 act as well.
  return {.Key = key, .Alias = alias, .If = {T::SwingsShown}, .Command = Own(A::EditPivotAtMarker),
          .Pass = {Yes, Final}, .Fail = {Keep, Final}};
}

// Order is part of the meaning. For keypad plus and minus the Ctrl row comes first, then Shift,
// then the plain row, which checks no modifier and would match all of them; with Ctrl and Shift
// both down only the Ctrl row acts. The first U row stops the key while an update runs, so the
// second cannot start another. X, R and M have no alias: 120, 114 and 109 are F9, F3 and keypad
// minus, which have rows of their own.
constexpr TKeyRow kRows[] = {
    // ---- Every key ----
    {.Key = 'A', .Alias = true, .Ctrl = On, .If = {T::LivePanelVisible},
     .And = {T::AlertListEnabled}, .Command = Menu(TCmd::AlertList), .Pass = {No}},
    {.Key = 'Q', .Alias = true, .Ctrl = On, .If = {T::LivePanelVisible},
     .Command = Menu(TCmd::QuoteList), .Pass = {No}},
    {.Key = vkF1, .Letter = Off, .Command = Menu(TCmd::HelpTopics), .Pass = {No}},
    {.Key = vkF3, .Command = Own(A::FullScreen), .Pass = {Yes, Stop}},
    {.Key = 'N', .Alias = true, .Ctrl = On, .If = {T::NewChartEnabled},
     .Command = Menu(TCmd::NewChart), .Pass = {Yes}},
    {.Key = 'O', .Alias = true, .Ctrl = On, .Command = Menu(TCmd::OpenWorkspace), .Pass = {Yes}},
    {.Key = 'W', .Alias = true, .Ctrl = On, .Command = Menu(TCmd::NewWorkspace), .Pass = {Yes}},
    {.Key = vkPageUp, .Shift = On, .Command = Own(A::PreviousWindow), .Pass = {Yes}},
    {.Key = vkPageUp, .Shift = Off, .If = {T::FlippingOn}, .Command = Menu(TCmd::FlipPrevious),
     .Pass = {Yes}, .Fail = {Yes}},
    {.Key = vkPageDown, .Shift = On, .Command = Own(A::NextWindow), .Pass = {Yes}},
    {.Key = vkPageDown, .Shift = Off, .If = {T::DrawingToolActive}, .Command = Own(A::ToolPageDown),
     .Pass = {Yes}},
    {.Key = vkPageDown, .Shift = Off, .If = {T::FlippingOn}, .And = Not(T::DrawingToolActive),
     .Command = Menu(TCmd::FlipNext), .Pass = {Yes}, .Fail = {Yes}},
    // ---- With an active price pane ----
    {.If = {T::ChartBoxActive}, .Fail = {Keep, Stop}},
    {.Key = '1', .Ctrl = On, .If = {T::PrimaryDegreeEnabled, 1},
     .Command = Menu(TCmd::PrimaryDegree1), .Pass = {No}},
    {.Key = '2', .Ctrl = On, .If = {T::PrimaryDegreeEnabled, 2},
     .Command = Menu(TCmd::PrimaryDegree2), .Pass = {No}},
    {.Key = '3', .Ctrl = On, .If = {T::PrimaryDegreeEnabled, 3},
     .Command = Menu(TCmd::PrimaryDegree3), .Pass = {No}},
    {.Key = '4', .Ctrl = On, .If = {T::PrimaryDegreeEnabled, 4},
     .Command = Menu(TCmd::PrimaryDegree4), .Pass = {No}},
    // F9 runs nothing, but is swallowed while printing is possible.
    {.Key = vkF9, .If = {T::PrintEnabled}, .Pass = {Yes, Stop}, .Fail = {No, Stop}},
    {.Key = vkF5, .Letter = Off, .If = {T::LoadPrimaryEnabled},
     .Command = Menu(TCmd::LoadPrimarySwings), .Pass = {Yes, Stop}},
    {.Key = vkF4, .If = {T::LoadReferenceEnabled}, .Command = Menu(TCmd::LoadReferenceSwings),
     .Pass = {Yes, Stop}, .Fail = {Yes, Stop}},
    // ---- With the keyboard focus on a price pane ----
    {.If = {T::FocusOnPricePane}, .Fail = {Keep, Final}},
    {.Key = vkComma, .Command = Own(A::ScrollPageForward), .Pass = {Yes, Stop}},
    {.Key = vkPeriod, .Command = Own(A::ScrollPageBack), .Pass = {Yes, Stop}},
    Marker('M', TKeyMod::Any, TKeyMod::Any, On),
    Marker(vkHome, TKeyMod::Any, TKeyMod::Any, TKeyMod::Any),
    Marker(vkEnd, TKeyMod::Any, TKeyMod::Any, TKeyMod::Any),
    Marker(vkLeft, On, TKeyMod::Any, TKeyMod::Any),
    Marker(vkLeft, TKeyMod::Any, On, TKeyMod::Any),
    Marker(vkRight, On, TKeyMod::Any, TKeyMod::Any),
    Marker(vkRight, TKeyMod::Any, On, TKeyMod::Any),
    {.Key = vkLeft, .Command = Own(A::ShiftBarsLeft), .Pass = {Yes, Stop}},
    {.Key = vkRight, .Command = Own(A::ShiftBarsRight), .Pass = {Yes, Stop}},
    {.Key = 'X', .Shift = On, .If = {T::ChartBoxHasChart}, .Command = Own(A::ZoomIn),
     .Pass = {Yes, Stop}},
    {.Key = 'X', .Shift = Off, .If = {T::ChartBoxHasChart}, .Command = Own(A::ZoomOut),
     .Pass = {Yes, Stop}},
    {.Key = 'F', .Alias = true, .Command = Own(A::ToggleFreezeScale), .Pass = {Yes, Stop}},
    {.Key = 'R', .Command = Own(A::ResetView), .Pass = {Yes, Stop}},
    {.Key = 'G', .Alias = true, .Command = Own(A::ToggleGrid), .Pass = {Yes, Stop}},
    {.Key = 'J', .Alias = true, .If = {T::BarTypeEnabled, 0}, .Command = Menu(TCmd::BarCandles),
     .Pass = {Yes, Stop}},
    {.Key = 'C', .Alias = true, .If = {T::BarTypeEnabled, 1}, .Command = Menu(TCmd::BarLine),
     .Pass = {Yes, Stop}},
    {.Key = 'N', .Alias = true, .Ctrl = Off, .If = {T::BarTypeEnabled, 2},
     .Command = Menu(TCmd::BarOHLC), .Pass = {Yes, Stop}},
    {.Key = 'O', .Alias = true, .Ctrl = Off, .If = {T::BarTypeEnabled, 3},
     .Command = Menu(TCmd::BarColor), .Pass = {Yes, Stop}},
    {.Key = 'I', .Alias = true, .If = {T::HideIndicatorsEnabled},
     .Command = Menu(TCmd::HideIndicators), .Pass = {No}},
    {.Key = 'P', .Alias = true, .Ctrl = Off, .Letter = On, .If = {T::BarTypeEnabled, 4},
     .Command = Menu(TCmd::BarColorByPeriod), .Pass = {Yes, Stop}},
    {.Key = 'T', .Alias = true, .Ctrl = On, .If = {T::ChartWindowActive},
     .Command = Own(A::HideShowIndicatorPanes), .Pass = {Yes}},
    {.Key = 'T', .Alias = true, .Ctrl = Off, .Command = Own(A::ToggleTabbedPanes), .Pass = {Yes}},
    {.Key = 'S', .Alias = true, .Ctrl = On, .If = {T::SaveWorkspaceEnabled},
     .Command = Menu(TCmd::SaveWorkspace), .Pass = {Yes, Final}},
    {.Key = 'S', .Alias = true, .If = {T::ToggleSwingsEnabled}, .Command = Own(A::ToggleSwings),
     .Pass = {Yes}},
    {.Key = 'H', .Alias = true, .Ctrl = On, .Command = Menu(TCmd::TileHorizontal)},
    {.Key = 'V', .Alias = true, .Ctrl = On, .Command = Menu(TCmd::TileVertical)},
    Pivot(vkDelete, false),
    Pivot('H', true),
    Pivot('L', true),
    // From here each key's rows end in the final step: at most one of them acts.
    {.Key = 'B', .Alias = true, .If = {T::ToggleBarsEnabled}, .Command = Own(A::ToggleBars),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkSpace, .If = {T::TrainingButtonsVisible}, .Command = Own(A::TrainingNextBar),
     .Pass = {Keep, Final}, .Fail = {Keep, Final}},
    {.Key = vkUp, .Command = Own(A::ChartUp), .Pass = {Yes, Final}},
    {.Key = vkDown, .Command = Own(A::ChartDown), .Pass = {Yes, Final}},
    {.Key = 'P', .Alias = true, .Ctrl = On, .If = {T::PrintEnabled},
     .Command = Menu(TCmd::PrintChart), .Pass = {Yes, Final}},
    {.Key = 'P', .Alias = true, .Pass = {Yes, Final}},
    {.Key = 'U', .Alias = true, .If = {T::UpdateAllRunning}, .Pass = {Keep, Stop}},
    {.Key = 'U', .Alias = true, .If = Not(T::DrawingToolActive), .Command = Own(A::UpdateAllCharts),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}, .Guarded = true},
    {.Key = 'Z', .Alias = true, .Ctrl = On, .If = {T::ChartBoxHasChart},
     .Command = Menu(TCmd::Undo), .Pass = {Yes, Final}, .Fail = {Yes, Final}},
    {.Key = 'Z', .Alias = true, .Ctrl = Off, .If = {T::ChartBoxHasChart},
     .Command = Own(A::CycleRange), .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkAdd, .Ctrl = On, .If = {T::TallerBarsEnabled}, .Command = Own(A::TallerBars),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkAdd, .Shift = On, .If = {T::MoreBarsEnabled}, .Command = Own(A::MoreBars, 1),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkAdd, .If = {T::MoreBarsEnabled}, .Command = Own(A::MoreBars, 10),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkSubtract, .Ctrl = On, .If = {T::ShorterBarsEnabled}, .Command = Own(A::ShorterBars),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkSubtract, .Shift = On, .If = {T::FewerBarsEnabled}, .Command = Own(A::FewerBars, 1),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkSubtract, .If = {T::FewerBarsEnabled}, .Command = Own(A::FewerBars, 10),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkOpenBracket, .If = {T::ChartBoxHasChart}, .Command = Own(A::RangeFromMarker),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
    {.Key = vkCloseBracket, .If = {T::ChartBoxHasChart}, .Command = Own(A::RangeToMarker),
     .Pass = {Yes, Final}, .Fail = {Keep, Final}},
};
// clang-format on

bool ModMatches(TKeyMod mod, bool down) {
  // For On and Off the inner comparison gives the state wanted, which must equal the real one: Off
  // with the key up is false == false, a match.
  return mod == TKeyMod::Any || (mod == TKeyMod::On) == down;
}

bool Matches(const TKeyRow& row, const TKeyPress& p) {
  // 'Q' with Alias fits 81 and also 113, so Ctrl+F2 runs the same row as Ctrl+Q. A gate row holds
  // kAnyKey and fits every key.
  const bool key = row.Key == kAnyKey || p.Key == row.Key || (row.Alias && p.Key == row.Key + 32);
  return key && ModMatches(row.Ctrl, p.Ctrl) && ModMatches(row.Shift, p.Shift) &&
         ModMatches(row.Letter, p.Letter);
}

bool Holds(const TKeyIf& c, const IKeyCommands& x) {
  // Always keeps this value without a call, so an If or And that a row leaves out does not block
  // it.
  bool value = true;
  // Answered from the shared flag, so this test value is not passed on to IKeyCommands::Test.
  if (c.Test == TKeyTest::UpdateAllRunning)
    value = x.UpdateAllGuard;
  else if (c.Test != TKeyTest::Always)
    value = x.Test(c.Test, c.Arg);
  // Inequality inverts the answer when Not is set: true != true is false, false != true is true.
  return value != c.Not;
}

}  // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const TKeyRow> KeyRows() { return {std::begin(kRows), std::end(kRows)}; }

// Each row is tested only after the commands of earlier rows have run, so a later condition sees
// what they changed. Page Down without Shift shows the flow: with a drawing tool active the tool
// row runs and marks Yes, then the flip row matches too, its conditions fail, and its Fail outcome
// marks Yes again.
bool Dispatch(int key, bool shift, bool ctrl, bool letterTest, IKeyCommands& commands) {
  const TKeyPress press{key, shift, ctrl, letterTest};
  bool handled = false;
  for (const TKeyRow& row : kRows) {
    if (!Matches(row, press)) continue;
    // The second condition is asked only when the first holds.
    const bool pass = Holds(row.If, commands) && Holds(row.And, commands);
    // With both halves empty there is nothing to run, as for the gates and F9, but the outcome
    // below still applies.
    if (pass && (row.Command.Menu != TCmd::Count || row.Command.Own != TKeyAction::None)) {
      // The update pumps events, so another U can enter Dispatch before Run returns. It finds the
      // flag set and stops at the first U row, which is why the flag must go up before Run and
      // come down after it.
      if (row.Guarded) commands.UpdateAllGuard = true;
      commands.Run(row.Command, press);
      if (row.Guarded) commands.UpdateAllGuard = false;
    }
    const TKeyOutcome& out = pass ? row.Pass : row.Fail;
    // A later row can overrule an earlier one. F1 is marked No by its help row; if the focus is
    // then on a price pane, the last 'P' row matches 112 through its alias and marks it Yes.
    if (out.Handled != THandled::Keep) handled = out.Handled == THandled::Yes;
    // The mark may come from an earlier row: Ctrl+N without an active price pane runs NewChart if
    // enabled, then the gate keeps the Yes and stops, and the answer is true.
    if (out.Flow == TKeyFlow::Stop) return handled;
    // Leads to the same place a key reaches after the last row.
    if (out.Flow == TKeyFlow::Final) break;
  }
  // Runs also for keys that no row names, provided no gate stopped them, and leaves the mark as it
  // is.
  commands.Run(OwnCommand(TKeyAction::ShowHotBar), press);
  return handled;
}

}  // namespace vx
