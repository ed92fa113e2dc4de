// The columns right of the price pane: the price-line labels, the two narrow price-study columns
// and the price axis. Each takes its value scale from the linked price pane, so a price has the
// same row in all of them, and is repainted when the pane is.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>

#include "charts/panes/ui/VxGraphBox.h"
#include "charts/panes/PriceAxis.h"
#include "core/studies/AnalysisPanes.h"

namespace vx {

class TVxAnalysis;


class TVxChartBox;

class TVxPriceBox : public TVxGraphBox, public IPriceAxisHost {
 public:
  explicit TVxPriceBox(QWidget* parent = nullptr);
  ~TVxPriceBox() override;

  // Takes the pane's scale and is repainted with it; the price axis also shows the cross-hair's
  // price and gives the pane its grid prices. Undone when this column goes away.
  virtual void LinkTo(TVxChartBox& box);
  // The label values at the axis's own text height (where the grid lines go).
  std::vector<double> LabelValues() const;

  // Scale of the linked price pane; x values are pixel columns.
  double TopValue() const override;
  double ValueSpan() const override;
  double LogTopValue() const override;
  double LogValueSpan() const override;
  bool IsLogScale() const override;
  std::optional<double> XToColumnF(double x) const override { return PlotLeft() + x; }
  std::optional<int> XToColumn(double x) const override;

  // The font of the settings section "price axis font"; the width fits "888.8888 ".
  virtual void LoadFont();
  void PaintContents(RenderContext& ctx) override;
  void PaintOverlays(TCanvas& canvas) override;
  // The price of the cross-hair or of a tool as a white-on-navy tag; nullopt hides it.
  void ShowCursor(std::optional<float> price);

  // What the axis reads of the pane and its chart.
  bool HasChart() const override;
  std::optional<int> ValueToRow(double price) const override {
    return TScaleInterface::ValueToRow(price);
  }
  std::string FormatPrice(double price) const override;
  int PriceFormatCode() const override;
  int ScaledPixels(int n) const override;
  bool ShowLastPrice() const override;
  int LastVisibleBar() const override;
  int RealBarCount() const override;
  float CloseOfBar(int bar) const override;
  bool ReloadWaiting() const override;

  // Price texts in place of the chart's own (without a chart of the table: decimals by the format).
  std::function<std::string(double)> PriceText;

 protected:
  void LinkPane(TVxChartBox& box);
  const RenderContext* ctx_ = nullptr;
  std::optional<float> cursor_;
  QPointer<TVxChartBox> linked_;
  bool ownsHooks_ = false;
};

class TVxPriceLabelBox : public TVxPriceBox {
 public:
  using TVxPriceBox::TVxPriceBox;
  void LinkTo(TVxChartBox& box) override { LinkPane(box); }
  // The font of "price labels font"; the width fits "999 123/256 HHexp 2.000".
  void LoadFont() override;
  void PaintContents(RenderContext& ctx) override;
  // The chart objects' price labels, drawn at the plot's left and top; unset, the linked pane's
  // objects draw theirs.
  std::function<void(RenderContext&, int left, int top)> DrawPriceLabels;
};

class TVxPriceStudyBox : public TVxPriceBox, public IPriceStudyColumn {
 public:
  using TVxPriceBox::TVxPriceBox;
  ~TVxPriceStudyBox() override;
  // ---- As the analysis drawn in the column sees it ----
  int PlotLeft() const override { return TScaleInterface::PlotLeft(); }
  int PlotTop() const override { return TScaleInterface::PlotTop(); }
  int PlotWidth() const override { return TScaleInterface::PlotWidth(); }
  int PlotHeight() const override { return TScaleInterface::PlotHeight(); }
  std::optional<int> PriceToRow(double price) const override { return ValueToRow(price); }
  void LinkTo(TVxChartBox& box) override { LinkPane(box); }
  void PaintContents(RenderContext& ctx) override;
  // The column owns its analysis.
  std::unique_ptr<TVxAnalysis> Analysis;
};

// A line at the row of the price across the plot; false when the row cannot be computed.
bool DrawHorizontalLine(const TVxGraphBox& box, TCanvas& canvas, double price);

}  // namespace vx
