// mktdump: opens vendor data through the market data library and prints what it reads.
//   mktdump open TYPE DIR NAME   the result, the info record and one line per bar
//   mktdump open TYPE DIR NAME BARS,DAY,EVENING,PERDAY,EXTEND
//                                the same with tick-bar inputs (bars per day or bar minutes,
//                                day session, evening session, bars-per-day flag, extend %)
//   mktdump list TYPE DIR        each item's display name and key, then the result
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "marketdata/dump/MarketDump.h"
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/NumberArgument.h"
#include "platform/cli/ProgramHelp.h"

namespace {

const char* const kUsage =
    "usage: mktdump open TYPE DIR NAME [BARS,DAY,EVENING,PERDAY,EXTEND]\n"
    "       mktdump list TYPE DIR\n"
    "  open   the result, the info record and one line per bar of a data file\n"
    "  list   each item's display name and key of a data folder, then the result\n"
    "  --help print this text and end\n";

// Why the tick-bar inputs "BARS,DAY,EVENING,PERDAY,EXTEND" are none the info record takes: five
// whole numbers, the bars a day or bar minutes above 0, the three flags 0 or 1 and the extend
// percent a byte. Empty when they are.
std::string TickInputsFault(const std::string& text) {
  static const struct {
    const char* Name;
    long long Least, Most;
  } kInputs[] = {{"BARS", 1, 2147483647}, {"DAY", 0, 1}, {"EVENING", 0, 1}, {"PERDAY", 0, 1},
                 {"EXTEND", 0, 255}};
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == ',')
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  if (parts.size() != std::size(kInputs))
    return "the tick-bar inputs \"" + text + "\" are not the five BARS,DAY,EVENING,PERDAY,EXTEND";
  std::string fault;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!vx::ReadWholeArgument(kInputs[i].Name, parts[i], kInputs[i].Least, kInputs[i].Most,
                               fault))
      return fault;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  for (int i = 1; i < argc; ++i) {
    if (vx::IsHelpOption(argv[i])) return vx::PrintHelp(kUsage);
    if (vx::IsLongOption(argv[i]))
      return vx::RefuseCommandLine("mktdump", vx::UnknownOption(argv[i]), kUsage);
  }
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "open") == 0) {
    if (argc == 6)
      if (const std::string fault = TickInputsFault(argv[5]); !fault.empty())
        return vx::RefuseCommandLine("mktdump", fault, kUsage);
    return vx::DumpMarketFile(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
  }
  if (argc == 4 && std::strcmp(argv[1], "list") == 0) return vx::ListMarketItems(argv[2], argv[3]);
  std::fputs(kUsage, stderr);
  return vx::kUsageStatus;
}
