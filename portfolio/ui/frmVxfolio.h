// "Portfolio Manager": the list of portfolios by name and the commands on the selected one (new,
// edit, delete, ASCII set-up, scanner). In scan mode the window never shows: the scanner runs once
// for the first portfolio and the program ends with it.
#pragma once

#include <QMainWindow>

#include "portfolio/PortfolioList.h"
#include "portfolio/ui/VXMessage.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vx {

struct TServices;

class TfrmVxfolio : public QMainWindow {
  Q_OBJECT
 public:
  TfrmVxfolio(const TServices& Services, bool ScanMode, QWidget* Parent = nullptr);

  // Reads the portfolio table again into the grid; a table that cannot be read is reported and
  // leaves the grid empty.
  void ReloadPortfolios();
  void EditPortfolio(bool IsNew);
  void DeletePortfolio();
  void ShowAsciiSetup();
  void ShowScanner();
  // Scan mode: the scanner once, then the window closes (the program ends).
  void RunScanMode();

  bool ScanMode() const { return scanMode_; }
  TPortfolioList& Portfolios() { return list_; }
  TBusyNotes& Notes() { return notes_; }

  QLabel* lblSelect = nullptr;
  QTableWidget* grdPortfolios = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdAscii = nullptr;
  QPushButton* cmdScanner = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdClose = nullptr;

 private:
  void BuildMenus();
  void FillGrid();
  void SelectRow(int Row);

  const TServices& services_;
  bool scanMode_;
  bool scanned_ = false;
  TPortfolioList list_;
  TBusyNotes notes_;
};

}  // namespace vx
