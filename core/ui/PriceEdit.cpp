/*
 * Edits a price as two numbers, a whole part and a count of ticks out of a denominator, each with
 * its own box and spin button. Typing, spinning and setting a value all end in SetwholeValue and
 * SetFractionValue, which clamp, rewrite the box and emit OnChange. The whole box is read at each
 * change of its text, the fraction box only when its editing ends or its spin button is used.
 * Changing the denominator converts the price to the nearest tick and switches between decimal and
 * tick display.
 */
#include "core/ui/PriceEdit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/text/NumberField.h"
#include "core/text/NumberRounding.h"
#include "core/ui/SpinButton.h"

namespace vx {

namespace {

constexpr int kSpinWidth = 14;
constexpr int kSeparatorWidth = 10;

// Keeps only digits; the caret stays where it was among them.
class DigitsFilter : public QValidator {
 public:
  using QValidator::QValidator;
  // Never refuses input but rewrites it: "1a23" with the caret at 3 becomes "123" with the caret
  // at 2, because one dropped character stood before it.
  State validate(QString& input, int& pos) const override {
    QString out;
    int dropped = 0;
    for (int i = 0; i < input.size(); ++i) {
      if (input[i].unicode() >= '0' && input[i].unicode() <= '9')
        out += input[i];
      else if (i < pos)
        ++dropped;
    }
    input = out;
    pos = qBound(0, pos - dropped, static_cast<int>(out.size()));
    return Acceptable;
  }
};

// Negative numbers count as 0, so a minus sign takes no place; 99 and 31 both give 2, and 0 gives
// 1.
int DigitCount(int32_t n) { return static_cast<int>(QString::number(std::max(n, 0)).size()); }

QLineEdit* MakeBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setFrame(false);
  box->setValidator(new DigitsFilter(box));
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return box;
}

}  // namespace

TPriceEdit::TPriceEdit(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  wholeBox_ = MakeBox(this);
  wholeBox_->setText("0");
  wholeSpin_ = new TSpinButton(this);
  separator_ = new QLabel(".", this);
  QFont big = separator_->font();
  big.setPointSize(18);
  separator_->setFont(big);
  separator_->setAlignment(Qt::AlignCenter);
  fractionBox_ = MakeBox(this);
  fractionBox_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fractionSpin_ = new TSpinButton(this);

  connect(wholeBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // SetwholeValue is writing the box itself; it has already set whole_ and will emit OnChange.
    if (settingWhole_) return;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok) {
      SetwholeValue(value);
      return;
    }
    // An emptied box, or more digits than the whole part holds, stays as typed for Typed to
    // refuse: written over with "0", the next digit typed would make a price nobody typed.
    whole_ = 0;
    emit OnChange();
  });
  // Taken when editing ends and not at each key: in decimal mode a first "5" would at once be
  // rewritten as "05".
  connect(fractionBox_, &QLineEdit::editingFinished, this, [this] { TakeFractionText(); });
  connect(wholeSpin_, &TSpinButton::Up, this, [this] { SpinWhole(true); });
  connect(wholeSpin_, &TSpinButton::Down, this, [this] { SpinWhole(false); });
  connect(fractionSpin_, &TSpinButton::Up, this, [this] { SpinFraction(true); });
  connect(fractionSpin_, &TSpinButton::Down, this, [this] { SpinFraction(false); });

  setFixedHeight(22);
  resize(90, 22);
  // The boxes, separator and spin buttons must exist by now, since this call writes their texts
  // and lays them out.
  SetDenominator(100);
  SetValue(1.2);
}

void TPriceEdit::SetwholeValue(int32_t value) {
  if (settingWhole_) return;
  settingWhole_ = true;
  whole_ = std::max(value, 0);
  if (maxWhole_ > 0 && whole_ > maxWhole_) whole_ = maxWhole_;
  const QString text = QString::number(whole_);
  if (wholeBox_->text() != text) {
    // Keep the caret where the typing left it.
    const int cursor = wholeBox_->cursorPosition();
    // The text can get shorter than the caret position: "007" with the caret at 3 becomes "7" with
    // the caret at 1.
    wholeBox_->setText(text);
    wholeBox_->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
  }
  // Cleared before the signal, so that a slot answering OnChange can set the whole part again.
  settingWhole_ = false;
  emit OnChange();
}

void TPriceEdit::SetMaxWhole(int32_t value) {
  maxWhole_ = value;
  whole_ = std::max(whole_, 0);
  if (maxWhole_ > 0 && whole_ > maxWhole_) whole_ = maxWhole_;
}

void TPriceEdit::SetFractionValue(int32_t value) {
  // The lower bound is applied last, so a denominator of 0, which makes maxFraction_ -1, still
  // gives 0.
  fraction_ = std::max(std::min(value, maxFraction_), 0);
  ShowFraction();
  emit OnChange();
}

QString TPriceEdit::FractionText() const {
  const QString text = QString::number(fraction_);
  // Decimal digits need their leading zeros: 5 of 100 shows as "05", while 5 of 32 shows as "5".
  return decimalMode_ ? text.rightJustified(DigitCount(maxFraction_), '0') : text;
}

void TPriceEdit::ShowFraction() { fractionBox_->setText(FractionText()); }

