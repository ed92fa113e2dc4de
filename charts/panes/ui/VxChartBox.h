// The price pane: owner of the chart's bars, the display state and the view; loads the chart,
// paints bars in five styles with the study marks and the layers of the other subsystems
// (swings, objects, overlays, wave bands, marker), and keeps the cross-hair and hot bar as
// overlays over the painted picture.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/panes/DayLevels.h"
#include "charts/panes/PriceOverlay.h"
#include "charts/panes/WaveBands.h"
#include "charts/panes/ui/ChartBarPainter.h"
#include "charts/panes/ui/ChartBoxDayLevels.h"
#include "charts/panes/ui/ChartBoxLoader.h"
#include "charts/panes/ui/ChartBoxSwings.h"
#include "charts/panes/ui/ChartBoxSwingsPane.h"
#include "charts/panes/ui/ChartBoxWaveBandPane.h"
#include "charts/panes/ui/ChartBoxXml.h"
#include "charts/panes/ui/VxGraphBox.h"
#include "core/chart/Bars.h"
#include "core/chart/Charts.h"
#include "core/settings/Vxrstate.h"
#include "core/studies/Studies.h"
#include "core/swings/SwingsPane.h"
#include "objects/PaneObjects.h"
#include "objects/view/ChartBars.h"
#include "objects/view/ChartLoad.h"
#include "objects/view/ChartView.h"

namespace vx {

class TATRSwings;
class TBarLabel;
class TManualSwings;
class TSwingsManager;
struct TSwingParams;

}  // namespace vx

namespace pugi {
class xml_node;
}  // namespace pugi

namespace vx {

class TZoomTool;
struct TWorkspaceChartBox;

// A live chart from the quote service: the chart, or nullptr with the service's error code.
struct TLiveLoadRequest {
  std::string Symbol, Interval;
  char ChartType = ' ';
  int BarCount = -1;  // 0 or less: LiveBarCount
  bool AllSessions = false;
  int LiveBarCount = 100;  // the settings' live bar count
};
using TLiveChartLoader =
    std::function<std::unique_ptr<IChartBars>(const TLiveLoadRequest&, int& error)>;

class TVxChartBox : public TVxGraphBox, public IChartViewHost {
 public:
  explicit TVxChartBox(QWidget* parent = nullptr);
  ~TVxChartBox() override;

  // The program's services, handed by the window that made the pane (before any chart is
  // opened): its swings and objects use them, and the pane takes its settings' indicator values
  // switch and snap weight. None until then.
  const TServices& Services() const { return Objects.Services(); }
  void SetServices(const TServices& services);

  // Scale interface from the view.
  double TopValue() const override { return View.TopValue; }
  double ValueSpan() const override { return View.ValueSpan; }
  double LogTopValue() const override { return View.LogTopValue; }
  double LogValueSpan() const override { return View.LogValueSpan; }
  double XOrigin() const override { return View.XOrigin; }
  double XSpan() const override { return View.XSpan; }
  bool IsLogScale() const override { return LogScale; }
  void SetLogScale(bool v) override { LogScale = v; }

  // View host.
  const IChartBars* Bars() const override { return Chart.get(); }
  const TScaleInterface& Scale() const override { return *this; }
  bool IsCalendarDays() const override { return State.IsCalendarDays(); }
  void VisiblePriceRange(int first, int last, float& high, float& low) override;
  int HotBarNumber() const override { return HotBar; }
  void SetHotBarNumber(int n) override { HotBar = n; }
  int MarkerBarNumber() const override { return MarkerBar; }
  void SetZoomed(bool z) override { z ? State.SetZoomed() : State.ClearZoomed(); }
  void Beep() override;

  // Settings.
  void LoadFonts();
  void LoadColors();
  void ReloadColors() { LoadColors(); }
  void SetColors(TColor background, TColor foreground, TColor barBackground, TColor barDecreasing,
                 TColor barIncreasing, TColor referenceSwing, TColor swingDown, TColor swingUp);
  void ResetDisplayState();

