// "Table of Set-Ups": the hits of a scan in five columns, sorted by a click on a heading (numbers
// and prices by value, dates by date), printed with a title, the date and page numbers, or
// exported as comma-separated text. Above the table, what the rows do not cover (a stopped scan,
// data lines that could not be read), also in the print and the export; under it, why the "N/A"
// rows hold no set-up.
#pragma once

#include <QDialog>

#include "portfolio/ScanPrintLayout.h"
#include "portfolio/ScanResults.h"

class QCheckBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace vx {

class TfrmScanResults : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmScanResults(QWidget* Parent = nullptr);

  void SetResults(const TScanResults& Results);
  const TScanResults& Results() const { return results_; }
  // The rows as shown (in the order of the last sort).
  std::vector<TScanRow> ShownRows() const;
  // Prints the shown rows (Courier New 12, smaller when the columns would not fit the paper; the
  // caption centred at the top of each page, the date and time at the left, "page n/m" at the
  // right; the coverage lines after the rows); returns the number of pages.
  int PrintTo(QPagedPaintDevice& Device);
  // The pages PrintTo draws on the device, with the date text given.
  TScanPrint PrintLayout(QPagedPaintDevice& Device, const std::string& Printed) const;
  // Asks where to and writes the comma-separated file; the dialog opens in the root's export
  // folder.
  void cmdExportClick();
  void cmdPrintClick();

  QLabel* lblSort = nullptr;
  QLabel* lblCoverage = nullptr;  // hidden for a whole scan of sound files
  QTableView* grdScanner = nullptr;
  QLabel* lblNotes = nullptr;  // hidden when every row holds a set-up
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdExport = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdClose = nullptr;
  QCheckBox* chkBorders = nullptr;

 private:
  TScanResults results_;
  QFont PrintFont(int PointSize) const;
  QStandardItemModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
};

}  // namespace vx
