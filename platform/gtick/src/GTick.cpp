// The library's three calls. Nothing is raised across the boundary; bad input gives 0 bars.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/gtick/src/Sessions.h"
#include "platform/gtick/src/TickFile.h"
#include "platform/gtick/include/gtick/TickBars.h"

// C linkage keeps the names plain, so that they can be bound by name at run time; default
// visibility exports them even in a build that hides symbols.
#define GTICK_API extern "C" __attribute__((visibility("default")))

namespace {

using namespace vx::gtick;

constexpr int32_t kMostBars = 32766;  // the bar count is returned as int16

// Works on a half-allocated block, since free takes null. Clearing the pointers makes a second
// release harmless and lets GetTickBars refuse the block.
void ReleaseArrays(TickBars* b) {
  std::free(b->Dates);
  std::free(b->Times);
  std::free(b->Open);
  std::free(b->High);
  std::free(b->Low);
  std::free(b->Close);
  std::free(b->Volume1);
  std::free(b->Volume2);
  b->Dates = nullptr;
  b->Times = nullptr;
  b->Open = b->High = b->Low = b->Close = nullptr;
  b->Volume1 = b->Volume2 = nullptr;
  b->Capacity = 0;
}

// Sums in 64 bits and stops at the int32 limit: 2147483000 + 1000 gives 2147483647 instead of
// overflowing.
int32_t AddVolume(int32_t sum, int32_t volume) {
  return int32_t(std::min<int64_t>(int64_t(sum) + volume, INT32_MAX));
}

// Tells one bar from another. The session is part of it because both sessions number their own
// bars.
struct BarKey {
  int32_t date = 0;
  int32_t session = -1;
  int32_t bar = -1;
  bool operator==(const BarKey&) const = default;
};

// Makes one pass over the ticks and opens a bar whenever the key changes, so a stretch without
// ticks gives no bar. Dates needs one slot more than Capacity for the next date.
int16_t FillBars(const char* path, int32_t fromDate, int32_t toDate, TickBars* b) {
  const int32_t from = FullDate(fromDate);
  // A range that ends before it starts is taken as the single date fromDate.
  const int32_t to = std::max(FullDate(toDate), from);
  TickFile file;
  if (!file.Open(path)) {
    // Even without a file the next date moves past the range, so a caller's walk goes on.
    b->Dates[0] = NextDay(to);
    return 0;
  }
  const TickHeader& h = file.Header();
  const int32_t minutes = b->BarMinutes;
  const Session sessions[2] = {
      MakeSession(h.dayOpen, h.dayClose, b->DaySession == 0, minutes, b->ExtendPct),
      MakeSession(h.eveningOpen, h.eveningClose, b->EveningSession == 0, minutes, b->ExtendPct)};

  int64_t index = file.FirstOnOrAfter(from);
  Tick tick;
  float before = 0;  // the price before the tick, for the up/down split of the volume
  // The tick just before the range decides whether the first one inside it went up or down.
  bool haveBefore = index > 0 && file.ReadTick(index - 1, tick);
  if (haveBefore) before = tick.price;

  int32_t count = 0;
  int32_t next = 0;
  bool full = false;
  BarKey current;
  for (; index < file.TickCount(); ++index) {
    if (!file.ReadTick(index, tick)) break;
    if (FullDate(tick.date) > to) {
      next = tick.date;
      break;
    }
    // Prices 100, 101, 101, 99 with nothing before them put three volumes in Volume1 and the last
    // in Volume2. The price is remembered before the skips below, so ticks outside both sessions
    // count as the price before, too.
    const bool up = !haveBefore || tick.price >= before;
    before = tick.price;
    haveBefore = true;
    // Once full, the loop still reads on to find the first date after the range.
    if (full || FullDate(tick.date) < from) continue;
    BarKey key{tick.date, -1, -1};
    // The day session is tried first; a tick both would take goes there.
    for (int32_t s = 0; s < 2 && key.session < 0; ++s) {
      const int32_t bar = BarOfTick(sessions[s], minutes, tick.time);
      if (bar >= 0) key = {tick.date, s, bar};
    }
    if (key.session < 0) continue;
    const int32_t volume = std::max(tick.volume, 0);
    if (count == 0 || !(key == current)) {
      if (count == b->Capacity) {
        full = true;  // the arrays hold no more: the rest of the range is dropped
        continue;
      }
      current = key;
      b->Dates[count] = tick.date;
      b->Times[count] = BarStart(sessions[key.session], minutes, key.bar);
      b->Open[count] = b->High[count] = b->Low[count] = b->Close[count] = tick.price;
      b->Volume1[count] = b->Volume2[count] = 0;
      ++count;
    }
    // The tick that opened the bar passes here as well, which adds its volume.
    const int32_t i = count - 1;
    b->High[i] = std::max(b->High[i], tick.price);
    b->Low[i] = std::min(b->Low[i], tick.price);
    b->Close[i] = tick.price;
    int32_t& part = up ? b->Volume1[i] : b->Volume2[i];
    part = AddVolume(part, volume);
  }
  // Past the file's ticks the next date lies after its last date, so a caller walking dates
  // always moves forward.
  if (next == 0) next = NextDay(std::max(to, FullDate(h.lastDate)));
  // Within the array even when count equals Capacity, as Dates is allocated one longer.
  b->Dates[count] = next;
  return int16_t(count);
}

}  // namespace

