// "Keyboard Shortcut Keys": the list of the main window's keyboard shortcuts in a read-only memo
// of a fixed-pitch font, and "Close".
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vx {

class TfrmKeyShortcuts : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmKeyShortcuts(QWidget* parent = nullptr);

  QPlainTextEdit* VX3Memo;
  QPushButton* CloseButton;
};

}  // namespace vx
