// The windows of the swing studies that a chart window opens (the manual and automatic swings
// dialogs, the swing-file choice, the rhythm zone windows and the zone detail) and the custom
// price projection grid. Their subsystems install their windows; until they do, the interim
// windows here answer: the swing-file choice lists the chart's files from the swing table, the
// others are cancelled (nothing is built, no window opens).
#pragma once

#include <memory>
#include <optional>
#include <string>

class QWidget;
namespace vx {

class TVxAnalysis;
class ICPPGridForm;


class TChartChildWindow;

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

// The custom price projection grid ("Custom Price Projection").
class ICppGridWindow {
 public:
  virtual ~ICppGridWindow() = default;
  virtual void Show() = 0;
  // Shows the window with the histogram bin holding the price selected.
  virtual void ShowBinAtPrice(float price) = 0;
};

class IChartSwingWindows {
 public:
  virtual ~IChartSwingWindows() = default;
  // "Manual Swings", modal: builds primary or reference manual swings on the window's price pane.
  virtual void RunNewSwings(TChartChildWindow& window) = 0;
  // Whether RunNewSwings has its window (the commands that make a swing file wait for it).
  virtual bool MakesSwingFiles() const { return true; }
  // "Setup Auto Swings", modal.
  virtual void RunAutoSwingsSetup(TChartChildWindow& window) = 0;
  // "Load Primary Swing File" or "Load Reference Swing File", modal: the number of the swing
  // file chosen, none when cancelled.
  virtual std::optional<int> ChooseSwingFile(bool primary, int chartNo, char periodicity) = 0;
  // The windows made on first need with the chart window as owner; nullptr when there are none.
  virtual std::unique_ptr<IRhythmZoneWindow> CreatePriceRhythmZones(TChartChildWindow& owner) = 0;
  virtual std::unique_ptr<IRhythmZoneWindow> CreateTimeRhythmZones(TChartChildWindow& owner) = 0;
  virtual std::unique_ptr<ICppGridWindow> CreateCppGrid(TChartChildWindow& owner) = 0;
  // "Price Rhythm Zone Detail" for the analysis of the price rhythm zone column: false when the
  // analysis is no price rhythm zone report (nothing is shown).
  virtual bool ShowZoneDetail(TVxAnalysis& analysis) = 0;
  // The compare-two-swings window is closed.
  virtual void CloseCompareSwings() = 0;
};

// The installed windows, else the interim ones.
IChartSwingWindows& ChartSwingWindows();
// Installs Windows (not owned); nullptr restores the interim ones.
void SetChartSwingWindows(IChartSwingWindows* windows);

// The interim swing-file choice: the chart's swing files of the periodicity, by name, in a list.
class TInterimSwingWindows : public IChartSwingWindows {
 public:
  void RunNewSwings(TChartChildWindow&) override {}
  bool MakesSwingFiles() const override { return false; }
  void RunAutoSwingsSetup(TChartChildWindow&) override {}
  std::optional<int> ChooseSwingFile(bool primary, int chartNo, char periodicity) override;
  std::unique_ptr<IRhythmZoneWindow> CreatePriceRhythmZones(TChartChildWindow&) override {
    return nullptr;
  }
  std::unique_ptr<IRhythmZoneWindow> CreateTimeRhythmZones(TChartChildWindow&) override {
    return nullptr;
  }
  std::unique_ptr<ICppGridWindow> CreateCppGrid(TChartChildWindow&) override { return nullptr; }
  bool ShowZoneDetail(TVxAnalysis&) override { return false; }
  void CloseCompareSwings() override {}
};

extern const char* const kLoadPrimarySwingFileCaption;    // "Load Primary Swing File"
extern const char* const kLoadReferenceSwingFileCaption;  // "Load Reference Swing File"

}  // namespace vx
