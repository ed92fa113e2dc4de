// Tick-bar libraries that miss a function or misbehave, built once per fault.
#include <cstdint>

#include "platform/gtick/include/gtick/TickBars.h"

#define API extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_frees = 0;
}  // namespace

API int32_t FaultyFreeCount() { return g_frees; }

#ifndef FAULT_NO_ALLOCATE
namespace {
int32_t g_dates[2];
int16_t g_times[2];
float g_prices[4][2];
int32_t g_volumes[2][2];
}  // namespace

API void AllocateTickBars(TickBars* b, int32_t) {
  b->Dates = g_dates;
  b->Times = g_times;
  b->Open = g_prices[0];
  b->High = g_prices[1];
  b->Low = g_prices[2];
  b->Close = g_prices[3];
  b->Volume1 = g_volumes[0];
  b->Volume2 = g_volumes[1];
  b->Capacity = 1;
}
#endif

#ifndef FAULT_NO_GET
// Never moves on: no bars and the same date to ask for next.
API int16_t GetTickBars(const char*, int32_t from, int32_t, TickBars* b, int32_t) {
  b->Dates[0] = from;
  return 0;
}
#endif

#ifndef FAULT_NO_FREE
API void FreeTickBars(TickBars*) { ++g_frees; }
#endif
