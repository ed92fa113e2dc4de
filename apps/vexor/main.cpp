// vexor: the main program. Its command line is read first; then the application object, the
// program-wide settings and the services, each made by the layer that implements it, which the
// main window hands down to every window it opens.
#include <cstdlib>
#include <string>

#include "analysis/alerts/ui/ProgramAlerts.h"
#include "analysis/formulas/ui/ProgramFormulas.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/shell/ui/ProgramStart.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/studies/StudyCatalogue.h"
#include "core/swings/ui/frmSwingUpdate.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ReportingApplication.h"
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/NumberArgument.h"
#include "platform/cli/ProgramHelp.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "studies/setups/ui/InstallSetupStudies.h"
#include "studies/swinganalysis/ui/SwingStudyWindows.h"

namespace {

const char* const kUsage =
    "usage: vexor [--root DIR] [--screenshot FILE.png [--after-ms MS] [--menu CAPTION]\n"
    "             [--action CAPTION]] [Qt options]\n"
    "The main program on the root folder (--root DIR, else VX_ROOT, else the folder above the\n"
    "program's bin folder).\n"
    "  --root DIR             the root folder\n"
    "  --screenshot FILE.png  save a picture of the main window once it is painted, then end\n"
    "  --after-ms MS          when the picture is taken after the start (1500; 0 to 3600000)\n"
    "  --menu CAPTION         open the menu of this caption before the picture\n"
    "  --action CAPTION       run the menu item of this caption before the picture\n"
    "  --help                 print this text and end\n"
    "Arguments with one '-' (-platform NAME, -style NAME, ...) are Qt's own.\n";

// The options, or why the command line is refused (empty: read).
struct TCommandLine {
  vx::TVexorOptions Options;
  bool Help = false;
  std::string Refused;
};

TCommandLine ReadOptions(int argc, char** argv) {
  TCommandLine c;
  vx::TVexorOptions& o = c.Options;
  for (int i = 1; i < argc && c.Refused.empty(); ++i) {
    const std::string a = argv[i];
    const bool takesValue = a == "--root" || a == "--screenshot" || a == "--after-ms" ||
                            a == "--menu" || a == "--action";
    if (vx::IsHelpOption(a)) {
      c.Help = true;
    } else if (takesValue && i + 1 >= argc) {
      c.Refused = vx::OptionWithoutValue(a);
    } else if (a == "--root") {
      o.Root = argv[++i];
    } else if (a.rfind("--root=", 0) == 0) {
      o.Root = a.substr(7);
    } else if (a == "--screenshot") {
      o.Screenshot = QString::fromLocal8Bit(argv[++i]);
    } else if (a == "--after-ms") {
      // Up to an hour; a number that is none, or past that, is refused with its name.
      if (const auto ms = vx::ReadWholeArgument(a, argv[++i], 0, 3600000, c.Refused))
        o.AfterMs = int(*ms);
    } else if (a == "--menu") {
      o.Menu = QString::fromLocal8Bit(argv[++i]);
    } else if (a == "--action") {
      o.Action = QString::fromLocal8Bit(argv[++i]);
    } else if (vx::IsLongOption(a)) {
      c.Refused = vx::UnknownOption(a);
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  const TCommandLine line = ReadOptions(argc, argv);
  if (!line.Refused.empty()) return vx::RefuseCommandLine("vexor", line.Refused, kUsage);
  if (line.Help) return vx::PrintHelp(kUsage);
  const vx::TVexorOptions& options = line.Options;
  vx::InitRootFolder(options.Root);
  vx::TReportingApplication app(argc, argv);
  // Every part reaches the user through the program's own message windows.
  vx::TQtMessagePrompt prompt;
  const vx::TMessagePromptScope usePrompt(prompt);

  vx::TServices services;
  // The program-wide settings of VX.INI ("Snap to bar", the snap weight, live bar count, ...).
  services.Settings.Load();
  // The quote service's connection-status window, made at the start-up step of the main window
  // (and going after it, whose quote records use its client).
  vx::TQuoteStatusWindow quoteStatus;
  services.QuoteStatus = &quoteStatus;
  vx::TSwingWindows swingWindows;
  swingWindows.Provide(services);
  vx::TSwingStudyWindows swingStudies;
  swingStudies.Provide(services);
  vx::TProgramIndicators indicators;
  indicators.Provide(services);
  vx::TStudyCatalogue studies;
  vx::InstallSetupStudies(studies);
  vx::TProgramFormulas formulas(vx::SetupFormulaStudies());
  formulas.Provide(services, studies);
  services.Studies = &studies;
  vx::TProgramAlerts alerts(vx::SetupFormulaStudies(), services.MyAlerts);
  services.Alerts = &alerts;
  return vx::RunVexor(options, services);
}
