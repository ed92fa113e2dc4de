/*
 * Holds the dock and panel buttons as two constant tables, and computes the states of the swing
 * buttons. The tables are indexed by the enum value, so each row must stand at its enumerator's
 * position, and the lookups verify this on every call. The swing states are worked out from the
 * same command inputs as the menu flags and depend on nothing else.
 */
#include "charts/shell/DockButtons.h"

#include <stdexcept>

namespace vx {

namespace {

using D = TDockButton;
using P = TPanelButton;
// Shortens the dock rows for buttons that do not repeat. In those rows the number after it is the
// group: thin and thick bars share 34 and so exclude each other, while a number used once, such as
// 157, ties the button to no other.
constexpr auto kNone = TRepeat::None;

// Hints exactly as the user sees them.
constexpr std::array<TDockButtonInfo, kDockButtonCount> kDock = {{
    {D::ZoomIn, "cmdZoomIn", "Zoom in", kNone, 0, {}},
    {D::ZoomOut, "cmdZoomOut", "Un Zoom", kNone, 0, {}},
    {D::TallerBars, "cmdTallerBars", "Taller bars", TRepeat::HeldAndClick, 0, {}},
    {D::ShorterBars, "cmdShorterBars", "Shorter bars", TRepeat::HeldAndClick, 0, {}},
    {D::MoreBars, "cmdMoreBars", "More bars", TRepeat::Held, 0, {}},
    {D::FewerBars, "cmdFewerBars", "Fewer bars", TRepeat::Held, 0, {}},
    {D::HotPivots, "cmdHotPivots", "Hot pivots", kNone, 3, {}},
    {D::CalendarDays, "cmdCD", "Calendar days / Bars", kNone, 15, {}},
    {D::ThinBars, "ThinSpeedButton", "Thin Bars", kNone, 34, {}},
    {D::ThickBars, "ThickSpeedButton", "Thick Bars", kNone, 34, {}},
    {D::ToggleBars, "cmdToggleBars", "Toggle bars", kNone, 0, {}},
    {D::ToggleSwings, "cmdToggleSwings", "Toggle swings", kNone, 0, {}},
    {D::ShiftDown, "cmdScrollDn", "Shift bars down", TRepeat::HeldAndClick, 0, {}},
    {D::ShiftUp, "cmdScrollUp", "Shift bars up", TRepeat::HeldAndClick, 0, {}},
    {D::ShiftLeft, "cmdScrollLeft", "Shift bars left", TRepeat::Held, 0, {}},
    {D::ShiftRight, "cmdScrollRight", "Shift bars right", TRepeat::Held, 0, {}},
    {D::LastBarInfo, "LastBarDisplayToggleButton", "Last Bar Info", kNone, 98, {}},
    {D::TrainingNext, "AddTrainingBarButton", "Training mode - next bar", kNone, 0, {}},
    {D::TrainingPrevious, "RemoveTrainingBarButton", "Training mode - previous bar", kNone, 0, {}},
    {D::TrainingCutoff,
     "TrainingModeCutoffButton",
     "Training mode - choose cutoff bar",
     kNone,
     33,
     {}},
    {D::WhatIf, "WhatIfButton", "Add a What If bar", kNone, 0, TCmd::WhatIf},
    {D::TrainingOff, "TrainingModeOffButton", "Close training mode", kNone, 33, TCmd::TrainingMode},
    {D::SnapToBar, "SetSnapToButton", "Snap to bar", kNone, 28, {}},
    {D::LogScale, "LogButton", "Log Scale", kNone, 157, TCmd::LogScale},
}};

// Rows follow the order of TPanelButton. Manual and auto swings share group 799, the primary
// degrees 12 and the reference degrees 13. The wave bands have a number each, from -2 to -6, so
// they do not share a group and several can be down together.
constexpr std::array<TPanelButtonInfo, kPanelButtonCount> kPanel = {{
    {P::NewChart, "xcmdNew", "", "New Chart [Ctrl]+[N]", 0, TCmd::NewChart, false},
    {P::OpenWorkspace, "xcmdOpen", "", "Open workspace [Ctrl]+[O]", 0, TCmd::OpenWorkspace, false},
    {P::SaveWorkspace, "xcmdSave", "", "Save Workspace", 0, TCmd::SaveWorkspace, false},
    {P::NewWorkspace, "NewWorkspaceButton", "", "New Workspace [Ctrl]+[W]", 0, TCmd::NewWorkspace,
     false},
    {P::TileHorizontal, "TileHButton", "", "Tile Horizontal", 0, TCmd::TileHorizontal, false},
    {P::TileVertical, "TileVButton", "", "Tile Vertical", 0, TCmd::TileVertical, false},
    {P::PreviousWorkspace, "PreviousWorkspaceButton", "", "Flip to previous workspace", 0,
     TCmd::FlipPrevious, false},
    {P::NextWorkspace, "NextWorkspaceButton", "", "Flip to next workspace", 0, TCmd::FlipNext,
     false},
    {P::HideIndicators, "HideIndicatorsButton", "HI", "Hide Indicators", 0, TCmd::HideIndicators,
     false},
    {P::PreviousDayLevels,
     "PreviousDayProjectionButton",
     "PDL",
     "Previous day levels",
     2,
     {},
     true},
    {P::DailyPivotLevels, "DailyPivotLevelsButton", "DPL", "Daily Pivot Levels", 321, {}, true},
    {P::ManualSwings, "MakeSwingsButton", "", "Manual swings", 799, {}, false},
    {P::AutoSwings, "SetupAutoATRSwingsButton", "", "Auto swings", 799, {}, true},
    {P::Primary1, "Primary1Button", "1", "", 12, TCmd::PrimaryDegree1, false},
    {P::Primary2, "Primary2Button", "2", "", 12, TCmd::PrimaryDegree2, false},
    {P::Primary3, "Primary3Button", "3", "", 12, TCmd::PrimaryDegree3, false},
    {P::Primary4, "Primary4Button", "4", "", 12, TCmd::PrimaryDegree4, false},
    {P::Reference2, "Reference2Button", "2", "", 13, TCmd::ReferenceDegree2, false},
    {P::Reference3, "Reference3Button", "3", "", 13, TCmd::ReferenceDegree3, false},
    {P::Reference4, "Reference4Button", "4", "", 13, TCmd::ReferenceDegree4, false},
    {P::ManualPrimary, "ManualPrimaryButton", "Primary", "", 1234, {}, false},
    {P::ManualReference, "ManualReferenceButton", "Reference", "", 1235, {}, false},
    {P::AlertList, "AlistListButton", "AL", "Alert List, Ctrl A", 0, TCmd::AlertList, false},
    {P::WaveBand2, "W2BandButton", "2", "", -2, TCmd::WaveBand2, true},
    {P::WaveBand3, "W3BandButton", "3", "", -3, TCmd::WaveBand3, true},
    {P::WaveBand4, "W4BandButton", "4", "", -4, TCmd::WaveBand4, true},
    {P::WaveBand5, "W5BandButton", "5", "", -5, TCmd::WaveBand5, true},
    {P::WaveBandC, "WCBandButton", "C", "", -6, TCmd::WaveBandC, true},
}};

}  // namespace

// The table has static storage, so the reference stays valid for the whole run.
const std::array<TDockButtonInfo, kDockButtonCount>& DockButtonTable() { return kDock; }

const TDockButtonInfo& DockButtonInfo(TDockButton button) {
  // A value past the end, such as 24, makes at() throw std::out_of_range instead of reading beyond
  // the table.
  const auto& info = kDock.at(static_cast<size_t>(button));
  // Catches swapped rows, which still compile, and also a row left out: the array would then end
  // in a zeroed entry whose Button is ZoomIn, so asking for LogScale (23) finds ZoomIn (0) and
  // throws.
  if (info.Button != button) throw std::logic_error("dock table out of order");
  return info;
}

const std::array<TPanelButtonInfo, kPanelButtonCount>& PanelButtonTable() { return kPanel; }

const TPanelButtonInfo& PanelButtonInfo(TPanelButton button) {
  const auto& info = kPanel.at(static_cast<size_t>(button));
  // Without this check, swapping the rows of Primary1 and Primary2 would silently give each button
  // the other's caption and command. A new enumerator needs its row at the same position and a
  // higher kPanelButtonCount.
  if (info.Button != button) throw std::logic_error("panel table out of order");
  return info;
}

TSwingPanelStates ComputeSwingPanelStates(const TCommandInputs& in) {
  const bool box = in.ChartBoxActive;
  // Masked with the active pane, so without one every flag below is false except
  // DegreeButtonsVisible.
  const bool C = box && in.C, M = box && in.M, A = box && in.A, P = box && in.P, R = box && in.R;
  TSwingPanelStates s;
  s.ManualSwings = {C, M};
  // Automatic swings that are hidden leave the button up: A true with SwingsShown false gives {C,
  // false}.
  s.AutoSwings = {C, A && in.SwingsShown};
  s.ManualButtonsVisible = M;
  // The exact opposite of the line above, so one set of buttons is always visible and the two
  // never show together.
  s.DegreeButtonsVisible = !M;
  s.ManualPrimary = {M, P};
  // The down state follows R alone: with M and R but no P the result is {false, true}, disabled
  // yet down.
  s.ManualReference = {M && P, R};
  return s;
}

}  // namespace vx
