// What a dialog's model answers when it does not take what it was given, and what a save answers
// when it did not write its file: the message the window shows and where it puts the focus.
// Every model's Accept() and every save answer std::optional<TRefusal>, empty when it was done;
// the caller must look at it.
#pragma once

#include <optional>
#include <string>

#include "core/services/MessagePrompt.h"

namespace vx {

struct TRefusal {
  // What the window says; empty when the user was told already (or a beep and the focus tell).
  std::string Message;
  // Where the focus goes, in the dialog's own numbering (-1: nowhere in particular): a row and
  // its edit, or a switch.
  int Row = -1, Edit = -1, Switch = -1;
};

// The window's side of an answer: true when it was done; otherwise its message (if any) is shown.
inline bool DoneOrTold(const std::optional<TRefusal>& answer) {
  if (!answer) return true;
  if (!answer->Message.empty()) ShowMessageBox(answer->Message);
  return false;
}

}  // namespace vx
