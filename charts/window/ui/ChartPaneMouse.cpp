// The chart window's mouse: the price pane by mouse mode, the double-click pan, the axis drags,
// the cross-hair and the chart's popup menu.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <cstdio>
#include <optional>

#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartObjectMenu.h"
#include "charts/window/ui/ChartPaneMouse.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/ChartTopBar.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/chart/Charts.h"
#include "core/services/ToolServices.h"
#include "core/ui/ActiveForm.h"
#include "core/ui/VxEvents.h"
#include "objects/view/ZoomTool.h"
#include "tools/LineTool.h"
#include "tools/LineTools.h"
#include "tools/cpp/ui/CPPGridForm.h"

namespace vx {

namespace {

// Only right and middle are told apart; whatever else arrives, a side button included, counts as
// Left for the rules in PaneMouseDownAction.
TMouseButton ButtonOf(const QMouseEvent* e) {
  switch (e->button()) {
    case Qt::RightButton:
      return TMouseButton::Right;
    case Qt::MiddleButton:
      return TMouseButton::Middle;
    default:
      return TMouseButton::Left;
  }
}

}  // namespace

// HotPivots is an optional callback, and without one nothing snaps. Tool clicks, tool moves and
// the hot bar all ask here, so a click lands by the same rule as the preview before it.
bool TChartPaneMouse::SnapToPivots() const { return w_.HotPivots && w_.HotPivots(); }

// The answer has three values: true consumes the event, false means it was handled here but the
// widget still gets it, and nullopt leaves it to the window's base. The watched widget picks the
// branch, so each widget's press, move and release share the drag state kept in the window.
std::optional<bool> TChartPaneMouse::Filter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                     t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
  if (!mouse) return std::nullopt;
  // The cast holds only because the four types let through above are all delivered as QMouseEvent;
  // another type added to that test must be one too.
  auto* e = static_cast<QMouseEvent*>(event);
  // A right-button press on the auto-update button opens its options.
  if (watched == w_.AutoUpdateButton) {
    if (t == QEvent::MouseButtonPress && e->button() == Qt::RightButton) {
      w_.DataFeed().EditAutoUpdateOptions();
      return true;
    }
    return std::nullopt;
  }
  if (watched == w_.ChartBox) {
    switch (t) {
      case QEvent::MouseButtonPress:
        PaneMouseDown(e);
        break;
      case QEvent::MouseButtonDblClick:
        // The second press of a double click is a press too.
        PaneMouseDown(e);
        if (e->button() == Qt::LeftButton) PaneDoubleClick(e);
        break;
      case QEvent::MouseButtonRelease:
        PaneMouseUp(e);
        // The pane's menu opens on the release, after the release was handled: a release that
        // ended a tool, a zoom or the cross-hair finds the menu taken away.
        if (e->button() == Qt::RightButton) OpenPanePopup(e->globalPosition().toPoint());
        break;
      default:
        PaneMouseMove(e);
        break;
    }
    return false;
  }
  if (watched == w_.PriceAxis) {
    // Qt sends a double click in place of the second press, so both types must start a drag. The
    // release puts -1 back, which PriceAxisMouseMove reads as no drag under way.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
      PriceAxisMouseDown(e);
    else if (t == QEvent::MouseMove)
      PriceAxisMouseMove(e);
    else
      w_.PriceAxisDragY = -1;
    return false;
  }
  if (watched == w_.TimeAxis) {
    const int x = static_cast<int>(e->position().x());
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
      w_.TimeAxisDragX = x;
    else if (t == QEvent::MouseMove)
      TimeAxisMouseMove(e);
    else
      w_.TimeAxisDragX = -1;
    return false;
  }
  // A press is consumed here and never reaches the column. The double-click type is not matched,
  // so a quick second click opens nothing twice.
  if ((watched == w_.PrzColumn || watched == w_.CppColumn) && t == QEvent::MouseButtonPress) {
    ColumnMouseDown(static_cast<QWidget*>(watched), e);
    return true;
  }
  // These two labels act when the button is let go, and nullopt still follows, so the base handles
  // the release as well.
  if (t == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
    if (watched == w_.ResetMargins) w_.ResetScaleMargins();
    if (watched == w_.HasNotesLabel) w_.TopBar().EditNotes();
  }
  return std::nullopt;
}

