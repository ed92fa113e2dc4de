#include "core/text/NumberField.h"

#include <cmath>

#include "core/text/ComUtils.h"
#include "core/text/NumberRounding.h"

namespace vx {

namespace {

// A range end as a user writes it: whole ends without decimals.
std::string NumberText(double value, int decimals) {
  return FormatFixed(value, 0, value == std::trunc(value) ? 0 : decimals);
}

std::string FieldName(const std::string& label) {
  std::string name;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] != '&') continue;
    name += label[i];
  }
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

std::string Trimmed(const std::string& text) {
  const size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

}  // namespace

std::string NumberRangeText(const TNumberFieldRange& range) {
  const std::string kind = range.Decimals > 0 ? "a number " : "a whole number ";
  const std::string low = NumberText(range.Min, range.Decimals);
  const std::string high = NumberText(range.Max, range.Decimals);
  return kind + (range.MinExcluded ? "above " + low + " up to " : "from " + low + " to ") + high;
}

std::optional<std::string> NumberFieldRefusal(const std::string& field, const std::string& text,
                                              const TNumberFieldRange& range) {
  const std::string typed = Trimmed(text);
  double value = 0;
  const bool number = TryStrToFloatAnySep(typed, value) && std::isfinite(value);
  const bool whole = number && value == std::trunc(value);
  const std::string enter = "enter " + NumberRangeText(range) + ".";
  const std::string name = FieldName(field);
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