  // Chart and loading.
  char Periodicity() const { return Chart ? Chart->Periodicity() : ChartType; }
  bool IsIntraday() const { return Periodicity() == 'I'; }
  int FirstVisibleBar() const { return View.FirstBar; }
  int LastVisibleBar() const { return View.LastBar; }
  double BarToX(const TBarValues& bar) const;
  // The x value of a date: -1 before the first loaded bar, the date itself in calendar days,
  // else the bar number of the date.
  double XOfPoint(double date) const;
  int ColumnOfBar(int n) const;
  double ColumnFOfBar(int n) const;
  int BarsPerDay() const;
  std::string Caption() const;
  // Loads, done by Loading.
  int LoadChart(int chartNo, char chartType, double startDate, int maxBars, int loadMode);
  int OpenChart(int chartNo, char chartType, const TSpreadSpec& spread = {});
  int OpenLiveChart(const std::string& symbol, const std::string& interval, bool allSessions,
                    char chartType, const TSpreadSpec& spread = {});
  bool Reload() { return Chart && Chart->Reload(); }
  bool ReloadWithCount(int n) { return Chart && Chart->ReloadWithCount(n); }
  int ReloadBars(int n);
  void FreeChart() { SetChart(nullptr); }
  // The "chartbox" element of workspaces and undo copies, done by Xml.
  TWorkspaceChartBox WorkspaceChartBox();
  void WriteXml(pugi::xml_node parent);
  bool ReadWorkspace(const TWorkspaceChartBox& box, bool allowLive, std::string& symbol);
  bool ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol);
  void AttachLoadedChart();
  void AfterBarsChanged();

  // Painting.
  void PaintContents(RenderContext& ctx) override;
  // Only a view running left to right is painted (a reversed range would draw mirrored).
  bool CanPaint() const override { return View.XSpan > 0 && TVxGraphBox::CanPaint(); }
  void PaintOverlays(TCanvas& canvas) override;
  void paintEvent(QPaintEvent* event) override;
  void RecalcOverlays();
  void DrawOverlayValues(RenderContext& ctx, int bar);
  // The overlays' values at a bar, drawn over the picture (which then holds none); past the last
  // real bar, as in the indicator panes, blanks. Shown only where the values are.
  void ShowOverlayValuesAt(int bar);
  // The bar whose overlay values stand over the picture; 0 for none.
  int OverlayValuesBar() const { return overlayValuesBar_; }
  // The contents changed: render again and let the linked panes (axes, study columns) repaint.
  void Refresh();

  // Cross-hair and hot bar: overlay state over the painted picture.
  void MoveCrosshair(int x, int y);
  void DrawCrosshair();
  void HideCrosshair();
  double CrosshairDate() const { return View.DateOfColumn(CrosshairX); }
  int CrosshairBar() const { return View.BarAtColumn(CrosshairX, 1, ' ').Number; }
  float CrosshairPrice() const { return RowToValue(CrosshairY); }
  void DrawHotBar(int bar);
  void HideHotBar();
  void SetZoomBand(const TZoomTool* tool);

  // Swing operations, done by SwingEdits.
  TATRSwings& UseATRSwings() { return SwingEdits.UseATRSwings(); }
  TManualSwings& UseManualSwings() { return SwingEdits.UseManualSwings(); }
  TManualSwings& ManualSwings() { return SwingEdits.ManualSwings(); }
  bool IsATRSwings() const { return SwingEdits.IsATRSwings(); }
  bool IsManualSwings() const { return SwingEdits.IsManualSwings(); }
  bool IsHotPivotsOn() const { return SwingEdits.IsHotPivotsOn(); }
  void OpenPrimarySwings(int swingsNo) { SwingEdits.OpenPrimarySwings(swingsNo); }
  void OpenReferenceSwings(int swingsNo) { SwingEdits.OpenReferenceSwings(swingsNo); }
  void ClosePrimarySwings() { SwingEdits.ClosePrimarySwings(); }
  void CloseReferenceSwings() { SwingEdits.CloseReferenceSwings(); }
  bool ConvertToManualSwings() { return SwingEdits.ConvertToManualSwings(); }
  void TogglePivotAtHotBar(bool isPrimary, float price) {
    SwingEdits.TogglePivotAtHotBar(isPrimary, price);
  }
  void EditPivotAtMarker(char command, bool isPrimary) {
    SwingEdits.EditPivotAtMarker(command, isPrimary);
  }
  void ReplaceSwingsFromTool(int chartNo, char periodicity, bool isPrimary,
                             const TSwingParams& params) {
    SwingEdits.ReplaceSwingsFromTool(chartNo, periodicity, isPrimary, params);
  }
  // The mouse snaps to primary pivots.
  bool HotPivots = false;

