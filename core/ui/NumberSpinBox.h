// A number field with spin buttons that keeps what the user types: a letter or an emptied field
// stays as it was typed, to be refused by name when the dialog checks its fields (Problem),
// never dropped or put back to the last good value on the way. The arrows, the keys and the
// wheel step a number within the range.
#pragma once

#include <QAbstractSpinBox>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/NumberField.h"

namespace vx {

class TNumberSpinBox : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit TNumberSpinBox(QWidget* parent = nullptr);

  // The numbers the field takes (Whole: no fraction); a value shown later is kept inside it.
  void setRange(double minimum, double maximum, bool whole = true);
  double minimum() const { return range_.Min; }
  double maximum() const { return range_.Max; }
  const TNumberRange& Range() const { return range_; }
  void setSingleStep(double step) { step_ = step; }
  // Digits after the point of the values the field shows (0 for a whole number).
  void setDecimals(int decimals) { decimals_ = decimals; }
  int decimals() const { return decimals_; }
  // Shown after the number ("%"); typed text is read with or without it.
  void setSuffix(const QString& suffix) { suffix_ = suffix; }

  // Shows the value, brought inside the range.
  void setValue(double value);
  // Shows the value as it is, inside the range or not (a stored value the dialog will check).
  void showNumber(double value);
  // Shows the text as it stands (a typed text to be put right).
  void setText(const QString& text);
  // The number typed, without the suffix; nullopt when the text is none.
  std::optional<double> typedValue() const;
  // The typed text without the suffix.
  QString numberText() const;
  // Empty when the field holds a number of its range; otherwise the message naming the field.
  std::string Problem(std::string_view field) const;

  void stepBy(int steps) override;
  QSize sizeHint() const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  TNumberRange range_{1, 9999, true};
  double step_ = 1;
  int decimals_ = 0;
  QString suffix_;
};

}  // namespace vx
