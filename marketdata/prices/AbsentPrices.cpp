#include "marketdata/prices/AbsentPrices.h"

#include <algorithm>
#include <vector>

namespace vx {

TGivenPrices GivenPricesOf(const uint8_t fields[8], const uint8_t before[8]) {
  if (std::equal(fields, fields + 8, before) ||
      std::all_of(fields, fields + 8, [](uint8_t f) { return f == 0; }))
    return {};
  return {fields[mfOpen] != 0, fields[mfHigh] != 0, fields[mfLow] != 0, fields[mfClose] != 0};
}

std::string NoClosesText(const std::string& path, const uint8_t fields[8]) {
  static const char* const kNames[8] = {"date", "time",   "open",   "high",
                                        "low",  "close", "volume", "open interest"};
  std::vector<std::string> named;
  for (int f = 0; f < 8; ++f)
    if (fields[f]) named.emplace_back(kNames[f]);
  std::string held;
  for (std::size_t i = 0; i < named.size(); ++i)
    held += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
  const std::string which =
      named.size() == 1 ? "its one field is the " + held : "its fields are the " + held;
  return "The data file \"" + path + "\" gives no closes (" + which +
         "): a chart stands on its closes, so its bars are not read.";
}

void FillAbsentPrices(TMktBarRec& bar, const TGivenPrices& given) {
  if (!given.Close) return;
  if (!given.Open) bar.Open = bar.Close;
  if (!given.High) {
    bar.High = std::max(bar.Open, bar.Close);
    if (given.Low) bar.High = std::max(bar.High, bar.Low);
  }
  if (!given.Low) {
    bar.Low = std::min(bar.Open, bar.Close);
    if (given.High) bar.Low = std::min(bar.Low, bar.High);
  }
}

}  // namespace vx
