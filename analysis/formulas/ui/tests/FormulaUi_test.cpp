// The clause frame, the formula menus and the formula picker on the offscreen platform, driven
// through their real widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/FormulaStudy.h"
#include "analysis/formulas/ui/EditFormulaFrame.h"
#include "analysis/formulas/ui/StudyFormulaForm.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/services/FormulaClauses.h"
#include "core/services/ScriptedPrompt.h"
#include "core/ui/FormulaMenu.h"
#include "core/ui/NumberSpinBox.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/SimplePriceEdit.h"
#include "objects/view/ChartLoad.h"
#include "platform/testsupport/Pictures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

// The frame marks a label as editable through its style sheet, so the colour is looked for in that
// text.
bool IsBlue(const QLabel* l) { return l->styleSheet().contains("#0000ff"); }

std::vector<std::string> Texts(const TEditFormulaFrame& f) {
  std::vector<std::string> out;
  for (const QLabel* l : f.Labels()) out.push_back(l->text().toStdString());
  return out;
}

// Sends the key straight to the widget and returns once it is handled, so a test can check the
// result on the next line.
void PressEnter(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Each test gets its own frame, already sized and shown, so no clause or refused text passes from
// one test to another.
class FrameTest : public testing::Test {
 protected:
  FrameTest() {
    frame.resize(600, 40);
    frame.show();
  }
  // Same order as the picker's FormulaClicked: the old clauses and labels go before the new
  // template is rendered. A test may call it repeatedly on one frame.
  void Show(const std::string& tmpl) {
    frame.Clear();
    frame.SetTemplate(tmpl);
    frame.Render();
  }
  TEditFormulaFrame frame;
};

TEST_F(FrameTest, LabelsFollowOneAnotherAndEditableOnesAreBlue) {
  // Covers editable and fixed clauses in one row. The dates are days since 1899-12-30: 38687 is
  // 12/1/2005 and 38717, thirty days later, is 12/31/2005.
  Show(BarPriceClause("high") + CompareClause(" > ") + PriceClause(4, 1.2345f) +
       FixedTextClause(" AND ", "and") +
       TimeAndPriceBetweenClause(false, 4, 38687, 38717, 1.2f, 1.3f));
  EXPECT_EQ(Texts(frame), (std::vector<std::string>{
                              "high", " > ", "1.2345", "and",
                              "(12/1/2005< T <12/31/2005) AND (1.2000< P <1.3000)"}));
  const auto& l = frame.Labels();
  EXPECT_TRUE(IsBlue(l[0]));
  EXPECT_TRUE(IsBlue(l[2]));
  EXPECT_FALSE(IsBlue(l[3]));
  EXPECT_FALSE(IsBlue(l[4]));
  // Each label starts where the one before it ends plus the width of a space, measured in its own
  // font. If "high" and a space took 30 pixels, the second label would stand at 5 + 30 = 35.
  int left = 5;
  for (const QLabel* label : l) {
    EXPECT_EQ(label->font().pointSize(), 10);
    EXPECT_EQ(label->y(), 5);
    EXPECT_EQ(label->x(), left);
    left += QFontMetrics(label->font()).horizontalAdvance(label->text() + " ");
  }
  // The formula text differs from the labels: "high" becomes hi, the fixed clause gives " AND "
  // where its label says "and", and prices lose their trailing zeros, 1.2000 becoming 1.2.
  EXPECT_EQ(frame.GetFormula(),
            "hi > 1.2345 AND range(DT(),12/1/2005,12/31/2005) and range(CL(),1.2,1.3)");
  // A frame that is not enabled shows every label black.
  frame.setEnabled(false);
  Show(BarPriceClause("high"));
  EXPECT_FALSE(IsBlue(frame.Labels()[0]));
}

TEST_F(FrameTest, DropDownChangesClauseAndLabel) {
  Show(BarPriceClause("high") + CompareClause(">=") + OverUnderClause(1));
  frame.LabelClicked(frame.Labels()[0]);
  ASSERT_EQ(frame.OpenEditor(), frame.ComboBox1);
  EXPECT_EQ(frame.ComboBox1->count(), 4);
  EXPECT_EQ(frame.ComboBox1->currentText(), "high");
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it itself.
  frame.ComboBox1->setCurrentIndex(2);
  emit frame.ComboBox1->activated(2);
  EXPECT_EQ(frame.OpenEditor(), nullptr);
  EXPECT_EQ(frame.Labels()[0]->text(), "low");
  EXPECT_EQ(frame.Labels()[2]->text(), "up");
  // In the formula text ">=" is written as GTEQ between spaces, and "up" as its number 1.
  EXPECT_EQ(frame.GetFormula(), "lo GTEQ 1");
  EXPECT_EQ(frame.GetTemplate(), BarPriceClause("low") + CompareClause(">=") + OverUnderClause(1));
  // "down" is kept as its index.
  frame.LabelClicked(frame.Labels()[2]);
  // Item 2 is "down", and the formula takes that same number: "lo GTEQ 2".
  frame.ComboBox1->setCurrentIndex(2);
  emit frame.ComboBox1->activated(2);
  EXPECT_EQ(frame.Labels()[2]->text(), "down");
  EXPECT_EQ(frame.GetFormula(), "lo GTEQ 2");
}

TEST_F(FrameTest, NumberFieldsTakeTheirValueAndEnterMovesOn) {
  Show(IntegerClause("5", "1") + PriceClause(4, 1.25f) + RealClause(0.5));
  frame.LabelClicked(frame.Labels()[0]);
  ASSERT_EQ(frame.OpenEditor(), frame.SpinEdit1);
  EXPECT_EQ(frame.SpinEdit1->minimum(), 1);  // extra "1": no 0
  // A value set from code is held to the minimum, so 0 becomes 1 and is accepted. A typed 0 is
  // refused instead, as the next test shows.
  frame.SpinEdit1->setValue(0);
  PressEnter(frame.SpinEdit1);
  EXPECT_EQ(frame.OpenEditor(), nullptr);
  EXPECT_EQ(frame.Labels()[0]->text(), "1");

  frame.LabelClicked(frame.Labels()[1]);
  ASSERT_EQ(frame.OpenEditor(), frame.SimplePriceEdit1);
  frame.SimplePriceEdit1->setText("1.5");
  PressEnter(frame.SimplePriceEdit1);
  // The label shows the clause's four decimals, while the formula text below has plain 1.5.
  EXPECT_EQ(frame.Labels()[1]->text(), "1.5000");

  frame.LabelClicked(frame.Labels()[2]);
  ASSERT_EQ(frame.OpenEditor(), frame.RealEdit);
  EXPECT_EQ(frame.RealEdit->text(), "0.500");
  frame.RealEdit->setText("2.25");
  // A click on the panel closes the editor too.
  QTest::mouseClick(frame.TokenPanel, Qt::LeftButton, {}, QPoint(590, 30));
  EXPECT_EQ(frame.OpenEditor(), nullptr);
  // Nothing separates the clauses in the formula text: "1", "1.5" and "2.25" run together as
  // 11.52.25.
  EXPECT_EQ(frame.GetFormula(), "11.52.25");
  EXPECT_EQ(frame.GetTemplate(),
            IntegerClause("1", "1") + PriceClause(4, 1.5f) + RealClause(2.25));
}

// A number field left with text that is no number of its kind changes nothing in its clause: the
// label shows what was typed, red, Problem names the field, and editing it right takes it.
TEST_F(FrameTest, NumberFieldsKeepRefusedTextOutOfTheClause) {
  const std::string tmpl = IntegerClause("5", "1") + PriceClause(4, 1.25f) + RealClause(0.5);
  struct Case {
    int label;
    QWidget* editor;
    const char* typed;
    const char* problem;
  };
  // The editors belong to the frame and are shared by the clauses, so these pointers stay good
  // although every case renders the template anew.
  const Case cases[] = {
      {0, frame.SpinEdit1, "", "Number is empty: enter a whole number from 1 to 9999."},
      {0, frame.SpinEdit1, "28x0",
       "Number: \"28x0\" is not a whole number; enter a whole number from 1 to 9999."},
      {0, frame.SpinEdit1, "0", "Number: 0 is out of range; enter a whole number from 1 to 9999."},
      {1, frame.SimplePriceEdit1, "", "Price is empty: type a number."},
      {1, frame.SimplePriceEdit1, "1.2x5", "Price: \"1.2x5\" is not a number."},
      {2, frame.RealEdit, "", "Value is empty: type a number."},
      {2, frame.RealEdit, "0.5.", "Value: \"0.5.\" is not a number."},
  };
  for (const Case& c : cases) {
    Show(tmpl);
    frame.LabelClicked(frame.Labels()[std::size_t(c.label)]);
    ASSERT_EQ(frame.OpenEditor(), c.editor) << c.typed;
    // The spin box keeps its text in an inner line edit, which has to be looked up; the other two
    // editors are line edits themselves.
    auto* edit = c.editor == frame.SpinEdit1 ? c.editor->findChild<QLineEdit*>()
                                             : static_cast<QLineEdit*>(c.editor);
    // Emptied explicitly, because the cases with an empty text type nothing that would replace the
    // old value. Keys are sent rather than setText called, so the field handles them as it would a
    // user's typing.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, c.typed);
    PressEnter(c.editor);
    EXPECT_EQ(frame.OpenEditor(), nullptr);
    EXPECT_EQ(frame.Problem(), c.problem) << c.typed;
    // The refused text is kept beside the clause, not in it, so the template still equals the one
    // shown at the start.
    EXPECT_EQ(frame.GetTemplate(), tmpl) << c.typed;
    const QLabel* label = frame.Labels()[std::size_t(c.label)];
    // An empty text would leave nothing to see or click, so the label then reads "(empty)".
    EXPECT_EQ(label->text(), *c.typed ? QString(c.typed) : QString("(empty)"));
    EXPECT_TRUE(label->styleSheet().contains("#c00000"));
    // Opened again it holds what was typed; a number put there is taken.
    frame.EditProblem();
    ASSERT_EQ(frame.OpenEditor(), c.editor);
    EXPECT_EQ(edit->text(), c.typed);
    edit->selectAll();
    // One digit serves all three fields: 7 lies within 1 to 9999, is a valid price and a valid
    // real number, and differs from the starting 5, 1.25 and 0.5. The changed template therefore
    // proves that it was taken.
    QTest::keyClicks(edit, "7");
    PressEnter(c.editor);
    EXPECT_EQ(frame.Problem(), "");
    // The label pointer dates from before the second edit, so this also shows that editing updates
    // the label in place.
    EXPECT_TRUE(IsBlue(label));
    EXPECT_NE(frame.GetTemplate(), tmpl);
  }
}

TEST_F(FrameTest, DatePickerKeepsTheClausesTimeOfDay) {
  // The fraction is the time of day: 0.4375 of 24 hours is 10.5 hours, so 38717.4375 is 12/31/2005
  // 10:30AM.
  Show(FixedTimeTypeClause(true) + CompareClause(">") + TimeClause(true, 38717.4375));
  EXPECT_EQ(frame.Labels()[2]->text(), "12/31/2005 10:30AM");
  frame.LabelClicked(frame.Labels()[2]);
  ASSERT_EQ(frame.OpenEditor(), frame.DateTimePicker1);
  EXPECT_EQ(frame.DateTimePicker1->displayFormat(), "M/d/yyyy hh:mm");
  frame.DateTimePicker1->setDateTime(QDateTime(QDate(2006, 1, 3), QTime(14, 15)));
  // No Enter here: closing the editors is enough to store the picked value.
  frame.HideEditors();
  // After an edit the label uses the picker's 24-hour form, while the formula text has the time as
  // 02:15PM, added to the date.
  EXPECT_EQ(frame.Labels()[2]->text(), "1/3/2006 14:15");
  EXPECT_EQ(frame.GetFormula(), "DT()>(1/3/2006+02:15PM)");
}

TEST(FormulaMenu, GroupsShareSubmenusWithoutRegardToCase) {
  TFormulaListStandIn list;
  // "Trend" and "TREND" must land in one submenu that keeps the first spelling. "Gap" has no group
  // and goes straight into the menu.
  list.Items = {MakeFormulaItem("Up", "Trend", "hint up", "a", ""),
                MakeFormulaItem("Gap", "", "", "b", ""),
                MakeFormulaItem("Down", "TREND", "", "c", "")};
  QMenu menu;
  std::vector<int> clicked;
  FillFormulaMenu(&menu, list, [&](int i) { clicked.push_back(i); });
  const QList<QAction*> top = menu.actions();
  ASSERT_EQ(top.size(), 2);
  ASSERT_NE(top[0]->menu(), nullptr);
  EXPECT_EQ(top[0]->text(), "Trend");
  EXPECT_EQ(top[1]->text(), "Gap");
  const QList<QAction*> trend = top[0]->menu()->actions();
  ASSERT_EQ(trend.size(), 2);
  EXPECT_EQ(trend[0]->toolTip(), "hint up");
  // The action carries the index in the whole list: "Down" is second in its submenu but third in
  // the list, hence 2.
  EXPECT_EQ(trend[1]->data().toInt(), 2);
  trend[1]->trigger();
  top[1]->trigger();
  // The callback gets list indexes in the order of the clicks: "Down" is 2, "Gap" is 1.
  EXPECT_EQ(clicked, (std::vector<int>{2, 1}));
}

// The picker over a "MyAlerts.xml" of two groups; the picture is kept for a person to look at.
TEST(FormulaPicker, ListsGroupsShowsClausesAndStoresBothTexts) {
  TempDir dir;
  TFormulaList mine = TFormulaList::AtPath(dir / "MyAlerts.xml");
  mine.Items = {
      MakeFormulaItem("Breakout", "Trend", "", BarPriceClause("close") + CompareClause(">") +
                                                  FixedTextClause("HH(20,1)", "20-bar high"), ""),
      MakeFormulaItem("Inside day", "Patterns", "", FixedTextClause("IB", "inside bar"), ""),
      MakeFormulaItem("Pullback", "Trend", "", BarPriceClause("low") + CompareClause("<") +
                                                  FixedTextClause("LL(5,1)", "5-bar low"), "")};
  // Save's result is false when all went well. The file must be there before the form is built,
  // because the constructor reads the groups from it.
  ASSERT_FALSE(mine.Save());

  TGetStudyFormulaForm form(nullptr, dir / "MyAlerts.xml");
  form.show();
  ASSERT_EQ(form.GroupListBox->count(), 2);
  EXPECT_EQ(form.GroupListBox->item(0)->text(), "Trend");
  // Changing the current row emits the signal that runs GroupClicked, as a mouse click would.
  form.GroupListBox->setCurrentRow(0);
  ASSERT_EQ(form.AlertsListBox->count(), 2);
  EXPECT_EQ(form.AlertsListBox->item(1)->text(), "Pullback");
  form.AlertsListBox->setCurrentRow(0);
  // A reference to the frame's own vector: it follows the frame, so its elements change once
  // another formula is rendered.
  const auto& labels = form.EditFormulaFrame->Labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_TRUE(IsBlue(labels[0]));
  EXPECT_TRUE(IsBlue(labels[1]));
  EXPECT_FALSE(IsBlue(labels[2]));
  // "close" gives cl, the comparison gives > and the fixed clause gives HH(20,1) rather than its
  // label "20-bar high".
  EXPECT_EQ(form.GetFormula(), "cl>HH(20,1)");
  EXPECT_TRUE(form.grab().save(QString::fromStdString(PicturePath("formula-picker.png"))));
  form.EditFormulaFrame->LabelClicked(labels[1]);
  form.EditFormulaFrame->ComboBox1->setCurrentIndex(3);  // ">="
  emit form.EditFormulaFrame->ComboBox1->activated(3);
  EXPECT_EQ(form.GetFormula(), "cl GTEQ HH(20,1)");
}

TEST(FormulaPicker, StudyOptionsKeepTemplateAndFormulaOnOk) {
  TScriptedModal modal;
  const std::string tmpl = BarPriceClause("close") + CompareClause(">") + PriceClause(2, 1234.5f);
  // The picker is passed in as a function, so the study's option editing runs with a real form.
  // Like PickStudyFormula, it writes the two strings only on OK.
  TFormulaStudy study(formulatest::NoDayStudies(), [&](QWidget*, const std::string& t,
                                                      std::string& chosen, std::string& f) {
    TGetStudyFormulaForm form;
    form.SetTemplate(t);
    const bool ok = ExecModal(form) == QDialog::Accepted;
    if (ok) {
      chosen = form.GetTemplate();
      f = form.GetFormula();
    }
    return ok;
  });
  study.ClauseTemplate = tmpl;
  // One step for each dialog opened: the first EditOptions call gets the edit and OK, the second
  // gets Cancel.
  modal.Steps.push_back([](QDialog& d) {
    auto& form = static_cast<TGetStudyFormulaForm&>(d);
    auto* frame = form.EditFormulaFrame;
    frame->LabelClicked(frame->Labels()[1]);
    frame->ComboBox1->setCurrentIndex(0);  // "<"
    emit frame->ComboBox1->activated(0);
    // No row is chosen in the lists, so OK accepts the study's own template as edited in the
    // frame.
    form.OkButton->click();
  });
  modal.Steps.push_back([](QDialog& d) { static_cast<TGetStudyFormulaForm&>(d).CancelButton->click(); });
  ASSERT_TRUE(study.EditOptions(nullptr));
  EXPECT_EQ(study.FormulaText, "cl<1234.5");
  EXPECT_EQ(study.ClauseTemplate,
            BarPriceClause("close") + CompareClause("<") + PriceClause(2, 1234.5f));
  // After Cancel both the false result and the unchanged formula matter: the study keeps what the
  // first dialog stored.
  EXPECT_FALSE(study.EditOptions(nullptr));
  EXPECT_EQ(study.FormulaText, "cl<1234.5");
}

// A formula failing at the last bar is reported by the program, and the pane keeps no marks of
// an earlier scan.
TEST(FormulaStudyPane, AFormulaFailingAtTheLastBarLeavesNoMarks) {
  TVxChartBox box;
  box.Chart = std::make_unique<TChartBars>(formulatest::ChartOf(
      "1/2/2024,00:00,10,11,9,10,1,1\n1/3/2024,00:00,10,12,9,11,1,1\n"
      "1/4/2024,00:00,10,12,9,11,1,1\n1/5/2024,00:00,10,10,10,10,1,1\n"));
  auto study = std::make_unique<TFormulaStudy>(formulatest::NoDayStudies());
  // Taken before the study moves into the box. The move passes on ownership but leaves the object
  // where it is, so the reference stays good.
  TFormulaStudy& formula = *study;
  box.Study = std::move(study);
  formula.FormulaText = "CL > OP";
  box.RunStudy();
  // Keys are bar numbers counted from 1. Bars 2 and 3 close at 11 above their open of 10; bars 1
  // and 4 close at their open.
  EXPECT_EQ(box.Hits, (std::map<int, int>{{2, 1}, {3, 1}}));
  // High and low of bar 4 are both 10, so the divisor is 0. An error at the last bar is thrown to
  // the caller instead of being asked about.
  formula.FormulaText = "(CL - LO) / (HI - LO) > 0.5";  // the last bar has no range
  try {
    box.RunStudy();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "The formula \"(CL - LO) / (HI - LO) > 0.5\" cannot be evaluated: Floating point "
                 "division by zero");
  }
  // The marks on bars 2 and 3 came from the first run and must not outlive the failed one.
  EXPECT_TRUE(box.Hits.empty());
}