  // Day levels on intraday charts, done by DayLevels.
  void AddLastDayProjection() { DayLevels.AddLastDayProjection(); }
  void ClearLastDayProjection() { DayLevels.ClearLastDayProjection(); }
  void AddDailyPivotLevels() { DayLevels.AddDailyPivotLevels(); }
  void ClearDailyPivotLevels() { DayLevels.ClearDailyPivotLevels(); }
  bool DayLevelPrintLabels = true, DayLevelHigh = true, DayLevelLow = true, DayLevelOpen = true,
       DayLevelClose = true;
  // The desk settings file the day levels read (empty: "VxDesk.Ini" of the root folder).
  std::string DeskSettingsFile;

  // Wave bands: band n (0..4) shown or hidden, then painted.
  void ToggleWaveBand(int n);
  bool WaveBandHasPrimarySwings() const { return HasPrimarySwings && HasPrimarySwings(); }

  // Swings: the manager's answers (false without one), and the marker on the last primary pivot.
  bool HasReferenceSwings() const;
  bool IsPrimaryModified() const;
  bool IsReferenceModified() const;
  // Bar numbers of the primary pivots in date order (the marker's steps).
  std::vector<int> PrimaryPivotBars() const;
  // Every command that loads, replaces or clears the primary swings ends here: the marker goes
  // to the last primary pivot, or holds no bar (0) where there is none, so that nothing projects
  // from a bar the swings no longer mark.
  void ResetMarker();
  // A swings command that may or may not touch the primary swings (a reference degree that
  // pushes the primary one down, a degree's settings): the marker is reset only when the primary
  // pivots came out otherwise, so one the user placed stays where the primary swings stay.
  template <class Command>
  void ChangeSwings(Command&& command) {
    const std::vector<int> before = PrimaryPivotBars();
    command();
    if (PrimaryPivotBars() != before) ResetMarker();
    SwingsChanged();
  }
  // Every change of the swings ends here, from the swing operations above and ChangeSwings: the
  // other kind, a file opened, built, stored under a name or closed, a degree chosen or built
  // again, a pivot edited. The pane's owner hears of it through OnSwingsChanged.
  void SwingsChanged() {
    if (OnSwingsChanged) OnSwingsChanged();
  }
  // Chart objects.
  TLineSet& RootSet() { return Objects.RootSet; }
  // The details text of the object within 10 pixels of (x, y), else empty.
  std::string ObjectDetailsAt(int x, int y) { return Objects.ObjectDetailsAt(x, y); }
  // XOfPoint of the point's date.
  double XOfPoint(const TChartPoint& point) const;

  // The settings file read for colours, the load cut-off and the wave bands.
  std::string SettingsPath() const;

  // Owned state.
  std::unique_ptr<IChartBars> Chart;
  // The swings of the chart: automatic ATR swings from the start.
  std::unique_ptr<TSwingsManager> Swings;
  // The loaded chart's data model object; nullptr without a chart or for charts of other kinds.
  vx::TChart* GetChart() const;
  // Bar n of the chart (clamped) as a bar of the data model; an empty bar without a chart.
  TBar BarOf(int n) const;
  TVxState State;
  TChartView View{*this};
  // The chart objects: the root group and the projection groups, and the dragged objects.
  TPaneObjects Objects{View};
  int HotBar = 0, MarkerBar = 0;
  bool LogScale = false;

  // Colours (Windows colour integers) besides the pane's background and foreground.
  TColor SwingUp = 32768, SwingDown = 255, ReferenceSwing = 8421504, ColorBarBackground = 12632256,
         ColorBarIncreasing = 32896, ColorBarDecreasing = 16711680, Period1 = 32896,
         Period2 = 16711680, CandleDown = 0, CandleUp = 12632256, BoxColor = 12632256,
         PeriodColor = 32896, DayLevelColor = 0;

  // The chart row and its load settings.
  int ChartNumber = 0;
  char ChartType = ' ';
  TSpreadSpec Spread;
  bool IsTraining = false;
  int TrainingLastBar = 0;
  // The chart's bars as they stood when training began, cut-off aside: what the chart is again
  // when training ends and its data file cannot be read. None outside training, and gone with
  // the chart whenever another is loaded.
  std::optional<TBarListState> TrainingStartBars;
  TTickBarOptions TickBars{true, false, true, 10, 0};
  bool IsLive = false;
  std::string LiveSymbol, LiveInterval;  // of a live chart
  bool LiveAllSessions = false;

  bool FreezeScale = false;
  float FreezeScaleMin = -1, FreezeScaleMax = -1;
  bool ShowOverlays = true;
  bool ShowChartIndicatorValues = false;
  bool Grid = false;
  bool UpdateBlocked = false;

