/*
 * Fills the set-ups menu from its item table, runs the chosen study on the active chart and starts
 * the companion programs. A study command wraps the chart box in a pane for the study code, shows
 * a wait cursor while it runs, then redraws the box and brings the status panels up to date. The
 * program commands share one launcher, made when first needed unless one was set before.
 */
#include "charts/shell/ui/MainSetups.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <exception>

#include "charts/panes/ui/ChartBoxStudy.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/programs/ui/QtProgramLauncher.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/SetupsMenu.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/studies/SetupStudyCommand.h"
#include "core/studies/StudyCatalogue.h"

namespace vx {

TMainSetups::TMainSetups(TVexorMainForm& main) : main_(main) {}

TMainSetups::~TMainSetups() = default;

void TMainSetups::BuildSetupsMenu() {
  QMenu* menu = main_.Menu(TMenuId::Setups);
  for (const TSetupsMenuItem& item : SetupsMenuItems()) {
    // The groups stand apart: after the erase item and before each heading.
    if (item.Kind == TSetupsItemKind::Heading) menu->addSeparator()->setVisible(item.Visible);
    QAction* a = menu->addAction(QString::fromStdString(item.Caption));
    a->setObjectName(QString::fromStdString(item.Name));
    a->setVisible(item.Visible);
    switch (item.Kind) {
      case TSetupsItemKind::Scanner:
        // This class is no QObject, so the main window serves as the connection's context. The
        // lambdas hold this, which must therefore live as long as the menu's commands can be
        // triggered.
        QObject::connect(a, &QAction::triggered, &main_,
                         [this] { StartScannerFromSetups(Launcher()); });
        break;
      case TSetupsItemKind::Erase:
        QObject::connect(a, &QAction::triggered, &main_, [this] { EraseCurrentStudy(); });
        menu->addSeparator();
        break;
      case TSetupsItemKind::Heading:
        break;  // no command
      case TSetupsItemKind::Study: {
        a->setData(item.Tag);
        const int tag = item.Tag;
        const std::string caption = item.Caption;
        QObject::connect(a, &QAction::triggered, &main_,
                         [this, tag, caption] { SetupStudyCommand(tag, caption); });
        break;
      }
    }
  }
}

// Returns NoPane without an active chart, and also when the study throws, because result keeps its
// starting value.
TSetupStudyResult TMainSetups::SetupStudyCommand(int tag, const std::string& caption) {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return TSetupStudyResult::NoPane;
  TChartBoxStudyPane pane(*box);
  // Qt stacks override cursors, so each set needs exactly one restore; the two functions are
  // handed over as a pair for that reason.
  const TBusyCursor hourglass{[] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); },
                              [] { QGuiApplication::restoreOverrideCursor(); }};
  TSetupStudyResult result = TSetupStudyResult::NoPane;
  try {
    static const TStudyCatalogue none;  // a main window made without the studies runs none
    result = RunSetupStudy(tag, caption, &pane,
                           main_.Services().Studies ? *main_.Services().Studies : none,
                           GetRootFolder() + GetDeskIniName(), &main_, hourglass);
  } catch (const std::exception& e) {
    // A failed scan is reported as any failed command is; the cursor is back already.
    ShowMessageBox(e.what());
  }
  // Reached after a failed study too, so the chart and the panels show whatever state the box was
  // left in.
  box->Refresh();
  // The panel shows the swing file again unless the new study has something to say.
  main_.ShowSwingFiles();
  // Has to follow ShowSwingFiles: both write the reference panel, and in the other order the swing
  // file's name would cover the title.
  main_.ShowStudyTitle();
  return result;
}

void TMainSetups::EraseCurrentStudy() {
  TVxChartBox* box = main_.ActiveChartBox();
  if (!box) return;
  // The study goes before the repaint below, which then draws the box without it.
  box->ClearStudy();
  main_.PrimarySwingsLabel->clear();
  // The study's title (or its "no hits") leaves the reference panel with it.
  main_.ShowSwingFiles();
  box->Refresh();
}

IProgramLauncher& TMainSetups::Launcher() {
  if (!launcher_) launcher_ = std::make_unique<TQtProgramLauncher>();
  return *launcher_;
}

// Replaces the launcher for later commands. After a null one, the next call of Launcher() makes
// the default again.
void TMainSetups::SetLauncher(std::unique_ptr<IProgramLauncher> launcher) {
  launcher_ = std::move(launcher);
}

// The program is searched for at each call, so the answer follows an installation or removal while
// the main window is open.
bool TMainSetups::PortfolioManagerAvailable() const { return !FindProgram("vxfolio").empty(); }

// This command and the trade scanner start the same program with the main window's handle and
// differ in the last argument.
void TMainSetups::PortfolioManagerCommand() {
  StartPortfolioManager(Launcher(), static_cast<int64_t>(main_.winId()), false);
}

void TMainSetups::TradeScannerCommand() {
  StartPortfolioManager(Launcher(), static_cast<int64_t>(main_.winId()), true);
}

}  // namespace vx
