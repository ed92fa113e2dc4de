// The About box; the program start shows it as the splash screen too.
#pragma once

#include <QDialog>

class QLabel;
class QFrame;

namespace vx {

class TAboutVX : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutVX(QWidget* parent = nullptr);

  QLabel* VersionLabel = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
};

// The version text of the box: "Version 4.0 Build  78".
QString AboutVersionText();

}  // namespace vx
