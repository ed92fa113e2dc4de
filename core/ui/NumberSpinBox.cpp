/*
 * Keeps no number apart from the text: reading parses what the line edit shows, and writing
 * replaces it. A step reads the text, moves the number and shows the result inside the range.
 * Problem checks that same text against the range and leaves it unchanged.
 */
#include "core/ui/NumberSpinBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace vx {

TNumberSpinBox::TNumberSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setAlignment(Qt::AlignRight);
}

void TNumberSpinBox::setRange(double minimum, double maximum, bool whole) {
  // The ends may come in either order, since std::clamp in setValue needs Min to be no greater
  // than Max. The text already shown is not brought into the new range.
  range_ = {std::min(minimum, maximum), std::max(minimum, maximum), whole};
}

void TNumberSpinBox::setValue(double value) {
  showNumber(std::clamp(value, range_.Min, range_.Max));
}

void TNumberSpinBox::showNumber(double value) {
  lineEdit()->setText(QString::number(value, 'f', range_.Whole ? 0 : decimals_) + suffix_);
}

void TNumberSpinBox::setText(const QString& text) { lineEdit()->setText(text); }

QString TNumberSpinBox::numberText() const {
  QString t = text().trimmed();
  if (!suffix_.isEmpty() && t.endsWith(suffix_)) t.chop(suffix_.size());
  return t;
}

std::optional<double> TNumberSpinBox::typedValue() const {
  return ReadNumberText(numberText().toStdString());
}

std::string TNumberSpinBox::Problem(std::string_view field) const {
  return NumberFieldRefusal(field, numberText().toStdString(), range_).value_or("");
}

void TNumberSpinBox::stepBy(int steps) {
  // A text that is no number steps from the nearest end of the range.
  const std::optional<double> now = typedValue();
  double v = now ? *now + steps * step_ : (steps > 0 ? range_.Min : range_.Max);
  // A fraction typed into a whole number field goes with the first step: 2.4 with a step of 1
  // gives 3.4, shown as 3.
  if (range_.Whole) v = std::round(v);
  setValue(v);
  selectAll();
}

QSize TNumberSpinBox::sizeHint() const {
  // Room for the longer of the two ends of the range, as a spin box of numbers has.
  const QSize frame = QAbstractSpinBox::sizeHint();
  const QFontMetrics metrics(font());
  int text = 0;
  for (double bound : {range_.Min, range_.Max})
    text = std::max(text, metrics.horizontalAdvance(
                              QString::number(bound, 'f', range_.Whole ? 0 : decimals_) + suffix_));
  return {frame.width() + text, frame.height()};
}

QAbstractSpinBox::StepEnabled TNumberSpinBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  const std::optional<double> v = typedValue();
  // Both ways stay open because stepBy can start from either end of the range.
  if (!v) return StepUpEnabled | StepDownEnabled;
  StepEnabled e = StepNone;
  // A number beyond an end can only step back: with a range of 1 to 9999, 12000 allows only down,
  // and a step of 1 gives 11999, which setValue brings to 9999.
  if (*v < range_.Max) e |= StepUpEnabled;
  if (*v > range_.Min) e |= StepDownEnabled;
  return e;
}

}  // namespace vx
