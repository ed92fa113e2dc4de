#include "portfolio/ui/VxfolioProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/dates/HolidayList.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/PictureFile.h"
#include "platform/table/TableLock.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/ui/frmVxfolio.h"

namespace vx {

int RunVxfolio(const TVxfolioOptions& Options, const TServices& Services) {
  if (!Services.ATRSeries) {
    std::fprintf(stderr, "vxfolio: made without the ATRSeries service\n");
    return 1;
  }
  QCoreApplication::setApplicationName(QStringLiteral("vxfolio"));
  LoadHolidayList();
  const bool scanMode = IsScanCommandLine(Options.Arguments);
  int status = 0;
  bool pictured = false;
  std::unique_ptr<TfrmVxfolio> main;
  // The picture of the window on show, its caption on the error stream; then the program ends.
  // A modal window in front is the one on show: the scanner in scan mode, the dialog of the button
  // pressed for --action, a message box the window put up while it was made (a table that
  // cannot be read), which the picture waits for, or the wait for another program's hold of the
  // tables, which the picture gives up.
  if (!Options.Screenshot.empty())
    QTimer::singleShot(Options.Action.empty() ? 800 : 1600, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* window = modal ? modal : scanMode ? nullptr : main.get();
      bool saved = false;
      try {
        if (window)
          SavePicture(window->grab().toImage(), QString::fromStdString(Options.Screenshot));
        saved = window != nullptr;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
      }
      std::fprintf(stderr, "%s %s \"%s\"\n", saved ? "screenshot" : "cannot write",
                   Options.Screenshot.c_str(),
                   window ? window->windowTitle().toLocal8Bit().constData() : "");
      status = saved ? 0 : 1;
      pictured = true;
      // Every event loop ends, a modal window's too, and none that starts later waits.
      QCoreApplication::exit(status);
    });
  // After the picture's timer: a wait for another program's hold of the tables is in the picture.
  // Why the chart numbering could not be raised (a table that cannot be read: it is named) is
  // said once the window is made, after what it says of the portfolio list.
  std::string unraised;
  try {
    RaiseChartSequence();
  } catch (const TableWaitGivenUp&) {
    // Given up while another program held the tables: the user knows.
  } catch (const std::exception& e) {
    unraised = e.what();
  }
  main = std::make_unique<TfrmVxfolio>(Services, scanMode);
  if (pictured) return status;
  // Before the event loop, as the portfolio list's: the picture waits for it.
  if (!unraised.empty()) ShowMessageBox(unraised);
  if (pictured) return status;
  if (!Options.StartMessage.empty())
    QTimer::singleShot(0, main.get(), [&Options] { ShowMessageBox(Options.StartMessage); });
  if (scanMode) {
    // The scanner alone, once; the program ends when it closes.
    QTimer::singleShot(0, main.get(), [&main] {
      main->RunScanMode();
      QCoreApplication::quit();
    });
    QApplication::exec();
    return status;
  }
  main->show();
  if (!Options.Screenshot.empty() && !Options.Action.empty())
    QTimer::singleShot(200, main.get(), [&main, &Options] {
      // The button's dialog runs from the event loop; the picture is taken while it is open.
      for (QPushButton* b : main->findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')).toStdString() == Options.Action) {
          b->click();
          break;
        }
    });
  const int result = QApplication::exec();
  return pictured ? status : result;
}

}  // namespace vx
