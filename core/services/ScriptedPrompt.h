#pragma once
// A message prompt for tests: records every message, file choice, input box and opened document
// and answers them from queues (Cancel, a cancelled choice and a cancelled input box when a queue
// is empty; a document opens unless DocumentsOpen is false).
#include "core/services/MessagePrompt.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class TScriptedPrompt : public TMessagePrompt {
 public:
  struct Shown {
    std::string Text;
    int Buttons;  // 0 for the message box
  };
  struct Input {
    std::string Caption, Prompt, Default;
  };
  std::vector<Shown> Messages;
  std::deque<int> Answers;  // mrCancel when empty
  std::vector<TFileChoice> FileChoices;
  std::deque<std::string> Files;  // chosen paths; empty text cancels
  std::vector<Input> Inputs;
  std::deque<std::optional<std::string>> Typed;  // typed texts; nullopt cancels
  std::vector<std::string> Documents;             // the paths opened
  bool DocumentsOpen = true;

  // Installed while it lives; the prompt it replaced comes back after it.
  TScriptedPrompt() : previous_(SetMessagePrompt(this)) {}
  ~TScriptedPrompt() override { SetMessagePrompt(previous_); }
  TScriptedPrompt(const TScriptedPrompt&) = delete;
  TScriptedPrompt& operator=(const TScriptedPrompt&) = delete;

  void MessageBox(const std::string& Text) override { Messages.push_back({Text, 0}); }
  int MessageDialog(const std::string& Text, int Buttons) override {
    Messages.push_back({Text, Buttons});
    if (Answers.empty()) return mrCancel;
    int a = Answers.front();
    Answers.pop_front();
    return a;
  }
  std::string ChooseFile(const TFileChoice& Choice) override {
    FileChoices.push_back(Choice);
    if (Files.empty()) return {};
    std::string f = Files.front();
    Files.pop_front();
    return f;
  }
  bool InputQuery(const std::string& Caption, const std::string& Prompt,
                  std::string& Value) override {
    Inputs.push_back({Caption, Prompt, Value});
    if (Typed.empty()) return false;
    std::optional<std::string> t = Typed.front();
    Typed.pop_front();
    if (!t) return false;
    Value = *t;
    return true;
  }
  bool OpenDocument(const std::string& Path) override {
    Documents.push_back(Path);
    return DocumentsOpen;
  }

 private:
  TMessagePrompt* previous_;
};

}  // namespace vx