// The chart may stand in a document area or as a window of its own, and each case is activated
// differently. Nothing is done when it is already in front.
void TChartPaneMouse::BringToFront() {
  if (QMdiSubWindow* sub = w_.SubWindow()) {
    if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
      area->setActiveSubWindow(sub);
  } else if (!w_.isActiveWindow()) {
    w_.activateWindow();
  }
}

// The press is first turned into one action by PaneMouseDownAction, from the mode, the button,
// Shift and which tools exist; the switch then only carries it out. The ZoomClick and ToolClick
// cases use their pointers untested, so that function must return them only when the matching flag
// was true.
void TChartPaneMouse::PaneMouseDown(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  const TMouseButton button = ButtonOf(e);
  if (button == TMouseButton::Right) BringToFront();
  TVxState& state = w_.ChartBox->State;
  TZoomTool* zoom = w_.Host().ZoomTool();
  TLineTool* tool = w_.OwnTool();
  const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
  switch (PaneMouseDownAction(state.MouseMode, button, shift, zoom != nullptr, tool != nullptr)) {
    case TPaneAction::None:
      break;
    case TPaneAction::ArrowMode:
      state.MouseMode = mmArrow;
      break;
    case TPaneAction::ClearHit:
      w_.ObjectMenu().ClearHitObject();
      break;
    case TPaneAction::ClearHitCrosshair:
      w_.ObjectMenu().ClearHitObject();
      w_.Host().CrosshairCommand(w_);
      break;
    // The old hit is dropped before the new test, so a miss leaves no object selected. A miss with
    // Shift held gives the cross-hair command; without Shift nothing more happens until the
    // release opens the pane's menu.
    case TPaneAction::ObjectPopup: {
      w_.ObjectMenu().ClearHitObject();
      const bool hit = w_.ObjectMenu().ShowObjectPopup(x, y);
      if (!hit && shift) w_.Host().CrosshairCommand(w_);
      break;
    }
    case TPaneAction::ZoomClick:
      if (zoom->Click(x, y) == 0) FinishZoom();
      break;
    case TPaneAction::CancelZoom:
      CancelZoom();
      break;
    case TPaneAction::ToolClick: {
      // This must be read before the click, which moves the tool on to its next state.
      const bool firstPoint = tool->State == tsFirstClick && tool->EndsOnDragRelease();
      ToolClickAt(*tool, x, y);
      // The click may have ended the tool, so it is fetched again and compared before its state is
      // read. A drag is armed only if this click took the same tool from tsFirstClick to
      // tsSecondClick.
      TLineTool* still = w_.OwnTool();
      w_.ToolDrag.Press(x, y, firstPoint && still == tool && still->State == tsSecondClick);
      break;
    }
    case TPaneAction::EndTool:
      w_.Host().EndCurrentTool();
      if (IFibPricePalette* fib = w_.Host().Services().ToolWindows.FibPrice)
        fib->ReleaseToolButtons();
      break;
    case TPaneAction::CrosshairMenu:
      if (!w_.CrossHairPopupMenu->actions().isEmpty())
        w_.CrossHairPopupMenu->popup(e->globalPosition().toPoint());
      break;
    case TPaneAction::CrosshairOff:
      ToggleCrosshair();
      w_.Host().EndCurrentTool();
      break;
    // The picks take the bar from HotBar, which PaneMouseMove keeps under the pointer; the x of
    // the press itself is not used.
    case TPaneAction::PickCompareSwings:
      w_.Host().SelectSwingAtBar(w_.Cursors->HotBar.Number);
      break;
    case TPaneAction::PickTimeBetween:
      if (ITimeBetweenDatesForm* f = w_.Host().Services().ToolWindows.TimeBetweenDates)
        f->PickBar(w_.Cursors->HotBar.Number);
      break;
    case TPaneAction::PickFuturePast:
      if (IFuturePastDatesForm* f = w_.Host().Services().ToolWindows.FuturePastDates)
        f->SetReferenceBar(w_.Cursors->HotBar.Number);
      break;
    case TPaneAction::PickSwingToUpdate:
      w_.Host().PickSwingAtBar(w_.Cursors->HotBar.Number);
      break;
    case TPaneAction::EditPivot:
      w_.ChartBox->TogglePivotAtHotBar(w_.Host().EditPrimary(), w_.ChartBox->RowToValue(y));
      break;
    case TPaneAction::EndSwingEdit:
      w_.SwingCommands().EndSwingEditMode();
      break;
  }
}

