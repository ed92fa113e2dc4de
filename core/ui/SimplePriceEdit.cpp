/*
 * Typed text is left alone and judged only when asked. The filter serves twice: it shapes the text
 * SetPrice shows, and IsPriceText accepts only text it would leave unchanged.
 */
#include "core/ui/SimplePriceEdit.h"

#include "core/text/NumberField.h"
#include "core/text/PriceFormatting.h"
#include "core/text/TypedPrice.h"

namespace vx {

TSimplePriceEdit::TSimplePriceEdit(QWidget* parent) : QLineEdit(parent) {}

// With "1a.25" and the cursor at 3, the "a" goes, giving "1.25" and cursor 2. Characters dropped
// at or after the cursor do not move it.
QString TSimplePriceEdit::FilterPriceText(const QString& text, int& cursor) {
  QString out;
  int droppedBeforeCursor = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    bool keep = false;
    // isDigit also accepts digits of other scripts; the bound keeps ASCII ones.
    if (c.isDigit() && c.unicode() < 128)
      keep = true;
    else if (c == ' ' || c == '.' || c == '/')
      keep = !out.contains(c);
    else if (c == '-')
      keep = out.isEmpty();  // a negative price (a spread) stays negative
    if (keep)
      out += c;
    else if (i < cursor)
      ++droppedBeforeCursor;
  }
  cursor = qBound(0, cursor - droppedBeforeCursor, static_cast<int>(out.size()));
  return out;
}

void TSimplePriceEdit::SetPrice(int32_t code, float value) {
  code_ = code;
  QString text = QString::fromStdString(FormatPrice(code, false, false, value));
  text.replace(QChar(kTickMark), QChar(' '));
  int cursor = static_cast<int>(text.size());
  setText(FilterPriceText(text, cursor));
}

bool TSimplePriceEdit::IsPriceText(const QString& text) {
  const QString t = text.trimmed();
  int cursor = 0;
  bool digit = false;
  for (const QChar c : t) digit = digit || (c.isDigit() && c.unicode() < 128);
  return digit && FilterPriceText(t, cursor) == t;
}

// Checks run from empty, through malformed, to what ReadTypedPrice refuses for this code; the
// first that fails names the problem.
std::string TSimplePriceEdit::Problem(std::string_view field) const {
  if (text().trimmed().isEmpty()) return EmptyFieldMessage(field);
  if (!IsPriceText(text())) return NotANumberMessage(field, text().toStdString());
  return ReadTypedPrice(field, text().toStdString(), code_).Refusal;
}

std::optional<double> TSimplePriceEdit::GetPrice() const {
  return ReadTypedPrice("Price", text().toStdString(), code_).Value;
}

}  // namespace vx
