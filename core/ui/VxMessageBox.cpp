/*
 * Builds two message windows from one shared set of helpers. SetUpForm creates the frame, the
 * labels and the scroll area; ApplyFit then has FitMessage measure the text, sizes the form to the
 * answer and returns the height at which the caller puts its buttons. Each class calls SetText
 * once in its constructor, so a form is laid out before it gets its first real text. Centring, and
 * the question form's button spacing, wait for showEvent.
 */
#include "core/ui/VxMessageBox.h"

#include "core/services/MessagePrompt.h"
#include "core/ui/MessageFit.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <tuple>

namespace vx {

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

QLabel* MakeTextLabel(QWidget* Parent, const QString& Name) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  // A message holds file names and elements ("<html>"): never markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
  label->setPalette(pal);
  return label;
}

// References to a form's own pointer members, so that SetUpForm can fill them and ApplyFit can use
// them for both classes without a common base.
struct TMessageParts {
  QFrame*& Bevel;
  QLabel*& Label;
  QLabel*& Head;
  QLabel*& Tail;
  QScrollArea*& Scroll;
};

void SetUpForm(QDialog* Form, const TMessageParts& P) {
  Form->setWindowTitle(QStringLiteral("Vexor"));
  // No border icons: title only.
  Form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont bold = Form->font();
  // The labels inherit the bold font, so ApplyFit measures the text in the weight it is drawn in.
  bold.setBold(true);
  Form->setFont(bold);
  P.Bevel = new QFrame(Form);
  P.Bevel->setObjectName(QStringLiteral("Bevel1"));
  P.Bevel->setFrameShape(QFrame::Box);
  P.Bevel->setFrameShadow(QFrame::Sunken);
  P.Scroll = new QScrollArea(Form);
  P.Scroll->setObjectName(QStringLiteral("MessageScroll"));
  P.Scroll->setFrameShape(QFrame::NoFrame);
  P.Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always shown, so the bar takes the same width whatever the text; ApplyFit gives that width to
  // FitMessage.
  P.Scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The label keeps the size ApplyFit gives it; a resizable one would be stretched to the view.
  P.Scroll->setWidgetResizable(false);
  P.Scroll->hide();
  P.Head = MakeTextLabel(Form, QStringLiteral("HeadLabel"));
  P.Tail = MakeTextLabel(Form, QStringLiteral("TailLabel"));
  P.Label = MakeTextLabel(Form, QStringLiteral("MessageLabel"));
  P.Label->setAlignment(Qt::AlignCenter);
}

// The size the window's client area may take on the screen it opens on, less room for the
// desktop's frame and title bar.
QSize MaxClientSize(const QWidget* W) {
  const QScreen* s = W->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  // With no screen at all the limit is 65536 pixels each way, in effect none.
  if (!s) return QSize(1 << 16, 1 << 16);
  // For example, an available area of 1920 x 1040 allows a client area of 1880 x 960.
  return s->availableGeometry().size() - QSize(40, 80);
}

// Lays the form out around Text; returns the top of the button row.
int ApplyFit(QDialog* Form, const TMessageParts& P, const QString& Text, bool ButtonRow) {
  const QString shown = MessageDisplayText(Text);
  const TMessageFit fit = FitMessage(shown, P.Label->fontMetrics(), MaxClientSize(Form), ButtonRow,
                                     GetScrollBarWidth());
  Form->setFixedSize(fit.Client);
  P.Bevel->setGeometry(fit.Bevel);
  P.Label->setAlignment(fit.Classic ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  P.Label->setText(fit.Body);
  if (fit.Scrolls) {
    // The scroll area becomes the label's parent here, so a second long text finds it already in
    // place.
    if (P.Scroll->widget() != P.Label) P.Scroll->setWidget(P.Label);
    P.Label->resize(fit.BodySize);
    P.Scroll->setGeometry(fit.BodyRect);
    // A new text starts at its top, wherever the one before was scrolled to.
    P.Scroll->verticalScrollBar()->setValue(0);
    P.Scroll->show();
  } else {
    if (P.Scroll->widget() == P.Label) {
      // A short text after a long one: takeWidget hands the label back without deleting it.
      // setParent hides a widget, hence the show(), and setWidget had switched the background fill
      // on, hence switching it off.
      P.Scroll->takeWidget();
      P.Label->setParent(Form);
      P.Label->setAutoFillBackground(false);
      P.Label->show();
    }
    P.Scroll->hide();
    P.Label->setGeometry(fit.BodyRect);
  }
  for (auto [label, text, rect] :
       {std::tuple{P.Head, fit.Head, fit.HeadRect}, std::tuple{P.Tail, fit.Tail, fit.TailRect}}) {
    label->setText(text);
    label->setGeometry(rect);
    // An empty head or tail is hidden, so a text that leaves both empty shows the body alone.
    label->setVisible(!text.isEmpty());
  }
  return fit.ButtonTop;
}

QPushButton* MakeButton(QDialog* Form, const QString& Name, const QString& Caption, QColor Color) {
  auto* b = new QPushButton(Caption, Form);
  b->setObjectName(Name);
  b->resize(ButtonWidth, ButtonHeight);
  QPalette pal = b->palette();
  pal.setColor(QPalette::ButtonText, Color);
  b->setPalette(pal);
  // An auto-default button would become the default on getting the focus; off, the default stays
  // the one set by code.
  b->setAutoDefault(false);
  return b;
}

void CentreOnScreen(QWidget* W) {
  if (QScreen* s = W->screen()) {
    QRect r = s->availableGeometry();
    // For example, a 400-pixel window on an area 1920 wide starting at 0 gets x = 959 - 200 = 759.
    W->move(r.center() - QPoint(W->width() / 2, W->height() / 2));
  }
}

}  // namespace

int GetScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// ---- TVxMessageBox ----

TVxMessageBox::TVxMessageBox(QWidget* Parent) : QDialog(Parent) {
  SetUpForm(this, {Bevel1, MessageLabel, HeadLabel, TailLabel, MessageScroll});
  // The button must exist before SetText, which moves it.
  cmdOK = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("Ok"), QColor(0, 128, 0));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  SetText(QString());
}

void TVxMessageBox::SetText(const QString& Text) {
  // Kept so that DropButtonRow can lay the same text out again.
  text_ = Text;
  const int top =
      ApplyFit(this, {Bevel1, MessageLabel, HeadLabel, TailLabel, MessageScroll}, Text, buttonRow_);
  cmdOK->move((width() - ButtonWidth) / 2, top);
}

void TVxMessageBox::DropButtonRow() {
  // Cleared before SetText, which passes the flag on to the fit; the hidden button is still moved,
  // without effect on the view.
  buttonRow_ = false;
  cmdOK->hide();
  SetText(text_);
}

void TVxMessageBox::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Centred at each showing, because the size depends on the text set before.
  CentreOnScreen(this);
}

// ---- TVxMessageDialogForm ----

TVxMessageDialogForm::TVxMessageDialogForm(QWidget* Parent) : QDialog(Parent) {
  SetUpForm(this, {Bevel1, MessageLabel, HeadLabel, TailLabel, MessageScroll});
  // All four buttons exist from the start; SetButtons only shows or hides them.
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
  SetText(QString());
}

void TVxMessageDialogForm::SetText(const QString& Text) {
  const int top =
      ApplyFit(this, {Bevel1, MessageLabel, HeadLabel, TailLabel, MessageScroll}, Text, true);
  // Only the height is set here; the horizontal places come from LayOutButtons when the form is
  // shown.
  for (QPushButton* b : {OKButton, YesButton, NoButton, CancelButton}) b->move(b->x(), top);
}

// Works on a form not yet shown: isHidden() tells what setVisible asked for, while isVisible()
// would be false for every button until the form itself is on screen.
void TVxMessageDialogForm::SetButtons(int Mask) {
  YesButton->setVisible(Mask & mbYes);
  NoButton->setVisible(Mask & mbNo);
  OKButton->setVisible(Mask & mbOK);
  CancelButton->setVisible(Mask & mbCancel);
  for (QPushButton* b : {OKButton, YesButton, NoButton, CancelButton}) b->setDefault(false);
  if (Mask & mbSafeDefault) {
    // Yes and No with mbSafeDefault make No the default. Ok alone with it finds both No and Cancel
    // hidden, and falls through to the loop below, which picks Ok.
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
  // Closing the window in another way leaves QDialog's own code here, which is turned into
  // mrCancel.
  int r = result();
  return r == mrOk || r == mrYes || r == mrNo ? r : mrCancel;
}

void TVxMessageDialogForm::LayOutButtons() {
  QList<QPushButton*> shown;
  for (QPushButton* b : {OKButton, YesButton, NoButton, CancelButton})
    if (!b->isHidden()) shown.push_back(b);
  const int n = static_cast<int>(shown.size());
  const int w = OKButton->width();
  // Each button counts with a 10-pixel gap after it, and the added 10 takes back the last gap. Two
  // 75-pixel buttons in a width of 300 start at (300 + 10 - 150 - 20) / 2 = 70 and 155, leaving 70
  // on both sides.
  int left = (width() + 10 - n * w - n * 10) / 2;
  for (QPushButton* b : shown) {
    b->move(left, b->y());
    left += w + 10;
  }
}

void TVxMessageDialogForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CentreOnScreen(this);
  // The row is centred for the width and buttons the form has now, so SetText and SetButtons
  // belong before the showing.
  LayOutButtons();
}

void TVxMessageDialogForm::keyPressEvent(QKeyEvent* Event) {
  // Escape answers Cancel only when there is a Cancel button.
  if (Event->key() == Qt::Key_Escape && CancelButton->isHidden()) {
    // Accepted here, the key does not reach QDialog, which would reject the form.
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}

}  // namespace vx
