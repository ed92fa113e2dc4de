// The chart window's mouse: the price pane by mouse mode (tools, zoom, cross-hair, object menu,
// pivot editing, the picks of the tool windows), the double-click pan, the axis drags, the study
// columns' clicks and which popup menu the pane opens.
#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "charts/window/ChartWindowRules.h"

class QEvent;
class QMenu;
class QMouseEvent;
class QObject;
class QPoint;
class QWidget;

namespace vx {

class TChartChildWindow;
class TLineTool;

class TChartPaneMouse {
 public:
  explicit TChartPaneMouse(TChartChildWindow& w) : w_(w) {}

  // The mouse of the window's panes, axes, columns and top-panel buttons; nullopt: not handled
  // here, the window's base takes the event.
  std::optional<bool> Filter(QObject* watched, QEvent* event);
  // The window's own events (the popup given back, reloads, live ticks); nullopt as Filter.
  std::optional<bool> Event(QEvent* event);

  void ToggleCrosshair();
  void SuppressPopup();
  void PostRestorePopup();
  void FinishZoom();
  void CancelZoom();
  // The menu the price pane opens on a right-button release; nullptr while suppressed.
  QMenu* PanePopup() const { return panePopup_; }
  void SetPanePopup(QMenu* menu) { panePopup_ = menu; }
  // What the update rules ask of the form that has the keyboard.
  TActiveFormKind ActiveFormKind() const;

 private:
  void BringToFront();
  void PaneMouseDown(QMouseEvent* e);
  // The current tool takes a click at (x, y) of the pane; a tool that is done ends.
  void ToolClickAt(TLineTool& tool, int x, int y);
  void PaneMouseUp(QMouseEvent* e);
  void PaneMouseMove(QMouseEvent* e);
  void PaneDoubleClick(QMouseEvent* e);
  void PriceAxisMouseDown(QMouseEvent* e);
  void PriceAxisMouseMove(QMouseEvent* e);
  void TimeAxisMouseMove(QMouseEvent* e);
  void ColumnMouseDown(QWidget* column, QMouseEvent* e);
  void OpenPanePopup(const QPoint& globalPos);
  std::string PriceTextAt(int row) const;
  bool SnapToPivots() const;

  TChartChildWindow& w_;
  QPointer<QMenu> panePopup_;
};

}  // namespace vx
