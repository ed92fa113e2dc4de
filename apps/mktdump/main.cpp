// mktdump: opens vendor data through the market data library and prints what it reads.
//   mktdump open TYPE DIR NAME   the result, the info record and one line per bar
//   mktdump open TYPE DIR NAME BARS,DAY,EVENING,PERDAY,EXTEND
//                                the same with tick-bar inputs (bars per day or bar minutes,
//                                day session, evening session, bars-per-day flag, extend %)
//   mktdump list TYPE DIR        each item's display name and key, then the result
#include <cstdio>
#include <cstring>

#include "marketdata/dump/MarketDump.h"
#include "platform/cli/ProgramHelp.h"

namespace {

const char* const kUsage =
    "usage: mktdump open TYPE DIR NAME [BARS,DAY,EVENING,PERDAY,EXTEND]\n"
    "       mktdump list TYPE DIR\n"
    "  open   the result, the info record and one line per bar of a data file\n"
    "  list   each item's display name and key of a data folder, then the result\n"
    "  --help print this text and end\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (vx::IsHelpOption(argv[i])) return vx::PrintHelp(kUsage);
    if (vx::IsLongOption(argv[i]))
      return vx::RefuseCommandLine("mktdump", vx::UnknownOption(argv[i]), kUsage);
  }
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "open") == 0)
    return vx::DumpMarketFile(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
  if (argc == 4 && std::strcmp(argv[1], "list") == 0) return vx::ListMarketItems(argv[2], argv[3]);
  std::fputs(kUsage, stderr);
  return vx::kUsageStatus;
}
