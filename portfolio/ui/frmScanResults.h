// "Table of Set-Ups": the hits of a scan in five columns, sorted by a click on a heading (numbers
// by value, dates by date), printed with a title, the date and page numbers, or exported as
// comma-separated text. Under the table, why the "N/A" rows hold no set-up.
#pragma once

#include <QDialog>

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
  // Prints the shown rows (Courier New 12, the caption centred at the top of each page, the date
  // and time at the left, "page n/m" at the right); returns the number of pages.
  int PrintTo(QPagedPaintDevice& Device);
  // Asks where to and writes the comma-separated file; the dialog opens in the root's export
  // folder.
  void cmdExportClick();
  void cmdPrintClick();

  QLabel* lblSort = nullptr;
  QTableView* grdScanner = nullptr;
  QLabel* lblNotes = nullptr;  // hidden when every row holds a set-up
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdExport = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdClose = nullptr;
  QCheckBox* chkBorders = nullptr;

 private:
  TScanResults results_;
  QStandardItemModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
};

}  // namespace vx
