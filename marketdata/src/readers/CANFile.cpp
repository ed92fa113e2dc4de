/*
 * Sets up blank-separated intraday files: the date takes columns 1 to 3, so the time is column 4.
 */
#include "marketdata/src/readers/CANFile.h"

namespace vx::mkt {

int32_t CANFile::SetUpLayout(const std::string&) {
  Keys.Delimit.assign(1, ' ');
  ReadKeyLine();
  SetColumns({1, 4, 6, 7, 8, 9, 0, 0});
  DateSpansThree = true;
  Periodicity = 'I';
  Keys.DtFormat = 4;
  Keys.TiFormat = 2;
  return 0;
}

}  // namespace mkt
