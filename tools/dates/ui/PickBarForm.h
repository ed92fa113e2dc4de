// The base of the small date windows that take bars clicked on the chart: while one shows, the
// main window is in its floating-tool mode and the active chart in the window's mouse mode; when
// it closes or hides the chart's arrow and the main window's commands come back.
#pragma once

#include <QWidget>

#include "core/settings/Vxrstate.h"

namespace vx {

class IToolFormHost;
class IToolPane;
class TChart;
class TVxRollBar;

class TPickBarForm : public QWidget {
  Q_OBJECT
 public:
  // A floating window captioned with Caption on its roll-up title bar.
  TPickBarForm(QWidget* parent, IToolFormHost* host, TMouseMode mode, const QString& caption);
  // Going with the main window: the chart and the main window's buttons may be gone already,
  // so nothing is handed back to them.
  ~TPickBarForm() override;

  void ShowAt(int screenX, int screenY);
  TVxRollBar* RollBar;

 protected:
  // The window shows for this chart (nullptr without an active chart), counting in calendar
  // days or not.
  virtual void Started(const TChart* chart, bool calendarDays) = 0;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Leave();
  IToolFormHost* host_;
  TMouseMode mode_;
  IToolPane* pane_ = nullptr;  // the chart put into the mouse mode
  bool session_ = false;
};

}  // namespace vx
