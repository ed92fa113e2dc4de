// The table editor's window on the offscreen platform: the file list, loading by double click,
// editing in the grid, and saving to the file that was loaded.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/RootLayout.h"
#include "core/tests/SavedGlobals.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/tests/MessagePicture.h"
#include "platform/fs/AtomicFile.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/Pictures.h"
#include "platform/testsupport/TempDir.h"
#include "utilities/cdsedit/TableEditModel.h"
#include "utilities/cdsedit/tests/TableFixtures.h"
#include "utilities/cdsedit/ui/Form1.h"
#include "utilities/cdsedit/ui/TableGridModel.h"

namespace vx {

namespace {

struct FormTest : GlobalsTest {
  TempDir dir;
  TScriptedPrompt prompt;
  std::unique_ptr<TForm1> form;
  void SetUp() override {
    cdstest::WritePortfols(dir / "Portfols.cds");
    cdstest::WriteCharts(dir / "Charts.cds");
    dir.Write("X.CDS", "not a table");
    dir.Write("notes.txt", "x");
    form = std::make_unique<TForm1>(dir.Path());
    form->show();
  }
  QStringList Files() const {
    QStringList names;
    for (int i = 0; i < form->FileListBox1->count(); ++i) names << form->FileListBox1->item(i)->text();
    return names;
  }
  bool Open(const char* name) {
    if (!form->SelectFile(name)) return false;
    form->FileListBox1DblClick();
    return form->ClientDataSet1.FileName() == name;
  }
  bool Set(int row, int column, const char* text) {
    return form->DataSource1->setData(form->DataSource1->index(row, column), QString(text),
                                      Qt::EditRole);
  }
  QToolButton* Nav(TNavButton b) { return form->DBNavigator1[static_cast<int>(b)]; }
};

}  // namespace

TEST_F(FormTest, EditsReachTheLoadedFileEvenWithAnotherFileSelected) {
  EXPECT_EQ(form->windowTitle(), "Form1");
  EXPECT_EQ(Files(), (QStringList{"Charts.cds", "Portfols.cds", "X.CDS"}));
  EXPECT_FALSE(form->Button1->isEnabled()) << "nothing to save yet";
  ASSERT_TRUE(Open("Portfols.cds"));
  EXPECT_EQ(form->DataSource1->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  ASSERT_TRUE(Set(1, 1, "Stocks"));
  EXPECT_EQ(form->DataSource1->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "* 2");

  const std::string charts = dir.Read("Charts.cds");
  ASSERT_TRUE(form->SelectFile("Charts.cds"));
  form->Button1->click();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(charts, dir.Read("Charts.cds")) << "the selected file is not written";
  DataSet saved;
  saved.LoadFromFile(dir / "Portfols.cds");
  saved.Last();
  EXPECT_EQ(saved.FieldByName("Name").AsString(), "Stocks");
  EXPECT_FALSE(form->ClientDataSet1.Modified());
  EXPECT_EQ(form->DataSource1->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "2");
}

// Every heading of a loaded table is shown whole ("PortfolioNo" was cut to "PortfolioN").
TEST_F(FormTest, HeadingsShowWholeColumnNames) {
  for (const char* table : {"Portfols.cds", "Charts.cds"}) {
    ASSERT_TRUE(Open(table));
    QHeaderView* header = form->DBGrid1->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < form->DataSource1->columnCount(); ++c) {
      const QString name =
          form->DataSource1->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(name) + 8)
          << table << ' ' << name.toStdString();
    }
  }
}

TEST_F(FormTest, UnsavedEditsAreAskedAboutBeforeAnotherFileOrClosing) {
  ASSERT_TRUE(Open("Portfols.cds"));
  ASSERT_TRUE(Set(0, 1, "Mine"));
  prompt.Answers = {mrCancel};
  EXPECT_FALSE(Open("Charts.cds"));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Save changes to Portfols.cds?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(form->DataSource1->data(form->DataSource1->index(0, 1), Qt::DisplayRole).toString(), "Mine");

  prompt.Answers = {mrCancel};
  EXPECT_FALSE(form->close()) << "Cancel keeps the window";
  prompt.Answers = {mrYes};
  ASSERT_TRUE(Open("Charts.cds"));
  DataSet saved;
  saved.LoadFromFile(dir / "Portfols.cds");
  saved.First();
  EXPECT_EQ(saved.FieldByName("Name").AsString(), "Mine");

  ASSERT_TRUE(Set(0, 1, "Dropped"));
  prompt.Answers = {mrNo};
  EXPECT_TRUE(form->close());
}

