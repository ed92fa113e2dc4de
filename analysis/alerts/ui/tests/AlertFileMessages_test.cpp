// The messages of the alert file as the user reads them, in the program's own message window.
#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>

#include "analysis/alerts/tests/AlertFixtures.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/tests/MessagePicture.h"
#include "platform/fs/AtomicFile.h"

namespace vx {
namespace {

// Ten elements that are no alerts: the message names the file, the first of them by their lines,
// how many more there are, and where the file as it was is kept, all in sight above the button
// (a picture, message-ten-alerts.png).
TEST(AlertFileMessages, TenElementsThatAreNoAlertsAreReadWhole) {
  alerttest::AlertWorld w;
  std::string text = "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><alerts>\n";
  for (int i = 0; i < 10; ++i)
    text +=
        "<BarAlert symbol=\"ES\" interval=\"5\" formula=\"cl &gt; " + std::to_string(i) + "\" />\n";
  text += "</alerts></VX4>\n";
  WriteFileAtomically(w.File(), text);
  TQtMessagePrompt qt;
  const TMessagePromptScope useQt(qt);
  TScriptedModal modal;
  std::string kept;
  modal.Steps.push_back([&](QDialog& d) {
    for (const auto& e : std::filesystem::directory_iterator(w.dir.Path()))
      if (e.path().filename().string().rfind("alerts.vx.bad-", 0) == 0) kept = e.path().string();
    ASSERT_FALSE(kept.empty());
    messagetest::CheckMessageWindow(
        d,
        {"\"" + w.File() + "\" was read in part", "line 3: the element <BarAlert> is no alert.",
         "(and 2 more)", "The file as it was is kept as \"" + kept + "\"."},
        "message-ten-alerts.png");
  });
  w.Reopen();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TVxMessageBox"});
  EXPECT_EQ(w.list->Count(), 0);
}

}  // namespace
}  // namespace vx
