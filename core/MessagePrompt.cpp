/*
 * Keeps the one prompt in force for the whole program and falls back to a stream-writing one.
 */
#include "MessagePrompt.h"

#include "ComUtils.h"

#include <iostream>

namespace {

class TStreamPrompt : public TMessagePrompt {
 public:
  void MessageBox(const std::string& Text) override { std::cerr << "Vexor: " << Text << '\n'; }
  int MessageDialog(const std::string& Text, int) override {
    std::cerr << "Vexor: " << Text << '\n';
    return mrCancel;
  }
};

TStreamPrompt DefaultPrompt;
// Not owned, so a prompt must be uninstalled before it is destroyed.
TMessagePrompt* Current = nullptr;

}  // namespace

void SetMessagePrompt(TMessagePrompt* Prompt) { Current = Prompt; }
TMessagePrompt& CurrentMessagePrompt() { return Current ? *Current : DefaultPrompt; }
