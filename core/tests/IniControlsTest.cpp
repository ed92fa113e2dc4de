/*
 * Checks the helpers that carry ini-file lists, values and fonts to and from Qt widgets, then the
 * open and save file dialogs. Each test builds a TestRoot, writes what it needs there and compares
 * the widgets or the file text afterwards. The dialog test queues a step for a scripted modal
 * before it opens each dialog, and that step plays the user.
 */
#include "core/ui/IniControls.h"

#include "core/ui/FileDialogs.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ScriptedModal.h"

#include "core/tests/QtApp.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include "core/ui/FileDialogs.h"
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace vx {

namespace {

TEST(IniControls, ListsInControls) {
  TestApp();
  TestRoot root;
  root.Write("VX.INI", "[Sym]\n0=NQ\n1=ES\nlast item=1\nSorted=1\n");
  QComboBox combo;
  LoadComboFromIniList("Sym", &combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "ES");  // the list asks for sorting
  combo.addItem("YM");
  SaveComboToIniList("Sym", &combo);
  // Entries are renumbered from 0 in the combo's order, "last item" moves from 1 to 2 with the
  // third entry, and the Sorted key survives.
  EXPECT_EQ(root.Read("VX.INI"), "[Sym]\n0=ES\n1=NQ\n2=YM\nlast item=2\nSorted=1\n");

  QListWidget list;
  list.addItem("keep");
  LoadListBoxFromIniList("Sym", &list);
  // Loading replaces: "keep" is gone and the three saved entries remain. Appending below keeps
  // "first", so 1 + 3 = 4.
  EXPECT_EQ(list.count(), 3);
  EXPECT_TRUE(list.isSortingEnabled());
  QComboBox more;
  more.addItem("first");
  AppendComboFromIniList("Sym", &more);
  EXPECT_EQ(more.count(), 4);
}

TEST(IniControls, ControlValuesAndFonts) {
  TestApp();
  TestRoot root;
  constexpr TStudyOptionRec key{okInteger, "K", 0};
  QSpinBox spin;
  spin.setValue(12);
  QLineEdit edit("1.25");
  QCheckBox check;
  check.setChecked(true);
  QWidget other;
  TVxIniFile ini("S", root.File("VxDesk.Ini"));
  WriteControl(ini, key, &spin);  // closed: nothing
  ini.Open();
  // All four controls write the same key, so the file at the end shows only what the plain
  // QWidget, written last, left there: a single space.
  for (QWidget* w : {static_cast<QWidget*>(&spin), static_cast<QWidget*>(&edit),
                     static_cast<QWidget*>(&check), &other}) {
    WriteControl(ini, key, w);
    ini.Close();
    ini.Open();
  }
  ini.Close();
  EXPECT_EQ(root.Read("VxDesk.Ini"), "[S]\nK= \n");  // the last write: any other control
  EXPECT_EQ(CheckBoxValueText(&check), "1");
  EXPECT_EQ(ControlValueOf(&edit).Text, "1.25");
  EXPECT_EQ(ControlValueOf(&spin).Integer, 12);

  // Starts from another family, size and underline, so the checks prove that each default is
  // really set when the section does not exist.
  QFont font("DejaVu Sans", 12);
  font.setUnderline(true);
  LoadFontSettings(font, "Missing");
  EXPECT_EQ(font.family(), "Tahoma");
  EXPECT_EQ(font.pointSize(), 7);
  EXPECT_FALSE(font.bold() || font.italic() || font.underline());
}

}  // namespace



namespace {

using FileDialogs = GlobalsTest;

TEST_F(FileDialogs, FiltersFoldersAndResults) {
  TestApp();
  TestRoot root;
  root.Write("a.gif", "GIF89a");
  TQtMessagePrompt prompt;
  SetMessagePrompt(&prompt);
  TScriptedModal modal;
  auto pick = [&](bool Save, bool Accept, const std::string& Name) {
    // The step must be queued before the call below, which returns only once the dialog is over.
    // Save, Accept and Name are copied into it.
    modal.Steps.push_back([&, Save, Accept, Name](QDialog& dlg) {
      auto* d = qobject_cast<QFileDialog*>(&dlg);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->nameFilters(), QStringList{"GIF Files (*.gif)"});
      EXPECT_EQ(d->directory().absolutePath().toStdString() + "/", root.Str());
      EXPECT_EQ(d->testOption(QFileDialog::DontConfirmOverwrite), Save);
      // The open call passes ".gif" and the save call "gif"; both end as the same suffix.
      EXPECT_EQ(d->defaultSuffix(), "gif");
      if (Accept) {
        d->selectFile(QString::fromStdString(Name));
        static_cast<QDialog*>(d)->accept();  // public in the base, the dialog's own runs
      }
    });
    return Save ? ExecuteSaveFileDialog(nullptr, root.Str(), "GIF Files|*.gif", "gif", Name)
                : ExecuteOpenFileDialog(nullptr, root.Str(), "GIF Files|*.gif", ".gif", Name);
  };
  EXPECT_EQ(pick(false, false, "a.gif"), "");
  EXPECT_EQ(pick(false, true, "a.gif"), root.Str() + "a.gif");
  EXPECT_EQ(pick(true, true, "a.gif"), root.Str() + "a.gif");  // no overwrite question
  EXPECT_EQ(pick(true, true, "new"), root.Str() + "new.gif");
  // No step is left over, so every call did show its dialog.
  EXPECT_TRUE(modal.Steps.empty());
}

}  // namespace

}  // namespace vx
