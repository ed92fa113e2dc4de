// The time-projection reports of the main window: the report window made at start, the report
// manager of the report menu's commands, and what both ask of the main window and its active
// chart.
#pragma once

#include <QObject>

#include "tools/reports/ui/ReportHost.h"

namespace vx {

class TfrmCTPbuild;
class TfrmRunReport;
class TMainToolForms;
class TVexorMainForm;

class TMainReports : public QObject, public IReportHost {
  Q_OBJECT
 public:
  // Makes the report window (a child of the main window) and lists it among the tool windows;
  // the report commands open the manager.
  TMainReports(TVexorMainForm& main, TMainToolForms& tools);
  ~TMainReports() override;

  TfrmRunReport* RunReport;
  TfrmCTPbuild* CTPBuild;
  // The manager for the pane index, modal.
  void ShowReportManager(int paneIndex);

  // ---- IReportHost ----
  bool ActiveReportChart(TReportChart& chart) override;
  std::shared_ptr<void> ListenToMarker(std::function<void(int barNumber)> listener) override;
  TVxAnalysis* ShowHistogram(TVxAnalysis* own, int pane, const IScoreGrid& grid, int number,
                             int reportKind, const std::string& name) override;
  void EnsureCalendarDays() override;
  void StartCustomPriceProjection() override;
  void ShowSavedHistogram(int pane, int number) override;
  void ShowCppLines(int number) override;
  bool PaneShowsHistogram(int number) override;
  IToolPane* ActiveToolPane() override;
  void SuppressChartPopup() override;
  bool IsHotPivotsOn() override;
  void HotPivotsClick() override;
  void BeginToolFormSession() override;
  void EndToolFormSession() override;

 private:
  TVexorMainForm& main_;
  TMainToolForms& tools_;
};

}  // namespace vx
