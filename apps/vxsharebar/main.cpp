// vxsharebar: a feed program of the shared-memory bar feed, for trying and testing the main
// program's side. It writes one bar record into the current user's record array and tells the
// main program its kind and index.
//   vxsharebar [--kind N] [--no-notify] [--socket NAME] INDEX SYMBOL INTERVAL KEY yyyymmdd hhmm
//              OPEN HIGH LOW CLOSE [VOLUME [OPENINTEREST]]
// The packed date and time (kinds 0 to 2) and the date-time (kinds 3 and up) both come from
// yyyymmdd and hhmm. --socket names the main program's socket (the user's "VX_BAR_UPDATE-<uid>"
// when absent). Exit 0 when the main program took the bar, 3 when none listens, 4 when the socket
// is another user's, 5 when the main program listens but the bar did not reach it (no room for
// it while a message box stands), 2 on bad arguments (a bar that is none included, with the
// reason), 1 when the array cannot be had.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/NumberArgument.h"
#include "platform/cli/ProgramHelp.h"
#include "platform/sharebar/ui/FeedProgram.h"

namespace vx {

namespace {

// The options; nothing when the command line is none of the usage's, with Fault saying why when
// the kind is no number of its range.
std::optional<sharebar::TFeedOptions> ParseOptions(int argc, char** argv, std::string& fault) {
  sharebar::TFeedOptions o;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
      const auto kind = ReadWholeArgument("--kind", argv[++i], 0, 4294967295LL, fault);
      if (!kind) return std::nullopt;
      o.Kind = uint32_t(*kind);
    } else if (std::strcmp(argv[i], "--socket") == 0 && i + 1 < argc) {
      o.Socket = argv[++i];
    } else if (std::strcmp(argv[i], "--no-notify") == 0) {
      o.Notify = false;
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (args.size() < 10 || args.size() > 12) return std::nullopt;
  sharebar::TFeedBarText& b = o.Bar;
  b.Index = args[0], b.Symbol = args[1], b.Interval = args[2], b.Key = args[3];
  b.Date = args[4], b.Time = args[5];
  b.Values.assign(args.begin() + 6, args.end());
  return o;
}

const char* const kUsage =
    "usage: vxsharebar [--kind N] [--no-notify] [--socket NAME] INDEX SYMBOL INTERVAL KEY\n"
    "                  yyyymmdd hhmm OPEN HIGH LOW CLOSE [VOLUME [OPENINTEREST]]\n"
    "Writes one bar into record INDEX of the shared bar feed and tells the main program.\n"
    "  --kind N         the kind of the record's date and time\n"
    "  --no-notify      the main program is not told\n"
    "  --socket NAME    the main program's socket\n"
    "  --help           print this text and end\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return kUsageStatus;
}

}  // namespace

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (IsHelpOption(a)) return PrintHelp(kUsage);
    if (IsLongOption(a) && a != "--kind" && a != "--socket" && a != "--no-notify")
      return RefuseCommandLine("vxsharebar", UnknownOption(a), kUsage);
  }
  std::string fault;
  const auto options = ParseOptions(argc, argv, fault);
  if (!fault.empty()) return RefuseCommandLine("vxsharebar", fault, kUsage);
  if (!options) return Usage();
  return sharebar::RunFeedProgram(*options);
}
