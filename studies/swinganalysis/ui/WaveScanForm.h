// "End of Wave Scan": the charts of a portfolio (each loaded in turn) or the charts open in the
// workspace, tested for the end of a wave on their automatic swings and their "Ed" swing files;
// each hit is a row, a click on its chart name opens or activates the chart. The main window
// keeps one and shows it again; the scan runs on the main thread and keeps the window
// responsive between charts.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "studies/swinganalysis/WaveScan.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace vx {

class IOpenCharts;
class TChartChildWindow;
class TVxRollBar;
struct TServices;

class TWaveScanForm : public QWidget {
  Q_OBJECT
 public:
  // Over Owner (the main window), the open charts of Charts; the scan's swings by Services.
  TWaveScanForm(QWidget& owner, IOpenCharts& charts, const TServices& services);
  ~TWaveScanForm() override;

  // The boxes as the scan reads them.
  TWaveScanChoices Choices() const;
  // Scan is enabled with Price or Time and a swing set.
  void EnableDisableScan();
  void ByPortfolio();
  void ByWorkspace();
  // Runs the scan to its end or to a Stop; false when it could not start (already running).
  bool Scan();
  void Stop() { stop_ = true; }
  bool Scanning() const { return scanning_; }
  const std::vector<TWaveScanRow>& Rows() const { return rows_; }
  // A click on a cell of the result grid (rows from 1 as the grid counts them with its
  // heading).
  void ResultClick(int row, int column);
  bool Export(const std::string& path);
  bool Print();
  // The portfolio chosen (its row in the portfolios grid).
  void SelectPortfolio(int row);

  TVxRollBar* RollBar;
  QRadioButton *ByPortfolioButton, *ByWorkspaceButton;
  QTableWidget *PortfoliosGrid, *ChartsGrid;
  QListWidget* WorkspaceList;
  QCheckBox* AutoBoxes[4];
  QCheckBox* ManualBoxes[3];
  QCheckBox *PriceBox, *TimeBox;
  QCheckBox* WaveBoxes[kWaveCount];
  QListWidget* PatternList;
  QSpinBox* BarsBackEdit;
  QTableWidget* ResultsGrid;
  QPushButton *ScanButton, *StopButton, *ExportButton, *PrintButton, *HelpButton, *CloseButton;
  // Beside the buttons: what Scan is waiting for while it is grey, and what the last scan found.
  QLabel* ScanNote;
  // Runs between charts (tests stop or close the window from here).
  std::function<void(int chartsDone)> AfterChart;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ClearResults();
  void AddRows(std::size_t from);
  void FillCharts(int portfolioNo);
  void PlaceWaveBoxes();

  IOpenCharts& charts_;
  const TServices& services_;
  TWaveBounds bounds_;
  std::vector<TWaveScanRow> rows_;
  std::vector<QPointer<TChartChildWindow>> windows_;
  bool stop_ = false;
  bool scanning_ = false;
  bool closeWhenDone_ = false;
  bool hintShown_ = false;  // the note holds the hint of a grey Scan
  int portfolioNo_ = 0;
  std::string portfolioName_;
};

}  // namespace vx
