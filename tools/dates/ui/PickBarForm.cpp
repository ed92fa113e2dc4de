/*
 * Ties a window's visibility to the host's tool session and to the mouse mode of the active pane.
 * showEvent begins the session, remembers the pane, calls Started and then sets the mode. Leave
 * undoes this from both closeEvent and hideEvent; the cleared pane_ and session_ make a second
 * call do nothing.
 */
#include "tools/dates/ui/PickBarForm.h"

#include "core/ui/RollBar.h"
#include "objects/PaneObjects.h"
#include "tools/LineTool.h"
#include "tools/ToolFormHost.h"

namespace vx {

TPickBarForm::TPickBarForm(QWidget* parent, IToolFormHost* host, TMouseMode mode,
                           const QString& caption)
    : QWidget(parent, Qt::Tool), host_(host), mode_(mode) {
  setWindowTitle(caption);
  RollBar = new TVxRollBar(this);
  RollBar->SetCaption(caption);
}

TPickBarForm::~TPickBarForm() = default;

void TPickBarForm::ShowAt(int screenX, int screenY) {
  move(screenX, screenY);
  show();
  raise();
}

void TPickBarForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (host_ && !session_) {
    host_->BeginToolFormSession();
    session_ = true;
  }
  pane_ = host_ ? host_->ActiveToolPane() : nullptr;
  Started(pane_ ? pane_->Objects().Chart() : nullptr, pane_ && pane_->State().IsCalendarDays());
  if (pane_) pane_->State().MouseMode = mode_;
}

void TPickBarForm::closeEvent(QCloseEvent* event) {
  Leave();
  QWidget::closeEvent(event);
}

void TPickBarForm::hideEvent(QHideEvent* event) {
  Leave();
  QWidget::hideEvent(event);
}

void TPickBarForm::Leave() {
  // The arrow returns only if the pane is still in this window's mode; a mode set since then
  // stays.
  if (pane_ && pane_->State().MouseMode == mode_) pane_->State().MouseMode = mmArrow;
  pane_ = nullptr;
  if (host_ && session_) {
    session_ = false;
    host_->EndToolFormSession();
  }
}

}  // namespace vx
