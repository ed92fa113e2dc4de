// vxfolio: the portfolio manager and set-up scanner. The root folder comes from "--root", VX_ROOT
// or the program's own folder, as for the main program; the services are made here, each by the
// layer that implements it.
#include "analysis/ui/ProgramIndicators.h"
#include "apps/vxfolio/Options.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/SaveLeftovers.h"
#include "core/settings/Vxini.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ReportingApplication.h"
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/ProgramHelp.h"

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  const vx::TVxfolioCommandLine line = vx::ReadVxfolioOptions(argc, argv);
  if (!line.Refused.empty())
    return vx::RefuseCommandLine("vxfolio", line.Refused, vx::VxfolioUsage());
  if (line.Help) return vx::PrintHelp(vx::VxfolioUsage());
  vx::TVxfolioOptions options = line.Options;
  vx::InitRootFolder(argc, argv);
  vx::TReportingApplication app(argc, argv);
  // Every part reaches the user through the program's own message windows.
  vx::TQtMessagePrompt prompt;
  const vx::TMessagePromptScope usePrompt(prompt);

  // Before the settings and the tables are read: a file a killed program (this user's or another
  // of the group's) was writing in place is put back whole, and what killed saves left goes (or
  // is kept and named).
  options.StartMessage = vx::ClearSaveLeftovers();

  vx::TServices services;
  services.Settings.Load();
  vx::ReportSettingsNotices();
  vx::TProgramIndicators indicators;
  indicators.Provide(services);
  return vx::RunVxfolio(options, services);
}