// An error on a bar of the run asks, naming the formula, whether to quit; quitting leaves no
// marks (the bars before the error are no result), and nothing more is said.
TEST(FormulaStudyPane, ARunEndedAtAnErrorLeavesNoMarks) {
  TScriptedPrompt prompt;
  TVxChartBox box;
  box.Chart = std::make_unique<TChartBars>(formulatest::ChartOf(
      "1/2/2024,00:00,10,11,9,10,1,1\n1/3/2024,00:00,10,12,9,11,1,1\n"
      "1/4/2024,00:00,10,10,10,10,1,1\n1/5/2024,00:00,10,12,9,11,1,1\n"));
  auto study = std::make_unique<TFormulaStudy>(formulatest::NoDayStudies());
  TFormulaStudy& formula = *study;
  box.Study = std::move(study);
  formula.FormulaText = "(CL - LO) / (HI - LO) > 0.5";  // bar 3 has no range
  // Yes means quit. Bar 2 already held by then, (11 - 9) / (12 - 9) being about 0.67, and its mark
  // must go as well.
  prompt.Answers = {mrYes};
  box.RunStudy();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The formula \"(CL - LO) / (HI - LO) > 0.5\": Floating point division by zero\r\n"
            "Do you want to quit now?");
  EXPECT_TRUE(box.Hits.empty());
  EXPECT_FALSE(box.StudyRan);
  // Going on marks the bars that hold.
  prompt.Messages.clear();
  prompt.Answers = {mrNo};
  box.RunStudy();
  EXPECT_EQ(prompt.Messages.size(), 1u);
  // Bar 1 gives (10 - 9) / (11 - 9) = 0.5, which is not above 0.5; bars 2 and 4 give about 0.67,
  // and the failing bar 3 is passed over.
  EXPECT_EQ(box.Hits, (std::map<int, int>{{2, 1}, {4, 1}}));
  EXPECT_TRUE(box.StudyRan);
}

