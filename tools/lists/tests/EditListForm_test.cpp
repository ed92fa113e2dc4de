// The "Edit List" dialog on the offscreen platform, as the symbol history and as a list of its own.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/settings/Vxini.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/ui/FixedPitchFonts.h"
#include "tools/lists/KeyShortcuts.h"
#include "tools/lists/ui/EditListBaseForm.h"
#include "tools/lists/ui/frmKeyShortcuts.h"

namespace vx {

TEST(EditListForm, EditsTheSymbolHistory) {
  TSavedGlobals saved;
  TestRoot root;
  WriteIniList("Symbols", {"NQ", "ES"}, false);
  TEditListBaseForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Edit Symbol History");
  ASSERT_EQ(form.ListBox1->count(), 2);
  EXPECT_FALSE(form.MoveUpButton->isEnabled());
  form.ListBox1->setCurrentRow(1);
  EXPECT_TRUE(form.MoveUpButton->isEnabled());
  form.MoveUpButton->click();
  EXPECT_EQ(form.ListBox1->item(0)->text(), "ES");
  form.SortedCheckBox->click();
  EXPECT_FALSE(form.MoveDownButton->isEnabled());
  form.DeleteButton->click();
  form.OKButton->click();
  std::vector<std::string> items;
  bool sorted = false;
  ReadIniList("Symbols", items, sorted);
  EXPECT_EQ(items, std::vector<std::string>{"NQ"});
  EXPECT_TRUE(sorted);
}

// Move Down and OK write the list back over the keys it was read from: a comment in its section
// and a second section of its name stay.
TEST(EditListForm, OKKeepsWhatTheListDoesNotRead) {
  TSavedGlobals saved;
  TestRoot root;
  const std::string second = "[Symbols]\n0=CL\n";
  root.Write("VX.INI", "[Symbols]\n; futures first\n0=ES\n1=NQ\nlast item=1\nSorted=0\n" + second);
  TEditListBaseForm form;
  form.show();
  ASSERT_EQ(form.ListBox1->count(), 2);
  form.ListBox1->setCurrentRow(0);
  form.MoveDownButton->click();
  form.OKButton->click();
  EXPECT_EQ(root.Read("VX.INI"),
            "[Symbols]\n; futures first\n0=NQ\n1=ES\nlast item=1\nSorted=0\n" + second);
}

// OK, and Move Down then OK, over a symbol history the list does not read whole: every symbol
// is shown and written back, and the keys the list did not read stay as they stand.
TEST(EditListForm, OKKeepsEverySymbol) {
  TSavedGlobals saved;
  const struct {
    const char* What;
    std::string File;
    QStringList Shown;
    std::string AfterOK, AfterMoveDown;
  } cases[] = {
      {"a count that is no number",
       "[Symbols]\n0=ES\n1=SPX\n2=NQ\nlast item=two\n",
       {"ES", "SPX", "NQ"},
       "[Symbols]\n0=ES\n1=SPX\n2=NQ\nlast item=2\nSorted=0\n",
       "[Symbols]\n0=SPX\n1=ES\n2=NQ\nlast item=2\nSorted=0\n"},
      {"a key of the user's",
       "[Symbols]\n0=ES\n1=SPX\nNote=keep me\nlast item=1\nSorted=0\n",
       {"ES", "SPX"},
       "[Symbols]\n0=ES\n1=SPX\nNote=keep me\nlast item=1\nSorted=0\n",
       "[Symbols]\n0=SPX\n1=ES\nNote=keep me\nlast item=1\nSorted=0\n"},
      {"keys past the count",
       "[Symbols]\n0=ES\n1=SPX\n2=ZQ3\n3=ZQ4\nlast item=1\nSorted=0\n",
       {"ES", "SPX"},
       "[Symbols]\n0=ES\n1=SPX\n2=ZQ3\n3=ZQ4\nlast item=1\nSorted=0\n",
       "[Symbols]\n0=SPX\n1=ES\n2=ZQ3\n3=ZQ4\nlast item=1\nSorted=0\n"},
  };
  for (const auto& c : cases)
    for (const bool moveDown : {false, true}) {
      SCOPED_TRACE(std::string(c.What) + (moveDown ? ", Move Down" : ""));
      TestRoot root;
      root.Write("VX.INI", c.File);
      TEditListBaseForm form;
      form.show();
      QStringList shown;
      for (int i = 0; i < form.ListBox1->count(); ++i) shown << form.ListBox1->item(i)->text();
      EXPECT_EQ(shown, c.Shown);
      if (moveDown) {
        form.ListBox1->setCurrentRow(0);
        form.MoveDownButton->click();
      }
      form.OKButton->click();
      EXPECT_EQ(root.Read("VX.INI"), moveDown ? c.AfterMoveDown : c.AfterOK);
    }
}

TEST(EditListForm, ItsThreeOperationsMakeAListOfItsOwn) {
  TSavedGlobals saved;
  TestRoot root;
  WriteIniList("Symbols", {"ES"}, false);
  WriteIniList("Intervals", {"5", "60"}, false);
  struct IntervalList : TEditListBaseForm {
    TEditListModel intervals{"Intervals"};
    void SetCaption() override { setWindowTitle(QStringLiteral("Edit Intervals")); }
    void LoadList() override {
      intervals.Load();
      Model = intervals;
    }
    void SaveList() override { WriteIniList("Intervals", Model.Items(), Model.Sorted()); }
  } form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Edit Intervals");
  ASSERT_EQ(form.ListBox1->count(), 2);
  form.ListBox1->setCurrentRow(0);
  form.DeleteButton->click();
  EXPECT_EQ(form.ListBox1->currentRow(), 0) << "the item now at its place";
  form.DeleteButton->click();
  EXPECT_EQ(form.ListBox1->count(), 0);
  EXPECT_EQ(form.ListBox1->currentRow(), -1);
  EXPECT_FALSE(form.DeleteButton->isEnabled());
  form.OKButton->click();
  EXPECT_EQ(ReadIniString("VX.INI", "Intervals", "last item", ""), "-1");
  std::vector<std::string> symbols;
  bool sorted = false;
  ReadIniList("Symbols", symbols, sorted);
  EXPECT_EQ(symbols, std::vector<std::string>{"ES"}) << "the symbol history untouched";
}

TEST(KeyShortcutsForm, ShowsTheListInAFixedPitchFont) {
  TfrmKeyShortcuts form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Keyboard Shortcut Keys");
  EXPECT_TRUE(form.VX3Memo->isReadOnly());
  EXPECT_EQ(form.VX3Memo->toPlainText().toStdString(), KeyShortcutsText());
  // The face the text is drawn in: a fixed-pitch one (scripts/setup installs them), whose
  // narrowest and widest letters take the same room.
  const QFontInfo used(form.VX3Memo->font());
  EXPECT_TRUE(used.fixedPitch()) << used.family().toStdString();
  EXPECT_TRUE(FixedPitchFonts().contains(used.family())) << used.family().toStdString();
  const QFontMetrics metrics(form.VX3Memo->font());
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
            metrics.horizontalAdvance(QStringLiteral("WWWW")))
      << used.family().toStdString();
  form.CloseButton->click();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace vx
