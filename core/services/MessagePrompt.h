#pragma once
// How model code reaches the user: the message box, the message dialog, the choice of a file to
// open or save, the one-line input box and the opening of a document (a help page) with the
// desktop's handler. The Qt layer installs its windows; tests install a scripted prompt. Without
// one, messages go to the error stream, every question is answered Cancel, every file choice and
// input box is cancelled and no document opens.
#include <stdexcept>
#include <string>

namespace vx {

// An error whose message the user has been shown already: whoever catches it shows nothing more.
class EReportedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Put between the lines of a message of several lines: line feed, then carriage return.
extern const std::string MessageLineBreak;

// Buttons of the message dialog (bit mask) and the results of the message windows. With
// mbSafeDefault the default button (the one Enter presses) is No, or Cancel where there is no
// No: every question whose Yes destroys or replaces data carries it.
enum : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbSafeDefault = 16 };
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// One open or save file choice. Filter is given as "GIF Files|*.gif|All files|*.*".
struct TFileChoice {
  bool Save = false;  // a save dialog or an open dialog (file must exist)
  std::string Title;
  std::string InitialDir;
  std::string Filter;
  std::string DefaultExt;
  std::string FileName;
  bool OverwritePrompt = false;  // a save dialog asks before replacing an existing file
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
  // Opens the document at Path with the desktop's handler for it; false when it did not open.
  virtual bool OpenDocument(const std::string& Path);
};

// Installs Prompt (not owned); nullptr restores the default. Returns the prompt it replaces
// (nullptr for the default), for whoever installs one for a while and puts it back.
TMessagePrompt* SetMessagePrompt(TMessagePrompt* Prompt);
TMessagePrompt& CurrentMessagePrompt();

// Puts Prompt in force for the life of the object, then the one it replaced: a program's main()
// holds one over its run, so every part reaches the user through the program's own windows.
class TMessagePromptScope {
 public:
  explicit TMessagePromptScope(TMessagePrompt& Prompt) : before_(SetMessagePrompt(&Prompt)) {}
  ~TMessagePromptScope() { SetMessagePrompt(before_); }
  TMessagePromptScope(const TMessagePromptScope&) = delete;
  TMessagePromptScope& operator=(const TMessagePromptScope&) = delete;

 private:
  TMessagePrompt* before_;
};

// The message box through the current prompt: Text and an "Ok" button.
void ShowMessageBox(const std::string& Text);
// The message dialog through the current prompt, with the buttons of the mask; returns the
// button's result (mrCancel when the window is closed otherwise). DialogType and HelpContext are
// accepted and not used.
int ShowMessageDialog(const std::string& Text, TMsgDlgType DialogType, int Buttons,
                      int HelpContext = 0);

// The input box through the current prompt: the typed text, or Default when cancelled.
std::string InputBox(const std::string& Caption, const std::string& Prompt,
                     const std::string& Default);

}  // namespace vx
