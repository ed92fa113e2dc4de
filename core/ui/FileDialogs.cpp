/*
 * Opening and saving share one path: Run packs the arguments into a TFileChoice, in which only the
 * Save flag tells the two apart, and the current message prompt does the asking.
 */
#include "core/ui/FileDialogs.h"

#include "core/services/MessagePrompt.h"

namespace vx {

namespace {

std::string Run(const std::string& InitialDir, const std::string& Filter,
                const std::string& DefaultExt, const std::string& FileName, bool Save) {
  TFileChoice choice;
  choice.Save = Save;
  choice.InitialDir = InitialDir;
  choice.Filter = Filter;
  choice.DefaultExt = DefaultExt;
  choice.FileName = FileName;
  // The prompt is fetched anew for each question, and its answer goes back to the caller
  // unchanged.
  return CurrentMessagePrompt().ChooseFile(choice);
}

}  // namespace

// The widget argument is ignored, so the prompt never learns which window asked.
std::string ExecuteOpenFileDialog(QWidget*, const std::string& InitialDir,
                                  const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& FileName) {
  return Run(InitialDir, Filter, DefaultExt, FileName, false);
}

std::string ExecuteSaveFileDialog(QWidget*, const std::string& InitialDir,
                                  const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& FileName) {
  return Run(InitialDir, Filter, DefaultExt, FileName, true);
}

}  // namespace vx
