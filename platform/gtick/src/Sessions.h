// Which session and which bar of it a tick falls in.
#pragma once

#include <cstdint>

namespace vx::gtick {

struct Session {
  int32_t openMinute = 0;  // minute of the day the session opens
  int32_t length = 0;      // minutes; 0 when the session is not used
  int32_t bars = 0;        // bars the session is divided into
};

// A session from its HHMM open and close. A close before the open runs across midnight; an
// open equal to the close, an unused session or a bar length below 1 give no bars. A short last
// bar joins the bar before when it is shorter than extendPct percent of a bar.
Session MakeSession(int32_t openHHMM, int32_t closeHHMM, bool used, int32_t barMinutes,
                    int32_t extendPct);

// The bar index of a tick (time HHMMSS) within the session, or -1 when it lies outside. A tick
// at the close belongs to the last bar.
int32_t BarOfTick(const Session& s, int32_t barMinutes, int32_t timeHHMMSS);

// The HHMM start of a session's bar.
int16_t BarStart(const Session& s, int32_t barMinutes, int32_t bar);

}  // namespace gtick
