#include "portfolio/ui/VxfolioProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "core/dates/HolidayList.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/QtMessagePrompt.h"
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
  InstallQtMessagePrompt();
  LoadHolidayList();
  const bool scanMode = IsScanCommandLine(Options.Arguments);
  try {
    RaiseChartSequence();
  } catch (const std::exception& e) {
    // The tables cannot be read: the window says so when it reads the portfolio list.
    std::fprintf(stderr, "vxfolio: %s\n", e.what());
  }
  TfrmVxfolio main(Services, scanMode);
  if (scanMode) {
    // The scanner alone, once; the program ends when it closes.
    QTimer::singleShot(0, &main, [&main] {
      main.RunScanMode();
      QCoreApplication::quit();
    });
    return QApplication::exec();
  }
  main.show();
  if (!Options.Screenshot.empty())
    QTimer::singleShot(800, &main, [&main, &Options] {
      const bool saved = main.grab().toImage().save(QString::fromStdString(Options.Screenshot));
      std::fprintf(stderr, "%s %s\n", saved ? "screenshot" : "cannot write",
                   Options.Screenshot.c_str());
      QCoreApplication::exit(saved ? 0 : 1);
    });
  return QApplication::exec();
}

}  // namespace vx