// A MouseDown result of 0 means the tool has all its points. The cutoff bar is taken from it
// before DefaultMouseModeCommand, and the tool is not touched after that call; callers must not
// rely on it either.
void TChartPaneMouse::ToolClickAt(TLineTool& tool, int x, int y) {
  if (tool.MouseDown(x, y, SnapToPivots()) == 0) {
    if (auto* cutoff = dynamic_cast<TTrainingModeCutoffTool*>(&tool))
      w_.DataFeed().ApplyTrainingCutoff(cutoff->CutoffBar);
    w_.Host().DefaultMouseModeCommand();
    if (IFibPricePalette* fib = w_.Host().Services().ToolWindows.FibPrice)
      fib->ReleaseToolButtons();
  }
  // The status panels say at once what the tool waits for now; once it is done, what they say
  // without a tool, not its last prompt.
  w_.Host().ShowBarValues(*w_.ChartBox, w_.Cursors->HotBar.Number);
  // The tool marks the window modified when it changes something (its undo copy).
}

// The pan begins on the second press and lasts while it is held: PaneMouseMove hands its moves to
// Pan, and the next release of whatever button ends it in PaneMouseUp.
void TChartPaneMouse::PaneDoubleClick(QMouseEvent* e) {
  if (CurrentLineTool()) return;  // no pan while a drawing tool waits for clicks
  w_.Pan.Start(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()),
               w_.ChartBox->View.FirstBar, w_.ChartBox->View.LastBar);
  w_.ChartBox->setCursor(VxCursor(crDragging));
}

void TChartPaneMouse::PaneMouseUp(QMouseEvent* e) {
  if (w_.Pan.Panning) {
    w_.Pan.End();
    w_.ChartBox->unsetCursor();
  }
  if (e->button() == Qt::LeftButton) {
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    // A line dragged out from its first point ends where the button is let go.
    TLineTool* tool = w_.OwnTool();
    // Release stands first in the condition so that it runs on every left release; placed after
    // the other tests it could be skipped, and ToolDrag would miss that the button went up.
    if (w_.ToolDrag.Release(x, y) && tool && w_.ChartBox->State.MouseMode == mmDrawingTool &&
        tool->State == tsSecondClick)
      ToolClickAt(*tool, x, y);
  }
  if (e->button() == Qt::RightButton) PostRestorePopup();
}

void TChartPaneMouse::PaneMouseMove(QMouseEvent* e) {
  if (!w_.ChartBox->Chart) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  if (w_.Pan.Panning) {
    const TPanState::TStep s =
        w_.Pan.Move(x, y, w_.ChartBox->View.PixelsPerBar(), w_.ChartBox->Chart->TotalBarCount());
    if (s.AxisDecided)
      w_.ChartBox->setCursor(VxCursor(s.Axis == TPanState::Vertical ? crDraggingVt : crDraggingHz));
    // A step brings either a new bar range or, on the vertical axis, a shift of the margins. A
    // step with neither changes nothing and costs no repaint.
    if (s.ApplyRange) {
      w_.ChartBox->View.SetRange(s.First, s.Last);
      w_.RepaintChart();
    } else if (s.Axis == TPanState::Vertical) {
      w_.ChartBox->View.ShiftMargins(s.ShiftDy);
      w_.RepaintChart();
    }
    // While panning, the hint, the hot bar and the status texts stay as they were.
    return;
  }
  switch (w_.ChartBox->State.MouseMode) {
    case mmArrow: {
      std::string hint = w_.ChartBox->ObjectDetailsAt(x, y);
      // Blanks are trimmed from both ends: for "  Fib 50\n" b is 2 and the last non-blank is at 7,
      // so 7 - 2 + 1 = 6 characters remain, "Fib 50". Text of blanks only gives npos, which substr
      // would throw on, hence the separate empty case; an empty text also clears the old tip.
      const auto b = hint.find_first_not_of(" \t\r\n");
      hint = b == std::string::npos ? std::string()
                                    : hint.substr(b, hint.find_last_not_of(" \t\r\n") - b + 1);
      const QString text = QString::fromStdString(hint);
      if (w_.ChartBox->toolTip() != text) w_.ChartBox->setToolTip(text);
      break;
    }
    case mmZoom:
      if (TZoomTool* zoom = w_.Host().ZoomTool()) zoom->MouseMove(x, y);
      break;
    case mmDrawingTool:
      if (TLineTool* tool = w_.OwnTool()) {
        tool->MouseMove(x, y, SnapToPivots());
        w_.Host().SetOpenPriceText("P " + PriceTextAt(y));
      }
      break;
    case mmTimeStudyCross:
      // A drag can carry the pointer past the left edge, where x is zero or negative; the
      // cross-hair then stays where it last was.
      if (x > 0) {
        w_.ChartBox->MoveCrosshair(x, y);
        w_.TimeStudyManager->MoveCrosshairs(x, y);
      }
      break;
    default:
      break;
  }
  // The hot bar moves before ShowBarValues, which is given its number; the other way round the
  // panels would lag one move behind.
  w_.Cursors->HotBar.MoveTo(x, y, SnapToPivots());
  w_.Host().SetPriceText(PriceTextAt(y));
  w_.Host().ShowBarValues(*w_.ChartBox, w_.Cursors->HotBar.Number);
}

