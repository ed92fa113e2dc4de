/*
 * Puts a memo, a font button and a word-wrap box in front of a TAddTextPalette and passes each
 * user action on to it. The model holds the text, font and wrap flag; the widgets push their
 * changes into it, and ShowFont() brings the model's font back to the memo. Showing and hiding the
 * window open and close a session in the model, with session_ keeping the two calls paired.
 * ChartTextMeasure() gives the model its way to measure text without a chart at hand.
 */
#include "tools/labels/ui/frmAddText.h"

#include <algorithm>

#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/RollBar.h"
#include "platform/canvas/GdiCanvas.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/canvas/QtColors.h"
#include "tools/ToolCatalogue.h"
#include "tools/labels/ui/VxFontDialog.h"

namespace vx {

namespace {
constexpr int kWidth = 220, kMargin = 5;
}

TTextMeasure ChartTextMeasure(int pixelsPerInch) {
  TTextMeasure m;
  m.PixelsPerInch = pixelsPerInch;
  // The resolution is captured by value, since the function is stored in the model and called long
  // after this one has returned. Nothing is drawn, so a picture of one pixel is enough to carry
  // the resolution.
  m.Width = [pixelsPerInch](const TFont& font, const std::string& line) {
    QImage image(1, 1, QImage::Format_RGB32);
    // QImage takes its resolution in dots per metre, and an inch is 0.0254 m: 96 / 0.0254 =
    // 3779.5, rounded to 3780. Without it a font sized in points could be measured at another
    // scale than the one asked for.
    const int dotsPerMeter = static_cast<int>(std::lround(pixelsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    GdiCanvas canvas(image);
    canvas.Font = font;
    return canvas.TextWidth(line);
  };
  return m;
}

TfrmAddText::TfrmAddText(ILabelPaletteHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(host) {
  setObjectName("frmAddText");
  setWindowTitle("Add Text");
  model_.Measure = ChartTextMeasure();
  rollBar_ = new TVxRollBar(this);
  rollBar_->SetCaption("Add Text");
  // Wide enough for the word-wrap box's caption in the user's font.
  const int width =
      std::max(kWidth, 3 * kMargin + 2 * QCheckBox(" Use word wrap").sizeHint().width());
  const int top = TRollBar::kBarHeight + kMargin;
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setGeometry(kMargin, top, width - 2 * kMargin, 110);
  connect(memo_, &QPlainTextEdit::textChanged, this,
          [this] { model_.Text = memo_->toPlainText().toStdString(); });
  // Two columns share what three margins leave: at a width of 220 each gets (220 - 15) / 2 = 102,
  // and the second starts at 2 * 5 + 102 = 112.
  const int half = (width - 3 * kMargin) / 2;
  int y = top + 110 + kMargin;
  font_ = new QPushButton("&Font", this);
  font_->setObjectName("cmdFont");
  font_->setGeometry(kMargin, y, half, 23);
  wordWrap_ = new QCheckBox(" Use word wrap", this);
  wordWrap_->setObjectName("chkWordwrap");
  wordWrap_->setGeometry(2 * kMargin + half, y, half, 23);
  y += 23 + kMargin;
  continue_ = new QPushButton("Continue", this);
  continue_->setObjectName("ContinueButton");
  continue_->setGeometry(kMargin, y, width - 2 * kMargin, 23);
  y += 23 + kMargin;
  help_ = new QPushButton("Help", this);
  help_->setObjectName("cmdHelp");
  help_->setGeometry(kMargin, y, half, 23);
  close_ = new QPushButton("Close", this);
  close_->setObjectName("cmdClose");
  close_->setGeometry(2 * kMargin + half, y, half, 23);
  setFixedSize(width, y + 23 + kMargin);

  connect(font_, &QPushButton::clicked, this, [this] { FontClick(); });
  connect(wordWrap_, &QCheckBox::toggled, this, [this](bool on) {
    model_.WordWrap = on;
    memo_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  connect(continue_, &QPushButton::clicked, this, [this] { ContinueClick(); });
  connect(help_, &QPushButton::clicked, this,
          [] { ShowHelpContext(TAddTextPalette::kHelpContext); });
  // The order matters: close() hides the window, and hideEvent() then calls model_.Hidden(), so
  // the model hears of the Close click before its session ends.
  connect(close_, &QPushButton::clicked, this, [this] {
    model_.CloseClick();
    close();
  });
  ShowFont();
}

TfrmAddText::~TfrmAddText() = default;

void TfrmAddText::ShowFont() {
  memo_->setFont(QtFontOf(model_.Font));
  QPalette p = memo_->palette();
  // QPlainTextEdit draws its text with the Text role, unlike a label, which uses WindowText.
  p.setColor(QPalette::Text, QColorOfColor(model_.Font.Color));
  memo_->setPalette(p);
}

void TfrmAddText::ShowAt(int screenX, int screenY) {
  move(screenX, screenY);
  show();
  raise();
  memo_->setFocus();
}

void TfrmAddText::RollDownIfLow() {
  if (rollBar_->IsRolledUp()) rollBar_->ToggleRollUp();
}

// The model takes both values first, as the memo and ShowFont() are filled from it. setPlainText()
// fires textChanged, which writes the memo's text back into the model.
void TfrmAddText::SetText(const std::string& text, const TFont& font) {
  model_.SetText(text, font);
  memo_->setPlainText(QString::fromStdString(model_.Text));
  ShowFont();
}

// The dialog works on its own widgets, so anything but Accepted leaves the model's font and the
// memo as they were.
void TfrmAddText::FontClick() {
  TVxFontDialog dialog(model_.Font, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  model_.SetFont(dialog.Font());
  ShowFont();
}

// The timer of 0 ms runs Continue() from the event loop, after this click handler has returned.
// With this form as its context the call is dropped if the form is destroyed first.
void TfrmAddText::ContinueClick() {
  model_.Text = memo_->toPlainText().toStdString();
  // The click that pressed the button is over before the tool takes the chart's clicks.
  QTimer::singleShot(0, this, [this] { model_.Continue(); });
}

// A window can get a show event while its session is already open, so session_ lets Showing()
// through once until a hide event clears it.
void TfrmAddText::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!session_) {
    session_ = true;
    model_.Showing();
  }
}

// The counterpart of showEvent(): Hidden() is called just for a session that was opened, however
// the window came to be hidden, by Hide(), the Close button or the title bar.
void TfrmAddText::hideEvent(QHideEvent* event) {
  if (session_) {
    session_ = false;
    model_.Hidden();
  }
  QWidget::hideEvent(event);
}

}  // namespace vx
