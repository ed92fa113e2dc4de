#include "portfolio/ui/VxfolioProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "core/dates/HolidayList.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/ui/ModalDialog.h"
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
  try {
    RaiseChartSequence();
  } catch (const std::exception& e) {
    // The tables cannot be read: the window says so when it reads the portfolio list.
    std::fprintf(stderr, "vxfolio: %s\n", e.what());
  }
  TfrmVxfolio main(Services, scanMode);
  int status = 0;
  // The picture of the window on show (in scan mode the scanner's), its caption on the error
  // stream; then the program ends.
  auto screenshot = [&Options, &status](QWidget* window) {
    const bool saved =
        window && window->grab().toImage().save(QString::fromStdString(Options.Screenshot));
    std::fprintf(stderr, "%s %s \"%s\"\n", saved ? "screenshot" : "cannot write",
                 Options.Screenshot.c_str(),
                 window ? window->windowTitle().toLocal8Bit().constData() : "");
    status = saved ? 0 : 1;
  };
  if (scanMode) {
    if (!Options.Screenshot.empty())
      QTimer::singleShot(800, &main, [&screenshot] {
        QWidget* scanner = QApplication::activeModalWidget();
        screenshot(scanner);
        if (scanner) scanner->close();
      });
    // The scanner alone, once; the program ends when it closes.
    QTimer::singleShot(0, &main, [&main] {
      main.RunScanMode();
      QCoreApplication::quit();
    });
    QApplication::exec();
    return status;
  }
  main.show();
  if (!Options.Screenshot.empty() && !Options.Action.empty())
    QTimer::singleShot(200, &main, [&main, &Options] {
      // The button's dialog runs from the event loop; the picture is taken while it is open.
      for (QPushButton* b : main.findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')).toStdString() == Options.Action) {
          b->click();
          break;
        }
    });
  if (!Options.Screenshot.empty())
    QTimer::singleShot(Options.Action.empty() ? 800 : 1600, &main, [&main, &screenshot] {
      QWidget* dialog = QApplication::activeModalWidget();
      screenshot(dialog ? dialog : &main);
      if (dialog) dialog->close();
      QCoreApplication::quit();
    });
  const int result = QApplication::exec();
  return status ? status : result;
}

}  // namespace vx
