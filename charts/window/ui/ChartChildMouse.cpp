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

#include "core/ui/ActiveForm.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "tools/LineTool.h"
#include "tools/LineTools.h"
#include "core/services/ToolServices.h"
#include "core/ui/VxEvents.h"
#include "objects/view/ZoomTool.h"

namespace vx {

namespace {

// Any button other than right and middle comes back as Left. That includes the extra side buttons
// and the NoButton that Qt reports for a move event.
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

// Returning true keeps the event from the watched widget, and returning false lets the widget
// handle it after this window has. The pane and both axes return false, so their own mouse
// handling still runs.
bool TChartChildWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                     t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
  if (!mouse) return TVxMDIBaseForm::eventFilter(watched, event);
  auto* e = static_cast<QMouseEvent*>(event);
  // A right-button press on the auto-update button opens its options.
  if (watched == AutoUpdateButton) {
    if (t == QEvent::MouseButtonPress && e->button() == Qt::RightButton) {
      EditAutoUpdateOptions();
      return true;
    }
    return TVxMDIBaseForm::eventFilter(watched, event);
  }
  if (watched == ChartBox) {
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
  // PriceAxisDragY holds the row of the last press or drag step. A release sets it to -1, which
  // PriceAxisMouseMove reads as no drag in progress.
  if (watched == PriceAxis) {
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
      PriceAxisMouseDown(e);
    else if (t == QEvent::MouseMove)
      PriceAxisMouseMove(e);
    else
      PriceAxisDragY = -1;
    return false;
  }
  if (watched == TimeAxis) {
    const int x = static_cast<int>(e->position().x());
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
      TimeAxisDragX = x;
    else if (t == QEvent::MouseMove)
      TimeAxisMouseMove(e);
    else
      TimeAxisDragX = -1;
    return false;
  }
  // Only the plain press is consumed here; a double click on these columns goes on to the base
  // class.
  if ((watched == PrzColumn || watched == CppColumn) && t == QEvent::MouseButtonPress) {
    ColumnMouseDown(static_cast<QWidget*>(watched), e);
    return true;
  }
  if (t == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
    if (watched == ResetMargins) ResetScaleMargins();
    if (watched == HasNotesLabel) EditNotes();
  }
  return TVxMDIBaseForm::eventFilter(watched, event);
}

// A window inside an MDI area is activated through that area, while one without a sub-window is
// activated as a window of its own. Nothing happens when it is already the active one.
void TChartChildWindow::BringToFront() {
  if (QMdiSubWindow* sub = SubWindow()) {
    if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
      area->setActiveSubWindow(sub);
  } else if (!isActiveWindow()) {
    activateWindow();
  }
}

void TChartChildWindow::PaneMouseDown(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  const TMouseButton button = ButtonOf(e);
  if (button == TMouseButton::Right) BringToFront();
  TVxState& state = ChartBox->State;
  TZoomTool* zoom = Host().ZoomTool();
  TLineTool* tool = OwnTool();
  const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
  // PaneMouseDownAction only decides, from the mode, button, Shift and the presence of a zoom or
  // drawing tool. The cases below carry the decision out.
  switch (PaneMouseDownAction(state.MouseMode, button, shift, zoom != nullptr, tool != nullptr)) {
    case TPaneAction::None:
      break;
    case TPaneAction::ArrowMode:
      state.MouseMode = mmArrow;
      break;
    case TPaneAction::ClearHit:
      ClearHitObject();
      break;
    case TPaneAction::ClearHitCrosshair:
      ClearHitObject();
      Host().CrosshairCommand(*this);
      break;
    case TPaneAction::ObjectPopup: {
      ClearHitObject();
      // An object under the mouse wins over the cross-hair: Shift with a press gives the
      // cross-hair command only when no object menu was shown.
      const bool hit = ShowObjectPopup(x, y);
      if (!hit && shift) Host().CrosshairCommand(*this);
      break;
    }
    case TPaneAction::ZoomClick:
      // A result of 0 means the zoom has its last point. FinishZoom frees the tool, so zoom must
      // not be used after this line.
      if (zoom->Click(x, y) == 0) FinishZoom();
      break;
    case TPaneAction::CancelZoom:
      CancelZoom();
      break;
    case TPaneAction::ToolClick: {
      // Read before the click, because the click itself moves the tool on to its next state.
      const bool firstPoint = tool->State == tsFirstClick && tool->EndsOnDragRelease();
      ToolClickAt(*tool, x, y);
      // The click may have ended the tool, so it is fetched again and compared with the old
      // pointer before its state is read. Example: a click that takes State from tsFirstClick to
      // tsSecondClick arms the drag; the next click starts from tsSecondClick, so firstPoint is
      // false and the drag is not armed.
      TLineTool* still = OwnTool();
      ToolDrag.Press(x, y, firstPoint && still == tool && still->State == tsSecondClick);
      break;
    }
    case TPaneAction::EndTool:
      Host().EndCurrentTool();
      if (IFibPricePalette* fib = Host().Services().ToolWindows.FibPrice) fib->ReleaseToolButtons();
      break;
    case TPaneAction::CrosshairMenu:
      if (!CrossHairPopupMenu->actions().isEmpty())
        CrossHairPopupMenu->popup(e->globalPosition().toPoint());
      break;
    case TPaneAction::CrosshairOff:
      ToggleCrosshair();
      Host().EndCurrentTool();
      break;
    case TPaneAction::PickCompareSwings:
      // This pick and the three below use the bar set by the last HotBar.MoveTo in PaneMouseMove,
      // not one worked out from the position of this press.
      Host().SelectSwingAtBar(Cursors->HotBar.Number);
      break;
    case TPaneAction::PickTimeBetween:
      if (ITimeBetweenDatesForm* f = Host().Services().ToolWindows.TimeBetweenDates)
        f->PickBar(Cursors->HotBar.Number);
      break;
    case TPaneAction::PickFuturePast:
      if (IFuturePastDatesForm* f = Host().Services().ToolWindows.FuturePastDates)
        f->SetReferenceBar(Cursors->HotBar.Number);
      break;
    case TPaneAction::PickSwingToUpdate:
      Host().PickSwingAtBar(Cursors->HotBar.Number);
      break;
    case TPaneAction::EditPivot:
      ChartBox->TogglePivotAtHotBar(Host().EditPrimary(), ChartBox->RowToValue(y));
      break;
    case TPaneAction::EndSwingEdit:
      EndSwingEditMode();
      break;
  }
}

// Passes one point to the tool, for a press and also for the release that ends a drag. MouseDown
// returning 0 means the tool is done: the training cutoff is then taken from it first, and only
// afterwards does the window go back to the default mouse mode.
void TChartChildWindow::ToolClickAt(TLineTool& tool, int x, int y) {
  if (tool.MouseDown(x, y, SnapToPivots()) == 0) {
    if (auto* cutoff = dynamic_cast<TTrainingModeCutoffTool*>(&tool))
      ApplyTrainingCutoff(cutoff->CutoffBar);
    Host().DefaultMouseModeCommand();
    if (IFibPricePalette* fib = Host().Services().ToolWindows.FibPrice) fib->ReleaseToolButtons();
  } else {
    // The status panels say at once what the tool waits for now.
    Host().ShowBarValues(*ChartBox, Cursors->HotBar.Number);
  }
  // The tool marks the window modified when it changes something (its undo copy).
}

void TChartChildWindow::PaneDoubleClick(QMouseEvent* e) {
  if (CurrentLineTool()) return;  // no pan while a drawing tool waits for clicks
  // The pan starts on the second press and PaneMouseUp ends it on the next release, so it lasts
  // only while the button is held.
  Pan.Start(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()),
            ChartBox->View.FirstBar, ChartBox->View.LastBar);
  ChartBox->setCursor(VxCursor(crDragging));
}

void TChartChildWindow::PaneMouseUp(QMouseEvent* e) {
  if (Pan.Panning) {
    Pan.End();
    ChartBox->unsetCursor();
  }
  if (e->button() == Qt::LeftButton) {
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    // A line dragged out from its first point ends where the button is let go.
    TLineTool* tool = OwnTool();
    // ToolDrag.Release stands first in the condition so that it runs on every left release,
    // whatever the tool or mode. The mode and state are checked again because either can have
    // changed since the press.
    if (ToolDrag.Release(x, y) && tool && ChartBox->State.MouseMode == mmDrawingTool &&
        tool->State == tsSecondClick)
      ToolClickAt(*tool, x, y);
  }
  // The restore is posted, not done here, because eventFilter calls OpenPanePopup right after this
  // method. A menu suppressed on the press must still be missing then, and event() puts it back
  // later for the next right click.
  if (e->button() == Qt::RightButton) PostRestorePopup();
}

void TChartChildWindow::PaneMouseMove(QMouseEvent* e) {
  // Everything below, starting with the bar count used by the pan, relies on a chart being
  // present.
  if (!ChartBox->Chart) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  if (Pan.Panning) {
    const TPanState::TStep s =
        Pan.Move(x, y, ChartBox->View.PixelsPerBar(), ChartBox->Chart->TotalBarCount());
    if (s.AxisDecided)
      ChartBox->setCursor(
          VxCursor(s.Axis == TPanState::Vertical ? crDraggingVt : crDraggingHz));
    // A horizontal pan replaces the visible bar range, while a vertical one leaves the bars alone
    // and shifts the margins. Until the axis is decided neither branch need apply.
    if (s.ApplyRange) {
      ChartBox->View.SetRange(s.First, s.Last);
      RepaintChart();
    } else if (s.Axis == TPanState::Vertical) {
      ChartBox->View.ShiftMargins(s.ShiftDy);
      RepaintChart();
    }
    // While panning, the hint, the tools, the hot bar and the price text all stay as they were.
    return;
  }
  switch (ChartBox->State.MouseMode) {
    case mmArrow: {
      std::string hint = ChartBox->ObjectDetailsAt(x, y);
      // Trims white space at both ends. For two spaces, "High 10" and a line feed, b is 2 and the
      // last kept character is at 8, so 8 - 2 + 1 = 7 characters remain. A text of blanks only
      // becomes empty, which removes the tool tip.
      const auto b = hint.find_first_not_of(" \t\r\n");
      hint = b == std::string::npos ? std::string()
                                    : hint.substr(b, hint.find_last_not_of(" \t\r\n") - b + 1);
      const QString text = QString::fromStdString(hint);
      if (ChartBox->toolTip() != text) ChartBox->setToolTip(text);
      break;
    }
    case mmZoom:
      if (TZoomTool* zoom = Host().ZoomTool()) zoom->MouseMove(x, y);
      break;
    case mmDrawingTool:
      if (TLineTool* tool = OwnTool()) {
        tool->MouseMove(x, y, SnapToPivots());
        Host().SetOpenPriceText("P " + PriceTextAt(y));
      }
      break;
    case mmTimeStudyCross:
      // Column 0 and positions left of the pane, which a drag can report, leave the cross-hairs
      // where they are.
      if (x > 0) {
        ChartBox->MoveCrosshair(x, y);
        TimeStudyManager->MoveCrosshairs(x, y);
      }
      break;
    default:
      break;
  }
  // The hot bar must move before ShowBarValues reads its number; later clicks in the pick modes
  // use the same number.
  Cursors->HotBar.MoveTo(x, y, SnapToPivots());
  Host().SetPriceText(PriceTextAt(y));
  Host().ShowBarValues(*ChartBox, Cursors->HotBar.Number);
}

void TChartChildWindow::PriceAxisMouseDown(QMouseEvent* e) {
  const int y = static_cast<int>(e->position().y());
  TVxState& state = ChartBox->State;
  if (state.MouseMode != mmZoom) {
    PriceAxisDragY = y;
    return;
  }
  TZoomTool* zoom = Host().ZoomTool();
  if (!zoom) {
    // Zoom mode without a zoom tool cannot go on, so the press only returns the pane to the arrow.
    state.MouseMode = mmArrow;
  } else if (e->button() == Qt::RightButton) {
    CancelZoom();
  } else if (e->button() == Qt::LeftButton && zoom->Stage == 2) {
    // The second zoom point may be set on the axis. It counts as a click in the last column of the
    // pane: with a width of 800, x is 799.
    if (zoom->Click(ChartBox->width() - 1, y) == 0) FinishZoom();
  }
}

void TChartChildWindow::PriceAxisMouseMove(QMouseEvent* e) {
  const int y = static_cast<int>(e->position().y());
  if (ChartBox->State.MouseMode == mmZoom) {
    TZoomTool* zoom = Host().ZoomTool();
    if (zoom && zoom->Stage == 2) zoom->MouseMove(ChartBox->width() - 1, y);
    // In zoom mode the axis never changes the margins, even when there is no tool to move.
    return;
  }
  if (!e->buttons().testFlag(Qt::LeftButton) || PriceAxisDragY == -1) return;
  if (PriceAxisDrag(PriceAxisDragY, y) == TAxisDrag::NarrowMargins)
    ChartBox->View.NarrowMargins();
  else
    ChartBox->View.WidenMargins();
  // The next move is compared with this row, not with the pressed one. Each move event therefore
  // makes one step, and turning the mouse back reverses the direction at once.
  PriceAxisDragY = y;
  RepaintChart();
}

// Works in steps like the price axis: each move with the left button held calls ExtendLeft2 or
// ShrinkLeft2 once, chosen from the previous and the present column.
void TChartChildWindow::TimeAxisMouseMove(QMouseEvent* e) {
  if (!e->buttons().testFlag(Qt::LeftButton) || !ChartBox->Chart) return;
  const int x = static_cast<int>(e->position().x());
  if (TimeAxisDrag(TimeAxisDragX, x) == TAxisDrag::ExtendLeft2)
    ChartBox->View.ExtendLeft2();
  else
    ChartBox->View.ShrinkLeft2();
  TimeAxisDragX = x;
  RepaintChart();
}

void TChartChildWindow::OpenPanePopup(const QPoint& globalPos) {
  // The press that opened an object's menu takes the release with it.
  if (LineHitPopupMenu->isVisible()) return;
  // panePopup_ is null from SuppressPopup until evRestorePopup has been handled, and no menu opens
  // in between.
  if (panePopup_ && !panePopup_->actions().isEmpty()) panePopup_->popup(globalPos);
}

// Flips the host's cross-hair mode and brings the pane's mouse mode, its cursor and the time
// studies into line with it. Turning it on also suppresses the pane's menu, so the release of a
// right press that did this opens nothing.
void TChartChildWindow::ToggleCrosshair() {
  const bool on = !Host().CrosshairMode();
  Host().SetCrosshairMode(on);
  if (!on) {
    ChartBox->setCursor(Qt::ArrowCursor);
    ChartBox->HideCrosshair();
    TimeStudyManager->HideCrosshairs();
    ChartBox->State.MouseMode = mmArrow;
    RepaintChart();
  } else {
    ChartBox->State.MouseMode = mmTimeStudyCross;
    ChartBox->CrosshairPending = true;
    ChartBox->setCursor(VxCursor(crDot));
    TimeStudyManager->ResetCrosshairs();
    SuppressPopup();
  }
  Host().UpdateCommandStates();
}

// Only the pointer is cleared. The menu itself lives on as PicManagementMenu, and event() sets the
// pointer to it again.
void TChartChildWindow::SuppressPopup() { panePopup_ = nullptr; }

void TChartChildWindow::PostRestorePopup() { PostVxEvent(this, evRestorePopup); }

void TChartChildWindow::FinishZoom() {
  // The band is taken from the pane before the tool is freed, so the pane shows none once the tool
  // is gone.
  ChartBox->SetZoomBand(nullptr);
  Host().FreeZoomTool();
  ChartBox->State.MouseMode = mmArrow;
  ChartBox->setCursor(Qt::ArrowCursor);
  Host().SetZoomOutEnabled(true);
  Host().SetZoomInDown(false);
  PostRestorePopup();
  RepaintChart();
}

// Unlike FinishZoom this does not enable zooming out, as no new zoom was made. It posts no menu
// restore either; after a right press in the pane, PaneMouseUp does that on the release.
void TChartChildWindow::CancelZoom() {
  ChartBox->SetZoomBand(nullptr);
  Host().FreeZoomTool();
  ChartBox->setCursor(Qt::ArrowCursor);
  ChartBox->State.MouseMode = mmArrow;
  Host().SetZoomInDown(false);
  RepaintChart();
}

std::string TChartChildWindow::PriceTextAt(int row) const {
  const float price = ChartBox->RowToValue(row);
  if (TChart* chart = ChartOf()) return chart->FormatPrice(false, false, price);
  // Without a chart to format the price, two decimals are used, so 12.5 gives "12.50". A value too
  // long for the buffer is cut off, not written past its end.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", price);
  return buf;
}

// The order of the tests matters. A chart window standing alone is its own window(), so the chart
// test must come before the comparison with window(), or it would be reported as the main window.
// No active form also counts as the main window.
TActiveFormKind TChartChildWindow::ActiveFormKind() const {
  QWidget* f = ActiveForm();
  if (!f || Host().IsMainWindow(f)) return TActiveFormKind::MainWindow;
  if (qobject_cast<TChartChildWindow*>(f)) return TActiveFormKind::ChartWindow;
  if (Host().IsAlertSetupDialog(f)) return TActiveFormKind::AlertSetup;
  // The frame this window stands in is the main window of its document area.
  if (f == window()) return TActiveFormKind::MainWindow;
  return TActiveFormKind::Other;
}

bool TChartChildWindow::event(QEvent* event) {
  // The cast to int lets the program's own event numbers stand as cases beside Qt's event type.
  switch (static_cast<int>(event->type())) {
    case evRestorePopup:
      panePopup_ = PicManagementMenu;
      return true;
    case evReloadKeepDates:
    case evLiveReload:
      ReloadBars();
      return true;
    case evLiveTick:
      LiveTick();
      return true;
    default:
      return TVxMDIBaseForm::event(event);
  }
}

}  // namespace vx
