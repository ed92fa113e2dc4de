// "Swings: Table  Graphs  Statistics": the primary pivots of the active chart in a sortable
// table, a bar graph of their swings in date order or binned by the sort column, and the
// advance and decline statistics; each page prints, the table saves as text.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/swings/PivotInfo.h"
#include "studies/swinganalysis/SwingTable.h"

class QAbstractTableModel;
class QBarSet;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QGridLayout;
class QLabel;
class QPaintDevice;
class QPainter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace vx {

class TChart;
class TSwingTableModel;
class TSwingsManager;

class TfrmSwingTable : public QDialog {
  Q_OBJECT
 public:
  TfrmSwingTable(TSwingsManager& swings, const TChart* chart, QWidget* parent = nullptr);
  ~TfrmSwingTable() override;

  // The choice of swings: 0 all, 1 bull, 2 bear; the pivots rebuilt and the page refreshed.
  void SetChoice(int choice);
  int PivotCount() const;
  // A click on the heading of a column: the pivots ordered by it (again: reversed).
  void SortByColumn(int column);
  int TableSortColumn() const { return sortColumn_; }
  // The graph of the current sort column, bins field and kind; the message of a click on bar
  // Index.
  void DrawGraph();
  std::string BarClickMessage(int index) const;
  const TSwingBins& Bins() const { return bins_; }
  std::vector<std::string> BarLabels() const;
  void ComputeStatistics();
  // The text file of the table (one line per data row); false when it could not be written
  // (the message said why).
  bool SaveTable(const std::string& path);
  // The three prints, after the print dialog; false when nothing was printed.
  bool PrintTable();
  bool PrintGraph();
  bool PrintStats();
  // The statistics page as printed, on a page of the device's size and resolution.
  void PaintStatsPage(QPainter& painter, const QPaintDevice& page) const;
  // The cells of a data row (from 0) as shown.
  std::vector<std::string> RowCells(int row) const;

  QTabWidget* ovcNotebook;
  QRadioButton *optAll, *optBull, *optBear;
  QPushButton *cmdClose, *cmdHelp;
  QTableView* grdSwTable;
  QPushButton *cmdEdit, *cmdAsciiSave, *cmdPrintTable;
  QChartView* grfSwings;
  QLabel *lblGraphSwingFile, *lblGraphChart, *lblGraphDateRange, *lblGraphSwingsUsed,
      *lblGraphSortedBy, *lblBinCount;
  QSpinBox* txtBinCount;
  QRadioButton *optAdvances, *optDeclines;
  QPushButton* cmdPrintGraph;
  QLabel *lblStatsSwingFile, *lblStatsChart, *lblStatsDateRange, *lblStatsSwingsUsed;
  QSpinBox* txtLowerPct;
  QPushButton* cmdPrintStats;
  // The statistics labels: [block 0 advances, 1 declines][row 0..5][column 0..4].
  QLabel* StatCell[2][6][5] = {};
  QLabel* StatCount[2] = {};
  // The message box of "No pivots available" and of the bar clicks (tests replace it).
  std::function<void(const std::string&)> Message;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildTablePage(QWidget* page);
  void BuildGraphPage(QWidget* page);
  void BuildStatsPage(QWidget* page);
  void FillTable();
  void FitColumns();
  // The width the table needs for all its columns.
  int TableWidth() const;
  void RefreshPage(int index);
  void PlaceBarLabels();
  void PageChanged(int index);
  // The lines above a printed page; SwingsUsed is the label of the page printed.
  std::vector<std::pair<std::string, std::string>> PrintLabels(bool sortedBy,
                                                                const QLabel& swingsUsed) const;

  TSwingsManager& swings_;
  const TChart* chart_;
  bool hasReference_;
  int choice_ = 0;
  std::unique_ptr<TPivotInfoList> list_;
  TSwingTableModel* model_;
  int sortColumn_ = 2;
  bool descending_ = false;
  int graphSortColumn_ = 2;
  TSwingBins bins_;
  QChart* graph_;
  QBarSet* set_ = nullptr;
  std::vector<QGraphicsSimpleTextItem*> barLabels_;
  std::vector<std::string> barTexts_;
  TSwingStatistics stats_;
  int lastPage_ = 0;
  bool refusing_ = false;
};

}  // namespace vx
