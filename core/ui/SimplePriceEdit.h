// An edit box holding one price text of a price-format code. What is typed stays as typed: a
// text that is no price is refused by name when the dialog checks it (Problem), never trimmed
// into another number on the way.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
  // The price typed; nothing when Problem refuses the text.
  std::optional<double> GetPrice() const;
  // Empty when the text is a price a chart shows; otherwise the message naming the field.
  std::string Problem(std::string_view field) const;

  // Keeps what a price text may hold: digits; one blank, one '.' and one '/'; a '-' in front.
  // cursor moves back by the characters dropped before it.
  static QString FilterPriceText(const QString& text, int& cursor);
  // A price text: not empty, with a digit, and nothing FilterPriceText would drop.
  static bool IsPriceText(const QString& text);

 private:
  int32_t code_ = 1;
};

}  // namespace vx
