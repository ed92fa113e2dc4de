/*
 * Checks typed text in stages: trim it, read it as a plain decimal, then test it for wholeness and
 * against the range, and return a message at the first stage that fails. The same reader serves
 * the check and the final value, so both see the same number. NumberFieldValue turns unreadable
 * text into 0, so the refusal has to be asked first.
 */
#include "core/text/NumberField.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/NumberRounding.h"

namespace vx {

namespace {

// The result is a view into the argument and is valid just as long as that text.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The shortest text of a bound or a typed value: 9999, 0.1, 2.5.
std::string Shown(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A range end as a user writes it: whole ends without decimals, others with the range's
// decimals or, without them, as short as they are exact.
std::string EndText(double value, int decimals) {
  // With two decimals, 5 is shown as "5" but 0.5 as "0.50".
  if (decimals <= 0 || value == std::trunc(value)) return Shown(value);
  return FormatFixed(value, 0, decimals);
}

// The limits are the defaults of TNumberRange, so moving one end is enough to make a field
// bounded.
bool Bounded(const TNumberRange& range) { return range.Min > -1e300 || range.Max < 1e300; }

}  // namespace

// Copies the accepted characters into a plain text with '.' as the point. "1,5" gives 1.5, and so
// "1,000" gives 1, not a thousand; a second separator, an exponent or an inner blank refuses the
// text.
std::optional<double> ReadNumberText(std::string_view Text) {
  std::string_view s = Trimmed(Text);
  std::string plain;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) plain += s[i++];
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      plain += c;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
      plain += '.';
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or point gets this far without a digit; "5." and ".5" are accepted.
  if (!digits) return std::nullopt;
  const double v = std::strtod(plain.c_str(), nullptr);
  // A long enough run of digits overflows to infinity, which is no usable value.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string EmptyFieldMessage(std::string_view Field) {
  return std::string(Field) + " is empty: type a number.";
}

std::string NotANumberMessage(std::string_view Field, std::string_view Text) {
  return std::string(Field) + ": \"" + std::string(Trimmed(Text)) + "\" is not a number.";
}

std::string FieldNameOf(std::string_view Caption) {
  std::string name;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      // A doubled '&' stands for a literal one: "R&&D:" becomes "R&D".
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') name += Caption[++i];
      continue;
    }
    name += Caption[i];
  }
  std::string_view t = Trimmed(name);
  if (!t.empty() && t.back() == ':') t = Trimmed(t.substr(0, t.size() - 1));
  return std::string(t);
}

std::string NumberRangeText(const TNumberRange& range) {
  const std::string kind = range.Whole ? "a whole number " : "a number ";
  const std::string low = EndText(range.Min, range.Decimals);
  const std::string high = EndText(range.Max, range.Decimals);
  return kind + (range.MinExcluded ? "above " + low + " up to " : "from " + low + " to ") + high;
}

std::optional<std::string> NumberFieldRefusal(std::string_view field, std::string_view text,
                                              const TNumberRange& range) {
  const std::string name = FieldNameOf(field);
  const std::string enter = Bounded(range) ? "enter " + NumberRangeText(range) + "." : "";
  const std::string_view typed = Trimmed(text);
  if (typed.empty())
    return Bounded(range) ? name + " is empty: " + enter : EmptyFieldMessage(name);
  const std::optional<double> value = ReadNumberText(typed);
  // Wholeness is judged on the value, not the spelling, so "2.0" passes as whole.
  const bool whole = value && *value == std::trunc(*value);
  if (!value || (range.Whole && !whole)) {
    const std::string kind = range.Whole ? "a whole number" : "a number";
    return name + ": \"" + std::string(typed) + "\" is not " + kind +
           (enter.empty() ? "." : "; " + enter);
  }
  // Included ends allow 1e-9 of slack for binary rounding. An excluded lower end is compared
  // exactly, since slack there would let the end itself through.
  const bool below = range.MinExcluded ? *value <= range.Min : *value < range.Min - 1e-9;
  if (below || *value > range.Max + 1e-9)
    return name + ": " + std::string(typed) + " is out of range; " + enter;
  return std::nullopt;
}

double NumberFieldValue(std::string_view text) { return ReadNumberText(text).value_or(0.0); }

}  // namespace vx
