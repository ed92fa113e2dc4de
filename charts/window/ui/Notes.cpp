/*
 * Edits a chart's notes as plain text in a memo. The caller fills it with SetNotes, runs the
 * dialog and fetches the text with GetNotes. The form does not keep the old text, so after Cancel
 * the caller must leave its own string alone.
 */
#include "charts/window/ui/Notes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"

namespace vx {

TNotesForm::TNotesForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Notes"));
  // No border icons: neither the system menu's buttons nor a close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  NotesMemo = new QPlainTextEdit(this);
  NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
  // Makes each button the same way, with auto-default off: Enter then presses none of them by way
  // of a default button.
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  OKButton = button("OK", "OKButton");
  CancelButton = button("Cancel", "CancelButton");
  ClearButton = button("Clear", "ClearButton");
  cmdHelp = button("Help", "cmdHelp");
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Only the memo is emptied and the dialog stays open, so Cancel still leaves the caller's notes
  // as they were.
  connect(ClearButton, &QPushButton::clicked, NotesMemo, &QPlainTextEdit::clear);
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {OKButton, CancelButton, ClearButton, cmdHelp}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NotesMemo, 1);
  layout->addLayout(buttons);
  resize(420, 300);
  NotesMemo->setFocus();
}

void TNotesForm::SetNotes(const std::string& text) {
  // The text is taken as UTF-8 and shown literally, without reading any markup in it.
  NotesMemo->setPlainText(QString::fromStdString(text));
}

void TNotesForm::GetNotes(std::string& text) const {
  // Replaces whatever the caller's string held, with line ends as plain newlines.
  text = NotesMemo->toPlainText().toStdString();
}

}  // namespace vx
