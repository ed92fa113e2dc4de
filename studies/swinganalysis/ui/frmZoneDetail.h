// "Price Rhythm Zone Detail" and "Time Rhythm Zone Detail": the zone statistics of a report as a
// small grid (count inside the zone, minimum, lower, median, upper, maximum of each list), with
// the swing lists behind them one click away.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vx {

class TPRZReport;
class TTRZReport;

class TfrmZoneDetail : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmZoneDetail(QWidget* parent = nullptr);
  void ShowReport(TPRZReport& report);
  // The swing list of the retrace (or alternate) list, modal.
  void MoreDetail(bool retrace);

  QLabel *lblSwingFile, *lblSwingsUsed, *lblProjectFromDate, *lblOverlap;
  QTableWidget* grdZoneDet;
  QPushButton *cmdRetraceDetail, *cmdAlternateDetail, *cmdClose;

 private:
  TPRZReport* report_ = nullptr;
};

class TTimeRhythmZoneDetailForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTimeRhythmZoneDetailForm(QWidget* parent = nullptr);
  void AttachReport(TTRZReport& report);
  void MoreDetail(bool retrace);

  QLabel *lblSwingFile, *lblSwingsUsed, *lblProjectFromDate, *lblAlternateProjectFromDate,
      *DaysFromLabel, *DaysFromHLLabel, *lblOverlap;
  QTableWidget* grdZoneDet;
  QPushButton *cmdRetraceDetail, *cmdAlternateDetail, *cmdClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  TTRZReport* report_ = nullptr;
};

}  // namespace vx
