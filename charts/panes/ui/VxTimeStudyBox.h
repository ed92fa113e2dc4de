// A time-study pane below the price pane: it shares the price pane's x scale, keeps its own value
// scale fitted to its analysis (a fixed 105 to -105 when the analysis gives no range), and draws
// the analysis, its legend values, an optional time band and a frame. Its vertical crosshair
// follows the price pane's and is overlay state, like the price pane's.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/studies/Analysis.h"
#include "core/studies/AnalysisPanes.h"
#include "core/chart/TimeBand.h"
#include "core/services/ToolServices.h"
#include "charts/panes/ui/VxTimeBox.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TVxTimeStudyBox : public TVxTimeBox,
                        public IAnalysisPane,
                        public IIndicatorPane,
                        public ITimeBandPane {
 public:
  // Font size 8; no analysis, the fixed scale, no band.
  explicit TVxTimeStudyBox(QWidget* parent = nullptr);
  ~TVxTimeStudyBox() override;

  // Takes the price pane's x scale and colours (the cross-hair's date stays with the time axis).
  void LinkTo(TVxChartBox& box);

  // The value scale: the analysis's Low..High with 3 pixels free above and below (0..100 when
  // the range is flat).
  void SetValueRange(double low, double high);
  // At each paint: 105 down to -105, unless the analysis gives its range over the visible bars.
  void UpdateScale();
  // Plot top + round(plot height x (PaneTop - v) / PaneSpan) - 1.
  std::optional<int> ValueToRow(double v) const override;
  TPixelMap PixelMap() const override;

  void PaintContents(RenderContext& ctx) override;
  void PaintOverlays(TCanvas& canvas) override;
  // The analysis's legend values at the bar, from the plot top.
  void DrawLegend(int bar, TCanvas& canvas);
  // The legend at the bar (the bar under the mouse) over the pane's picture, which then holds none;
  // 0 gives the picture back its own legend, the last real bar's.
  void ShowValuesAtBar(int bar);

  // Turns the band on with these values; RemoveTimeBand turns it off.
  void SetTimeBand(const TTimeBand& band) override;
  void RemoveTimeBand() override;
  // A band whose dates lie before bar 1 or after the last real bar is turned off.
  void ValidateTimeBand();
  // "timeBand" under the pane's element while the band is on.
  void WriteTimeBand(pugi::xml_node parent) const;

  // The vertical crosshair at X (the price pane's column); Y is kept.
  void MoveCrosshair(int x, int y);
  void DrawCrosshairLine();
  void HideCrosshair();

  // ---- As the analyses see their pane ----
  int PlotLeft() const override { return TScaleInterface::PlotLeft(); }
  int PlotTop() const override { return TScaleInterface::PlotTop(); }
  int PlotWidth() const override { return TScaleInterface::PlotWidth(); }
  int PlotHeight() const override { return TScaleInterface::PlotHeight(); }
  void LineThroughValues(TCanvas& canvas, const double* xs, const double* ys,
                         int count) override {
    TVxGraphBox::LineThroughValues(canvas, xs, ys, count);
  }
  bool MoveToValue(TCanvas& canvas, double x, double y) override {
    return TVxGraphBox::MoveToValue(canvas, x, y);
  }
  void StrokesFromZero(TCanvas& canvas, const double* xs, const double* vs, const uint8_t* ups,
                       int count, TColor upColor, TColor downColor) override {
    TVxGraphBox::StrokesFromZero(canvas, xs, vs, ups, count, upColor, downColor);
  }
  bool LineToValue(TCanvas& canvas, double x, double y) override {
    return TVxGraphBox::LineToValue(canvas, x, y);
  }
  int PaneNumber() const override { return PaneNumberSource ? PaneNumberSource(this) : -1; }
  void SetCaption(const std::string& text) override {
    if (OnCaption) OnCaption(this, text);
  }
  void ShowProperties(const std::string& elementName) override {
    if (OnShowProperties) OnShowProperties(this, elementName);
  }
  void Invalidate() override { InvalidateContent(); }

  // ---- As the indicator dialogs see their pane ----
  std::unique_ptr<TVxAnalysis> TakeAnalysis() override;
  void SetAnalysis(std::unique_ptr<TVxAnalysis> analysis) override;
  IAnalysisPane* AnalysisPane() override { return this; }

  // The pane's analysis, owned; nullptr at creation.
  std::unique_ptr<TVxAnalysis> Analysis;
  float PaneTop = 105.0f;
  float PaneSpan = 110.0f;
  bool TimeBandOn = false;
  TTimeBand TimeBand;
  int CrosshairX = 0, CrosshairY = 0;
  bool CrosshairDrawn = false;
  bool CrosshairPending = true;

  // What the pane manager answers for its panes.
  std::function<int(const TVxTimeStudyBox*)> PaneNumberSource;
  std::function<void(TVxTimeStudyBox*, const std::string&)> OnCaption;
  std::function<void(TVxTimeStudyBox*, const std::string&)> OnShowProperties;
  // Bar date texts in place of the chart's (bars that are not a chart of the table).
  std::function<std::string(int bar)> BarDateText;

 private:
  void DrawBandLines(RenderContext& ctx);
  void DrawBandLegend(RenderContext& ctx);
  std::string DateTextOf(int bar) const;
  int BarColumn(int bar) const;
  int legendBar_ = 0;
};

}  // namespace vx
