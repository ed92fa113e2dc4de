// The questions of the chart window's swing and training commands, and the training steps.
#pragma once

#include <optional>
#include <string>

namespace vx {

// "Your current swing file(s) has not been saved. Do you want to continue?", a line break and
// " (Click \"yes\" to continue, \"no\" to save.)"; any answer but Yes ends the command.
std::string UnsavedSwingsQuestion();
// "There are no Swing Files for this data file.", a line break, "Would you like to make one?"
std::string NoSwingFilesQuestion();
// "There are no Swing Files for this data file." alone, where none can be made.
std::string NoSwingFilesText();
// "Do you want to save your workspace (and all of its charts)", a line break, "before entering
// training mode?" (Yes, No, Cancel).
std::string TrainingSaveQuestion();

// The cut-off after one training step (+1 forward, -1 back) from Cutoff; none when the step
// would show no bar at all (back from one bar), so nothing is reloaded.
std::optional<int> TrainingStepCutoff(int cutoff, int step);

}  // namespace vx
