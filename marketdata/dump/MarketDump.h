// What the market data library reads, printed on standard output through its C interface (the
// program mktdump): a data file's open result, info record and bars, or a folder's item list.
#pragma once

#include <cstdio>

namespace vx {

// Opens NAME of vendor TYPE in DIR and prints "result N", then (when opened) the info record and
// one line per bar: "date-time open high low close volume open-interest". TickInputs, when not
// null, is "BARS,DAY,EVENING,PERDAY,EXTEND": the tick-bar inputs of the info record (bars per day
// or bar minutes, day session, evening session, bars-per-day flag, extend %). Lines of the file
// that were no bars are told on err with why: "1 line of DIR/NAME could not be read and was left
// out (line 12).", "2 lines of DIR/NAME were out of date order and were left out (lines 7 and
// 9)." and the like, as a chart and the scanner tell them. The bars are printed as a chart takes
// them: the prices a file does not give taken from those it gives (FillAbsentPrices); a file that
// gives no closes prints no bar, and why on err (NoClosesText), as a chart refuses it; so does a
// file that holds no bar, naming the lines left out (NoBarsReadText). 0 when it opened and its
// bars were printed, 1 when it holds none to print.
int DumpMarketFile(const char* type, const char* dir, const char* name, const char* tickInputs,
                   std::FILE* out = stdout, std::FILE* err = stderr);

// Each item of DIR of vendor TYPE as "display | key", then "result N". 0 unless N is negative.
int ListMarketItems(const char* type, const char* dir);

}  // namespace vx
