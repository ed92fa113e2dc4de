// The capture set-up: whether a chart window is captured to a picture file or printed. The
// caller puts its question into MessageLabel and reads Choice after OK.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {

class TsnapshotSetupForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10011;
  explicit TsnapshotSetupForm(QWidget* parent = nullptr);

  QLabel* MessageLabel;
  QLabel* CreditsLabel;  // shown while "Credits" is held
  QPushButton *YesButton, *PrintButton, *CancelButton, *cmdHelp, *CreditsButton;
  // 1 capture, 0 print: set by the button that closed the form with OK.
  int Choice = 1;
};

extern const char* const kPictureCredits;

}  // namespace vx
