/*
 * Shows a small tool window with a progress bar and a status text while a job runs. TQtBackupHost
 * creates the form and hands it over as a TBackupProgress. Texts and fractions then go straight to
 * the two widgets, and Flush lets Qt paint them.
 */
#include "charts/backup/ui/backupRestoreForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace vx {

TbackupRestoreForm::TbackupRestoreForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setWindowTitle("Progress");
  setObjectName("backupRestoreForm");
  auto* layout = new QVBoxLayout(this);
  StatusMeter = new QProgressBar(this);
  StatusMeter->setObjectName("StatusMeter");
  StatusMeter->setRange(0, 1000);
  StatusMeter->setTextVisible(false);
  StatusMeter->setStyleSheet("QProgressBar::chunk { background-color: navy; }");
  StatusLabel = new QLabel("Status", this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setAlignment(Qt::AlignCenter);
  StatusLabel->setWordWrap(true);
  layout->addWidget(StatusMeter);
  layout->addWidget(StatusLabel);
  resize(420, 90);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TbackupRestoreForm::SetStatus(const std::string& Text) {
  StatusLabel->setText(QString::fromStdString(Text));
}

void TbackupRestoreForm::SetProgress(double Fraction) {
  // Values outside 0 to 1 are clamped; 0.256 sets the bar to 256 of 1000.
  StatusMeter->setValue(int(std::clamp(Fraction, 0.0, 1.0) * StatusMeter->maximum()));
}

void TbackupRestoreForm::Flush() {
  // User input stays queued, so no click or key starts another command during the flush.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<TBackupProgress> TQtBackupHost::ShowProgressForm() {
  auto form = std::make_unique<TbackupRestoreForm>(Owner);
  form->show();
  form->Flush();
  return form;
}

}  // namespace vx
