// The main window's "&Setups" submenu of the chart menu (the set-up studies on the active chart,
// "Erase current item", the scanner) and the commands that start the portfolio manager.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <exception>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxStudy.h"
#include "core/settings/Folders.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/MessagePrompt.h"
#include "charts/programs/ui/QtProgramLauncher.h"
#include "core/studies/SetupStudyCommand.h"
#include "charts/window/SetupsMenu.h"
#include "core/studies/StudyCatalogue.h"

namespace vx {

void TVexorMainForm::BuildSetupsMenu() {
  QMenu* menu = Menu(TMenuId::Setups);
  for (const TSetupsMenuItem& item : SetupsMenuItems()) {
    // The groups stand apart: after the erase item and before each heading.
    if (item.Kind == TSetupsItemKind::Heading) menu->addSeparator()->setVisible(item.Visible);
    QAction* a = menu->addAction(QString::fromStdString(item.Caption));
    a->setObjectName(QString::fromStdString(item.Name));
    a->setVisible(item.Visible);
    switch (item.Kind) {
      case TSetupsItemKind::Scanner:
        connect(a, &QAction::triggered, this, [this] { StartScannerFromSetups(Launcher()); });
        break;
      case TSetupsItemKind::Erase:
        connect(a, &QAction::triggered, this, [this] { EraseCurrentStudy(); });
        menu->addSeparator();
        break;
      case TSetupsItemKind::Heading:
        break;  // no command
      case TSetupsItemKind::Study: {
        a->setData(item.Tag);
        const int tag = item.Tag;
        const std::string caption = item.Caption;
        connect(a, &QAction::triggered, this,
                [this, tag, caption] { SetupStudyCommand(tag, caption); });
        break;
      }
    }
  }
}

TSetupStudyResult TVexorMainForm::SetupStudyCommand(int tag, const std::string& caption) {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return TSetupStudyResult::NoPane;
  TChartBoxStudyPane pane(*box);
  const TBusyCursor hourglass{[] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); },
                              [] { QGuiApplication::restoreOverrideCursor(); }};
  TSetupStudyResult result = TSetupStudyResult::NoPane;
  try {
    static const TStudyCatalogue none;  // a main window made without the studies runs none
    result = RunSetupStudy(tag, caption, &pane, services_.Studies ? *services_.Studies : none,
                           GetRootFolder() + GetDeskIniName(), this, hourglass);
  } catch (const std::exception& e) {
    // A failed scan is reported as any failed command is; the cursor is back already.
    ShowMessageBox(e.what());
  }
  box->Refresh();
  // The panel shows the swing file again unless the new study has something to say.
  ShowSwingFiles();
  ShowStudyTitle();
  return result;
}

void TVexorMainForm::EraseCurrentStudy() {
  TVxChartBox* box = ActiveChartBox();
  if (!box) return;
  box->ClearStudy();
  PrimarySwingsLabel->clear();
  // The study's title (or its "no hits") leaves the reference panel with it.
  ShowSwingFiles();
  box->Refresh();
}

// ---- Other programs ----

IProgramLauncher& TVexorMainForm::Launcher() {
  if (!launcher_) launcher_ = std::make_unique<TQtProgramLauncher>();
  return *launcher_;
}

void TVexorMainForm::SetLauncher(std::unique_ptr<IProgramLauncher> launcher) {
  launcher_ = std::move(launcher);
}

bool TVexorMainForm::PortfolioManagerAvailable() const { return !FindProgram("vxfolio").empty(); }

void TVexorMainForm::PortfolioManagerCommand() {
  StartPortfolioManager(Launcher(), static_cast<int64_t>(winId()), false);
}

void TVexorMainForm::TradeScannerCommand() {
  StartPortfolioManager(Launcher(), static_cast<int64_t>(winId()), true);
}

}  // namespace vx
