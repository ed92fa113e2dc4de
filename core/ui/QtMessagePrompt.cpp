#include "QtMessagePrompt.h"

#include "VxMessageBox.h"

#include <QApplication>

namespace {

struct ArrowCursor {
  ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TQtMessagePrompt::MessageBox(const std::string& Text) {
  ArrowCursor arrow;
  TVXMessageBox box(QApplication::activeWindow());
  box.SetText(QString::fromStdString(Text));
  box.exec();
}

int TQtMessagePrompt::MessageDialog(const std::string& Text, int Buttons) {
  ArrowCursor arrow;
  TVXMessageDialogForm form(QApplication::activeWindow());
  form.SetText(QString::fromStdString(Text));
  form.SetButtons(Buttons);
  form.exec();
  return form.ModalResult();
}

void InstallQtMessagePrompt() {
  static TQtMessagePrompt prompt;
  SetMessagePrompt(&prompt);
}
