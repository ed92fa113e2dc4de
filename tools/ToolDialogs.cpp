#include "tools/ToolDialogs.h"

namespace vx {

void TToolDialogs::Register(TToolDialog dialog, TToolDialogRunner runner) {
  if (runner)
    runners_[dialog] = std::move(runner);
  else
    runners_.erase(dialog);
}

TToolDialogResult TToolDialogs::Run(TToolDialog dialog, const TToolDialogRequest& request) const {
  const auto at = runners_.find(dialog);
  if (at == runners_.end()) return TToolDialogResult::Cancelled;
  // A copy: the runner may replace or remove itself while its dialog is open.
  const TToolDialogRunner run = at->second;
  return run(request);
}

}  // namespace vx
