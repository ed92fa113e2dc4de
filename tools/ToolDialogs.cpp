#include "tools/ToolDialogs.h"

#include <map>

namespace vx {

namespace {
std::map<TToolDialog, TToolDialogRunner>& Runners() {
  static std::map<TToolDialog, TToolDialogRunner> runners;
  return runners;
}
}  // namespace

void RegisterToolDialog(TToolDialog dialog, TToolDialogRunner runner) {
  if (runner)
    Runners()[dialog] = std::move(runner);
  else
    Runners().erase(dialog);
}

bool HasToolDialog(TToolDialog dialog) { return Runners().count(dialog) != 0; }

TToolDialogResult RunToolDialog(TToolDialog dialog, const TToolDialogRequest& request) {
  const auto at = Runners().find(dialog);
  return at == Runners().end() ? TToolDialogResult::Cancelled : at->second(request);
}

}  // namespace vx
