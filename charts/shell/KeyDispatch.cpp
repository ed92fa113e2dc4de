#include "charts/shell/KeyDispatch.h"

#include <initializer_list>

namespace vx {

namespace {

// A row naming a letter (or digit) and its alias 32 above.
bool Is(int key, int letter) { return key == letter || key == letter + 32; }

// Stage 1: every key-down. False when the dispatcher stops here (F3).
bool StageOne(int k, bool shift, bool ctrl, bool letter, IKeyCommands& x, bool& handled) {
  if (Is(k, 'A') && ctrl && x.LivePanelVisible() && x.AlertListEnabled()) {
    x.AlertListCommand();
    handled = false;
  }
  if (Is(k, 'Q') && ctrl && x.LivePanelVisible()) {
    x.QuoteListCommand();
    handled = false;
  }
  if (k == vkF1 && !letter) {
    x.HelpTopics();
    handled = false;
  }
  if (k == vkF1 + 2) {  // F3
    x.FullScreenSwitch();
    handled = true;
    return false;
  }
  if (Is(k, 'N') && ctrl && x.NewChartEnabled()) {
    x.NewChart();
    handled = true;
  }
  if (Is(k, 'O') && ctrl) {
    x.OpenWorkspace();
    handled = true;
  }
  if (Is(k, 'W') && ctrl) {
    x.NewWorkspace();
    handled = true;
  }
  if (k == vkPageUp) {
    if (shift)
      x.ActivatePreviousChild();
    else if (x.FlippingOn())
      x.FlipPrevious();
    handled = true;
  }
  if (k == vkPageDown) {
    if (shift) {
      x.ActivateNextChild();
    } else {
      if (x.DrawingToolActive())
        x.ToolPageDown();
      else if (x.FlippingOn())
        x.FlipNext();
    }
    handled = true;
  }
  return true;
}

// Stage 2: an active price pane. False when the dispatcher stops.
bool StageTwo(int k, bool ctrl, bool letter, IKeyCommands& x, bool& handled) {
  if (k >= '1' && k <= '4' && ctrl && x.PrimaryDegreeEnabled(k - '0')) {
    x.SelectPrimaryDegree(k - '0');
    handled = false;
  }
  if (k == vkF1 + 8) {  // F9: nothing, but swallowed while printing is possible
    handled = x.PrintEnabled();
    return false;
  }
  if (k == vkF1 + 4 && !letter && x.LoadPrimaryEnabled()) {  // F5
    x.LoadPrimarySwings();
    handled = true;
    return false;
  }
  if (k == vkF1 + 3) {  // F4
    if (x.LoadReferenceEnabled()) x.LoadReferenceSwings();
    handled = true;
    return false;
  }
  return true;
}

// The rows from B to "]": alternatives, at most one acts. False when the dispatcher stops
// without the final step.
bool Alternatives(int k, bool shift, bool ctrl, IKeyCommands& x, bool& handled) {
  if (Is(k, 'B')) {
    if (x.ToggleBarsEnabled()) {
      x.ToggleBars();
      handled = true;
    }
  } else if (k == vkSpace) {
    if (x.TrainingButtonsVisible()) x.TrainingNextBar();
  } else if (k == vkUp) {
    x.ChartUp();
    handled = true;
  } else if (k == vkDown) {
    x.ChartDown();
    handled = true;
  } else if (k == 'P' || k == vkF1) {
    if (ctrl && x.PrintEnabled()) x.PrintChart();
    handled = true;
  } else if (Is(k, 'U')) {
    if (x.UpdateAllGuard()) return false;
    x.SetUpdateAllGuard(true);
    if (!x.DrawingToolActive()) {
      x.UpdateAllCharts();
      handled = true;
    }
    x.SetUpdateAllGuard(false);
  } else if (Is(k, 'Z')) {
    if (x.ChartBoxHasChart()) ctrl ? x.Undo() : x.CycleRange();
    if (ctrl || x.ChartBoxHasChart()) handled = true;
  } else if (k == vkAdd) {
    if (ctrl) {
      if (x.TallerBarsEnabled()) {
        x.TallerBars();
        handled = true;
      }
    } else if (x.MoreBarsEnabled()) {
      x.MoreBars(shift ? 1 : 10);
      handled = true;
    }
  } else if (k == vkSubtract) {
    if (ctrl) {
      if (x.ShorterBarsEnabled()) {
        x.ShorterBars();
        handled = true;
      }
    } else if (x.FewerBarsEnabled()) {
      x.FewerBars(shift ? 1 : 10);
      handled = true;
    }
  } else if (k == vkOpenBracket || k == vkCloseBracket) {
    if (x.ChartBoxHasChart()) {
      k == vkOpenBracket ? x.RangeFromMarker() : x.RangeToMarker();
      handled = true;
    }
  }
  return true;
}

// Stage 3: the keyboard focus on a price pane. False when the dispatcher stops without the
// final step.
bool StageThree(int k, bool shift, bool ctrl, bool letter, IKeyCommands& x, bool& handled) {
  auto done = [&handled] {
    handled = true;
    return false;
  };
  if (k == vkComma) {
    x.ScrollPageForward();
    return done();
  }
  if (k == vkPeriod) {
    x.ScrollPageBack();
    return done();
  }
  const bool markerKey = (k == 'M' && letter) || k == vkHome || k == vkEnd ||
                         ((k == vkLeft || k == vkRight) && (shift || ctrl));
  if (markerKey) {
    if (!x.PrimarySwingsLoaded()) {
      handled = false;
      return false;
    }
    x.MarkerKey(k, shift, ctrl);
    return done();
  }
  if (k == vkLeft) {
    x.ShiftBarsLeft();
    return done();
  }
  if (k == vkRight) {
    x.ShiftBarsRight();
    return done();
  }
  if (k == 'X' && x.ChartBoxHasChart()) {
    shift ? x.ZoomIn() : x.ZoomOut();
    return done();
  }
  if (Is(k, 'F')) {
    x.ToggleFreezeScale();
    return done();
  }
  if (k == 'R') {
    x.ResetView();
    return done();
  }
  if (Is(k, 'G')) {
    x.ToggleGrid();
    return done();
  }
  struct TBarKey {
    int Letter, BarType;
  };
  for (TBarKey b : {TBarKey{'J', 0}, TBarKey{'C', 1}, TBarKey{'N', 2}, TBarKey{'O', 3}}) {
    const bool plain = b.Letter == 'J' || b.Letter == 'C' || !ctrl;
    if (Is(k, b.Letter) && plain && x.BarTypeEnabled(b.BarType)) {
      x.SetBarType(b.BarType);
      return done();
    }
  }
  if (Is(k, 'I') && x.HideIndicatorsEnabled()) {
    x.ToggleIndicators();
    handled = false;
  }
  if ((k == 'P' || k == vkF1) && letter && !ctrl && x.BarTypeEnabled(4)) {
    x.SetBarType(4);
    return done();
  }
  if (Is(k, 'T')) {
    if (ctrl) {
      if (x.ChartWindowActive()) {
        x.HideShowIndicatorPanes();
        handled = true;
      }
    } else {
      x.ToggleTabbedPanes();
      handled = true;
    }
  }
  if (Is(k, 'S')) {
    if (ctrl && x.SaveWorkspaceEnabled()) {
      x.SaveWorkspace();
      handled = true;
    } else if (x.ToggleSwingsEnabled()) {
      x.ToggleSwings();
      handled = true;
    }
  }
  if (Is(k, 'H') && ctrl) x.TileHorizontal();
  if (Is(k, 'V') && ctrl) x.TileVertical();
  if (k == vkDelete || Is(k, 'H') || Is(k, 'L')) {
    if (x.SwingsShown()) {
      x.EditPivotAtMarker(static_cast<char>(k));
      handled = true;
    }
    return true;
  }
  return Alternatives(k, shift, ctrl, x, handled);
}

}  // namespace

bool Dispatch(int key, bool shift, bool ctrl, bool letterTest, IKeyCommands& commands) {
  bool handled = false;
  if (!StageOne(key, shift, ctrl, letterTest, commands, handled)) return handled;
  if (!commands.ChartBoxActive()) return handled;
  if (!StageTwo(key, ctrl, letterTest, commands, handled)) return handled;
  if (commands.FocusOnPricePane() && !StageThree(key, shift, ctrl, letterTest, commands, handled))
    return handled;
  // Final step.
  commands.ShowHotBar();
  return handled;
}

}  // namespace vx
