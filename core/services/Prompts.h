// The program's fixed questions and error messages.
#pragma once

#include <string>

namespace vx {

// Yes, No or Cancel (the dialog's result).
int AskSaveWorkspaceFirst();
bool ConfirmYesNo(const std::string& text);
bool ConfirmCloseWithoutSaving();
bool ConfirmDelete(const std::string& name);
bool ConfirmDeleteQuoted(const std::string& name);
bool ConfirmReplace(const std::string& name);

void ShowSettingsExceedBarsMessage();
void ShowUnableToOpenFileMessage();
void ShowCannotAccessDataFileMessage();

}  // namespace vx
