#include "core/text/NumberField.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/ComUtils.h"
#include "core/text/NumberRounding.h"

namespace vx {

namespace {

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


// A range end as a user writes it: whole ends without decimals.
std::string NumberText(double value, int decimals) {
  return FormatFixed(value, 0, value == std::trunc(value) ? 0 : decimals);
}

}  // namespace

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
  if (!digits) return std::nullopt;
  const double v = std::strtod(plain.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string EmptyFieldMessage(std::string_view Field) {
  return std::string(Field) + " is empty: type a number.";
}

std::string NotANumberMessage(std::string_view Field, std::string_view Text) {
  return std::string(Field) + ": \"" + std::string(Trimmed(Text)) + "\" is not a number.";
}

std::string NumberFieldProblem(std::string_view Field, std::string_view Text,
                               const TNumberRange& Range) {
  const std::string field(Field);
  if (Trimmed(Text).empty()) return EmptyFieldMessage(Field);
  const std::optional<double> v = ReadNumberText(Text);
  if (!v) return NotANumberMessage(Field, Text);
  if (Range.Whole && *v != std::floor(*v)) return field + ": " + Shown(*v) + " is not a whole number.";
  if (*v < Range.Min - 1e-9 || *v > Range.Max + 1e-9)
    return field + ": " + Shown(*v) + " is outside " + Shown(Range.Min) + " to " + Shown(Range.Max) +
           ".";
  return {};
}

std::string FieldNameOf(std::string_view Caption) {
  std::string name;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') name += Caption[++i];
      continue;
    }
    name += Caption[i];
  }
  std::string_view t = Trimmed(name);
  if (!t.empty() && t.back() == ':') t = Trimmed(t.substr(0, t.size() - 1));
  return std::string(t);
}

std::string NumberRangeText(const TNumberFieldRange& range) {
  const std::string kind = range.Decimals > 0 ? "a number " : "a whole number ";
  const std::string low = NumberText(range.Min, range.Decimals);
  const std::string high = NumberText(range.Max, range.Decimals);
  return kind + (range.MinExcluded ? "above " + low + " up to " : "from " + low + " to ") + high;
}

std::optional<std::string> NumberFieldRefusal(const std::string& field, const std::string& text,
                                              const TNumberFieldRange& range) {
  const std::string typed(Trimmed(text));
  double value = 0;
  const bool number = TryStrToFloatAnySep(typed, value) && std::isfinite(value);
  const bool whole = number && value == std::trunc(value);
  const std::string enter = "enter " + NumberRangeText(range) + ".";
  const std::string name = FieldNameOf(field);
  if (!number || (range.Decimals == 0 && !whole))
    return name + ": \"" + typed + "\" is not " +
           (range.Decimals > 0 ? "a number" : "a whole number") + "; " + enter;
  const bool below = range.MinExcluded ? value <= range.Min : value < range.Min;
  if (below || value > range.Max) return name + ": " + typed + " is out of range; " + enter;
  return std::nullopt;
}

double NumberFieldValue(const std::string& text) {
  double value = 0;
  return TryStrToFloatAnySep(text, value) ? value : 0.0;
}

}  // namespace vx
