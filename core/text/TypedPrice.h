// A price a user types, in the forms of a price-format code, held to what a chart shows: every
// reader of a typed price takes it through here, so that no text it cannot read becomes 0 and no
// price the chart cannot show is saved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/PriceFormatting.h"
#include "platform/prices/ChartPriceRange.h"

namespace vx {

// The price of a typed text, or the message that refuses it naming the field: empty, none of
// the code's forms ("Price: \"12x\" is not a number."), or no price a chart shows (its size from
// 1e-06 to 1e+09, a spread's price below 0 too).
struct TTypedPrice {
  std::optional<double> Value;
  std::string Refusal;  // empty when Value holds the price
};
TTypedPrice ReadTypedPrice(std::string_view field, const std::string& text, TPriceFormatCode code);

// The refusal of Value, read from what the field shows as Text, when it is no price a chart
// shows ("High: \"2000000000.00\" is outside what a chart shows (from 1e-06 to 1e+09)."); empty
// when it is one. For a field that reads its text by other rules than a code's forms.
std::string TypedPriceFault(std::string_view field, std::string_view text, double value,
                            TPriceSign sign);

}  // namespace vx
