#include "marketdata/src/readers/QLKFile.h"

namespace vx::mkt {

int32_t QlkFormatCode(int32_t code) {
  if (code <= 0) return code;
  switch (code) {
    case 15:
      return 15;
    case 16:
      return 66;
    case 21:
      return 10;
    case 22:
      return 100;
    case 31:
    case 32:
    case 33:
    case 35:
      return -8;
    case 36:
      return -6;
    case 37:
      return -5;
    case 38:
      return -3;
    default:
      break;
  }
  if (code <= 10) return -code;
  if (code <= 20) return code - 10;
  return code;
}

int32_t QLKFile::MapVendorCode(int32_t code) const { return QlkFormatCode(code); }

namespace {

bool Traded(float high, float low, float close) { return high != 0 || low != 0 || close != 0; }

}  // namespace

bool QLKFile::TakesLine() {
  if (Traded(Current.high, Current.low, Current.close)) {
    lastClose_ = Current.close;
    return true;
  }
  // Intraday: a line without prices after a traded bar is a flat bar at the last close, a minute
  // without trades. A minute whose traded line follows had trades: that line is its bar. Any
  // other line without prices is no bar.
  if (Periodicity != 'I' || lastClose_ == 0) return false;
  if (LaterLineOfItsTime([](const LineValues& v) { return Traded(v.high, v.low, v.close); }))
    return false;
  Current.open = Current.high = Current.low = Current.close = lastClose_;
  return true;
}

void QLKFile::RestartLines() {
  CQGFile::RestartLines();
  lastClose_ = 0;
}

}  // namespace mkt
