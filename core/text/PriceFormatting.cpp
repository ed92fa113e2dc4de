#include "core/text/PriceFormatting.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/text/ComUtils.h"
#include "core/text/Fractions.h"
#include "core/text/NumberRounding.h"

namespace vx {

namespace {

std::optional<double> ReadDecimal(const std::string& text) {
  double value = 0.0;
  if (!TryStrToFloatAnySep(text, value)) return {};
  return value;
}

// A run of digits after an optional sign, as a number (a whole part too long for an integer
// still reads, to be refused by its size); nothing when the text is not one.
std::optional<double> UnsignedNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty()) return {};
  for (char c : text)
    if (c < '0' || c > '9') return {};
  double value = 0.0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return {};
  return value;
}

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

// Blanks before the first digit go (also one between the sign and the digit); the last
// character always stays.
std::string StripLeadingBlanks(const std::string& text) {
  std::string out;
  bool digitSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digitSeen = true;
    if (!digitSeen && c == ' ' && i + 1 < text.size()) continue;
    out += c;
  }
  return out;
}

// Codes 100 and 1000 write (and read) whole hundreds and thousands.
double ScaleOfCode(TPriceFormatCode code) {
  return code == 100 ? 100.0 : code == 1000 ? 1000.0 : 1.0;
}

// The denominator of a tick count typed without "/": the 2000ths of code -24 count as such.
int32_t TickDenominator(TPriceFormatCode code) {
  return code == -24 ? 2000 : PriceFormatDenominator(code);
}

std::string Whole4(double whole) { return FormatFixed(whole, 4, 0); }

std::string FormatNegativeCode(TPriceFormatCode code, bool ticksOnly, float value) {
  const bool tickCode = code >= -6 && code <= -1;
  const bool fineCode = IsFineFractionFormat(code);
  if (!tickCode && !fineCode && code != -11 && code != -24) return {};
  if (!std::isfinite(value)) return FormatFixed(value, 0, 0);  // damaged data: shown, never counted
  const double a = std::fabs(static_cast<double>(value));
  double whole = std::trunc(a);
  double frac = a - whole;
  if (!fineCode && ticksOnly) {
    whole = 0.0;
    frac = a;
  }
  // A text that shows zero carries no minus sign.
  auto sign = [&](bool zero) { return value < 0 && !zero ? std::string("-") : std::string(); };

  if (tickCode) {
    const int32_t d = PriceFormatDenominator(code);
    double ticks = RoundHalfEven(frac * d);
    if (ticks == d) {
      ticks = 0.0;
      whole += 1.0;
    }
    std::string tickText = FormatFixed(ticks, 0, 0);
    if (code <= -4 && tickText.size() < 2) tickText.insert(0, "0");
    return sign(whole == 0.0 && ticks == 0.0) + Whole4(whole) + kTickMark + tickText;
  }
  if (code == -11) return sign(whole == 0.0) + Whole4(whole) + kTickMark;
  if (code == -24) {
    const std::string ticks = FormatFixed(2000.0 * frac, 4, 0);
    const bool zero = whole == 0.0 && ticks.find_first_not_of(" 0") == std::string::npos;
    return sign(zero) + Whole4(whole) + kTickMark + ticks;
  }

  // Fine fractions: whole part and a reduced fraction.
  if (value == 0.0f) return "0";
  int32_t d = PriceFormatDenominator(code);
  if (frac < 1.0 / (2.0 * d)) return sign(whole == 0.0) + Whole4(whole);
  int32_t n = static_cast<int32_t>(RoundHalfEven(frac * d));
  ReduceFraction(n, d);
  if (n == d) {
    n = 0;
    whole += 1.0;
  }
  if (n == 0) return sign(whole == 0.0) + Whole4(whole);
  const std::string fraction = std::to_string(n) + "/" + std::to_string(d);
  if (whole == 0.0) return sign(false) + fraction;
  return sign(false) + Whole4(whole) + " " + fraction;
}

}  // namespace

