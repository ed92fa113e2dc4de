#include "platform/quotes/SentPrice.h"

#include <charconv>
#include <limits>

#include "platform/prices/ChartPriceRange.h"
#include "platform/quotes/QuoteService.h"

namespace vx::quotes {

std::string SentPriceFault(const std::string& what, const std::string& token, double& price) {
  const char* b = token.data();
  const char* e = b + token.size();
  const auto r = std::from_chars(b, e, price);
  if (token.empty() || r.ptr != e) return what + " \"" + token + "\" is not a number";
  if (r.ec == std::errc::result_out_of_range) {
    // Past a double either way: too small a number reads as 0, too large as no finite one.
    const auto exponent = token.find_first_of("eE");
    const bool tiny =
        exponent != std::string::npos && exponent + 1 < token.size() && token[exponent + 1] == '-';
    price = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  const std::string fault = ChartPriceFault(price);
  return fault.empty() ? std::string() : what + " " + token + " " + fault;
}

bool IsQuotePriceField(int field) {
  switch (field) {
    case qfOpen:
    case qfHigh:
    case qfLow:
    case qfLast:
    case qfYesterdayClose:
    case qfBid:
    case qfAsk:
    case qfSettle:
      return true;
    default:
      return false;
  }
}

}  // namespace vx::quotes
