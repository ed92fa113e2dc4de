/*
 * Builds the alert window as one centred, word-wrapped note, with a starting size and a caption.
 */
#include "charts/shell/ui/WorkspaceWindows.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vx {

namespace {

void AddNote(QWidget* window, const char* text) {
  // The window becomes the parent of layout and label, so Qt deletes both with it.
  auto* layout = new QVBoxLayout(window);
  auto* note = new QLabel(QString::fromLatin1(text), window);
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  layout->addWidget(note);
}

}  // namespace

TAlertGridForm::TAlertGridForm(IShellHost* host, QWidget* parent) : TVxMDIBaseForm(host, parent) {
  AddNote(this, "Alerts on chart and live data are listed here.");
  resize(520, 260);
  UpdateCaption();
}

}  // namespace vx
