/*
 * Checks the wording, buttons and answers of the shared questions and messages. A TScriptedPrompt
 * takes each call in place of a real box: it hands out the queued answers in order and records
 * text and buttons, which are then compared by position.
 */
#include <gtest/gtest.h>

#include "core/services/Prompts.h"
#include "core/services/ScriptedPrompt.h"

namespace vx {

using namespace vx;

TEST(Prompts, QuestionsAndTheirAnswers) {
  TScriptedPrompt prompt;
  // Six answers serve the six questions in call order. The seventh call only shows a message and
  // uses none.
  prompt.Answers = {mrYes, mrNo, mrCancel, mrYes, mrYes, mrNo};
  EXPECT_TRUE(ConfirmDelete("ES"));
  EXPECT_FALSE(ConfirmDeleteQuoted("ES"));
  EXPECT_FALSE(ConfirmReplace("Swings 1"));  // Cancel is no Yes
  EXPECT_EQ(AskSaveWorkspaceFirst(), mrYes);
  EXPECT_TRUE(ConfirmCloseWithoutSaving());
  EXPECT_FALSE(ConfirmYesNo("Go on?"));
  ShowCannotAccessDataFileMessage();

  // Stops here if the count is wrong, since the lines below index up to element 6.
  ASSERT_EQ(prompt.Messages.size(), 7u);
  EXPECT_EQ(prompt.Messages[0].Text, "Are you sure you want to\n\rdelete ES?");
  // Every question that destroys or replaces has No as its default; the save question Yes.
  for (int destroys : {0, 1, 2, 4, 5})
    EXPECT_EQ(prompt.Messages[std::size_t(destroys)].Buttons, mbYes | mbNo | mbSafeDefault);
  EXPECT_EQ(prompt.Messages[1].Text, "Are you sure you want to\n\rdelete \"ES\"?");
  EXPECT_EQ(prompt.Messages[2].Text, "\"Swings 1\" alread exists.\n\rDo you want to replace it?");
  EXPECT_EQ(prompt.Messages[3].Text, "Do you want to save your current workspace first?");
  EXPECT_EQ(prompt.Messages[3].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(prompt.Messages[6].Text,
            "Cannot access data file.\n\rCheck that you entered the correct symbol and try again.");
  // A plain message passes 0 for its buttons.
  EXPECT_EQ(prompt.Messages[6].Buttons, 0);
  EXPECT_EQ(prompt.Messages[4].Text, "Do you want to close without saving?");
  EXPECT_EQ(prompt.Messages[5].Text, "Go on?");

  // The list keeps growing, so these two land at positions 7 and 8.
  ShowSettingsExceedBarsMessage();
  ShowUnableToOpenFileMessage();
  ASSERT_EQ(prompt.Messages.size(), 9u);
  EXPECT_EQ(prompt.Messages[7].Text, "Settings exceeds number of bars.");
  EXPECT_EQ(prompt.Messages[8].Text, "Unable to open file.\n\rIt may be missing or corrupted");
}

}  // namespace vx
