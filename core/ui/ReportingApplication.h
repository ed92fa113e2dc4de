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
  // How a command the user gives (a click, a key, a window closed) waits for a lock another
  // program holds: in a window that says so and lets the user give the command up. What the
  // program does by itself (a timer, data arriving) waits as before, its windows unpainted.
  TQtLockWait& LockWait() { return lockWait_; }

 private:
  TQtLockWait lockWait_;
};

}  // namespace vx
