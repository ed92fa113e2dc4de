// The date chooser and its editor over a test root's Dates folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <filesystem>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/tests/TestRoot.h"
#include "core/ui/ScriptedModal.h"
#include "tools/timetools/DateFileFolder.h"
#include "tools/timetools/ui/DateCountEditor.h"
#include "tools/timetools/ui/DateFileCountsForm.h"

namespace vx {
namespace {

// Each test gets its own root folder and a scripted prompt, made before the test body runs. The
// prompt keeps the messages shown in Messages and takes its replies from Answers, so no test waits
// for a user.
struct DateCounts : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  QStringList Listed(const TDateFileCountsForm& f) {
    QStringList names;
    for (int i = 0; i < f.FileListBox1->count(); ++i) names << f.FileListBox1->item(i)->text();
    return names;
  }
};

// Follows a choice from the folder listing to the stored options. The files carry different
// extensions, one of them in capitals and one missing, to tell the filters apart.
TEST_F(DateCounts, TheFilterListsTheFolderAndOKStoresTheChosenFile) {
  root.Write("Dates/moons.txt", "01/15/2024, Full moon\n");
  root.Write("Dates/Mars.GEO", "");
  root.Write("Dates/sun.hel", "");
  root.Write("Dates/notes", "");
  TDateFileCountsForm form;
  EXPECT_EQ(Listed(form), (QStringList{"Mars.GEO", "moons.txt", "notes", "sun.hel"}))
      << "every file, whatever its extension";
  // Nothing has been stored yet, so no row is selected and the three buttons that need a file are
  // off.
  EXPECT_FALSE(form.cmdOK->isEnabled());
  EXPECT_FALSE(form.cmdEdit->isEnabled());
  EXPECT_FALSE(form.cmdDelete->isEnabled());
  form.FilterComboBox->setCurrentIndex(1);
  EXPECT_EQ(Listed(form), QStringList{"Mars.GEO"}) << "extensions match in any case";
  form.FilterComboBox->setCurrentIndex(0);
  // Row 1 counts from 0, which is "moons.txt" in the list checked above.
  form.FileListBox1->setCurrentRow(1);
  form.chkLabelsOn->setChecked(true);
  form.cmdOK->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // A freshly constructed options object reads back what Accept stored, independently of the
  // form's own copy.
  const TDateFileOptions saved;
  EXPECT_EQ(saved.DataFileName, DateFilePath("moons.txt"));
  EXPECT_TRUE(saved.ShowLabels);
  // Shown again, the stored file is chosen.
  TDateFileCountsForm again;
  ASSERT_NE(again.FileListBox1->currentItem(), nullptr);
  EXPECT_EQ(again.FileListBox1->currentItem()->text(), QStringLiteral("moons.txt"));
}

// The filter chosen in the form must reach the editor as the extension of the new file, and a name
// that leads out of the folder must be refused.
TEST_F(DateCounts, ANewHelioFileIsSavedInTheDatesFolderOnly) {
  TDateFileCountsForm form;
  form.FilterComboBox->setCurrentIndex(2);
  TScriptedModal modal;
  // The step is queued before New File is clicked, because that click does not return until the
  // editor has closed.
  modal.Steps.push_back([&](QDialog& d) {
    auto& e = dynamic_cast<TDateCountEditor&>(d);
    EXPECT_EQ(e.cboExtension->currentText(), QStringLiteral("helio (.hel)"));
    EXPECT_EQ(e.lblPath->text(), QStringLiteral("Untitled"));
    EXPECT_FALSE(e.cmdSave->isEnabled());
    e.Memo->setPlainText(QStringLiteral("2024-04-08 Eclipse"));
    e.cmdSaveAs->click();
    e.txtFileName->setText(QStringLiteral("../x"));
    EXPECT_FALSE(e.SaveUnderName());
    EXPECT_EQ(prompt.Messages.back().Text, "\"../x\" is not a valid file name.");
    // The refused name closed the name panel, so Save As is pressed again to open it for the
    // second name.
    e.cmdSaveAs->click();
    e.txtFileName->setText(QStringLiteral("eclipses"));
    EXPECT_TRUE(e.SaveUnderName());
    e.cmdClose->click();  // saved: no question
  });
  form.cmdNew->click();
  EXPECT_EQ(root.Read("Dates/eclipses.hel"), "2024-04-08 Eclipse");
  // This is where "../x" with the helio extension would have landed: one level above the Dates
  // folder.
  EXPECT_FALSE(std::filesystem::exists(root.Str() + "x.hel"));
  // No reply was queued, so the close after saving must not have asked anything.
  EXPECT_TRUE(prompt.Answers.empty());
  EXPECT_EQ(Listed(form), QStringList{"eclipses.hel"});
}

// Covers both ways of closing: with unsaved typing the editor asks and No keeps it open, and after
// Save it closes at once.
TEST_F(DateCounts, ClosingTheEditorAfterTypingAsks) {
  const std::string path = root.Write("Dates/a.txt", "2024-01-01 New year\n");
  TDateCountEditor e;
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog&) {
    e.Memo->moveCursor(QTextCursor::End);
    // The file ends with a line break, so text inserted at the end becomes a second line.
    // Inserting it also marks the document as modified.
    e.Memo->insertPlainText(QStringLiteral("2024-12-25 Christmas"));
    // One reply for one question; the second close comes after a save and needs none.
    prompt.Answers = {mrNo};
    e.cmdClose->click();
    EXPECT_TRUE(e.isVisible()) << "No keeps the editor";
    EXPECT_EQ(prompt.Messages.back().Text, "Do you want to exit without saving?");
    e.cmdSave->click();
    e.cmdClose->click();
    EXPECT_FALSE(e.isVisible());
  });
  e.Execute(false, 0, path);
  EXPECT_EQ(root.Read("Dates/a.txt"), "2024-01-01 New year\n2024-12-25 Christmas");
}

TEST_F(DateCounts, TheEditorNamesTheFirstLineThatIsNoDateAndKeepsTheFile) {
  const std::string path = root.Write("Dates/a.txt", "2024-01-01 New year\n");
  TDateCountEditor e;
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog&) {
    e.Memo->setPlainText(QStringLiteral("' holidays\n2024-01-01 New year\nnotadate\n2024-13-01 x\n"));
    e.cmdSave->click();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text,
              "The dates are not saved: line 3: \"notadate\" is not a date. Correct it, or begin "
              "the line with an apostrophe to keep it as a note.");
    EXPECT_EQ(e.Memo->textCursor().blockNumber(), 2) << "the cursor is put on that line";
    // Kept as a note, the line saves.
    e.Memo->setPlainText(QStringLiteral("2024-01-01 New year\n'notadate\n"));
    e.cmdSave->click();
    e.cmdClose->click();
  });
  e.Execute(false, 0, path);
  // The file holds the corrected text of the second save, note line included.
  EXPECT_EQ(root.Read("Dates/a.txt"), "2024-01-01 New year\n'notadate\n");
}

}  // namespace
}  // namespace vx