TEST_F(FormTest, ANonTableFileLeavesTheTableShownAndBadTextIsRefused) {
  ASSERT_TRUE(Open("Charts.cds"));
  EXPECT_FALSE(Set(0, 0, "1.5"));
  EXPECT_EQ(form->DataSource1->LastRefusal,
            "Row 1, field ChartNo: '1.5' is not a valid integer value.");
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(form->DataSource1->data(form->DataSource1->index(0, 0), Qt::DisplayRole).toString(), "1");
  EXPECT_FALSE(Open("X.CDS"));
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_NE(prompt.Messages[1].Text.find("X.CDS"), std::string::npos);
  EXPECT_EQ(form->ClientDataSet1.FileName(), "Charts.cds");
  EXPECT_EQ(form->DataSource1->rowCount(), 3);
}

TEST_F(FormTest, TheNavigatorMovesInsertsPostsCancelsAndDeletes) {
  ASSERT_TRUE(Open("Charts.cds"));
  EXPECT_FALSE(Nav(TNavButton::First)->isEnabled());
  EXPECT_FALSE(Nav(TNavButton::Post)->isEnabled());
  Nav(TNavButton::Last)->click();
  EXPECT_EQ(form->DBGrid1->currentIndex().row(), 2);
  EXPECT_FALSE(Nav(TNavButton::Next)->isEnabled());
  Nav(TNavButton::Prior)->click();
  EXPECT_EQ(form->DBGrid1->currentIndex().row(), 1);

  Nav(TNavButton::Insert)->click();
  EXPECT_EQ(form->DataSource1->rowCount(), 4);
  EXPECT_TRUE(Nav(TNavButton::Cancel)->isEnabled());
  form->DBGrid1->CommitEdit();
  Nav(TNavButton::Cancel)->click();
  EXPECT_EQ(form->DataSource1->rowCount(), 3) << "the inserted row went";

  ASSERT_TRUE(Set(1, 1, "Posted"));
  Nav(TNavButton::Post)->click();
  EXPECT_EQ(form->ClientDataSet1.EditingRow(), -1);
  EXPECT_TRUE(form->ClientDataSet1.Modified());

  form->DBGrid1->setCurrentIndex(form->DataSource1->index(0, 0));
  prompt.Answers = {mrNo};
  Nav(TNavButton::Delete)->click();
  EXPECT_EQ(prompt.Messages.back().Text, "Delete record?");
  EXPECT_EQ(form->DataSource1->rowCount(), 3);
  prompt.Answers = {mrYes};
  Nav(TNavButton::Delete)->click();
  EXPECT_EQ(form->DataSource1->rowCount(), 2);
  form->Button1->click();
  DataSet saved;
  saved.LoadFromFile(dir / "Charts.cds");
  std::string names;
  for (saved.First(); !saved.Eof(); saved.Next()) names += saved.FieldByName("Name").AsString() + ";";
  EXPECT_EQ(names, "Posted;NQ;");
}

// The grid's own editor of a cell, opened by the navigator's "Edit", and Return, with which the
// grid takes the editor's text as it does: once the events posted are handled.
struct CellEditorTest : FormTest {
  QLineEdit* EditCell(int row, int column) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed
    form->DBGrid1->setCurrentIndex(form->DataSource1->index(row, column));
    Nav(TNavButton::Edit)->click();
    return form->DBGrid1->viewport()->findChild<QLineEdit*>();
  }
  static void Enter(QLineEdit* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  std::string Cell(int row, int column) const {
    return form->DataSource1->data(form->DataSource1->index(row, column), Qt::DisplayRole)
        .toString()
        .toStdString();
  }
};

