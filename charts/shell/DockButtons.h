#pragma once
// The view buttons of the right dock and the buttons of the swing panel in the top bar, as data:
// each button's name, hint or caption, the command it runs, whether it repeats while held (and
// acts again on its click), its group, whether its right button opens options; and the states of
// the swing buttons, a pure function of the command inputs.
#include <array>
#include <optional>

#include "charts/shell/CommandStates.h"
#include "charts/shell/MenuTable.h"

namespace vx {

// The right dock, top to bottom.
enum class TDockButton {
  ZoomIn,
  ZoomOut,
  TallerBars,
  ShorterBars,
  MoreBars,
  FewerBars,
  HotPivots,
  CalendarDays,
  ThinBars,
  ThickBars,
  ToggleBars,
  ToggleSwings,
  ShiftDown,
  ShiftUp,
  ShiftLeft,
  ShiftRight,
  LastBarInfo,
  TrainingNext,
  TrainingPrevious,
  TrainingCutoff,
  WhatIf,
  TrainingOff,
  SnapToBar,
  LogScale,
};
constexpr int kDockButtonCount = 24;

// How a held button repeats.
enum class TRepeat {
  None,
  Held,          // acts on press, then on the repeat timer's ticks until released
  HeldAndClick,  // ... and once more on its click, so a single click acts twice
};

struct TDockButtonInfo {
  TDockButton Button;
  const char* Name;
  const char* Hint;
  TRepeat Repeat;
  int Group;  // buttons of one group exclude each other; 0: a plain button
  // The command of the menus the button runs (and whose enabling and check it shows).
  std::optional<TCmd> Command;
};

const std::array<TDockButtonInfo, kDockButtonCount>& DockButtonTable();
const TDockButtonInfo& DockButtonInfo(TDockButton button);

// The swing panel of the top bar, left to right.
enum class TPanelButton {
  NewChart,
  OpenWorkspace,
  SaveWorkspace,
  NewWorkspace,
  TileHorizontal,
  TileVertical,
  PreviousWorkspace,
  NextWorkspace,
  HideIndicators,
  PreviousDayLevels,
  DailyPivotLevels,
  ManualSwings,
  AutoSwings,
  Primary1,
  Primary2,
  Primary3,
  Primary4,
  Reference2,
  Reference3,
  Reference4,
  ManualPrimary,
  ManualReference,
  AlertList,
  WaveBand2,
  WaveBand3,
  WaveBand4,
  WaveBand5,
  WaveBandC,
};
constexpr int kPanelButtonCount = 28;

struct TPanelButtonInfo {
  TPanelButton Button;
  const char* Name;
  const char* Caption;  // empty: the button shows a picture
  const char* Hint;
  int Group;
  std::optional<TCmd> Command;
  bool RightButtonOptions;  // the right button opens the button's options
};

const std::array<TPanelButtonInfo, kPanelButtonCount>& PanelButtonTable();
const TPanelButtonInfo& PanelButtonInfo(TPanelButton button);

// The swing buttons as each update of the actions sets them.
struct TSwingPanelStates {
  TFlag ManualSwings;  // down while the chart uses manual swing files
  TFlag AutoSwings;    // down while it uses automatic swings and shows them
  // Manual swings show "Primary" and "Reference" in place of the seven degree buttons.
  bool DegreeButtonsVisible = true;
  bool ManualButtonsVisible = false;
  TFlag ManualPrimary;    // enabled with manual swings; down with primary swings loaded
  TFlag ManualReference;  // enabled with manual and primary swings; down with reference swings
  bool operator==(const TSwingPanelStates&) const = default;
};
TSwingPanelStates ComputeSwingPanelStates(const TCommandInputs& in);

}  // namespace vx
