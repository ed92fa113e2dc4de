/*
 * Cuts a session's hours into bars, and maps tick times to bar indexes and indexes back to start
 * times. Session does not hold the bar length, so each call needs the same barMinutes. Zero bars
 * means no session.
 */
#include "platform/gtick/src/Sessions.h"

namespace vx::gtick {

namespace {
constexpr int32_t kDayMinutes = 24 * 60;
int32_t MinuteOf(int32_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }
}  // namespace

Session MakeSession(int32_t openHHMM, int32_t closeHHMM, bool used, int32_t barMinutes,
                    int32_t extendPct) {
  Session s;
  if (!used || barMinutes < 1) return s;
  s.openMinute = MinuteOf(openHHMM);
  s.length = MinuteOf(closeHHMM) - s.openMinute;
  if (s.length < 0) s.length += kDayMinutes;
  if (s.length <= 0) return Session{};  // also HHMM values that are no times
  s.bars = (s.length + barMinutes - 1) / barMinutes;
  const int32_t rest = s.length % barMinutes;
  // 405 minutes in 60-minute bars leave a rest of 45: at 80 percent 4500 < 4800 drops the seventh
  // bar, at 75 it stays.
  if (rest > 0 && s.bars > 1 && rest * 100 < extendPct * barMinutes) --s.bars;
  return s;
}

int32_t BarOfTick(const Session& s, int32_t barMinutes, int32_t timeHHMMSS) {
  if (s.bars == 0) return -1;
  const int32_t second = timeHHMMSS / 10000 * 3600 + timeHHMMSS / 100 % 100 * 60 + timeHHMMSS % 100;
  int32_t offset = (second - s.openMinute * 60) % (kDayMinutes * 60);
  if (offset < 0) offset += kDayMinutes * 60;
  if (offset > s.length * 60) return -1;
  const int32_t bar = offset / (barMinutes * 60);
  // The close tick, or one in a joined short bar, can compute an index past the last.
  return bar < s.bars ? bar : s.bars - 1;
}

int16_t BarStart(const Session& s, int32_t barMinutes, int32_t bar) {
  const int32_t minute = (s.openMinute + bar * barMinutes) % kDayMinutes;
  return int16_t(minute / 60 * 100 + minute % 60);
}

}  // namespace gtick
