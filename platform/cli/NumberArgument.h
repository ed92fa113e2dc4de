// The numbers of a program's command line: read whole and within their range, or refused with
// the argument's name ("--bars \"abc\" is not a whole number", "--bars -5 is outside its range
// (1 to 2147483647)"), never read as 0, cut to fit or taken in part ("12x" is no number).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

inline std::string ArgumentRange(double least, double most) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.10g to %.10g)", least, most);
  return text;
}

// A whole number from Least to Most; Fault says why not.
inline std::optional<long long> ReadWholeArgument(std::string_view name, std::string_view text,
                                                  long long least, long long most,
                                                  std::string& fault) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  if (text.empty() || r.ptr != end ||
      (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
    fault = std::string(name) + " \"" + std::string(text) + "\" is not a whole number";
    return std::nullopt;
  }
  if (r.ec == std::errc::result_out_of_range || value < least || value > most) {
    fault = std::string(name) + " " + std::string(text) + " is outside its range (" +
            std::to_string(least) + " to " + std::to_string(most) + ")";
    return std::nullopt;
  }
  return value;
}

// A number (a decimal fraction too) from Least to Most; Fault says why not.
inline std::optional<double> ReadNumberArgument(std::string_view name, std::string_view text,
                                                double least, double most, std::string& fault) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  if (text.empty() || r.ptr != end ||
      (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) || std::isnan(value)) {
    fault = std::string(name) + " \"" + std::string(text) + "\" is not a number";
    return std::nullopt;
  }
  if (r.ec == std::errc::result_out_of_range || !(value >= least && value <= most)) {
    fault = std::string(name) + " " + std::string(text) + " is outside its range " +
            ArgumentRange(least, most);
    return std::nullopt;
  }
  return value;
}

}  // namespace vx
