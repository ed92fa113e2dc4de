// cdsedit: the table editor. It opens in the root's db folder.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "apps/cdsedit/Options.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/SaveLeftovers.h"
#include "core/ui/PictureFile.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ReportingApplication.h"
#include "platform/cli/FileSizeLimit.h"
#include "platform/cli/ProgramHelp.h"
#include "utilities/cdsedit/TableFiles.h"
#include "utilities/cdsedit/ui/Form1.h"

int main(int argc, char** argv) {
  vx::LetWritesPastTheFileSizeLimitFail();
  const vx::TCdsEditOptions options = vx::ReadCdsEditOptions(argc, argv);
  if (!options.Refused.empty())
    return vx::RefuseCommandLine("cdsedit", options.Refused, vx::CdsEditUsage());
  if (options.Help) {
    std::fputs(vx::CdsEditUsage(), stdout);
    return 0;
  }
  vx::InitRootFolder(argc, argv);
  // The table asked for is there, or the start says so and goes no further.
  std::string table;
  if (!options.Open.empty()) {
    std::string why;
    table = vx::TableToOpen(vx::GetDbFolder(), options.Open, why);
    if (table.empty()) {
      std::fprintf(stderr, "cdsedit: %s\n", why.c_str());
      return 1;
    }
  }
  vx::TReportingApplication app(argc, argv);
  vx::TQtMessagePrompt prompt;
  const vx::TMessagePromptScope usePrompt(prompt);
  // Before any table is read: a table a killed program was writing in place is put back whole,
  // and what killed saves left goes (or is kept and named).
  const std::string leftovers = vx::ClearSaveLeftovers();
  vx::TForm1 form(vx::GetDbFolder());
  form.show();
  if (!leftovers.empty())
    QTimer::singleShot(0, &form, [&leftovers] { vx::ShowMessageBox(leftovers); });
  // The table opens once the window stands, from the event loop: a wait for another program's
  // hold of the tables, or the message of a table refused, shows over it.
  if (!table.empty()) QTimer::singleShot(0, &form, [&form, &table] { form.OpenTableFile(table); });
  // The picture is of the window in front: a message or a wait over the window, which it ends;
  // its caption goes to the error stream.
  if (!options.Screenshot.empty())
    QTimer::singleShot(800, &form, [&form, &options] {
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* shown = modal ? modal : &form;
      try {
        vx::SavePicture(shown->grab().toImage(), QString::fromStdString(options.Screenshot));
        std::fprintf(stderr, "screenshot %s \"%s\"\n", options.Screenshot.c_str(),
                     shown->windowTitle().toLocal8Bit().constData());
        // Every event loop ends, a message box's too.
        QCoreApplication::exit(0);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        QCoreApplication::exit(1);
      }
    });
  return app.exec();
}
