#pragma once
// The application object of the programs with windows. An error thrown by a command (a settings
// or table file that cannot be written, a file that cannot be read) is shown in a message box
// and the program goes on (a command the user gave up while it waited for another program's lock
// says nothing more): Qt's event loop has no place for exceptions, and one that left a
// handler would end the program with every unsaved change in its windows. It follows the
// program's active form from the start (ActiveForm).
#include <QApplication>

#include "core/ui/LockWait.h"

namespace vx {

class TReportingApplication : public QApplication {
 public:
  TReportingApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // How the window thread waits for a lock another program holds, from the application's making
  // to its end, whatever started the work (the start, a click, a key, a button's shortcut, a
  // menu, a timer, data arriving): in a window that says so, the windows painted meanwhile, and
  // that lets the user give the work up. Work the program does by itself that can be done later
  // puts the wait off instead (PutOffWork.h).
  TQtLockWait& LockWait() { return lockWait_; }

 private:
  TQtLockWait lockWait_;
  TLockWaitScope waitInForce_{lockWait_};
};

}  // namespace vx
