// A scripted prompt that looks at the windows as each message shows: what stands behind it.
#pragma once

#include <functional>
#include <string>

#include "core/services/ScriptedPrompt.h"

namespace vx {

struct TLookingPrompt : TScriptedPrompt {
  std::function<void()> Look;
  void MessageBox(const std::string& text) override {
    TScriptedPrompt::MessageBox(text);
    if (Look) Look();
  }
};

}  // namespace vx
