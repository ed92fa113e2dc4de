#pragma once
// The "Progress" window of a backup, shown for the main window's Backup command.
#include <QWidget>

#include "charts/backup/BackupHost.h"

class QLabel;
class QProgressBar;

namespace vx {

class TbackupRestoreForm : public QWidget, public TBackupProgress {
  Q_OBJECT
 public:
  explicit TbackupRestoreForm(QWidget* parent = nullptr);

  void SetStatus(const std::string& Text) override;
  void SetProgress(double Fraction) override;
  void Flush() override;

  QProgressBar* StatusMeter = nullptr;
  QLabel* StatusLabel = nullptr;
};

class TQtBackupHost : public TBackupHost {
 public:
  explicit TQtBackupHost(QWidget* Owner) : Owner(Owner) {}
  std::unique_ptr<TBackupProgress> ShowProgressForm() override;

 private:
  QWidget* Owner;
};

}  // namespace vx