int32_t PriceFormatDenominator(TPriceFormatCode code) {
  switch (code) {
    case 0:
      return 1;
    case 1:
      return 10;
    case 2:
      return 100;
    case 3:
      return 1000;
    case 4:
      return 10000;
    default:
      break;
  }
  if (code <= -1 && code >= -8) return 1 << -code;
  return 10;
}

bool IsFineFractionFormat(TPriceFormatCode code) { return code == -7 || code == -8; }

std::string StripCharacter(char ch, const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ch) out += c;
  return out;
}

std::string FormatPrice(TPriceFormatCode code, bool keepLeadingBlanks, bool ticksOnly,
                        float value) {
  // First to the nearest 1/10000, so that a value a hair off a tick writes as that tick.
  const double scaled = static_cast<double>(value) * 10000.0;
  if (std::fabs(scaled) < 9.0e18) value = static_cast<float>(RoundHalfEven(scaled) / 10000.0);

  std::string text;
  if (code < 0) {
    text = FormatNegativeCode(code, ticksOnly, value);
  } else {
    switch (code) {
      case 0:
        text = FormatFixed(value, 6, 0);
        break;
      case 1:
        text = FormatFixed(value, 6, 1);
        break;
      case 2:
        text = FormatFixed(value, 7, 2);
        break;
      case 3:
        text = FormatFixed(value, 8, 3);
        break;
      case 4:
        text = FormatFixed(value, 9, 4);
        break;
      case 100:
        text = FormatFixed(value / 100.0, 4, 0);
        break;
      case 1000:
        text = FormatFixed(value / 1000.0, 4, 0);
        break;
      default:
        text = FormatFixed(value, 9, 4);
        break;
    }
  }
  return keepLeadingBlanks ? text : StripLeadingBlanks(text);
}

std::optional<double> ParsePrice(const std::string& text, TPriceFormatCode code) {
  std::string s = Trim(text);
  if (s.empty()) return {};
  // The sign of a text written with its leading blanks kept stands apart ("-  12`16"): it is
  // not the blank that ends the whole part.
  if (s[0] == '-') s.erase(1, s.find_first_not_of(' ', 1) - 1);
  const double scale = ScaleOfCode(code);
  if (s.find('.') != std::string::npos) {
    const std::optional<double> value = ReadDecimal(StripCharacter(' ', s));
    if (!value) return {};
    return *value * scale;
  }

  // Whole part and fraction: split at the tick mark (the 2000ths of code -24 follow it after a
  // blank), else at the first blank; a lone "a/b" is a fraction.
  std::string wholeText, fracText;
  size_t cut = s.find(kTickMark);
  if (cut == std::string::npos) cut = s.find(' ');
  if (cut != std::string::npos) {
    wholeText = s.substr(0, cut);
    fracText = StripCharacter(' ', s.substr(cut + 1));
  } else if (s.find('/') != std::string::npos) {
    fracText = s;
  } else {
    wholeText = s;
  }

  double fraction = 0.0;
  const size_t slash = fracText.find('/');
  if (slash != std::string::npos) {
    const std::optional<double> n = UnsignedNumber(fracText.substr(0, slash));
    const std::optional<double> d = UnsignedNumber(fracText.substr(slash + 1));
    if (!n || !d || *d == 0.0) return {};
    fraction = *n / *d;
  } else if (!fracText.empty()) {
    const std::optional<double> ticks = UnsignedNumber(fracText);
    if (!ticks) return {};
    fraction = *ticks / TickDenominator(code);
  }
  double whole = 0.0;
  if (cut != std::string::npos || slash == std::string::npos) {  // not a lone fraction
    const std::optional<double> w = UnsignedNumber(wholeText);
    if (!w) return {};
    whole = *w;
  }
  const double sum = whole + fraction;
  return (s[0] == '-' ? -sum : sum) * scale;
}

}  // namespace vx
