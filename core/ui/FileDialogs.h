#pragma once
// The open and save dialogs of the program's files, shown through the current message prompt.
// Filter is given as "GIF Files|*.gif". The chosen path, or empty text when the dialog was
// cancelled.
#include <string>

class QWidget;

namespace vx {

// The chosen file must exist. Owner is kept for the callers; the prompt places the dialog over
// the active window.
std::string ExecuteOpenFileDialog(QWidget* Owner, const std::string& InitialDir,
                                  const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& FileName);
// No overwrite question.
std::string ExecuteSaveFileDialog(QWidget* Owner, const std::string& InitialDir,
                                  const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& FileName);

}  // namespace vx
