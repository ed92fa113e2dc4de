#pragma once
// The wait of the Qt programs for a lock another program holds (FileLock.h's ILockWait): a hold
// shorter than a moment ends without a word; a longer one opens a window that says which
// program holds what, stays painted with the program's other windows, tries the lock again
// every little while and closes by itself once it is taken; "Cancel" gives the action up. The
// application object puts one in force for its window thread (ReportingApplication.h).
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/VxMessageBox.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/LockHolders.h"

namespace vx {

// "Another program, cdsedit (process 4242), is using <Guarded>."
std::string LockUserText(const std::string& Guarded, const std::vector<TLockHolder>& Holders);

// LockUserText and how the wait ends.
std::string LockWaitText(const std::string& Guarded, const std::vector<TLockHolder>& Holders);

class TfrmLockWait : public TVxMessageDialogForm {
  Q_OBJECT
 public:
  TfrmLockWait(std::string LockPath, std::string Guarded, std::function<bool()> TryTake,
               QWidget* Parent = nullptr);
  // Tries the lock once, as the timer does while the window is shown: the window closes with
  // mrOk once the wait is over, and says who holds the lock now while it goes on.
  void TryNow();
  // The text shown.
  const std::string& Shown() const { return shown_; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  std::string lockPath_, guarded_, shown_;
  std::function<bool()> tryTake_;
  QTimer poll_;
};

class TQtLockWait : public ILockWait {
 public:
  bool Wait(const std::string& LockPath, const std::string& Guarded,
            const std::function<bool()>& TryTake) override;
  // How long a hold may last before the window opens.
  int GraceMilliseconds = 400;
};

}  // namespace vx
