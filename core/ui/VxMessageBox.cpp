#include "core/ui/VxMessageBox.h"

#include "core/services/MessagePrompt.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace vx {

namespace {

constexpr int ClientWidth = 427;
constexpr int ClientHeight = 141;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 104;

// Messages join their lines with LF CR; the label shows plain line breaks.
QString DisplayText(QString Text) {
  Text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  Text.remove(QChar('\r'));
  return Text;
}

void SetUpForm(QDialog* Form, QFrame*& Bevel, QLabel*& Label) {
  Form->setWindowTitle(QStringLiteral("Vexor"));
  // No border icons: title only.
  Form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Form->setFixedSize(ClientWidth, ClientHeight);
  QFont bold = Form->font();
  bold.setBold(true);
  Form->setFont(bold);
  Bevel = new QFrame(Form);
  Bevel->setObjectName(QStringLiteral("Bevel1"));
  Bevel->setFrameShape(QFrame::Box);
  Bevel->setFrameShadow(QFrame::Sunken);
  Bevel->setGeometry(8, 8, ClientWidth - 16, ButtonTop - 16);
  Label = new QLabel(Form);
  Label->setObjectName(QStringLiteral("MessageLabel"));
  Label->setAlignment(Qt::AlignCenter);
  Label->setWordWrap(true);
  QPalette pal = Label->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
  Label->setPalette(pal);
}

QPushButton* MakeButton(QDialog* Form, const QString& Name, const QString& Caption, QColor Color) {
  auto* b = new QPushButton(Caption, Form);
  b->setObjectName(Name);
  b->setGeometry(0, ButtonTop, ButtonWidth, ButtonHeight);
  QPalette pal = b->palette();
  pal.setColor(QPalette::ButtonText, Color);
  b->setPalette(pal);
  b->setAutoDefault(false);
  return b;
}

void CentreOnScreen(QWidget* W) {
  if (QScreen* s = W->screen()) {
    QRect r = s->availableGeometry();
    W->move(r.center() - QPoint(W->width() / 2, W->height() / 2));
  }
}

void FitLabel(QFrame* Bevel, QLabel* Label, const QString& Text) {
  QString shown = DisplayText(Text);
  Label->setText(shown);
  // As wide as its longest line, wrapped only where the frame is too narrow.
  const int maxWidth = Bevel->width() - 16;
  QRect r = Label->fontMetrics().boundingRect(QRect(0, 0, maxWidth, 10000),
                                              Qt::AlignCenter | Qt::TextWordWrap, shown);
  Label->resize(r.width() + 2, r.height());
}

}  // namespace

void CentreMessage(QFrame* Bevel, QLabel* Label) {
  // Integer division truncates towards zero, as the layout wants.
  Label->move(Bevel->x() + (Bevel->width() - Label->width()) / 2,
              Bevel->y() + (Bevel->height() - Label->height()) / 2);
}

int GetScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// ---- TVxMessageBox ----

TVxMessageBox::TVxMessageBox(QWidget* Parent) : QDialog(Parent) {
  SetUpForm(this, Bevel1, MessageLabel);
  cmdOK = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("Ok"), QColor(0, 128, 0));
  cmdOK->move((ClientWidth - ButtonWidth) / 2, ButtonTop);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, [this] { done(mrOk); });
}

void TVxMessageBox::SetText(const QString& Text) { FitLabel(Bevel1, MessageLabel, Text); }

void TVxMessageBox::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CentreOnScreen(this);
  CentreMessage(Bevel1, MessageLabel);
}

// ---- TVxMessageDialogForm ----

TVxMessageDialogForm::TVxMessageDialogForm(QWidget* Parent) : QDialog(Parent) {
  SetUpForm(this, Bevel1, MessageLabel);
  OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("Ok"), QColor(0, 128, 0));
  YesButton =
      MakeButton(this, QStringLiteral("YesButton"), QStringLiteral("&Yes"), QColor(0, 128, 0));
  NoButton = MakeButton(this, QStringLiteral("NoButton"), QStringLiteral("&No"), QColor(0, 0, 0));
  CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("&Cancel"),
                            QColor(128, 0, 0));
  connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(YesButton, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(NoButton, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TVxMessageDialogForm::SetText(const QString& Text) { FitLabel(Bevel1, MessageLabel, Text); }

void TVxMessageDialogForm::SetButtons(int Mask) {
  YesButton->setVisible(Mask & mbYes);
  NoButton->setVisible(Mask & mbNo);
  OKButton->setVisible(Mask & mbOK);
  CancelButton->setVisible(Mask & mbCancel);
  for (QPushButton* b : {OKButton, YesButton, NoButton, CancelButton}) b->setDefault(false);
  if (Mask & mbSafeDefault) {
    QPushButton* keep = !NoButton->isHidden() ? NoButton : CancelButton;
    if (!keep->isHidden()) {
      keep->setDefault(true);
      return;
    }
  }
  for (QPushButton* b : {OKButton, YesButton, NoButton, CancelButton})
    if (!b->isHidden()) {
      b->setDefault(true);
      break;
    }
}

int TVxMessageDialogForm::ModalResult() const {
  int r = result();
  return r == mrOk || r == mrYes || r == mrNo ? r : mrCancel;
}

void TVxMessageDialogForm::LayOutButtons() {
  QList<QPushButton*> shown;
  for (QPushButton* b : {OKButton, YesButton, NoButton, CancelButton})
    if (!b->isHidden()) shown.push_back(b);
  const int n = static_cast<int>(shown.size());
  const int w = OKButton->width();
  int left = (ClientWidth + 10 - n * w - n * 10) / 2;
  for (QPushButton* b : shown) {
    b->move(left, b->y());
    left += w + 10;
  }
}

void TVxMessageDialogForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CentreOnScreen(this);
  CentreMessage(Bevel1, MessageLabel);
  LayOutButtons();
}

void TVxMessageDialogForm::keyPressEvent(QKeyEvent* Event) {
  // Escape answers Cancel only when there is a Cancel button.
  if (Event->key() == Qt::Key_Escape && CancelButton->isHidden()) {
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

}  // namespace vx
