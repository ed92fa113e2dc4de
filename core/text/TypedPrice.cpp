/*
 * Turns a typed price into a value or into a message that refuses it. The checks run from the
 * plainest fault to the subtlest: a blank field, a text that cannot be read, a value a chart does
 * not show, and a value that stops being a price once written in the format's own form. The first
 * one that fails decides the message.
 */
#include "core/text/TypedPrice.h"

#include <utility>

#include "core/text/NumberField.h"

namespace vx {

std::string TypedPriceFault(std::string_view field, std::string_view text, double value,
                            TPriceSign sign) {
  const std::string fault = ChartPriceFault(value, sign);
  if (fault.empty()) return {};
  return std::string(field) + ": \"" + std::string(text) + "\" " + fault + ".";
}

TTypedPrice ReadTypedPrice(std::string_view field, const std::string& text, TPriceFormatCode code) {
  if (text.find_first_not_of(" \t") == std::string::npos) return {{}, EmptyFieldMessage(field)};
  const std::optional<double> value = ParsePrice(text, code);
  if (!value) return {{}, NotANumberMessage(field, text)};
  // Both searches find a character, since a text of blanks and tabs alone was refused above.
  const size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
  const std::string typed = text.substr(b, e - b + 1);
  if (std::string refusal = TypedPriceFault(field, typed, *value, TPriceSign::EitherSign);
      !refusal.empty())
    return {{}, std::move(refusal)};
  // The price is kept in the code's written form ("0.001" as "0.00" in hundredths), which must
  // be a price too.
  const std::string written = FormatPrice(code, false, false, float(*value));
  const std::optional<double> kept = ParsePrice(written, code);
  if (const std::string fault =
          kept ? ChartPriceFault(*kept, TPriceSign::EitherSign) : "is no price in its format";
      !fault.empty())
    return {{},
            std::string(field) + ": \"" + typed + "\" is written " + written +
                " in this price format, which " + fault + "."};
  // The value given back is the one read from the text; the written form decides only whether it
  // is refused.
  return {value, {}};
}

}  // namespace vx
