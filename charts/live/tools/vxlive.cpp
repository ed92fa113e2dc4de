// vxlive: a live chart and the quote list of a root folder, fed by the quote server of its
// VX.INI, in a document area of their own (a developer's look at live data until the main window
// holds them).
//   vxlive [--root ROOT] [--symbol S] [--interval I] [--quotes S1,S2,...] [--shot OUT.png]
//          [--after MS]
// --shot writes a picture of the window after MS milliseconds (3000) and ends.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <string>

#include "ChartChild.h"
#include "ConnectionStatusForm.h"
#include "Folders.h"
#include "InstallIndicators.h"
#include "QuoteListU.h"
#include "QuotesU.h"
#include "VxGlobals.h"
#include "holidaysU.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitRootFolder(argc, argv);
  std::string symbol = "ES", interval = "5", quotes = "ES,SPX", shot;
  int after = 3000;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--symbol")
      symbol = argv[++i];
    else if (a == "--interval")
      interval = argv[++i];
    else if (a == "--quotes")
      quotes = argv[++i];
    else if (a == "--shot")
      shot = argv[++i];
    else if (a == "--after")
      after = std::atoi(argv[++i]);
  }
  LoadGlobalSettings();
  vx::LoadHolidayList();
  vx::InstallIndicatorServices();  // the indicators and the automatic swings, as vexor has them
  InstallConnectionStatusForm();
  const bool connected = StartQuoteServiceConnection();
  std::printf("quote server %s: %s\n", QuoteServiceAddress().c_str(),
              connected ? "connected" : "not connected");

  QMainWindow main;
  main.setWindowTitle(QStringLiteral("VX4 - live data"));
  auto* area = new QMdiArea(&main);
  area->setBackground(QColor(128, 128, 128));
  main.setCentralWidget(area);
  main.resize(1200, 760);
  main.show();

  auto* chart = new vx::TChartChildWindow;
  vx::TChartChildWindow::TOpenRequest r;
  r.Live = true;
  r.Symbol = symbol;
  r.Interval = interval;
  r.AllSessions = true;
  r.Periodicity = interval == "Daily"     ? 'D'
                  : interval == "Weekly"  ? 'W'
                  : interval == "Monthly" ? 'M'
                                          : 'I';
  QMdiSubWindow* chartFrame = chart->AddToArea(*area);
  chartFrame->setGeometry(0, 0, 860, 560);
  if (!chart->OpenChart(r)) std::printf("the live chart did not open\n");
  chart->UpdateCaption();

  // The quote list with the symbols asked for, as its file would hold them.
  vx::TQuoteRecordList records(ConnectionStatusForm ? &ConnectionStatusForm->Client() : nullptr);
  auto* list = new vx::TQuoteListForm;
  list->SetQuoteRecords(&records);
  QMdiSubWindow* listFrame = list->AddToArea(*area);
  listFrame->setGeometry(560, 400, 620, 320);
  list->Setup();
  std::string rest = quotes;
  for (int row = 1; !rest.empty(); ++row) {
    const auto comma = rest.find(',');
    list->Model.SetSymbolAtRow(row, rest.substr(0, comma));
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  }

  if (!shot.empty()) {
    QTimer::singleShot(after, [&] {
      const bool ok = main.grab().save(QString::fromStdString(shot), "PNG");
      std::printf("%s: %s\n", shot.c_str(), ok ? "written" : "not written");
      records.DetachHandlers();
      app.quit();
    });
  }
  const int result = app.exec();
  records.DetachHandlers();
  delete ConnectionStatusForm;
  return result;
}