// What the cell editor takes is taken whole or refused with the row and the field named, as
// text that is no number is: never cut to the field's size, and a row's key is never emptied.
TEST_F(CellEditorTest, ATextIsTakenWholeOrRefusedWithTheRowAndField) {
  ASSERT_TRUE(Open("Portfols.cds"));
  const std::string exact(24, 'x'), long40 = std::string(24, 'y') + std::string(16, 'z');
  const struct {
    const char* Name;
    int Row, Column;
    std::string Text;
    std::string Refusal;  // empty: taken
  } cases[] = {
      {"ordinary", 0, 1, "Stocks", ""},
      {"exact length", 1, 1, exact, ""},
      {"longer than the field", 0, 1, long40,
       "Row 1, field Name: '" + long40 +
           "' (40 characters) is longer than the 24 characters the field holds."},
      {"empty key", 1, 0, "", "Row 2, field PortfolioNo: a row's key cannot be empty."},
      {"no number", 0, 0, "abc", "Row 1, field PortfolioNo: 'abc' is not a valid integer value."},
      {"another row's key", 1, 0, "1",
       "Row 2, field PortfolioNo: '1' is already the key of row 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string before = Cell(c.Row, c.Column);
    prompt.Messages.clear();
    QLineEdit* editor = EditCell(c.Row, c.Column);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QString::fromStdString(c.Text));  // as typed or pasted
    Enter(editor);
    if (c.Refusal.empty()) {
      EXPECT_TRUE(prompt.Messages.empty());
      EXPECT_EQ(Cell(c.Row, c.Column), c.Text);
    } else {
      EXPECT_EQ(prompt.Messages.size(), 1u);
      EXPECT_EQ(prompt.Messages.empty() ? "" : prompt.Messages[0].Text, c.Refusal);
      EXPECT_EQ(Cell(c.Row, c.Column), before);
    }
  }
  ASSERT_TRUE(form->SaveActionExecute());
  DataSet saved;
  saved.LoadFromFile(dir / "Portfols.cds");
  std::string rows;
  for (saved.First(); !saved.Eof(); saved.Next())
    rows += saved.FieldByName("PortfolioNo").AsString() + " " +
            saved.FieldByName("Name").AsString() + ";";
  EXPECT_EQ(rows, "1 Stocks;2 " + exact + ";");
}

// "+", a new row given the number of a portfolio there is, Post: the key is refused with the row
// and field named and never reaches the file, which keeps one row of each number (the programs
// found only one of two).
TEST_F(CellEditorTest, ANewRowWithAKeyAnotherRowHasIsRefusedOnPost) {
  ASSERT_TRUE(Open("Portfols.cds"));
  form->DBGrid1->setCurrentIndex(form->DataSource1->index(0, 0));
  Nav(TNavButton::Insert)->click();  // before row 1, its key's editor open
  QLineEdit* editor = form->DBGrid1->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  editor->insert("1");
  {
    // The refusal as the user reads it, in the program's message window.
    TQtMessagePrompt qt;
    const TMessagePromptScope useQt(qt);
    TScriptedModal modal;
    modal.Steps.push_back([&](QDialog& d) {
      messagetest::CheckMessageWindow(
          d, {"Row 1, field PortfolioNo: '1' is already the key of row 2."},
          "cdsedit-taken-key.png");
    });
    Nav(TNavButton::Post)->click();
    EXPECT_EQ(modal.Shown, std::vector<std::string>{"TVxMessageBox"});
  }
  EXPECT_EQ(Cell(0, 0), "");
  // Saved without a key, the row is named; given one of its own, it is saved.
  EXPECT_FALSE(form->SaveActionExecute());
  EXPECT_EQ(prompt.Messages.back().Text, "Row 1, field PortfolioNo: a row's key cannot be empty.");
  editor = EditCell(0, 0);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  editor->insert("3");
  Enter(editor);
  ASSERT_TRUE(form->SaveActionExecute());
  DataSet saved;
  saved.LoadFromFile(dir / "Portfols.cds");
  std::string keys;
  for (saved.First(); !saved.Eof(); saved.Next())
    keys += saved.FieldByName("PortfolioNo").AsString() + ";";
  EXPECT_EQ(keys, "3;1;2;");
}