  int CrosshairX = 0, CrosshairY = 0;
  bool CrosshairDrawn = false, CrosshairPending = true;

  std::array<std::unique_ptr<IPriceOverlay>, osCount> Overlays;
  // The study shown on the chart (ChartBoxStudy.cpp): RunStudy scans the real bars into its hits,
  // ClearStudy frees the study and its hits and clears the title. Hits maps a bar number to the
  // code of its first hit, the marks painted.
  std::unique_ptr<TStudy> Study;
  THits StudyHits;
  std::map<int, int> Hits;
  std::string StudyName;
  // The study ran to its end (it may have found nothing); false before a run, after a failed one
  // and once the study is erased or replaced.
  bool StudyRan = false;
  void RunStudy();
  void ClearStudy();
  // What the status bar shows of the study (StudyStatusText).
  std::string StudyStatus() const;

  // Layers of other subsystems, drawn in the paint order when set.
  std::function<void(RenderContext&)> DrawWaveBands, DrawSwings, DrawObjects, DrawMarker;
  // The manager's HasPrimary unless replaced.
  std::function<bool()> HasPrimarySwings;
  // Places the marker on the last primary pivot without drawing (set by the marker's owner).
  std::function<void()> OnResetMarker;
  // The swings changed (set by the window, whose workspace then has a change to save).
  std::function<void()> OnSwingsChanged;
  // Marks on the axes: the cross-hair's price and bar, or a drawing tool's price (nullopt takes
  // the price mark away).
  std::function<void(std::optional<float> price)> ShowPriceCursor;
  std::function<void(int bar)> ShowTimeCursor;
  // The cross-hair went away: the axes drop their cursor tags.
  std::function<void()> HideCursors;
  // The prices of the price axis's labels, where the grid lines go (the axis sets it; without
  // it the pane computes them with its own text height).
  std::function<std::vector<double>()> GridPrices;
  std::vector<QWidget*> LinkedPanes;
  // Called after each paint of the pane (the window repaints its indicator panes there).
  std::function<void(TVxChartBox&)> OnAfterPaint;
  // Steps of other subsystems after the bars changed (swings, objects, day levels, study).
  std::function<void(TVxChartBox&)> OnBarsChanged;
  TFont BarDateFont;

  // The loader of charts; the settings file read for colours and the load cut-off (empty:
  // "VX.INI" of the root folder).
  TChartLoader Loader;
  TLiveChartLoader LiveLoader;
  // Why LiveLoader can give no live chart now (no quote server connected at its address, with
  // the connection's status); empty when it can. Set with LiveLoader.
  std::function<std::string()> LiveAbsence;
  std::string SettingsFile;
  // Where the bars come from.
  TChartBoxLoader Loading{*this};
  // The pane's "chartbox" element.
  TChartBoxXml Xml{*this};
  // The previous day's levels and the daily pivot levels of the pane.
  TChartBoxDayLevels DayLevels{*this};
  // The swing commands on the pane's swings.
  TChartBoxSwings SwingEdits{*this};
  // The swings manager's and the wave bands' views of the pane.
  TChartBoxSwingsPane SwingsPane{*this};
  TChartBoxWaveBandPane WaveBandPane{*this};
  // The five wave bands (after the settings file they read).
  TWaveBands WaveBands{WaveBandPane};

 private:
  // The linked panes (axes, study columns) repaint.
  void RefreshLinkedPanes();
  friend class TChartBoxLoader;
  // A new chart (or none): the swings manager lets go of the old one first.
  void SetChart(std::unique_ptr<IChartBars> chart);

  TChartBarPainter bars_{*this};
  bool hotShown_ = false;
  int overlayValuesBar_ = 0;
  const TZoomTool* zoomBand_ = nullptr;
};

// A bar label at each primary pivot of the visible bars, in date order: at the low of a low
// pivot when Lows, at the high of a high pivot when Highs. None without primary swings.
std::vector<std::unique_ptr<TBarLabel>> PivotBarLabels(TSwingsManager& swings, bool lows,
                                                       bool highs, TObjectView& view);

// The view's pen moves: to the column of an x value and the row of a price (0 where either
// cannot be had).
inline void MoveToPoint(const TChartView& view, TCanvas& canvas, double x, float price) {
  canvas.MoveTo(view.ColumnOfX(x), view.PriceToRow(price));
}
inline void LineToPoint(const TChartView& view, TCanvas& canvas, double x, float price) {
  canvas.LineTo(view.ColumnOfX(x), view.PriceToRow(price));
}

}  // namespace vx
