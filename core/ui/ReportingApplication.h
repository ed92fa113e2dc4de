#pragma once
// The application object of the programs with windows. An error thrown by a command (a settings
// or table file that cannot be written, a file that cannot be read) is shown in a message box
// and the program goes on: Qt's event loop has no place for exceptions, and one that left a
// handler would end the program with every unsaved change in its windows. It follows the
// program's active form from the start (ActiveForm).
#include <QApplication>

namespace vx {

class TReportingApplication : public QApplication {
 public:
  TReportingApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vx