// A cell holding more than its field (written by another program) is shown whole and never cut
// by opening the editor and leaving it; shortened and still too long, it is refused with why.
TEST_F(CellEditorTest, ACellLongerThanItsFieldIsEditedWhole) {
  // Row 2's name is longer than the 8 characters of its field.
  std::string text = dir.Read("Charts.cds");
  text.replace(text.find("Name=\"ES\""), 9, "Name=\"ES mini long\"");
  dir.Write("Charts.cds", text);
  ASSERT_TRUE(Open("Charts.cds"));

  QLineEdit* editor = EditCell(1, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "ES mini long");
  Enter(editor);  // left as it was
  EXPECT_EQ(Cell(1, 1), "ES mini long");
  editor = EditCell(1, 1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_Backspace);
  Enter(editor);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Row 2, field Name: 'ES mini lon' (11 characters) is longer than the 8 characters "
            "the field holds.");

  form->Button1->click();
  DataSet saved;
  saved.LoadFromFile(dir / "Charts.cds");
  std::string names;
  for (saved.First(); !saved.Eof(); saved.Next())
    names += saved.FieldByName("Name").AsString() + ";";
  EXPECT_EQ(names, "SP500;ES mini long;NQ;");
}

// A value another program wrote far longer than its field, refused when edited: the message
// names the row and the field and shows the value by its ends and its length, all within the
// window (a picture, cdsedit-long-value.png).
TEST_F(FormTest, TheRefusalOfALongValueSaysWhereAndShowsItWithinTheWindow) {
  std::string value;
  for (int i = 0; i < 600; ++i) value += char('A' + i % 26);
  std::string text = dir.Read("Charts.cds");
  text.replace(text.find("Name=\"NQ\""), 9, "Name=\"" + value + "\"");
  dir.Write("Charts.cds", text);
  ASSERT_TRUE(Open("Charts.cds"));
  TQtMessagePrompt qt;
  const TMessagePromptScope useQt(qt);
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    messagetest::CheckMessageWindow(
        d,
        {"Row 3, field Name: '" + value.substr(0, 150) + "\u2026" + value.substr(559, 40) +
         "' (599 characters) is longer than the 8 characters the field holds."},
        "cdsedit-long-value.png");
  });
  EXPECT_FALSE(Set(2, 1, value.substr(0, 599).c_str()));
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TVxMessageBox"});
}

// The editor's start puts back whole a table that a save killed at its first write in place left
// empty under both its names, before it opens it: the table opens as that save wrote it, and
// nothing is left beside it.
TEST(TableEditorStart, PutsBackATableCutWhileWrittenInPlace) {
  TempDir root;
  LayOutRoot(root.Str());
  const std::string charts = root.File("db/Charts.cds"), second = root.File("Charts-second.cds");
  cdstest::WriteCharts(charts);
  ASSERT_EQ(::link(charts.c_str(), second.c_str()), 0);
  ASSERT_TRUE(cdstest::SaveEditCutInChild(charts, 1, 1, "Edited"));
  ASSERT_EQ(ReadWholeFile(second), "");
  QProcess p;
  p.start(QStringLiteral(CDSEDIT_PATH),
          {"--root", QString::fromStdString(root.Path()), "--open", "Charts.cds", "--screenshot",
           QString::fromStdString(root.File("shot.png"))});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(charts));
  TTableEditModel table;
  table.Load(charts);
  EXPECT_EQ(table.CellText(1, 1), "Edited");
  for (const auto& e : std::filesystem::directory_iterator(root.File("db"))) {
    const std::string name = e.path().filename().string();
    EXPECT_FALSE(IsSaveLeftoverName(name)) << name;
  }
}

namespace {

// The table's first row with a cell of no field: the table engine refuses the file.
void Damage(const std::string& path) {
  std::string text = ReadWholeFile(path);
  text.replace(text.find("<ROW ") + 4, 0, " Bogus=\"x\"");
  WriteFileAtomically(path, text);
}

struct TStart {
  int Status = -1;  // -1: it did not end
  std::string Errors;
};

// The editor started on Root with Arguments; a picture of it is taken and it ends.
TStart StartEditor(const TempDir& root, QStringList arguments) {
  QProcess p;
  p.start(QStringLiteral(CDSEDIT_PATH),
          QStringList{"--root", QString::fromStdString(root.Path()), "--screenshot",
                      QString::fromStdString(root.File("shot.png"))} +
              arguments);
  TStart start;
  if (!p.waitForFinished(kEventCeilingMs)) {
    p.kill();
    p.waitForFinished();
    return start;
  }
  start.Status = p.exitCode();
  start.Errors = p.readAllStandardError().toStdString();
  return start;
}

}  // namespace

