/*
 * Turns each fixed question or error text into one call on whichever message prompt is in force.
 * The Yes/No questions share one helper that counts mrYes alone as agreement, so a window closed
 * without an answer means no. The workspace question instead passes its three-way result through.
 */
#include "core/services/Prompts.h"

#include "core/services/MessagePrompt.h"

namespace vx {

namespace {
// Each of these questions destroys or replaces something on Yes: Enter answers No.
bool AskYesNo(const std::string& text) {
  return ShowMessageDialog(text, mtConfirmation, mbYes | mbNo | mbSafeDefault, 0) == mrYes;
}
}  // namespace

int AskSaveWorkspaceFirst() {
  // The caller has to tell mrNo from mrCancel, so the result is returned as it is.
  return ShowMessageDialog("Do you want to save your current workspace first?", mtConfirmation,
                           mbYes | mbNo | mbCancel, 0);
}

bool ConfirmYesNo(const std::string& text) { return AskYesNo(text); }

bool ConfirmCloseWithoutSaving() { return AskYesNo("Do you want to close without saving?"); }

bool ConfirmDelete(const std::string& name) {
  return AskYesNo("Are you sure you want to" + MessageLineBreak + "delete " + name + "?");
}

// ABC is asked about as "ABC"; a name that already has quotes would show two pairs.
bool ConfirmDeleteQuoted(const std::string& name) { return ConfirmDelete("\"" + name + "\""); }

bool ConfirmReplace(const std::string& name) {
  // The wording, spelling included, is the program's own.
  return AskYesNo("\"" + name + "\" alread exists." + MessageLineBreak +
                  "Do you want to replace it?");
}

void ShowSettingsExceedBarsMessage() { ShowMessageBox("Settings exceeds number of bars."); }

void ShowUnableToOpenFileMessage() {
  ShowMessageBox("Unable to open file." + MessageLineBreak + "It may be missing or corrupted");
}

void ShowCannotAccessDataFileMessage() {
  ShowMessageBox("Cannot access data file." + MessageLineBreak +
                 "Check that you entered the correct symbol and try again.");
}

}  // namespace vx
