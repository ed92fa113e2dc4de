// "My Alerts" opened with a condition to save: the panel, Save with the replace question, and the
// lists afterwards.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "analysis/alerts/ui/MyAlertsForm.h"
#include "analysis/formulas/FormulaList.h"
#include "core/services/FormulaClauses.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

TEST(MyAlertsForm, ConditionSavedOverAnEntryAfterTheQuestion) {
  TScriptedPrompt prompt;
  TempDir dir;
  TFormulaList list = TFormulaList::AtPath(dir / "MyAlerts.xml");
  list.Items = {MakeFormulaItem("Breakout", "Weekly", "", "old", ""),
                MakeFormulaItem("Gap", "", "", "g", "")};
  const std::string condition = BarPriceClause("close") + CompareClause(">") + PriceClause(2, 5.0f);
  TMyAlertsForm form(list);
  form.SetCondition(condition, "new one");
  form.show();
  EXPECT_TRUE(form.PanelVisible());
  EXPECT_EQ(form.EditPanel->pos(), QPoint(0, 426));
  EXPECT_FALSE(form.GroupsListBox->isEnabled());
  EXPECT_FALSE(form.CloseButton->isEnabled());
  EXPECT_EQ(form.CommentEdit->text(), "new one");
  EXPECT_FALSE(form.SaveButton->isEnabled());
  form.GroupsCombobox->setEditText("Weekly");
  form.NameEdit->setText("Breakout");
  ASSERT_TRUE(form.SaveButton->isEnabled());
  prompt.Answers = {mrNo};
  form.SaveButton->click();
  EXPECT_TRUE(form.PanelVisible());  // kept: the panel stays open
  prompt.Answers = {mrYes};
  form.SaveButton->click();
  EXPECT_FALSE(form.PanelVisible());
  EXPECT_TRUE(form.GroupsListBox->isEnabled());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items.back().Caption, "Breakout");
  EXPECT_EQ(list.Items.back().SyntaxFormula, condition);
  EXPECT_EQ(form.GroupsListBox->currentItem()->text(), "Weekly");
  ASSERT_EQ(form.AlertsListBox->count(), 1);
  EXPECT_EQ(form.AlertsListBox->item(0)->text(), "Breakout");
  // The group of entries without one, deleted: nothing goes.
  const auto ungrouped = form.GroupsListBox->findItems("<Not Grouped>", Qt::MatchExactly);
  ASSERT_EQ(ungrouped.size(), 1);
  form.GroupsListBox->setCurrentItem(ungrouped.front());
  prompt.Answers = {mrYes};
  form.DeleteGroupButton->click();
  EXPECT_EQ(list.Count(), 2);
}

// The Help buttons of the dialog that are shown.
std::vector<QPushButton*> ShownHelpButtons(QWidget& form) {
  std::vector<QPushButton*> shown;
  for (QPushButton* b : form.findChildren<QPushButton*>())
    if (b->text() == "Help" && b->isVisible()) shown.push_back(b);
  return shown;
}

// One Help at a time: the lists' own, and while the edit panel is open the panel's.
TEST(MyAlertsForm, ShowsOneHelpButton) {
  TScriptedPrompt prompt;
  TempDir dir;
  TFormulaList list = TFormulaList::AtPath(dir / "MyAlerts.xml");
  list.Items = {MakeFormulaItem("Breakout", "Weekly", "", BarPriceClause("close"), "")};
  TMyAlertsForm form(list);
  form.show();
  EXPECT_EQ(ShownHelpButtons(form), std::vector<QPushButton*>{form.HelpButton});
  auto clickItem = [](QListWidget* box, int row) {
    const QRect r = box->visualItemRect(box->item(row));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, r.center());
  };
  clickItem(form.GroupsListBox, 0);
  clickItem(form.AlertsListBox, 0);
  ASSERT_TRUE(form.EditButton->isEnabled());
  QTest::mouseClick(form.EditButton, Qt::LeftButton);
  ASSERT_TRUE(form.PanelVisible());
  EXPECT_EQ(ShownHelpButtons(form), std::vector<QPushButton*>{form.PanelHelpButton});
  QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  EXPECT_FALSE(form.PanelVisible());
  EXPECT_EQ(ShownHelpButtons(form), std::vector<QPushButton*>{form.HelpButton});
}

}  // namespace
}  // namespace vx
