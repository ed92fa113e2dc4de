// The windows of the swing studies that the chart and main windows open: the manual and
// automatic swings dialogs, the swing-file choice, the rhythm zone windows and the zone detail,
// the swing table, the anniversary statistics, the comparison of two swings, the deletion of
// swing files and the end-of-wave scan; and the custom price projection grid. The program hands
// them down with its services (SwingStudies); a window made without them opens none.
#pragma once

#include <memory>
#include <optional>
#include <string>

class QWidget;
namespace pugi {
class xml_node;
}
namespace vx {

class IAnalysisPane;
class IAnalysisView;
class IOpenCharts;
class IToolFormHost;
class TChartChildWindow;
class TVxAnalysis;
class TVxChartBox;
struct TServices;

// A price or time rhythm zone window: attached to a chart window (and for the time zones an
// indicator pane), shown without being modal.
class IRhythmZoneWindow {
 public:
  virtual ~IRhythmZoneWindow() = default;
  // Throws ECreateError with the reason ("Reference Pivots are not loaded", ...) when the chart
  // cannot be used.
  virtual void AttachChart(TChartChildWindow& window, QWidget* pane) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class IChartSwingWindows {
 public:
  virtual ~IChartSwingWindows() = default;

  // ---- The chart window's ----
  // "Manual Swings", modal: builds primary or reference manual swings on the window's price pane.
  virtual void RunNewSwings(TChartChildWindow& window) = 0;
  // "Setup Auto Swings", modal.
  virtual void RunAutoSwingsSetup(TChartChildWindow& window) = 0;
  // "Load Primary Swing File" or "Load Reference Swing File", modal: the number of the swing
  // file chosen, none when cancelled.
  virtual std::optional<int> ChooseSwingFile(bool primary, int chartNo, char periodicity) = 0;
  // The windows made on first need with the chart window as owner; nullptr when there are none.
  virtual std::unique_ptr<IRhythmZoneWindow> CreatePriceRhythmZones(TChartChildWindow& owner) = 0;
  virtual std::unique_ptr<IRhythmZoneWindow> CreateTimeRhythmZones(TChartChildWindow& owner) = 0;
  // "Price Rhythm Zone Detail" for the analysis of the price rhythm zone column: false when the
  // analysis is no price rhythm zone report (nothing is shown).
  virtual bool ShowZoneDetail(TVxAnalysis& analysis) = 0;
  // The time rhythm zone of a workspace's "trz" element, drawn in Pane.
  virtual std::unique_ptr<TVxAnalysis> TimeRhythmZoneFromXml(IAnalysisView& view,
                                                             const pugi::xml_node& element,
                                                             IAnalysisPane* pane) = 0;

  // ---- The main window's ----
  // "Swing Table, Graph, and Statistics..." and "Anniversary Statistics..." over the swings of
  // the price pane, modal.
  virtual void RunSwingTable(QWidget* owner, TVxChartBox& box) = 0;
  virtual void RunAnniversaryStatistics(QWidget* owner, TVxChartBox& box) = 0;
  // "Compare Two Swings": the tool window shown over the owner (the main window), in the owner's
  // floating-tool mode (Tools); it measures the swings of the active price pane of Charts, and
  // the bars picked on it in mouse mode 4 go to it.
  virtual void ShowCompareSwings(QWidget& owner, IToolFormHost* tools, IOpenCharts& charts) = 0;
  virtual void SelectSwingAtBar(int bar) = 0;
  // The compare-two-swings window is closed.
  virtual void CloseCompareSwings() = 0;
  // "Delete Swing File...", modal.
  virtual void RunDeleteSwingFiles(QWidget* owner) = 0;
  // The end-of-wave scan window over the open charts; the main window (Owner) makes it once and
  // owns it.
  virtual QWidget* CreateWaveScan(QWidget& owner, IOpenCharts& charts,
                                  const TServices& services) = 0;
};

extern const char* const kLoadPrimarySwingFileCaption;    // "Load Primary Swing File"
extern const char* const kLoadReferenceSwingFileCaption;  // "Load Reference Swing File"

}  // namespace vx