// Outside zoom mode a press only notes where the drag starts. In zoom mode no drag starts: the
// axis stands in for the pane's edge, or the mode falls back to the arrow when no zoom tool is
// left.
void TChartPaneMouse::PriceAxisMouseDown(QMouseEvent* e) {
  const int y = static_cast<int>(e->position().y());
  TVxState& state = w_.ChartBox->State;
  if (state.MouseMode != mmZoom) {
    w_.PriceAxisDragY = y;
    return;
  }
  TZoomTool* zoom = w_.Host().ZoomTool();
  if (!zoom) {
    state.MouseMode = mmArrow;
  } else if (e->button() == Qt::RightButton) {
    CancelZoom();
  } else if (e->button() == Qt::LeftButton && zoom->Stage == 2) {
    // The click is passed on as one in the pane's last pixel column, x 799 for a pane 800 wide,
    // with the axis row as y. PriceAxisMouseMove does the same, so the band and the click agree.
    if (zoom->Click(w_.ChartBox->width() - 1, y) == 0) FinishZoom();
  }
}

void TChartPaneMouse::PriceAxisMouseMove(QMouseEvent* e) {
  const int y = static_cast<int>(e->position().y());
  if (w_.ChartBox->State.MouseMode == mmZoom) {
    TZoomTool* zoom = w_.Host().ZoomTool();
    if (zoom && zoom->Stage == 2) zoom->MouseMove(w_.ChartBox->width() - 1, y);
    return;
  }
  if (!e->buttons().testFlag(Qt::LeftButton) || w_.PriceAxisDragY == -1) return;
  if (PriceAxisDrag(w_.PriceAxisDragY, y) == TAxisDrag::NarrowMargins)
    w_.ChartBox->View.NarrowMargins();
  else
    w_.ChartBox->View.WidenMargins();
  // Each move is compared with the one before, not with the press. From 100 to 110 and back to 105
  // compares 100 with 110, then 110 with 105, so turning round takes effect at once. Each move
  // event makes one margin step, however far it went.
  w_.PriceAxisDragY = y;
  w_.RepaintChart();
}

void TChartPaneMouse::TimeAxisMouseMove(QMouseEvent* e) {
  if (!e->buttons().testFlag(Qt::LeftButton) || !w_.ChartBox->Chart) return;
  const int x = static_cast<int>(e->position().x());
  if (TimeAxisDrag(w_.TimeAxisDragX, x) == TAxisDrag::ExtendLeft2)
    w_.ChartBox->View.ExtendLeft2();
  else
    w_.ChartBox->View.ShrinkLeft2();
  // As on the price axis, the next move is measured from here, one step for each event.
  w_.TimeAxisDragX = x;
  w_.RepaintChart();
}

void TChartPaneMouse::OpenPanePopup(const QPoint& globalPos) {
  // The press that opened an object's menu takes the release with it.
  if (w_.LineHitPopupMenu->isVisible()) return;
  // panePopup_ is a QPointer, so it is null while suppressed and also once the menu itself has
  // been deleted.
  if (panePopup_ && !panePopup_->actions().isEmpty()) panePopup_->popup(globalPos);
}

// The host holds the on or off state; the mode, cursor and study panes here are set to match it.
// Turning it off does not give the pane's menu back: that waits for evRestorePopup.
void TChartPaneMouse::ToggleCrosshair() {
  const bool on = !w_.Host().CrosshairMode();
  w_.Host().SetCrosshairMode(on);
  if (!on) {
    w_.ChartBox->setCursor(Qt::ArrowCursor);
    w_.ChartBox->HideCrosshair();
    w_.TimeStudyManager->HideCrosshairs();
    w_.ChartBox->State.MouseMode = mmArrow;
    w_.RepaintChart();
  } else {
    w_.ChartBox->State.MouseMode = mmTimeStudyCross;
    w_.ChartBox->CrosshairPending = true;
    w_.ChartBox->setCursor(VxCursor(crDot));
    w_.TimeStudyManager->ResetCrosshairs();
    SuppressPopup();
  }
  w_.Host().UpdateCommandStates();
}

