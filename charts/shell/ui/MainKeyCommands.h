#pragma once
// The keyboard dispatcher's view of the main window: the tests of the key rows, read from the
// main window, the active chart window and the command-state flags last applied; the menu
// commands of the rows run by their handlers, the keys' own commands by the main window's.
#include "charts/shell/KeyDispatch.h"

namespace vx {

class TVexorMainForm;
class TVxChartBox;
enum class TDockButton;

class TMainKeyCommands : public IKeyCommands {
 public:
  explicit TMainKeyCommands(TVexorMainForm& main) : main_(main) {}

  bool Test(TKeyTest test, int arg) const override;
  void Run(const TKeyCommand& command, const TKeyPress& press) override;

 private:
  void RunOwn(TKeyAction action, const TKeyPress& press, int arg);
  TVxChartBox* Box() const;
  bool DockButtonEnabled(TDockButton button) const;
  void MarkerKey(int key, bool ctrl);
  TVexorMainForm& main_;
};

}  // namespace vx
