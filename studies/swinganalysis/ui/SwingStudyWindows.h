// The windows of the swing studies as the program hands them to the chart and main windows:
// made on demand (the compare window and the end-of-wave scan once), shown modally where the
// windows ask for it.
#pragma once

#include <QPointer>

#include "charts/window/ui/SwingWindows.h"

namespace vx {

class TCompareTwoSwingsForm;
struct TServices;

class TSwingStudyWindows : public IChartSwingWindows {
 public:
  TSwingStudyWindows();
  ~TSwingStudyWindows() override;
  // Fills the swing studies' member of Services; this object must outlive them.
  void Provide(TServices& services);

  void RunNewSwings(TChartChildWindow& window) override;
  void RunAutoSwingsSetup(TChartChildWindow& window) override;
  std::optional<int> ChooseSwingFile(bool primary, int chartNo, char periodicity) override;
  std::unique_ptr<IRhythmZoneWindow> CreatePriceRhythmZones(TChartChildWindow& owner) override;
  std::unique_ptr<IRhythmZoneWindow> CreateTimeRhythmZones(TChartChildWindow& owner) override;
  bool ShowZoneDetail(TVxAnalysis& analysis) override;
  std::unique_ptr<TVxAnalysis> TimeRhythmZoneFromXml(IAnalysisView& view,
                                                     const pugi::xml_node& element,
                                                     IAnalysisPane* pane) override;
  void RunSwingTable(QWidget* owner, TVxChartBox& box) override;
  void RunAnniversaryStatistics(QWidget* owner, TVxChartBox& box) override;
  void ShowCompareSwings(QWidget& owner, IToolFormHost* tools, IOpenCharts& charts) override;
  void SelectSwingAtBar(int bar) override;
  void CloseCompareSwings() override;
  void RunDeleteSwingFiles(QWidget* owner) override;
  QWidget* CreateWaveScan(QWidget& owner, IOpenCharts& charts,
                          const TServices& services) override;

  TCompareTwoSwingsForm* CompareForm() const;

 private:
  QPointer<QWidget> compare_;  // the compare-two-swings window, made once
};

}  // namespace vx
