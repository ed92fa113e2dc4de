#pragma once
// The program's own message windows, captioned with the product name: a text with an "Ok"
// button, and a text with any of the Yes, No, Ok and Cancel buttons.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace vx {

class TVxMessageBox : public QDialog {
  Q_OBJECT
 public:
  explicit TVxMessageBox(QWidget* Parent = nullptr);
  void SetText(const QString& Text);

  QFrame* Bevel1;
  QLabel* MessageLabel;
  QPushButton* cmdOK;

 protected:
  void showEvent(QShowEvent* Event) override;
};

class TVxMessageDialogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVxMessageDialogForm(QWidget* Parent = nullptr);
  void SetText(const QString& Text);
  // Shows exactly the buttons whose bit is set (mbYes, mbNo, mbOK, mbCancel); the first shown is
  // the default, or with mbSafeDefault No (Cancel without No).
  void SetButtons(int Mask);
  // The modal result: mrOk, mrYes, mrNo, or mrCancel (also when the window is closed otherwise).
  int ModalResult() const;

  QFrame* Bevel1;
  QLabel* MessageLabel;
  QPushButton* OKButton;
  QPushButton* YesButton;
  QPushButton* NoButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void LayOutButtons();
};

// Centres the label in the frame (halves taken towards zero).
void CentreMessage(QFrame* Bevel, QLabel* Label);

// The width of a vertical scroll bar.
int GetScrollBarWidth();

}  // namespace vx
