#include "core/text/TypedPrice.h"

#include "core/text/NumberField.h"
#include "platform/prices/ChartPriceRange.h"

namespace vx {

TTypedPrice ReadTypedPrice(std::string_view field, const std::string& text, TPriceFormatCode code) {
  if (text.find_first_not_of(" \t") == std::string::npos) return {{}, EmptyFieldMessage(field)};
  const std::optional<double> value = ParsePrice(text, code);
  if (!value) return {{}, NotANumberMessage(field, text)};
  const size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
  const std::string typed = std::string(field) + ": \"" + text.substr(b, e - b + 1) + "\" ";
  if (const std::string fault = ChartPriceFault(*value, TPriceSign::EitherSign); !fault.empty())
    return {{}, typed + fault + "."};
  // The price is kept in the code's written form ("0.001" as "0.00" in hundredths), which must
  // be a price too.
  const std::string written = FormatPrice(code, false, false, float(*value));
  const std::optional<double> kept = ParsePrice(written, code);
  if (const std::string fault =
          kept ? ChartPriceFault(*kept, TPriceSign::EitherSign) : "is no price in its format";
      !fault.empty())
    return {{}, typed + "is written " + written + " in this price format, which " + fault + "."};
  return {value, {}};
}

}  // namespace vx
