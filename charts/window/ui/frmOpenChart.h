// The open-chart dialog "Load a Data File": a thin window over TOpenChartModel. The portfolio
// grid picks the portfolio, the chart grid (with its incremental search) the chart; conversions,
// spreads and the template follow the model's rules.
#pragma once

#include <QDialog>

#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/OpenChartModel.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace vx {

class TfrmOpenChart : public QDialog {
  Q_OBJECT
 public:
  // Loads both tables; throws vx::TableError when one cannot be read.
  explicit TfrmOpenChart(QWidget* parent = nullptr);

  TOpenChartModel Model;

  QTableWidget* grdPortfolios;
  QTableWidget* grdCharts;
  QLineEdit* txtSearch;
  QGroupBox* grpConversions;
  QRadioButton *optNone, *optWeekly, *optMonthly;
  QCheckBox* chkMakeSpread;
  QToolButton *cmdSelectDataFile1, *cmdSelectDataFile2;
  QLabel *SpreadFileOneLabel, *SpreadFileTwoLabel;
  QRadioButton *SpreadDifferenceRadioButton, *SpreadQuotientRadioButton, *SpreadProductRadioButton;
  QDoubleSpinBox *Factor1Edit, *Factor2Edit, *Factor3Edit;
  QCheckBox* useTemplateCheckBox;
  QListWidget* FileListBox1;
  QPushButton *cmdOK, *cmdCancel, *cmdHelp;

  // The results as the chart window's open request: the chosen chart (for a spread the first
  // series with the second), the periodicity, the spread and the template when one is used.
  TChartChildWindow::TOpenRequest Request() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void FillPortfolios();
  void FillCharts();
  void PortfolioChanged(int row);
  void ChartChanged(int row);
  void UpdateSpreadControls();
  void UpdateOk();
  void SyncModel();
  void cmdOKClick();
  bool filling_ = false;
};

constexpr int kOpenChartHelpContext = 100;

// Shows the dialog modally; true with the request filled on OK. A table that cannot be read is
// reported and answers false.
bool ChooseChartToOpen(QWidget* owner, TChartChildWindow::TOpenRequest& request);

}  // namespace vx
