#include "core/ui/ReportingApplication.h"

#include <exception>
#include <string>

#include "core/services/MessagePrompt.h"
#include "core/ui/ActiveForm.h"
#include "platform/fs/FileLock.h"
#include "platform/table/TableLock.h"

namespace vx {

namespace {

// The message box runs its own event loop: a window whose painting throws would throw again
// there, and each error would open one more box. Errors while one is shown are not shown.
bool Reporting = false;

void Report(const std::string& Text) {
  if (Reporting) return;
  Reporting = true;
  try {
    ShowMessageBox(Text);
  } catch (...) {
  }
  Reporting = false;
}

}  // namespace

TReportingApplication::TReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {
  TrackActiveForm();
}

bool TReportingApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const ELockWaitGivenUp&) {
    // The user gave the command up while it waited for another program: nothing to tell.
  } catch (const TableWaitGivenUp&) {
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("An unexpected error occurred.");
  }
  return false;
}

}  // namespace vx