// A formula of "MyAlerts.xml" written by hand: one that fits no clause is refused by the picker,
// naming it, and a study left with such a template says so when it runs; one that does not
// parse is shown once by the table and leaves no marks.
TEST(FormulaStudyPane, AHandWrittenFormulaThatCannotRunSaysSo) {
  TempDir dir;
  TFormulaList mine = TFormulaList::AtPath(dir / "MyAlerts.xml");
  // The first template is bare text with no clause in it. The second is a proper clause whose
  // formula lacks its closing bracket.
  mine.Items = {MakeFormulaItem("Plain text", "Mine", "", "CL > HH(20,1)", ""),
                MakeFormulaItem("Broken", "Mine", "", FixedTextClause("CL > HH(20", "broken"), "")};
  ASSERT_FALSE(mine.Save());
  // Catches the messages, so the refusal can be read here instead of opening a box.
  TScriptedPrompt prompt;
  TGetStudyFormulaForm form(nullptr, dir / "MyAlerts.xml");
  form.show();
  form.GroupListBox->setCurrentRow(0);
  form.AlertsListBox->setCurrentRow(0);
  form.OkButton->click();
  // Accepting would have hidden the form, so being visible shows that OK was turned down.
  EXPECT_TRUE(form.isVisible()) << "refused";
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The formula \"Plain text\" fits none of the clause templates, so there is no "
            "condition to test.");
  form.AlertsListBox->setCurrentRow(1);
  EXPECT_EQ(form.GetFormula(), "CL > HH(20");
  // The picker only asks whether there is a formula text, not whether it parses, so the broken one
  // is accepted here and found out when the study runs.
  form.OkButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  prompt.Messages.clear();

  TVxChartBox box;
  box.Chart = std::make_unique<TChartBars>(formulatest::ChartOf(
      "1/2/2024,00:00,10,11,9,10,1,1\n1/3/2024,00:00,10,12,9,11,1,1\n"));
  auto study = std::make_unique<TFormulaStudy>(formulatest::NoDayStudies());
  TFormulaStudy& formula = *study;
  box.Study = std::move(study);
  formula.ClauseTemplate = form.GetTemplate();
  formula.FormulaText = form.GetFormula();
  box.RunStudy();
  ASSERT_EQ(prompt.Messages.size(), 1u) << "shown once, by the table";
  EXPECT_NE(prompt.Messages[0].Text.find("CL > HH(20"), std::string::npos);
  EXPECT_TRUE(box.Hits.empty());
  EXPECT_FALSE(box.StudyRan);

  // A template with no formula text, as a study can hold when its template fits no clause, makes
  // the run throw rather than show a message.
  formula.ClauseTemplate = "CL > HH(20,1)";
  formula.FormulaText.clear();
  EXPECT_THROW(box.RunStudy(), std::runtime_error);
}

}  // namespace
}  // namespace vx
