// "VX Trade Scanner": the portfolio to scan, the scan date and the set-up studies to run, in
// three groups with their check marks; Scan runs chart by chart with a progress bar and a Stop
// button, then lists the hits in the result window.
#pragma once

#include <QDialog>
#include <memory>

#include "portfolio/ScanStudyList.h"

class QCalendarWidget;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace vx {

class TPortfolioList;
class TScanner;
struct TServices;

class TfrmSetStudies : public QDialog {
  Q_OBJECT
 public:
  TfrmSetStudies(const TServices& Services, TPortfolioList& Portfolios, QWidget* Parent = nullptr);
  ~TfrmSetStudies() override;

  TScanStudyList& Studies() { return *studies_; }
  // The scan as the Scan button starts it; returns at once, the charts follow from the event loop.
  void cmdScanClick();
  // Stops a running scan after the chart being scanned; the charts scanned so far are shown.
  void cmdStopClick();
  bool Scanning() const { return scanner_ != nullptr; }
  // The scanner of the last run, kept until the next one (tests look at it).
  const TScanner* LastScan() const { return last_.get(); }
  void UpdateCaption();

  QTableWidget* dgPortfolio = nullptr;
  QCalendarWidget* calDate = nullptr;
  QListWidget* lstStudies = nullptr;
  QPushButton* cmdAll = nullptr;
  QPushButton* cmdNone = nullptr;
  QPushButton* cmdScan = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdCancel = nullptr;
  QProgressBar* prgScan = nullptr;
  QLabel* lblProgress = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void Build();
  void FillStudies();
  void StudyChecked(int Row);
  void ShowChecks();
  void ScanStep();
  void EndScan();
  void ShowStudyOptions(const QPoint& Position);

  const TServices& services_;
  TPortfolioList& portfolios_;
  std::unique_ptr<TScanStudyList> studies_;
  std::unique_ptr<TScanner> scanner_;
  std::unique_ptr<TScanner> last_;
  QTimer* timer_ = nullptr;
  std::string portfolioName_;
  bool stop_ = false;
};

}  // namespace vx
