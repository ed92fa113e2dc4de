/*
 * Builds the message texts of the swing and training commands and works out the bar cut-off of a
 * training step; nothing here shows a message or keeps state.
 */
#include "charts/window/SwingCommands.h"

#include "core/services/MessagePrompt.h"

namespace vx {

std::string UnsavedSwingsQuestion() {
  return "Your current swing file(s) has not been saved. Do you want to continue?" +
         MessageLineBreak + " (Click \"yes\" to continue, \"no\" to save.)";
}

std::string NoSwingFilesText() { return "There are no Swing Files for this data file."; }

std::string NoSwingFilesQuestion() {
  return NoSwingFilesText() + MessageLineBreak + "Would you like to make one?";
}

std::string TrainingSaveQuestion() {
  return "Do you want to save your workspace (and all of its charts)" + MessageLineBreak +
         "before entering training mode?";
}

// Only the lower end is checked: from 2 a step of -1 gives 1, from 1 it gives none, and forward
// steps have no limit here.
std::optional<int> TrainingStepCutoff(int cutoff, int step) {
  const int next = cutoff + step;
  if (next < 1) return std::nullopt;
  return next;
}

}  // namespace vx