// Overwrites the pointers without freeing them, so a block still holding arrays must go through
// FreeTickBars first.
GTICK_API void AllocateTickBars(TickBars* block, int32_t count) {
  if (!block) return;
  block->Dates = nullptr;
  block->Times = nullptr;
  block->Open = block->High = block->Low = block->Close = nullptr;
  block->Volume1 = block->Volume2 = nullptr;
  block->Capacity = 0;
  // A negative count becomes 0, which still leaves one slot for the next date.
  const std::size_t n = std::size_t(std::clamp(count, 0, kMostBars));
  block->Dates = static_cast<int32_t*>(std::calloc(n + 1, sizeof(int32_t)));
  block->Times = static_cast<int16_t*>(std::calloc(n + 1, sizeof(int16_t)));
  block->Open = static_cast<float*>(std::calloc(n + 1, sizeof(float)));
  block->High = static_cast<float*>(std::calloc(n + 1, sizeof(float)));
  block->Low = static_cast<float*>(std::calloc(n + 1, sizeof(float)));
  block->Close = static_cast<float*>(std::calloc(n + 1, sizeof(float)));
  block->Volume1 = static_cast<int32_t*>(std::calloc(n + 1, sizeof(int32_t)));
  block->Volume2 = static_cast<int32_t*>(std::calloc(n + 1, sizeof(int32_t)));
  if (!block->Dates || !block->Times || !block->Open || !block->High || !block->Low ||
      !block->Close || !block->Volume1 || !block->Volume2) {
    // All arrays or none: null pointers tell the caller that this failed, as nothing is returned.
    ReleaseArrays(block);
    return;
  }
  block->Capacity = int32_t(n);
}

GTICK_API int16_t GetTickBars(const char* path, int32_t fromDate, int32_t toDate, TickBars* block,
                              int32_t /*flags*/) {
  if (!block || !block->Dates || !block->Times || !block->Open || !block->High || !block->Low ||
      !block->Close || !block->Volume1 || !block->Volume2 || block->Capacity < 0)
    return 0;
  try {
    return FillBars(path, fromDate, toDate, block);
  } catch (...) {
    // Bars already begun are disowned by the 0 returned, and the next date still passes the range.
    block->Dates[0] = NextDay(std::max(FullDate(fromDate), FullDate(toDate)));
    return 0;
  }
}

// Frees the arrays only; the block itself stays the caller's.
GTICK_API void FreeTickBars(TickBars* block) {
  if (block) ReleaseArrays(block);
}
