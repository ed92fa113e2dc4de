#pragma once
// The program's own message windows, captioned with the product name: a text with an "Ok"
// button, and a text with any of the Yes, No, Ok and Cancel buttons. The text is shown as it
// stands (a "<b>" in it is shown, not taken for markup), in the classic small box while it fits
// there, else in a box fitted to it (MessageFit.h).
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vx {

class TVxMessageBox : public QDialog {
  Q_OBJECT
 public:
  explicit TVxMessageBox(QWidget* Parent = nullptr);
  void SetText(const QString& Text);

  QFrame* Bevel1;
  // The text; when it scrolls, the lines between the first and the last, in MessageScroll, with
  // the first in HeadLabel and the last in TailLabel (hidden otherwise).
  QLabel* MessageLabel;
  QLabel* HeadLabel;
  QLabel* TailLabel;
  QScrollArea* MessageScroll;
  QPushButton* cmdOK;

 protected:
  void showEvent(QShowEvent* Event) override;
  // A box without its button (a note shown while work goes on): the frame alone.
  void DropButtonRow();

 private:
  QString text_;
  bool buttonRow_ = true;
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
  // As those of TVxMessageBox.
  QLabel* MessageLabel;
  QLabel* HeadLabel;
  QLabel* TailLabel;
  QScrollArea* MessageScroll;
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

// The width of a vertical scroll bar.
int GetScrollBarWidth();

}  // namespace vx
