// "Report  Manager": the kind of report to make, and the saved histograms of the active chart
// and that kind to load below the chart or delete. A new report of a time kind opens the report
// window; a custom price projection starts on the chart.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "tools/reports/StoredHistograms.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace vx {

class IReportHost;
class TfrmRunReport;

class TfrmReportManager : public QDialog {
  Q_OBJECT
 public:
  // The report window takes the kind and the pane index of a new report.
  TfrmReportManager(QWidget* parent, IReportHost& host, TfrmRunReport& report, int paneIndex);

  std::array<QRadioButton*, 4> KindButtons{};  // optVXP, optFTB, optCTP, optCPP
  QPushButton *cmdNewReport, *LoadHistogramButton, *deleteHistogramButton, *cmdClose, *cmdHelp;
  QListWidget* DBGrid1;
  QLabel* lblNoHistograms;
  static constexpr int kHelpContext = 8070;
  int ReportKind() const { return kind_; }
  void SetReportKind(int kind);
  const std::vector<TSavedHistogram>& Histograms() const { return list_; }
  void RefreshList();
  void NewReport();
  void LoadHistogram();
  void DeleteHistogram();

 protected:
  void done(int result) override;

 private:
  IReportHost& host_;
  TfrmRunReport& report_;
  int pane_;
  int kind_ = 0;
  int chartNo_ = 0;
  QStackedWidget* listStack_;
  std::vector<TSavedHistogram> list_;
};

}  // namespace vx
