#include "marketdata/dump/MarketDump.h"

#include <cstdint>
#include <cstdio>

#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

bool PrintItem(const char* display, const char* key) {
  std::printf("%s | %s\n", display, key);
  return true;
}

void PrintPeriodicity(int32_t p) {
  if (p > 32 && p < 127)
    std::printf("periodicity %c\n", static_cast<char>(p));
  else
    std::printf("periodicity %d\n", p);
}

}  // namespace

int DumpMarketFile(const char* type, const char* dir, const char* name, const char* tickInputs) {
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
  std::printf("result %d\n", count);
  if (count >= 0) {
    std::printf("format %d\nbars %d\nfirst %.0f\nlast %.0f\n", info.PriceFormat, info.BarCount,
                double(info.FirstDate), double(info.LastDate));
    std::printf("fields");
    for (int i = 0; i < 8; ++i) std::printf(" %d", info.Fields[i]);
    std::printf("\n");
    PrintPeriodicity(info.Periodicity);
    std::printf("highest %g\n", double(info.HighestPrice));
    TMktBarRec bar{};
    for (int32_t i = 0; i < count && MktReadBar(&bar); ++i)
      std::printf("%.6f %g %g %g %g %g %g\n", bar.DateTime, double(bar.Open), double(bar.High),
                  double(bar.Low), double(bar.Close), double(bar.Volume), double(bar.OpenInterest));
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
