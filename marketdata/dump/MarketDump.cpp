#include "marketdata/dump/MarketDump.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

bool PrintItem(const char* display, const char* key) {
  std::printf("%s | %s\n", display, key);
  return true;
}

void PrintPeriodicity(std::FILE* out, int32_t p) {
  if (p > 32 && p < 127)
    std::fprintf(out, "periodicity %c\n", static_cast<char>(p));
  else
    std::fprintf(out, "periodicity %d\n", p);
}

// The words a chart window uses for the same lines.
std::string SkippedText(const std::string& file, int32_t count, int32_t first, int32_t last) {
  std::string where;
  if (first > 0)
    where = count == 1 || first == last
                ? " (line " + std::to_string(first) + ")"
                : " (lines " + std::to_string(first) + (count == 2 ? " and " : " to ") +
                      std::to_string(last) + ")";
  return count == 1 ? "1 line of " + file + " could not be read and was left out" + where + "."
                    : std::to_string(count) + " lines of " + file +
                          " could not be read and were left out" + where + ".";
}

}  // namespace

int DumpMarketFile(const char* type, const char* dir, const char* name, const char* tickInputs,
                   std::FILE* out, std::FILE* err) {
  TMktInfoRec info{};
  if (tickInputs) {
    int bars = 0, day = 0, evening = 0, perDay = 0, extend = 0;
    std::sscanf(tickInputs, "%d,%d,%d,%d,%d", &bars, &day, &evening, &perDay, &extend);
    info.BarCount = bars;
    info.Fields[mtiIsDay] = uint8_t(day);
    info.Fields[mtiIsEvening] = uint8_t(evening);
    info.Fields[mtiIsBarsPerDay] = uint8_t(perDay);
    info.Fields[mtiExtendPct] = uint8_t(extend);
  }
  const int32_t count = MktFileOpen(type, dir, name, &info);
  std::fprintf(out, "result %d\n", count);
  if (count >= 0) {
    std::fprintf(out, "format %d\nbars %d\nfirst %.0f\nlast %.0f\n", info.PriceFormat,
                 info.BarCount, double(info.FirstDate), double(info.LastDate));
    std::fprintf(out, "fields");
    for (int i = 0; i < 8; ++i) std::fprintf(out, " %d", info.Fields[i]);
    std::fprintf(out, "\n");
    PrintPeriodicity(out, info.Periodicity);
    std::fprintf(out, "highest %g\n", double(info.HighestPrice));
    int32_t first = 0, last = 0;
    if (const int32_t skipped = MktFileSkipped(&first, &last); skipped > 0)
      std::fprintf(err, "%s\n",
                   SkippedText(std::string(dir) + "/" + name, skipped, first, last).c_str());
    TMktBarRec bar{};
    for (int32_t i = 0; i < count && MktReadBar(&bar); ++i)
      std::fprintf(out, "%.6f %g %g %g %g %g %g\n", bar.DateTime, double(bar.Open),
                   double(bar.High), double(bar.Low), double(bar.Close), double(bar.Volume),
                   double(bar.OpenInterest));
  }
  MktFileClose();
  return count < 0 ? 1 : 0;
}

int ListMarketItems(const char* type, const char* dir) {
  const int32_t result = MktGetItemList(type, dir, PrintItem);
  std::printf("result %d\n", result);
  return result < 0 ? 1 : 0;
}

}  // namespace vx
