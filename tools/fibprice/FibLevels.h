// The price levels of the Fibonacci price tools at a ratio r of a swing, in singles as the
// chart holds prices: retracements of the swing P1 -> P2, expansions beyond P2, and alternate
// projections of the swing P1 -> P2 from a third point P3. In range mode the level moves r times
// the swing's range; in percent mode r times the swing's change in percent of P1, applied to the
// price it starts from. A swing starting at 0 has no percent change: its level is the range
// mode's.
#pragma once

namespace vx {

enum class TFibKind { Ret, Exp, App };

struct TFibSwing {
  float P1 = 0, P2 = 0, P3 = 0;
};

// Down tools project downward (RET from a low to a high, EXP from a high, APP from a high).
float FibLevel(TFibKind kind, bool up, bool percent, const TFibSwing& swing, float ratio);

}  // namespace vx
