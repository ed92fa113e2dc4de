// An edit box holding one price text of a price-format code.
#pragma once

#include <QLineEdit>
#include <cstdint>

namespace vx {

class TSimplePriceEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int Code READ Code WRITE SetCode)

 public:
  explicit TSimplePriceEdit(QWidget* parent = nullptr);

  int32_t Code() const { return code_; }
  void SetCode(int32_t code) { code_ = code; }
  // Shows the price text of value; the tick mark shows as a blank.
  void SetPrice(int32_t code, float value);
  double GetPrice() const;

  // Keeps what a price text may hold: digits; one blank, one '.' and one '/'; a '-' in front.
  // cursor moves back by the characters dropped before it.
  static QString FilterPriceText(const QString& text, int& cursor);

 private:
  int32_t code_ = 1;
};

}  // namespace vx
