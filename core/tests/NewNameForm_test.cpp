/*
 * Drives the dialog that asks for a new swing file or histogram name, the matching rule behind it,
 * and a few widget helpers. The dialog tests first save rows into the tables under a TestRoot,
 * then set a form up for one chart, show it, and read back its grid, edit box and result. The rows
 * must be saved before the form is shown, because the names are read from the table files. A
 * TScriptedPrompt takes the place of the message boxes: answers are queued before the click that
 * asks, and the messages shown are collected in order for checking.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/ui/frmNewName.h"
#include "core/settings/NewNameRules.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"
#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include <QToolButton>
#include <filesystem>
#include "core/ui/ControlHelpers.h"

namespace vx {

namespace {
// Loads the table file, appends the rows and writes the whole table back. Keys start again at 101
// on each call, so call it once per table or the keys repeat. A negative type leaves ReportType
// unset, as the Swings.cds rows here do.
void AddRows(const std::string& table, const std::vector<std::tuple<int, int, std::string>>& rows) {
  vx::DataSet d;
  const std::string path = GetTablePath(table);
  d.LoadFromFile(path);
  int key = 100;
  for (const auto& [chart, type, name] : rows) {
    d.Append();
    d.Fields(0).SetAsInteger(++key);
    d.FieldByName("ChartNo").SetAsInteger(chart);
    if (type >= 0) d.FieldByName("ReportType").SetAsInteger(type);
    d.FieldByName("Name").SetAsString(name);
    d.Post();
  }
  d.SaveToFile(path);
}

// Reads column 0 from top to bottom, so a comparison checks the order of the names as well as
// their content. Each row needs an item in that column, since item() gives null for an empty cell.
QStringList GridNames(const TfrmNewName& form) {
  QStringList names;
  for (int i = 0; i < form.grdExistingNames->rowCount(); ++i)
    names << form.grdExistingNames->item(i, 0)->text();
  return names;
}
}  // namespace

TEST(NewNameRules, CaseAndFieldWidth) {
  const std::vector<std::string> names{"Major", "Minor swings"};
  // The case is ignored and the stored spelling comes back: "MAJOR" gives "Major".
  EXPECT_EQ(vx::MatchExistingName(names, "MAJOR", 45), std::optional<std::string>("Major"));
  // The last argument is the field width. Cut to 12 characters, "Minor swingsXYZ" becomes "Minor
  // swings", which equals the stored name.
  EXPECT_EQ(vx::MatchExistingName(names, "Minor swingsXYZ", 12),
            std::optional<std::string>("Minor swings"));
  // The beginning of a stored name is no match; the whole name has to agree.
  EXPECT_FALSE(vx::MatchExistingName(names, "Majo", 45));
  EXPECT_EQ(vx::NewNameExistsQuestion(vx::TNewNameKind::SwingFile, "x"),
            "A Swing File with the name \"x\" already exists.\n\r"
            "Do you want to destroy the existing \"x\" \n\rand replace it with the new one?");
  // The prefix is exactly 26 characters long, so only the wording before the quoted name is
  // compared.
  EXPECT_EQ(vx::NewNameExistsQuestion(vx::TNewNameKind::CPPHistogram, "x").substr(0, 26),
            "A Histogram with the name ");
  // This kind's question ends in a carriage return, while the swing file question above ends in
  // its question mark.
  EXPECT_EQ(vx::NewNameExistsQuestion(vx::TNewNameKind::CPPHistogram, "x").back(), '\r');
}

TEST(NewNameForm, ListsTheChartsNamesAndGuardsOk) {
  TestRoot root;
  // Chart 7 has two names, saved as "zeta" before "Alpha", with one of chart 8 between them. The
  // grid expected below, Alpha then zeta, therefore shows both the filter by chart and the
  // sorting.
  AddRows("Swings.cds", {{7, -1, "zeta"}, {8, -1, "other chart"}, {7, -1, "Alpha"}});
  AddRows("HISTGRMS.cds", {{7, 1, "H one"}, {7, 2, "H two"}, {9, 1, "H nine"}});
  TScriptedPrompt prompt;

  TfrmNewName swings;
  swings.SetupForSwings(7);
  swings.show();
  EXPECT_EQ(swings.windowTitle(), "New Swing File Name");
  EXPECT_EQ(GridNames(swings), (QStringList{"Alpha", "zeta"}));
  EXPECT_EQ(swings.txtNewName->maxLength(), 24);
  EXPECT_EQ(swings.focusWidget(), swings.txtNewName);

  // A name of blanks only counts as empty. The message has just an OK button, so no answer is
  // queued for it.
  swings.txtNewName->setText("   ");
  swings.cmdOK->click();
  // ASSERT rather than EXPECT, because the next lines index the first message and would read past
  // an empty list.
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "The Name field is empty.");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbOK);
  EXPECT_TRUE(swings.isVisible());

  // A name differing only in case exists; No keeps the dialog open, Yes closes it with OK.
  QTest::mouseClick(
      swings.grdExistingNames->viewport(), Qt::LeftButton, {},
      swings.grdExistingNames->visualItemRect(swings.grdExistingNames->item(0, 0)).center());
  // A click on a row copies its name into the edit box. The next line overwrites it with another
  // casing, so that the match is found without regard to case.
  EXPECT_EQ(swings.txtNewName->text(), "Alpha");
  swings.txtNewName->setText("ALPHA");
  // One answer is used per question, in order: the first OK click gets No, the second gets Yes.
  prompt.Answers = {mrNo, mrYes};
  swings.cmdOK->click();
  EXPECT_TRUE(swings.isVisible());
  EXPECT_EQ(prompt.Messages.back().Text,
            "A Swing File with the name \"ALPHA\" already exists.\n\r"
            "Do you want to destroy the existing \"ALPHA\" \n\rand replace it with the new one?");
  EXPECT_EQ(prompt.Messages.back().Buttons, mbYes | mbNo | mbSafeDefault);  // Enter answers No
  swings.cmdOK->click();
  EXPECT_FALSE(swings.isVisible());
  EXPECT_EQ(swings.result(), QDialog::Accepted);

  TfrmNewName histo;
  // Chart 7 with type 2 leaves only "H two": "H one" has the right chart but type 1, and "H nine"
  // belongs to chart 9. The third argument is the name already filled in.
  histo.SetupForCPPHistogram(7, 2, "Default");
  histo.show();
  EXPECT_EQ(histo.windowTitle(), "New CPP Histogram Name");
  EXPECT_EQ(GridNames(histo), (QStringList{"H two"}));
  EXPECT_EQ(histo.txtNewName->text(), "Default");
  histo.cmdCancel->click();  // Cancel always closes
  EXPECT_FALSE(histo.isVisible());
  EXPECT_EQ(histo.result(), QDialog::Rejected);
}

TEST(NewNameForm, HistogramSetupAndLongStoredNames) {
  TestRoot root;
  const std::string longName = "Swings of the whole of 2026 year";  // 32 characters
  AddRows("Swings.cds", {{5, -1, longName}});
  AddRows("HISTGRMS.cds", {{7, 1, "H one"}, {7, 2, "H two"}, {9, 1, "H nine"}});
  TScriptedPrompt prompt;

  TfrmNewName histo;
  histo.SetupForHistogram(7, 1);
  histo.show();
  EXPECT_EQ(histo.windowTitle(), "New Histogram Name");
  EXPECT_EQ(histo.lblNewName->text(), "New Histogram Name:");
  EXPECT_EQ(histo.lblExistingNames->text(), "Existing Histograms:");
  EXPECT_EQ(GridNames(histo), (QStringList{"H one"}));
  // The stored name is "H one", yet the question quotes "h ONE", the text as typed.
  histo.txtNewName->setText("h ONE");
  prompt.Answers = {mrNo};
  histo.cmdOK->click();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "A Histogram with the name \"h ONE\" already exists.\n\r"
            "Do you want to destroy the existing \"h ONE\" \n\rand replace it with the new one?");
  EXPECT_TRUE(histo.isVisible());
  histo.cmdCancel->click();

  // A stored name longer than the typing limit is picked whole and still counts as existing.
  TfrmNewName swings;
  swings.SetupForSwings(5);
  swings.show();
  EXPECT_EQ(swings.lblNewName->text(), "New Swing File Name:");
  EXPECT_EQ(swings.lblExistingNames->text(), "Existing Swing File Names:");
  QTest::mouseClick(
      swings.grdExistingNames->viewport(), Qt::LeftButton, {},
      swings.grdExistingNames->visualItemRect(swings.grdExistingNames->item(0, 0)).center());
  // QLineEdit cuts text to its maxLength, which is 24 for swing names in the test above, so all 32
  // characters arriving shows that picking a row is not held to that limit.
  EXPECT_EQ(swings.txtNewName->text().toStdString(), longName);
  EXPECT_TRUE(swings.NameExists());
}



TEST(ControlHelpers, IntervalsButtonsFieldsAndPictures) {
  QComboBox combo;
  combo.addItems({"60", "5", "DAILY", "WEEKLY", "monthly", "DAILY"});
  SortIntervalCombo(&combo);
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  // Six items go in and five come out, as the second "DAILY" is dropped.
  EXPECT_EQ(items, (QStringList{"5", "60", "DAILY", "WEEKLY", "monthly"}));

  QWidget panel;
  auto* a = new QToolButton(&panel);
  auto* b = new QToolButton(&panel);
  // Declared after panel, so it is destroyed first and removes itself from its parent. In the
  // other order panel would try to delete an object on the stack.
  QWidget inner(&panel);
  auto* nested = new QToolButton(&inner);
  // A new QToolButton is not checkable and ignores setChecked, so the helper has to make a and b
  // checkable for the checks below to hold.
  PressPanelButtons(&panel);
  EXPECT_TRUE(a->isChecked());
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(nested->isChecked());  // only direct children
  ReleasePanelButtons(&panel);
  EXPECT_FALSE(a->isChecked());
  DisablePanelButtons(&panel);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(nested->isEnabled());

  QSpinBox field;
  field.setRange(0, 500);
  field.setValue(300);
  // Lowering the maximum to 200 also pulls the value of 300 down to it.
  LimitNumericField(200, &field);
  EXPECT_EQ(field.maximum(), 200);
  EXPECT_EQ(field.value(), 200);
  // The limit only lowers the maximum: 900 is above the current 200 and changes nothing.
  LimitNumericField(900, &field);
  EXPECT_EQ(field.maximum(), 200);

  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));
  TempDir tmp;
  const QString path = QString::fromStdString(tmp.File("capture.gif"));
  EXPECT_TRUE(SaveBitmapAsGif(image, path));
  QImage back(path);
  // The image is null where Qt has no reader for GIF files, so the pixel is compared only if
  // loading worked.
  if (!back.isNull()) {
    EXPECT_EQ(back.pixelColor(3, 2), QColor(255, 0, 0));
  }
  std::filesystem::remove(path.toStdString());
  EXPECT_FALSE(SaveBitmapAsGif(QImage(), path));
}
TEST(NewNameForm, UnreadableTableFailsTheShowing) {
  TestRoot root(false);  // no tables
  TfrmNewName form;
  form.SetupForSwings(1);
  // The setup call goes through without a table; the failure comes out of exec() as an exception.
  EXPECT_THROW(form.exec(), std::exception);
  EXPECT_FALSE(form.isVisible());  // no empty modal window is left behind
}

}  // namespace vx
