#pragma once
// How model code reaches the user: the message box and the message dialog. The Qt layer installs
// its windows; tests install a scripted prompt. Without one, messages go to the error stream and
// every question is answered Cancel.
#include <string>

class TMessagePrompt {
 public:
  virtual ~TMessagePrompt() = default;
  virtual void MessageBox(const std::string& Text) = 0;
  // Buttons: mask of mbYes, mbNo, mbOK, mbCancel; returns mrYes, mrNo, mrOk or mrCancel.
  virtual int MessageDialog(const std::string& Text, int Buttons) = 0;
};

// Installs Prompt (not owned); nullptr restores the default.
void SetMessagePrompt(TMessagePrompt* Prompt);
TMessagePrompt& CurrentMessagePrompt();
