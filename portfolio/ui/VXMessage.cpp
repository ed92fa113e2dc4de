/*
 * Shows the outcome of long work at two moments: a note while the work runs, and a list of
 * failures once it is over. ShowNote creates the note, lets it paint and sets the wait cursor, and
 * HideNote or the destructor undoes both. ShowFailures fills a dialog on the stack and runs it
 * modally, with the layout worked out in showEvent.
 */
#include "portfolio/ui/VXMessage.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"

namespace vx {

// ---- TVXMessage ----

TVXMessage::TVXMessage(QWidget* Parent) : TVxMessageBox(Parent) {
  setObjectName("VXMessage");
  DropButtonRow();
  setModal(false);
}

TVXMessage::TVXMessage(const QString& Text, QWidget* Parent) : TVXMessage(Parent) {
  SetText(Text);
}

// ---- TBusyNotes ----

TBusyNotes::~TBusyNotes() {
  // A note still up takes its override cursor with it, so the wait cursor doesn't outlive this
  // object.
  if (note_) HideNote();
}

void TBusyNotes::ShowNote(const std::string& Text) {
  Shown.push_back(Text);
  note_ = std::make_unique<TVXMessage>(QString::fromStdString(Text), owner_);
  note_->show();
  // Painted now: the work that follows keeps the event loop waiting.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  note_->repaint();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TBusyNotes::HideNote() {
  // Without a note there is no cursor to give back: a second HideNote must not pop an override set
  // by other code.
  if (!note_) return;
  note_.reset();
  QGuiApplication::restoreOverrideCursor();
}

// ---- TFailureListForm ----

TFailureListForm::TFailureListForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FailureListForm");
  setWindowTitle("Notification");
  resize(420, 300);
  lblDescription = new QLabel("The following have failed.", this);
  lblDescription->setTextFormat(Qt::PlainText);
  lblDescription->setWordWrap(true);
  lstFailures = new QListWidget(this);
  closeButton = new QPushButton("Close", this);
  helpButton = new QPushButton("Help", this);
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(helpButton, &QPushButton::clicked, this, [this] {
    if (HelpContext >= 0) ShowHelpContext(HelpContext);
  });
}

void TFailureListForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // At 420 x 300 the list is 404 wide and 215 high, ending at 259, 8 above the buttons at 267.
  const int w = width(), h = height(), bw = 75, bh = 25;
  lblDescription->setGeometry(8, 8, w - 16, 32);
  lstFailures->setGeometry(8, 44, w - 16, h - 44 - bh - 16);
  helpButton->setVisible(HelpContext != -1);
  // isHidden tells the button's own flag, whatever the state of the parent window.
  if (helpButton->isHidden()) {
    // Alone, the Close button stands in the middle.
    closeButton->setGeometry((w - bw) / 2, h - bh - 8, bw, bh);
  } else {
    closeButton->setGeometry(w / 2 - bw - 4, h - bh - 8, bw, bh);
    helpButton->setGeometry(w / 2 + 4, h - bh - 8, bw, bh);
  }
}

void ShowFailures(QWidget* Owner, const std::string& Description,
                  const std::vector<std::string>& Failures, int HelpContext) {
  if (Failures.empty()) return;
  TFailureListForm form(Owner);
  form.lblDescription->setText(QString::fromStdString(Description));
  for (const std::string& f : Failures) form.lstFailures->addItem(QString::fromStdString(f));
  // Set before the dialog runs, because showEvent decides from it whether Help appears.
  form.HelpContext = HelpContext;
  ExecModal(form);
}

}  // namespace vx
