/*
 * Maps a help context number to a page under the root folder and opens it, or shows a message
 * instead.
 */
#include "core/ui/HelpService.h"

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"

#include <QPushButton>
#include <filesystem>

namespace vx {

std::string HelpPagePath(int32_t Context) {
  return RootPath("Help/" + std::to_string(Context) + ".html");
}

std::string NoHelpText(int32_t Context) {
  return "No help page for topic " + std::to_string(Context) + ".";
}

void ShowHelpContext(int32_t Context) {
  const std::string page = HelpPagePath(Context);
  // With an error code the file check does not throw; a path that cannot be examined counts as a
  // missing page.
  std::error_code ec;
  TMessagePrompt& prompt = CurrentMessagePrompt();
  if (std::filesystem::is_regular_file(page, ec) && prompt.OpenDocument(page)) return;
  prompt.MessageBox(NoHelpText(Context));
}

QPushButton* MakeHelpButton(QWidget* Parent, int32_t Context) {
  auto* button = new QPushButton(QStringLiteral("Help"), Parent);
  button->setObjectName(QStringLiteral("cmdHelp"));
  // The number is captured by value, so the button works after this function has returned.
  QObject::connect(button, &QPushButton::clicked, button, [Context] { ShowHelpContext(Context); });
  return button;
}

}  // namespace vx
