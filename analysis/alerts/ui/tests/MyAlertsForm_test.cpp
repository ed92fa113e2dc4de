// "My Alerts" opened with a condition to save: the panel, Save with the replace question, and the
// lists afterwards.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "analysis/alerts/ui/MyAlertsForm.h"
#include "analysis/alerts/ui/ProgramAlerts.h"
#include "analysis/formulas/FormulaList.h"
#include "core/services/FormulaClauses.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/ui/ScriptedModal.h"
#include "platform/testsupport/TempDir.h"

#include <filesystem>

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

// A "MyAlerts.xml" without its list is refused once while it stays as it is: the chart menu reads
// it again at every right-click, and "My Alerts" at every opening (its menu once more after), and
// none of them says it again. Changed, or read whole in between, it is named again.
TEST(MyAlertsForm, AFileWithoutItsListIsRefusedOnceWhileItStaysAsItIs) {
  TScriptedPrompt prompt;
  TestRoot root(false);
  const std::string file = root.Write("Formulas/MyAlerts.xml", "<VX4 version=\"4.01\"/>\n");
  const std::string refused =
      "Unable to open formulas file: \"" + file + "\": it holds no \"formulas\" element";
  TScopedModalRunner closed([](QDialog&) { return int(QDialog::Rejected); });
  TFormulaList menu("MyAlerts.xml");
  for (int i = 0; i < 2; ++i) {
    menu.Load();  // a right-click on a chart
    ShowMyAlertsDialog(nullptr, "", "", &menu);
  }
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, refused);

  root.Write("Formulas/MyAlerts.xml", "<VX4 version=\"4.01\"><formula/></VX4>\n");
  menu.Load();
  menu.Load();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, refused);

  root.Write("Formulas/MyAlerts.xml", "<VX4><formulas/></VX4>\n");
  menu.Load();
  root.Write("Formulas/MyAlerts.xml", "<VX4 version=\"4.01\"><formula/></VX4>\n");
  menu.Load();
  ASSERT_EQ(prompt.Messages.size(), 3u);
  EXPECT_EQ(prompt.Messages[2].Text, refused);
}

// "Save to My Alerts" over a list whose file was refused keeps the file as it was beside the one
// it writes, and says under which name.
TEST(MyAlertsForm, SavingOverARefusedFileSaysWhereTheFileAsItWasIsKept) {
  TScriptedPrompt prompt;
  TestRoot root(false);
  const std::string old =
      "<VX4 version=\"4.01\"><formula caption=\"Mine\" syntaxFormula=\"x\"/></VX4>\n";
  const std::string file = root.Write("Formulas/MyAlerts.xml", old);
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto* form = qobject_cast<TMyAlertsForm*>(&d);
    ASSERT_NE(form, nullptr);
    form->GroupsCombobox->setEditText("Weekly");
    form->NameEdit->setText("Breakout");
    form->SaveButton->click();
  });
  ShowMyAlertsDialog(nullptr, BarPriceClause("close"), "new one", nullptr);
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(root / "Formulas"))
    if (e.path().filename().string().rfind("MyAlerts.xml.bad-", 0) == 0)
      kept.push_back(e.path().string());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(root.Read("Formulas/" + std::filesystem::path(kept[0]).filename().string()), old);
  // The refusal at the reading, then the save.
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text,
            "\"" + file + "\" was saved.\r\nThe file as it was is kept as \"" + kept[0] + "\".");
  EXPECT_EQ(TFormulaList::AtPath(file).GetCaption(0), "Breakout");
}

}  // namespace
}  // namespace vx
