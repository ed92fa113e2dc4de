#pragma once
// A message prompt for tests: records every message and answers questions from a queue.
#include "ComUtils.h"
#include "MessagePrompt.h"

#include <deque>
#include <string>
#include <vector>

class TScriptedPrompt : public TMessagePrompt {
 public:
  struct Shown {
    std::string Text;
    int Buttons;  // 0 for the message box
  };
  std::vector<Shown> Messages;
  std::deque<int> Answers;  // mrCancel when empty

  TScriptedPrompt() { SetMessagePrompt(this); }
  ~TScriptedPrompt() override { SetMessagePrompt(nullptr); }

  void MessageBox(const std::string& Text) override { Messages.push_back({Text, 0}); }
  int MessageDialog(const std::string& Text, int Buttons) override {
    Messages.push_back({Text, Buttons});
    if (Answers.empty()) return mrCancel;
    int a = Answers.front();
    Answers.pop_front();
    return a;
  }
};
