/*
 * Edits one date file as plain text in a modal dialog. Execute loads the file or starts an
 * untitled text, and path_ decides from then on where Save writes, empty meaning no file yet.
 * SaveUnderName gives the text a name through the name panel and then goes through Save, so both
 * ways check the dates before writing. The document's modified flag is the record of unsaved
 * typing: Execute and a successful Save clear it, and reject asks before closing while it is set.
 */
#include "tools/timetools/ui/DateCountEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "tools/timetools/DateFile.h"
#include "tools/timetools/DateFileFolder.h"

namespace vx {

TDateCountEditor::TDateCountEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DateCountEditor"));
  setWindowTitle(QStringLiteral("Date Count Editor"));
  lblPath = new QLabel(this);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSaveAs = new QPushButton(QStringLiteral("Save As"), this);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdHelp = MakeHelpButton(this, kHelpContext);
  NamePanel = new QWidget(this);
  auto* name = new QHBoxLayout(NamePanel);
  name->setContentsMargins(0, 0, 0, 0);
  txtFileName = new QLineEdit(NamePanel);
  txtFileName->setObjectName(QStringLiteral("txtFileName"));
  cboExtension = new QComboBox(NamePanel);
  cboExtension->addItems({QStringLiteral("text (.txt)"), QStringLiteral("geo (.geo)"),
                          QStringLiteral("helio (.hel)")});
  cmdNameOK = new QPushButton(QStringLiteral("OK"), NamePanel);
  cmdNameCancel = new QPushButton(QStringLiteral("Cancel"), NamePanel);
  name->addWidget(new QLabel(QStringLiteral("Filename:"), NamePanel));
  name->addWidget(txtFileName, 1);
  name->addWidget(cboExtension);
  name->addWidget(cmdNameOK);
  name->addWidget(cmdNameCancel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdSaveAs);
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPath);
  layout->addWidget(Memo, 1);
  layout->addWidget(NamePanel);
  layout->addLayout(buttons);
  resize(520, 420);
  NamePanel->hide();

  // Connected only after all widgets exist, because ShowButtons reads the name panel, the memo and
  // three buttons.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { ShowButtons(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] {
    NamePanel->show();
    txtFileName->setFocus();
    ShowButtons();
  });
  connect(cmdNameOK, &QPushButton::clicked, this, [this] { SaveUnderName(); });
  connect(cmdNameCancel, &QPushButton::clicked, this, [this] {
    NamePanel->hide();
    ShowButtons();
  });
  // Close takes the same way out as Escape and the window's close box, which QDialog also sends to
  // reject, so the question about unsaved text covers all three.
  connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

int TDateCountEditor::Execute(bool newFile, int extensionIndex, const std::string& path) {
  cboExtension->setCurrentIndex(0);
  if (newFile) {
    path_.clear();
    // The clamp keeps an index from outside within the three extensions: 2 selects helio, and -1
    // would select text.
    cboExtension->setCurrentIndex(std::clamp(extensionIndex, 0, 2));
  } else {
    path_ = path;
  }
  Memo->setPlainText(path_.empty() ? QString() : QString::fromStdString(ReadDateFileText(path_)));
  // The loaded text counts as saved, so closing without typing asks nothing.
  Memo->document()->setModified(false);
  ShowPath();
  return ExecModal(*this);
}

void TDateCountEditor::ShowPath() {
  lblPath->setText(path_.empty() ? QStringLiteral("Untitled") : QString::fromStdString(path_));
  lblPath->setStyleSheet(path_.empty() ? QStringLiteral("color: red") : QString());
  ShowButtons();
}

// While the name panel is open, Save, Save As and Close are all off, so naming has to end with the
// panel's OK or Cancel. Otherwise Save needs a path and Save As needs some text. Execute gets here
// before the dialog is shown, when isVisible is false for the panel too.
void TDateCountEditor::ShowButtons() {
  const bool naming = NamePanel->isVisible();
  cmdSave->setEnabled(!path_.empty() && !naming);
  cmdSaveAs->setEnabled(!Memo->toPlainText().isEmpty() && !naming);
  cmdClose->setEnabled(!naming);
}

bool TDateCountEditor::Save() {
  if (path_.empty()) return false;
  // A line the date-file tool could not read is named, and the cursor put on it, before anything
  // is written.
  const TDateFileContent content = ParseDateFile(Memo->toPlainText().toStdString());
  if (content.Failed) {
    ShowMessageBox("The dates are not saved: " + content.FirstFailure +
                   ". Correct it, or begin the line with an apostrophe to keep it as a note.");
    const QTextBlock block = Memo->document()->findBlockByNumber(content.FirstFailureLine - 1);
    if (block.isValid()) {
      QTextCursor cursor(block);
      Memo->setTextCursor(cursor);
    }
    Memo->setFocus();
    return false;
  }
  try {
    WriteDateFileText(path_, Memo->toPlainText().toStdString());
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  // Reached only after the write succeeded; on the earlier returns the flag stays set and closing
  // still asks.
  Memo->document()->setModified(false);
  return true;
}

bool TDateCountEditor::SaveUnderName() {
  const std::string name = txtFileName->text().trimmed().toStdString();
  // The panel closes before the name is checked, so after a refused name Save As has to be pressed
  // again; the typed name stays in the field.
  NamePanel->hide();
  ShowButtons();
  if (name.empty()) return false;
  const std::string path = DateFilePathFor(name, cboExtension->currentIndex());
  if (path.empty()) {
    ShowMessageBox("\"" + name + "\" is not a valid file name.");
    return false;
  }
  // Save writes to path_, so the new path has to be in place before the call. When the dates are
  // refused or the write fails, the old path returns and the editor still belongs to its former
  // file.
  const std::string old = path_;
  path_ = path;
  if (!Save()) {
    path_ = old;
    return false;
  }
  ShowPath();
  return true;
}

void TDateCountEditor::reject() {
  // Returning without the base call keeps the dialog open with its text untouched.
  if (Memo->document()->isModified() && !ConfirmYesNo("Do you want to exit without saving?"))
    return;
  QDialog::reject();
}

}  // namespace vx
