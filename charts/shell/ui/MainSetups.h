#pragma once
// The main window's "&Setups" submenu of the chart menu (the set-up studies on the active chart,
// "Erase current item", the scanner) and the commands that start the other programs.
#include <memory>
#include <string>

#include "core/studies/SetupStudyCommand.h"

namespace vx {

class IProgramLauncher;
class TVexorMainForm;

class TMainSetups {
 public:
  explicit TMainSetups(TVexorMainForm& main);
  ~TMainSetups();

  void BuildSetupsMenu();
  // A study of the "&Setups" menu (its number and caption) on the active chart; a scan that
  // throws is reported in a message.
  TSetupStudyResult SetupStudyCommand(int tag, const std::string& caption);
  // "Erase current item": the study and its marks go, the first swing panel is emptied.
  void EraseCurrentStudy();
  // "Portfolio &Manager" and "VX Trade Scanner...".
  bool PortfolioManagerAvailable() const;
  void PortfolioManagerCommand();
  void TradeScannerCommand();
  // How the other programs are started (tests give their own).
  IProgramLauncher& Launcher();
  void SetLauncher(std::unique_ptr<IProgramLauncher> launcher);

 private:
  TVexorMainForm& main_;
  std::unique_ptr<IProgramLauncher> launcher_;
};

}  // namespace vx
