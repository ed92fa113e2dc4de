/*
 * Routes messages, questions and text input to one replaceable prompt. The free functions look the
 * prompt up at each call, so a newly set one takes effect at once; with none set, messages go to
 * the error stream and questions count as cancelled.
 */
#include "core/services/MessagePrompt.h"

#include <iostream>
#include <utility>

namespace vx {

const std::string MessageLineBreak = "\n\r";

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
TMessagePrompt* Current = nullptr;

}  // namespace

std::string TMessagePrompt::ChooseFile(const TFileChoice&) { return {}; }

bool TMessagePrompt::InputQuery(const std::string&, const std::string&, std::string&) {
  return false;
}

bool TMessagePrompt::OpenDocument(const std::string&) { return false; }

// Returns the previous prompt, null if none was set, so a caller can put it back later.
TMessagePrompt* SetMessagePrompt(TMessagePrompt* Prompt) { return std::exchange(Current, Prompt); }
TMessagePrompt& CurrentMessagePrompt() { return Current ? *Current : DefaultPrompt; }

void ShowMessageBox(const std::string& Text) { CurrentMessagePrompt().MessageBox(Text); }

int ShowMessageDialog(const std::string& Text, TMsgDlgType, int Buttons, int) {
  return CurrentMessagePrompt().MessageDialog(Text, Buttons);
}

std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default) {
  // Edits a copy, so text changed before a cancel is discarded and Default comes back.
  std::string value = Default;
  return CurrentMessagePrompt().InputQuery(Caption, Prompt, value) ? value : Default;
}

}  // namespace vx
