#pragma once
// The message prompt of the Qt programs: the program's own message windows, the file dialog and
// the input box, modal (through ExecModal), with the arrow cursor while they are shown, and the
// desktop's handler for documents. A program's main() puts one in force for its run
// (TMessagePromptScope).
#include "core/services/MessagePrompt.h"

namespace vx {

class TQtMessagePrompt : public TMessagePrompt {
 public:
  void MessageBox(const std::string& Text) override;
  int MessageDialog(const std::string& Text, int Buttons) override;
  std::string ChooseFile(const TFileChoice& Choice) override;
  bool InputQuery(const std::string& Caption, const std::string& Prompt,
                  std::string& Value) override;
  bool OpenDocument(const std::string& Path) override;
};

}  // namespace vx
