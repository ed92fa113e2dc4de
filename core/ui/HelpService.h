#pragma once
// Help topics by context number: context n opens "<root>/Help/<n>.html" with the desktop's
// handler for it (through the message prompt); when that page is missing (or cannot be opened) a
// one-line message says so.
#include <cstdint>
#include <string>

class QPushButton;
class QWidget;

namespace vx {

void ShowHelpContext(int32_t Context);
// The page of a context number (whether it exists or not).
std::string HelpPagePath(int32_t Context);
// The message shown for a context without a page.
std::string NoHelpText(int32_t Context);
// A "Help" button (object name "cmdHelp") that opens the topic of the context number.
QPushButton* MakeHelpButton(QWidget* Parent, int32_t Context);

}  // namespace vx
