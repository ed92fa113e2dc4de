#include "marketdata/dump/MarketDump.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "marketdata/leftout/SkippedLines.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/prices/AbsentPrices.h"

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
  uint8_t before[8];
  std::memcpy(before, info.Fields, sizeof before);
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
    const std::string path = std::string(dir) + "/" + name;
    // The bars as a chart takes them: a file without closes is none, and the prices a file does
    // not give are taken from those it gives.
    const TGivenPrices given = GivenPricesOf(info.Fields, before);
    if (!given.Close) {
      std::fprintf(err, "%s\n", NoClosesText(path, info.Fields).c_str());
      MktFileClose();
      return 1;
    }
    // In the words a chart window uses for the same lines. A file of no bar is refused, as a
    // chart refuses it: what was read is nothing.
    const TSkippedLines skipped = AskSkippedLines(MktFileLeftOut);
    if (count == 0) {
      std::fprintf(err, "%s\n", NoBarsReadText(path, skipped).c_str());
      MktFileClose();
      return 1;
    }
    if (const std::string told = SkippedLinesText(path, skipped); !told.empty())
      std::fprintf(err, "%s\n", told.c_str());
    TMktBarRec bar{};
    for (int32_t i = 0; i < count && MktReadBar(&bar); ++i) {
      FillAbsentPrices(bar, given);
      std::fprintf(out, "%.6f %g %g %g %g %g %g\n", bar.DateTime, double(bar.Open),
                   double(bar.High), double(bar.Low), double(bar.Close), double(bar.Volume),
                   double(bar.OpenInterest));
    }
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
