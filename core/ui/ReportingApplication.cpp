#include "ReportingApplication.h"

#include <exception>

#include "MessagePrompt.h"

namespace vx {

bool TReportingApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  } catch (...) {
    ShowMessageBox("An unexpected error occurred.");
  }
  return false;
}

}  // namespace vx