// A table the start is asked to open is taken by its name in the db folder or by a whole path to
// it; one it cannot read is named with why in a message in front of the window, which the
// picture shows. A name of no file is said on the error stream and the editor does not start.
TEST(TableEditorStart, TheTableToOpenIsOpenedOrNamedWithWhy) {
  TempDir root, elsewhere;
  LayOutRoot(root.Str());
  cdstest::WriteCharts(root.File("db/Charts.cds"));
  cdstest::WritePortfols(root.File("db/Portfols.cds"));
  cdstest::WritePortfols(elsewhere.File("Mine.cds"));
  Damage(elsewhere.File("Mine.cds"));
  const std::string db = root.Str() + "db/";
  const struct {
    const char* Name;
    std::string Open;
    int Status;
    std::string Said;  // on the error stream
  } cases[] = {
      {"a name", "Charts.cds", 0, "\"Form1\""},
      {"a whole path", root.File("db/Charts.cds"), 0, "\"Form1\""},
      {"a damaged table by name", "Portfols.cds", 0, "\"Vexor\""},
      {"a damaged table by its path", elsewhere.File("Mine.cds"), 0, "\"Vexor\""},
      {"an unknown name", "NoSuch.cds", 1,
       "cdsedit: there is no table \"NoSuch.cds\" in \"" + db + "\""},
      {"a path to nothing", elsewhere.File("NoSuch.cds"), 1,
       "cdsedit: there is no table \"" + elsewhere.File("NoSuch.cds") + "\""},
  };
  Damage(root.File("db/Portfols.cds"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TStart start = StartEditor(root, {"--open", QString::fromStdString(c.Open)});
    EXPECT_EQ(start.Status, c.Status) << start.Errors;
    EXPECT_NE(start.Errors.find(c.Said), std::string::npos) << start.Errors;
  }
}

// What the window says of a table it cannot open names the file and why, whichever folder it
// is in; a table opened by its path shows its folder, the file chosen in the list.
TEST_F(FormTest, ATableOpenedByItsPathShowsItsFolderOrIsNamedWithWhy) {
  TempDir other;
  cdstest::WritePortfols(other.File("Mine.cds"));
  ASSERT_TRUE(form->OpenTableFile(other.File("Mine.cds")));
  EXPECT_EQ(form->Folder(), other.Path());
  ASSERT_NE(form->FileListBox1->currentItem(), nullptr);
  EXPECT_EQ(form->FileListBox1->currentItem()->text(), "Mine.cds");
  EXPECT_EQ(form->DataSource1->rowCount(), 2);
  Damage(dir / "Portfols.cds");
  EXPECT_FALSE(form->OpenTableFile(dir / "Portfols.cds"));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Not a valid data packet: row 1 holds \"Bogus\", which is no field of the table in \"" +
                (dir / "Portfols.cds") + "\"");
  EXPECT_EQ(form->ClientDataSet1.FilePath(), other.File("Mine.cds"));
}

// At the editor's start another program holds the tables' lock, stopped: the table named by
// --open waits in the wait window over the painted editor, which the picture shows (and leaves,
// cdsedit-start-wait.png); the picture's end gives the wait up and the program ends, the table
// as it was.
TEST(TableEditorStart, AWaitForTheTablesAtStartShowsItsWindow) {
  TempDir root;
  LayOutRoot(root.Str());
  const std::string charts = root.File("db/Charts.cds"), shot = root.File("shot.png");
  cdstest::WriteCharts(charts);
  const std::string before = ReadWholeFile(charts);
  TOtherProgramLock other(root.File("db/.vxdb.lock"));
  ASSERT_TRUE(other.Held());
  other.Stop();
  QProcess p;
  p.start(QStringLiteral(CDSEDIT_PATH),
          {"--root", QString::fromStdString(root.Path()), "--open", "Charts.cds", "--screenshot",
           QString::fromStdString(shot)});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs)) << "the start waited unseen";
  const std::string errors = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitCode(), 0) << errors;
  EXPECT_NE(errors.find("screenshot " + shot + " \"Vexor\""), std::string::npos) << errors;
  ASSERT_FALSE(QImage(QString::fromStdString(shot)).isNull());
  std::filesystem::copy_file(shot, PicturePath("cdsedit-start-wait.png"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(ReadWholeFile(charts), before);
}

}  // namespace vx
