// vxquoted: the quote server that stands in for the live quote service on this machine.
//   vxquoted [--port N] [--port-file FILE] [--pace MS] DATAFILE
//       serves the data file on 127.0.0.1:N (7495; 0 picks a free port) and prints
//       "vxquoted: listening on 127.0.0.1:PORT"; --port-file writes the port into FILE;
//       --pace overrides the replay pace (0: no replay)
//   vxquoted ctl [--timeout SECONDS] HOST:PORT COMMAND [ARGUMENT...]
//       sends one control command and prints the answer (exit 0 when it was accepted); gives up
//       after SECONDS (5) without one
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/live/QuoteHistory.h"
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/NumberArgument.h"
#include "platform/cli/ProgramHelp.h"
#include "platform/quotes/ControlClient.h"
#include "platform/quotes/server/ServerProgram.h"

namespace vx {

namespace {

struct TOptions {
  bool Control = false;
  quotes::TServeOptions Serve;
  // ctl
  std::string Address;
  std::vector<std::string> Command;
  int TimeoutMs = 5000;
};

// The options; nothing when the command line is none of the usage's, with Fault saying why when
// a number or a value is at fault.
std::optional<TOptions> ParseOptions(const std::vector<std::string>& args, std::string& fault) {
  TOptions o;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "ctl") {
    o.Control = true;
    for (i = 1; i < args.size() && args[i] == "--timeout"; i += 2) {
      if (i + 1 >= args.size()) return fault = OptionWithoutValue(args[i]), std::nullopt;
      const auto seconds = ReadNumberArgument(args[i], args[i + 1], 0.001, 86400, fault);
      if (!seconds) return std::nullopt;
      o.TimeoutMs = int(std::ceil(*seconds * 1000));
    }
    if (args.size() < i + 2) return std::nullopt;
    o.Address = args[i];
    o.Command.assign(args.begin() + long(i) + 1, args.end());
    return o;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--port" || a == "--pace" || a == "--port-file") {
      if (i + 1 >= args.size()) return fault = OptionWithoutValue(a), std::nullopt;
      const std::string& v = args[++i];
      if (a == "--port-file") {
        o.Serve.PortFile = v;
        continue;
      }
      const auto n = ReadWholeArgument(a, v, 0, a == "--port" ? 65535 : 3600000, fault);
      if (!n) return std::nullopt;
      (a == "--port" ? o.Serve.Port : o.Serve.PaceMs) = int(*n);
    } else if (!a.empty() && a[0] != '-' && o.Serve.DataFile.empty()) {
      o.Serve.DataFile = a;
    } else {
      return std::nullopt;
    }
  }
  if (o.Serve.DataFile.empty()) return std::nullopt;
  return o;
}

const char* const kUsage =
    "usage: vxquoted [--port N] [--port-file FILE] [--pace MS] DATAFILE\n"
    "       vxquoted ctl [--timeout SECONDS] HOST:PORT COMMAND [ARGUMENT...]\n"
    "The quote server: serves DATAFILE on 127.0.0.1:N, or sends it one control command.\n"
    "  --port N             the port (7495; 0 picks a free one)\n"
    "  --port-file FILE     writes the port into FILE\n"
    "  --pace MS            the replay pace (0: no replay)\n"
    "  ctl                  sends COMMAND and prints the answer (status 0 when accepted)\n"
    "  --timeout SECONDS    how long ctl waits for the answer (5)\n"
    "  --help               print this text and end\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return kUsageStatus;
}

}  // namespace

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  // The words of a control command after its address are the server's, never options here.
  const bool control = argc > 1 && std::string(argv[1]) == "ctl";
  for (int i = 1; i < argc; ++i) {
    if (control && std::string(argv[i]) == "--timeout") {
      ++i;
      continue;
    }
    if (IsHelpOption(argv[i])) return PrintHelp(kUsage);
    const std::string a = argv[i];
    const bool known = !control && (a == "--port" || a == "--pace" || a == "--port-file");
    if (!known && IsLongOption(a)) return RefuseCommandLine("vxquoted", UnknownOption(a), kUsage);
    if (known) ++i;
    if (control && !IsLongOption(a) && i > 1) break;  // the address: the command follows
  }
  std::string fault;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), fault);
  if (!fault.empty()) return RefuseCommandLine("vxquoted", fault, kUsage);
  if (!options) return Usage();
  if (options->Control)
    return quotes::RunControl(options->Address, options->Command, options->TimeoutMs);
  return quotes::RunQuoteServer(options->Serve, quotes::ReadTxtHistory);
}