void TPriceEdit::SetDenominator(int32_t denominator) {
  // Read while fraction_ still counts in the old denominator. Going from 100 to 32, 1.50 is kept
  // as 1.5 and SetValue turns it into 16 ticks, shown as "1'16".
  const double keep = GetValue();
  denominator_ = denominator;
  hint_ = QStringLiteral("1/%1").arg(denominator);
  maxFraction_ = denominator - 1;
  fraction_ = std::max(std::min(fraction_, maxFraction_), 0);
  decimalMode_ = denominator % 10 == 0;
  UpdateMode();
  SetValue(keep);
}

double TPriceEdit::GetValue() const {
  if (denominator_ == 0) return 0.0;
  return whole_ + static_cast<double>(fraction_) / denominator_;
}

void TPriceEdit::SetValue(double value) {
  const double whole = std::trunc(value);
  // The limit keeps the cast within int32_t; a larger number or a NaN gives 0.
  SetwholeValue(std::fabs(whole) < 2.0e9 ? static_cast<int32_t>(whole) : 0);
  // Measured from whole_ after its clamping, so -1.5 leaves a negative count that becomes 0.
  // Rounding matters: 1.2 - 1 times 100 comes out just under 20, and a plain cast would give 19.
  // OnChange goes out twice, the first time with the old fraction.
  const double ticks = RoundHalfEven((value - whole_) * denominator_);
  SetFractionValue(std::fabs(ticks) < 2.0e9 ? static_cast<int32_t>(ticks) : 0);
  RenewLayout();
}

std::string TPriceEdit::ShownText() const {
  return (wholeBox_->text() + separator_->text() + FractionText()).toStdString();
}

TTypedPrice TPriceEdit::Typed(std::string_view field) const {
  const std::string whole = wholeBox_->text().trimmed().toStdString();
  if (whole.empty()) return {{}, EmptyFieldMessage(field)};
  if (whole.find_first_not_of("0123456789") != std::string::npos)
    return {{}, NotANumberMessage(field, whole)};
  // The digits as a number of any size: a whole part too long for wholeValue is refused by its
  // size, not read as 0.
  const double fraction = denominator_ != 0 ? double(fraction_) / denominator_ : 0.0;
  const double value = std::strtod(whole.c_str(), nullptr) + fraction;
  // The boxes hold no sign: a price below 0 is none they can show.
  if (std::string refusal = TypedPriceFault(field, ShownText(), value, TPriceSign::Positive);
      !refusal.empty())
    return {{}, std::move(refusal)};
  return {value, {}};
}

void TPriceEdit::TakeFractionText() {
  bool ok = false;
  const int value = fractionBox_->text().toInt(&ok);
  // Text that is no number puts the last fraction back in the box; with a denominator of 32, 45
  // becomes 31.
  SetFractionValue(ok ? value : fraction_);
}

// Up from MaxWhole wraps to 0 when a maximum is set; down stops at 0 through the clamp in
// SetwholeValue.
void TPriceEdit::SpinWhole(bool up) {
  if (up)
    SetwholeValue(maxWhole_ > 0 && whole_ == maxWhole_ ? 0 : whole_ + 1);
  else
    SetwholeValue(whole_ - 1);
}

void TPriceEdit::SpinFraction(bool up) {
  // Digits still being typed are taken first, so the step starts from what the box shows.
  TakeFractionText();
  if (up) {
    if (fraction_ < maxFraction_) {
      SetFractionValue(fraction_ + 1);
    } else {
      SetFractionValue(0);
      // With carry, 1.99 goes up to 2.00; without it, the fraction wraps alone and gives 1.00.
      if (spinWithCarry_) SetwholeValue(whole_ + 1);
    }
  } else {
    if (fraction_ > 0) {
      SetFractionValue(fraction_ - 1);
    } else {
      SetFractionValue(maxFraction_);
      if (spinWithCarry_) SetwholeValue(whole_ - 1);
    }
  }
}

void TPriceEdit::UpdateMode() {
  separator_->setText(decimalMode_ ? "." : "'");
  setToolTip(decimalMode_ ? QString() : hint_);
}

void TPriceEdit::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  RenewLayout();
}

void TPriceEdit::RenewLayout() {
  const int fractionWidth =
      DigitCount(maxFraction_) * fractionBox_->fontMetrics().horizontalAdvance('8') + 4;
  // The whole box gets what the other parts leave. The 7 is the gaps of 2, 1 and 2 below plus 2 at
  // the right edge: at width 90 with a fraction box of 18, it gets 27 and the last spin button
  // ends at 88.
  const int wholeWidth =
      std::max(width() - 2 * kSpinWidth - kSeparatorWidth - 7 - fractionWidth, 1);
  const int top = frameWidth();
  const int h = std::max(height() - 2 * top, 1);
  int x = 2;
  wholeBox_->setGeometry(x, top, wholeWidth, h);
  x += wholeWidth + 1;
  wholeSpin_->setGeometry(x, top, kSpinWidth, h);
  x += kSpinWidth;
  separator_->setGeometry(x, top, kSeparatorWidth, h);
  x += kSeparatorWidth;
  fractionBox_->setGeometry(x, top, fractionWidth, h);
  x += fractionWidth + 2;
  fractionSpin_->setGeometry(x, top, kSpinWidth, h);
}

}  // namespace vx
