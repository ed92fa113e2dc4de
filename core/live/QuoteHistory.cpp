#include "core/live/QuoteHistory.h"

#include <charconv>
#include <cmath>

#include "marketdata/include/ostrel4.h"
#include "platform/quotes/server/DataFile.h"

namespace vx::quotes {

namespace {

// The value a price of the data library names: the data library hands single-precision values,
// whose binary noise would show in the quotes (12.34 became 12.3400001525879, a type-15 last
// price 1234.00001525879); the shortest decimal text of the single is read as a double.
double DecimalOf(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double d = value;
  std::from_chars(text, written.ptr, d);
  return d;
}

}  // namespace

bool ReadTxtHistory(const std::string& folder, const std::string& item,
                    const std::vector<std::string>& fields, std::vector<TBookRecord>& records,
                    std::string& error) {
  TMktInfoRec info{};
  const int32_t count = MktFileOpen("TXT", folder.c_str(), item.c_str(), &info);
  if (count < 0) {
    error = "cannot read " + item + " in " + folder + " (" + std::to_string(count) + ")";
    MktFileClose();
    return false;
  }
  // Which bar field each of the symbol's fields takes, and whether the file has it.
  std::vector<int> source;
  for (const auto& f : fields) {
    const int k = BarFieldIndex(f);
    source.push_back(k >= 0 && info.Fields[mfOpen + k] ? k : -1);
  }
  records.reserve(records.size() + std::size_t(count));
  TMktBarRec bar{};
  for (int32_t i = 0; i < count && MktReadBar(&bar); ++i) {
    const double v[6] = {DecimalOf(bar.Open),  DecimalOf(bar.High),   DecimalOf(bar.Low),
                         DecimalOf(bar.Close), DecimalOf(bar.Volume), DecimalOf(bar.OpenInterest)};
    TBookRecord r;
    r.Time = std::round(bar.DateTime * 86400.0) / 86400.0;  // records are timed to the second
    for (int k : source) r.Values.push_back(k >= 0 ? v[k] : std::nan(""));
    records.push_back(std::move(r));
  }
  MktFileClose();
  return true;
}

}  // namespace vx::quotes
