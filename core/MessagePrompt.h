#pragma once
// How model code reaches the user: the message box, the message dialog, the choice of a file to
// open or save and the one-line input box. The Qt layer installs its windows; tests install a
// scripted prompt. Without one, messages go to the error stream, every question is answered
// Cancel and every file choice and input box is cancelled.
#include <string>

// One open or save file choice. Filter is given as "GIF Files|*.gif|All files|*.*".
struct TFileChoice {
  bool Save = false;  // a save dialog (no overwrite question) or an open dialog (file must exist)
  std::string Title;
  std::string InitialDir;
  std::string Filter;
  std::string DefaultExt;
  std::string FileName;
};

class TMessagePrompt {
 public:
  virtual ~TMessagePrompt() = default;
  virtual void MessageBox(const std::string& Text) = 0;
  // Buttons: mask of mbYes, mbNo, mbOK, mbCancel; returns mrYes, mrNo, mrOk or mrCancel.
  virtual int MessageDialog(const std::string& Text, int Buttons) = 0;
  // The chosen path; empty text when the choice was cancelled.
  virtual std::string ChooseFile(const TFileChoice& Choice);
  // The input box: Value holds the default text on entry and the typed text when accepted;
  // false (Value unchanged) when cancelled.
  virtual bool InputQuery(const std::string& Caption, const std::string& Prompt,
                          std::string& Value);
};

// Installs Prompt (not owned); nullptr restores the default.
void SetMessagePrompt(TMessagePrompt* Prompt);
TMessagePrompt& CurrentMessagePrompt();

// The input box through the current prompt: the typed text, or Default when cancelled.
std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default);
