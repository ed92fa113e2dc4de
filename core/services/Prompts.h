// The program's fixed questions and error messages.
#pragma once

#include <string>

namespace vx {

// Yes, No or Cancel (the dialog's result).
int AskSaveWorkspaceFirst();
// Yes or No to a question whose Yes destroys or replaces data; No is the default button. The
// confirmations below are such questions too.
bool ConfirmYesNo(const std::string& text);
bool ConfirmCloseWithoutSaving();
bool ConfirmDelete(const std::string& name);
bool ConfirmDeleteQuoted(const std::string& name);
bool ConfirmReplace(const std::string& name);

void ShowSettingsExceedBarsMessage();
void ShowUnableToOpenFileMessage();
void ShowCannotAccessDataFileMessage();

}  // namespace vx
