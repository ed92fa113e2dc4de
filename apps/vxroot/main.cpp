// vxroot: lays out a root folder (folders, settings files, the empty tables), adds the demo
// portfolio, and prints tables.
//   vxroot layout ROOT     folders, VX.INI, VxDesk.Ini and the missing tables
//   vxroot demo ROOT       layout, then the portfolio "Demo" with the chart of the demo data, the
//                          workspace Groups/Demo/SP500.vxw showing it, opened at start, and the
//                          demo quote server's symbols in the quote list and the symbol history
//   vxroot dump FILE.cds   the field list and the rows of a table, tab-separated
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/ProgramHelp.h"
#include "utilities/rootsetup/DemoRoot.h"

namespace {

const char* const kUsage =
    "usage: vxroot layout ROOT | vxroot demo ROOT | vxroot dump FILE.cds\n"
    "  layout ROOT     folders, VX.INI, VxDesk.Ini and the missing tables\n"
    "  demo ROOT       layout, then the demo portfolio, workspace and quote list\n"
    "  dump FILE.cds   the field list and the rows of a table, tab-separated\n"
    "  --help          print this text and end\n";

enum class TCommand { Layout, Demo, Dump };

struct TOptions {
  TCommand Command;
  std::string Path;
};

std::optional<TOptions> ReadOptions(int argc, char** argv) {
  if (argc != 3) return std::nullopt;
  const std::string cmd = argv[1];
  if (cmd == "layout") return TOptions{TCommand::Layout, argv[2]};
  if (cmd == "demo") return TOptions{TCommand::Demo, argv[2]};
  if (cmd == "dump") return TOptions{TCommand::Dump, argv[2]};
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  for (int i = 1; i < argc; ++i) {
    if (vx::IsHelpOption(argv[i])) return vx::PrintHelp(kUsage);
    if (vx::IsLongOption(argv[i]))
      return vx::RefuseCommandLine("vxroot", vx::UnknownOption(argv[i]), kUsage);
  }
  const std::optional<TOptions> options = ReadOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return vx::kUsageStatus;
  }
  try {
    switch (options->Command) {
      case TCommand::Layout:
        return vx::LayOutRootFolder(options->Path, std::cout);
      case TCommand::Demo:
        return vx::LayOutDemoRoot(options->Path, std::cout);
      case TCommand::Dump:
        return vx::DumpTable(options->Path, std::cout);
    }
  } catch (const std::exception& e) {
    std::cerr << "vxroot: " << e.what() << '\n';
    return 1;
  }
  return 2;
}
