#include "tools/fibprice/FibLevels.h"

namespace vx {

float FibLevel(TFibKind kind, bool up, bool percent, const TFibSwing& s, float r) {
  // The price the level is measured from and the signed move of one ratio unit.
  float from = s.P2, move = 0;
  switch (kind) {
    case TFibKind::Ret:
      move = up ? s.P1 - s.P2 : -(s.P2 - s.P1);
      break;
    case TFibKind::Exp:
      move = -(s.P1 - s.P2);
      break;
    case TFibKind::App:
      from = s.P3;
      move = up ? s.P2 - s.P1 : -(s.P1 - s.P2);
      break;
  }
  if (percent && s.P1 != 0) return from + r * from * move / s.P1;
  return from + r * move;
}

}  // namespace vx
