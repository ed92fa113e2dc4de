// Candle classification and patterns, inside-bar and narrow-range flags, volatility flags.
#pragma once

#include <cstdint>

namespace vx::pennix {

// Classification of one bar.
struct Candle {
  std::uint8_t colour;  // 2 rising (close above open), 1 falling, 0 unchanged
  std::uint8_t size;    // 1 long, 0 small, 3 normal
  std::uint8_t upper;   // upper shadow: 1 long, 2 medium, 3 short
  std::uint8_t lower;   // lower shadow: 1 long, 2 medium, 3 short
};
static_assert(sizeof(Candle) == 4);

// The open, high, low and close series of one candle scan.
struct CandleBars {
  const float* open;
  const float* high;
  const float* low;
  const float* close;
  int count;
};

enum TCandlePattern {
  Hammer = 0,
  HangingMan,
  InvertedHammer,
  ShootingStar,
  EveningStar,
  MorningStar
};

// Classifies bars 0 .. count-1; thresholds are percents (long shadow, medium shadow,
// small body).
void classifyCandles(Candle* out, const CandleBars& bars, int longShadow, int mediumShadow,
                     int smallBody);
// Classifies bars from .. count-1 into out[0 ..]; the average body is still that of all bars.
void classifyCandles(Candle* out, const CandleBars& bars, int from, int longShadow,
                     int mediumShadow, int smallBody);
bool candlePattern(int pattern, const Candle* c, const CandleBars& bars, int a);
// Flags the pattern from s into out and answers the number of flags; -1 for a pattern
// outside 0-5. Only the bars the flags read are classified (from s - 2 on), so a caller that
// asks for the last bar of a series pays for the average body and three bars.
int candleScan(float* out, const CandleBars& bars, int pattern, int longShadow, int mediumShadow,
               int smallBody, int s);

bool insideBar(const float* high, const float* low, int i);
// Inside-bar flags from s.
void insideBarFlags(float* out, const float* high, const float* low, int count, int s);
// Zeros s .. s+n-2, then 1 where the range is strictly smaller than each of the n-1 before.
void narrowRangeFlags(float* out, const float* high, const float* low, int count, int n, int s);

// Volatility-ratio flags: s5 the ratio of the two volatilities from s, s6 NR-or-inside flags.
void volatilityFlags(const float* measured, const float* high, const float* low, float* s5,
                     float* s6, int count, int nrWindow, int shortLength, int longLength, int s);

}  // namespace pennix