void TChartPaneMouse::SuppressPopup() { panePopup_ = nullptr; }

// The menu is set again in Event, not here. PaneMouseUp calls this before Filter calls
// OpenPanePopup, so setting panePopup_ directly would open the menu on the very release meant to
// find it gone.
void TChartPaneMouse::PostRestorePopup() { PostVxEvent(&w_, evRestorePopup); }

// The band is taken off the box before the tool is freed, so the repaint at the end finds none.
// Unlike CancelZoom this enables zooming out and posts the menu's return itself, since PaneMouseUp
// posts it only for the right button.
void TChartPaneMouse::FinishZoom() {
  w_.ChartBox->SetZoomBand(nullptr);
  w_.Host().FreeZoomTool();
  w_.ChartBox->State.MouseMode = mmArrow;
  w_.ChartBox->setCursor(Qt::ArrowCursor);
  w_.Host().SetZoomOutEnabled(true);
  w_.Host().SetZoomInDown(false);
  PostRestorePopup();
  w_.RepaintChart();
}

// The zoom-out command keeps the state it had, as the view was not changed here.
void TChartPaneMouse::CancelZoom() {
  w_.ChartBox->SetZoomBand(nullptr);
  w_.Host().FreeZoomTool();
  w_.ChartBox->setCursor(Qt::ArrowCursor);
  w_.ChartBox->State.MouseMode = mmArrow;
  w_.Host().SetZoomInDown(false);
  w_.RepaintChart();
}

// Without a chart there is no price format to ask for, so two decimals are used: 101.5 gives
// "101.50".
std::string TChartPaneMouse::PriceTextAt(int row) const {
  const float price = w_.ChartBox->RowToValue(row);
  if (TChart* chart = w_.ChartOf()) return chart->FormatPrice(false, false, price);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", price);
  return buf;
}

// The order of the tests matters. A chart window standing on its own is also its own window(), so
// the cast must come before that comparison or it would count as the main window. No active form
// counts as the main window too.
TActiveFormKind TChartPaneMouse::ActiveFormKind() const {
  QWidget* f = ActiveForm();
  if (!f || w_.Host().IsMainWindow(f)) return TActiveFormKind::MainWindow;
  if (qobject_cast<TChartChildWindow*>(f)) return TActiveFormKind::ChartWindow;
  if (w_.Host().IsAlertSetupDialog(f)) return TActiveFormKind::AlertSetup;
  // The frame this window stands in is the main window of its document area.
  if (f == w_.window()) return TActiveFormKind::MainWindow;
  return TActiveFormKind::Other;
}

std::optional<bool> TChartPaneMouse::Event(QEvent* event) {
  // The window's own event numbers are not enumerators of QEvent::Type, so the switch runs on int.
  switch (static_cast<int>(event->type())) {
    case evRestorePopup:
      panePopup_ = w_.PicManagementMenu;
      return true;
    case evReloadKeepDates:
    case evLiveReload:
      w_.DataFeed().ReloadBars();
      return true;
    case evLiveTick:
      w_.DataFeed().LiveTick();
      return true;
    default:
      return std::nullopt;
  }
}

void TChartPaneMouse::ColumnMouseDown(QWidget* column, QMouseEvent* e) {
  const Qt::MouseButton b = e->button();
  if (b == Qt::RightButton) {
    QMenu* menu = column == w_.PrzColumn ? w_.PRZManagementMenu : w_.CPPManagementMenu;
    menu->popup(e->globalPosition().toPoint());
    return;
  }
  if (b != Qt::LeftButton && b != Qt::MiddleButton) return;
  if (column == w_.PrzColumn) {
    const TVxAnalysis* a = w_.PrzColumn->Analysis.get();
    // Only an analysis with its details disabled blocks the window; with no analysis at all it
    // still opens.
    if (!a || a->GetDetailsEnabled()) w_.SwingCommands().ShowPrzDetail();
  } else {
    // The column's y is read as a row of the price pane, which holds only while both share the
    // same top and vertical scale.
    const float price = w_.ChartBox->RowToValue(static_cast<int>(e->position().y()));
    w_.SwingCommands().CppGridForm().ShowBinAtPrice(price);
  }
}

}  // namespace vx
