// mktdump: opens vendor data through the market data library and prints what it reads.
//   mktdump open TYPE DIR NAME   the result, the info record and one line per bar
//   mktdump open TYPE DIR NAME BARS,DAY,EVENING,PERDAY,EXTEND
//                                the same with tick-bar inputs (bars per day or bar minutes,
//                                day session, evening session, bars-per-day flag, extend %)
//   mktdump list TYPE DIR        each item's display name and key, then the result
#include <cstdio>
#include <cstring>

#include "marketdata/dump/MarketDump.h"

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "open") == 0)
    return vx::DumpMarketFile(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
  if (argc == 4 && std::strcmp(argv[1], "list") == 0) return vx::ListMarketItems(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: mktdump open TYPE DIR NAME [BARS,DAY,EVENING,PERDAY,EXTEND]\n"
               "       mktdump list TYPE DIR\n");
  return 2;
}
