// The option dialogs of the swing panel's right button: a registered dialog answers for itself;
// one that is not there says so and counts as cancelled, so nothing is laid from choices that
// were never made.
#include <gtest/gtest.h>

#include "charts/shell/LevelOptionDialogs.h"
#include "core/services/ScriptedPrompt.h"

namespace vx {
namespace {

struct LevelOptionDialogs : ::testing::Test {
  TScriptedPrompt prompt;
  TLevelOptionsDialogs dialogs;
};

TEST_F(LevelOptionDialogs, ARunnerAnswersAndAMissingOneIsCancelledWithAWord) {
  int shown = 0;
  dialogs.Register(TLevelOptionsDialog::DailyPivotLevels, [&](QWidget*, TVxChartBox*) {
    ++shown;
    return true;
  });
  EXPECT_TRUE(dialogs.Run(TLevelOptionsDialog::DailyPivotLevels, nullptr, nullptr));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_TRUE(dialogs.Has(TLevelOptionsDialog::DailyPivotLevels));
  EXPECT_FALSE(TLevelOptionsDialogs().Has(TLevelOptionsDialog::DailyPivotLevels));
  struct Case {
    TLevelOptionsDialog dialog;
    const char* name;
  } cases[] = {{TLevelOptionsDialog::PreviousDayLevels, "Previous Day Levels"},
               {TLevelOptionsDialog::WaveBands, "Wave Band Options"}};
  for (const Case& c : cases) {
    prompt.Messages.clear();
    EXPECT_FALSE(dialogs.Run(c.dialog, nullptr, nullptr)) << c.name;
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, std::string("The ") + c.name + " cannot be shown.");
  }
}

}  // namespace
}  // namespace vx
