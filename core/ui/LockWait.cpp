/*
 * Waits for a lock in two stages. At first it retries quietly while windows are repainted; after
 * the grace time it opens a modal window whose timer goes on trying. Both stages call the same
 * TryTake, and its true answer means the lock is already taken, so nobody tries again after it.
 */
#include "core/ui/LockWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "core/services/MessagePrompt.h"
#include "core/ui/ModalDialog.h"

namespace vx {

namespace {

constexpr int kTryEveryMilliseconds = 200;
constexpr int kGraceStepMilliseconds = 20;

struct ArrowCursor {
  ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

std::string LockUserText(const std::string& Guarded, const std::vector<TLockHolder>& Holders) {
  std::string who;
  // Two holders are joined as "a, b"; with none known the sentence becomes "Another program is
  // using ...".
  for (const TLockHolder& h : Holders) who += (who.empty() ? "" : ", ") + LockHolderText(h);
  return "Another program" + (who.empty() ? std::string() : ", " + who + ",") + " is using " +
         Guarded + ".";
}

std::string LockWaitText(const std::string& Guarded, const std::vector<TLockHolder>& Holders) {
  return LockUserText(Guarded, Holders) + MessageLineBreak +
         "This goes on as soon as it is done. Cancel gives up.";
}

TfrmLockWait::TfrmLockWait(std::string LockPath, std::string Guarded,
                           std::function<bool()> TryTake, QWidget* Parent)
    : TVxMessageDialogForm(Parent),
      lockPath_(std::move(LockPath)),
      guarded_(std::move(Guarded)),
      tryTake_(std::move(TryTake)) {
  setObjectName("frmLockWait");
  SetButtons(mbCancel);
  shown_ = LockWaitText(guarded_, LockHolders(lockPath_));
  SetText(QString::fromStdString(shown_));
  // Sets the pace only; the timer starts when the window is shown and stops when it is hidden.
  poll_.setInterval(kTryEveryMilliseconds);
  connect(&poll_, &QTimer::timeout, this, [this] { TryNow(); });
}

void TfrmLockWait::TryNow() {
  if (tryTake_()) {
    // Stopped before closing, so that no further tick tries for a lock already taken.
    poll_.stop();
    done(mrOk);
    return;
  }
  std::string text = LockWaitText(guarded_, LockHolders(lockPath_));
  // The text is set again only when the holders changed, which spares the window needless updates
  // five times a second.
  if (text == shown_) return;
  shown_ = std::move(text);
  SetText(QString::fromStdString(shown_));
}

void TfrmLockWait::showEvent(QShowEvent* Event) {
  TVxMessageDialogForm::showEvent(Event);
  poll_.start();
}

void TfrmLockWait::hideEvent(QHideEvent* Event) {
  poll_.stop();
  TVxMessageDialogForm::hideEvent(Event);
}

bool TQtLockWait::Wait(const std::string& LockPath, const std::string& Guarded,
                       const std::function<bool()>& TryTake) {
  // The windows are painted meanwhile; what the user does waits for the moment to pass.
  QElapsedTimer held;
  held.start();
  // With 400 ms and steps of 20 ms this makes at most about 20 tries, fewer when painting takes
  // time.
  while (held.elapsed() < GraceMilliseconds) {
    if (TryTake()) return true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(kGraceStepMilliseconds);
  }
  // Catches a lock freed during the last sleep, and is the one quiet try when the grace time is 0.
  if (TryTake()) return true;
  // Covers a wait cursor the caller may have set, since the user must now be able to press Cancel;
  // the destructor brings the former one back.
  ArrowCursor arrow;
  TfrmLockWait form(LockPath, Guarded, TryTake, QApplication::activeWindow());
  ExecModal(form);
  return form.result() == mrOk;
}

}  // namespace vx
