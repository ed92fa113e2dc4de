// The time-projection reports of the main window: the report window made when it is first
// needed, the report manager of the report menu's commands, and what both ask of the main window and its active
// chart.
#pragma once

#include <QObject>

#include "tools/reports/ui/ReportHost.h"

namespace vx {

class TfrmCTPbuild;
class TfrmRunReport;
class TMainToolForms;
class TVxPriceStudyBox;
class TVexorMainForm;

class TMainReports : public QObject, public IReportHost {
  Q_OBJECT
 public:
  // The report commands open the manager.
  TMainReports(TVexorMainForm& main, TMainToolForms& tools);
  ~TMainReports() override;

  // The report window and the custom report builder (children of the main window), made the
  // first time either is asked for and then listed among the tool windows: until then no
  // report window is open, which is all the others ask of it.
  TfrmRunReport& RunReport();
  TfrmCTPbuild& CTPBuild();
  // The manager for the pane index, modal.
  void ShowReportManager(int paneIndex);
  // The custom price projection of the active chart window: its column and its grid's window.
  TVxPriceStudyBox* GetActiveCPPStudy() const;
  QWidget* GetActiveCPPGridForm() const;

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
  void HideToolForms() override;
  void SetArrowCursor() override;
  int ToolBarHeight() override;

 private:
  void MakeReportWindows();
  TVexorMainForm& main_;
  TMainToolForms& tools_;
  TfrmRunReport* runReport_ = nullptr;
  TfrmCTPbuild* ctpBuild_ = nullptr;
};

}  // namespace vx
