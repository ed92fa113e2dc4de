/*
 * Turns numbers sent as text into doubles and checks them against what the charts accept. Each
 * check returns an empty string when the value will do, else a reason that can be shown to the
 * sender. The Sent...Fault functions for prices, counts and plain numbers first read the token
 * through ReadSent and then apply their own limit, while RecordRangeFault compares the finished
 * values of one record with each other. A value read into an output argument is meant for use only
 * when the reason is empty.
 */
#include "platform/quotes/SentPrice.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/datetime/VxDateTime.h"
#include "platform/prices/ChartPriceRange.h"
#include "platform/quotes/QuoteService.h"

namespace vx::quotes {

namespace {

// Reads Token whole into Value; empty when it is a number, else why not. A number past a double
// either way is read as it would be taken: too small a one as 0, too large as no finite one.
std::string ReadSent(const std::string& what, const std::string& token, double& value) {
  const char* b = token.data();
  const char* e = b + token.size();
  // from_chars takes no leading blank or plus sign and ignores the locale. It stops at the first
  // character that doesn't fit, so "12x" is caught by the pointer falling short of the end.
  const auto r = std::from_chars(b, e, value);
  if (token.empty() || r.ptr != e) return what + " \"" + token + "\" is not a number";
  // from_chars leaves value untouched here, so it is set by hand from the sign of the exponent:
  // "1e-400" gives 0, "-1e400" minus infinity, which the callers' limits then judge.
  if (r.ec == std::errc::result_out_of_range) {
    const auto exponent = token.find_first_of("eE");
    const bool tiny =
        exponent != std::string::npos && exponent + 1 < token.size() && token[exponent + 1] == '-';
    const bool negative = token[0] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (negative) value = -value;
  }
  return {};
}

// A field of a record as a reason names it: "the volume", "the open interest", "the high".
std::string FieldName(const TBookSymbol& symbol, int field) {
  const std::string& name = symbol.Fields[std::size_t(field)];
  // Lowercasing alone would give "the openint".
  if (field == symbol.FieldIndex("OpenInt")) return "the open interest";
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return "the " + lower;
}

// NaN stands for a field the symbol lacks or the record is too short to hold. Comparisons with it
// are false, so the range checks pass over it.
double FieldOf(const TBookSymbol& symbol, const TBookRecord& record, const char* name) {
  const int field = symbol.FieldIndex(name);
  return field >= 0 && std::size_t(field) < record.Values.size()
             ? record.Values[std::size_t(field)]
             : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

std::string SentFieldFault(const TBookSymbol& symbol, int field, const std::string& token,
                           double& value) {
  const std::string what = FieldName(symbol, field);
  const bool count = field == symbol.FieldIndex("Volume") || field == symbol.FieldIndex("OpenInt");
  return count ? SentCountFault(what, token, value) : SentPriceFault(what, token, value);
}

std::string HighLowFault(double high, double low) {
  // Written as a negation so that NaN on either side passes, as do equal values.
  if (!(high < low)) return {};
  return "the high " + ReasonNumber(high) + " is below the low " + ReasonNumber(low);
}

std::string RecordRangeFault(const TBookSymbol& symbol, const TBookRecord& record) {
  const double high = FieldOf(symbol, record, "High"), low = FieldOf(symbol, record, "Low");
  // Comes first: with high and low crossed, any open or close would be blamed instead.
  if (std::string fault = HighLowFault(high, low); !fault.empty()) return fault;
  for (const char* name : {"Open", "Close"}) {
    const double price = FieldOf(symbol, record, name);
    // Each side counts alone: with no high and a low of 100, an open of 98 is still refused. The
    // open is tried before the close, and only the first fault is reported.
    if (!(price > high || price < low)) continue;
    const std::string what = FieldName(symbol, symbol.FieldIndex(name)) + " " + ReasonNumber(price);
    return price > high ? what + " is above the high " + ReasonNumber(high)
                        : what + " is below the low " + ReasonNumber(low);
  }
  return {};
}

std::string SentPriceFault(const std::string& what, const std::string& token, double& price) {
  if (std::string fault = ReadSent(what, token, price); !fault.empty()) return fault;
  const std::string fault = ChartPriceFault(price);
  // Quotes the token as sent, not the double read from it, so the sender recognizes it.
  return fault.empty() ? std::string() : what + " " + token + " " + fault;
}

std::string SentCountFault(const std::string& what, const std::string& token, double& value) {
  if (std::string fault = ReadSent(what, token, value); !fault.empty()) return fault;
  const std::string fault = ChartCountFault(value);
  return fault.empty() ? std::string() : what + " " + token + " " + fault;
}

std::string SentNumberFault(const std::string& what, const std::string& token, double& value) {
  if (std::string fault = ReadSent(what, token, value); !fault.empty()) return fault;
  // Refuses the infinity ReadSent gives for "1e999", and also "inf" and "nan", which from_chars
  // reads as numbers.
  return std::isfinite(value) ? std::string() : what + " " + token + " is not a finite number";
}

std::string SentDateFault(const std::string& date, double time, const std::string& symbol,
                          double newest) {
  // The limit day itself is still accepted, and an earlier date is not refused here however old it
  // is.
  if (std::isnan(newest) || time <= newest + kMostDaysAhead) return {};
  return "the date " + date + " is more than a year after the last bar of " + symbol + " (" +
         std::to_string(ToYyyymmdd(newest)) + ")";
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

// Trade time, tick, net and net percent are in neither this list nor the price list, so a caller
// that needs them checked must do it separately.
bool IsQuoteCountField(int field) {
  switch (field) {
    case qfVolume:
    case qfOpenInterest:
    case qfTradeSize:
    case qfBidSize:
    case qfAskSize:
      return true;
    default:
      return false;
  }
}

}  // namespace vx::quotes
