/*
 * Draws the columns beside the price pane on that pane's own value scale. Linking stores the pane
 * as the source of scale and chart and enters the column in the pane's LinkedPanes, through which
 * colour changes and repaints arrive. The price axis also fills the pane's cursor and grid hooks,
 * so control runs both ways: the pane asks it for grid prices and tells it the cross-hair's price.
 * Text widths and label spacing are measured with PaneFont, so the font has to be loaded before
 * they mean anything.
 */
#include "charts/panes/ui/PriceAxes.h"

#include <cmath>
#include <cstdio>

#include "core/studies/Analysis.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "objects/view/PriceLabelSteps.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {
// Measures the sample on a one-pixel image, since the width is needed before there is a picture to
// paint on. The width is fixed from the font read here, so a changed font setting needs another
// call.
void LoadFontFrom(TVxGraphBox& box, const char* section, const char* sample) {
  const TFontSettings f = ReadFontSettings(section);
  box.PaneFont.Name = f.Name;
  box.PaneFont.Size = f.Size;
  box.PaneFont.Bold = f.Bold;
  box.PaneFont.Italic = f.Italic;
  QImage probe(1, 1, QImage::Format_RGB32);
  GdiCanvas canvas(probe);
  canvas.Font = box.PaneFont;
  box.setFixedWidth(canvas.TextWidth(sample));
}
}  // namespace

TVxPriceBox::TVxPriceBox(QWidget* parent) : TVxGraphBox(parent) {}

// The QPointer is null when the pane was destroyed first, and then nothing is left to undo.
// Otherwise the column must leave the pane's list, whose entries the pane uses without a null
// check.
TVxPriceBox::~TVxPriceBox() {
  if (!linked_) return;
  std::erase(linked_->LinkedPanes, static_cast<QWidget*>(this));
  // Only the axis's LinkTo sets ownsHooks_. The label and study columns link through LinkPane
  // alone and must not clear the hooks the axis put there.
  if (ownsHooks_) {
    linked_->ShowPriceCursor = nullptr;
    linked_->GridPrices = nullptr;
  }
}

void TVxPriceBox::LinkPane(TVxChartBox& box) {
  SetChartBox(&box);
  UseColors(box.ChartBackground, box.Foreground);
  linked_ = &box;
  box.LinkedPanes.push_back(this);
}

void TVxPriceBox::LinkTo(TVxChartBox& box) {
  LinkPane(box);
  ownsHooks_ = true;
  box.ShowPriceCursor = [this](std::optional<float> price) { ShowCursor(price); };
  box.GridPrices = [this] { return LabelValues(); };
  // HideCursors is chained, not replaced, so the destructor cannot simply clear it. The guarded
  // pointer lets the rest of the chain run after this column is gone.
  QPointer<TVxPriceBox> self(this);
  auto previous = box.HideCursors;
  box.HideCursors = [self, previous] {
    if (self) self->ShowCursor(std::nullopt);
    if (previous) previous();
  };
}

// An empty list means no chart or a zero span, so there are no grid prices either.
std::vector<double> TVxPriceBox::LabelValues() const {
  if (!HasChart() || ValueSpan() == 0) return {};
  QImage probe(1, 1, QImage::Format_RGB32);
  GdiCanvas canvas(probe);
  canvas.Font = PaneFont;
  return PriceLabelValues(TopValue(), ValueSpan(), canvas.TextHeight("0"), height(),
                          PriceFormatCode() < 0);
}

double TVxPriceBox::TopValue() const { return ChartBox() ? ChartBox()->TopValue() : 0; }
// The fallback span is 1 because 0 is what the paint methods take for a scale that cannot be used.
double TVxPriceBox::ValueSpan() const { return ChartBox() ? ChartBox()->ValueSpan() : 1; }
double TVxPriceBox::LogTopValue() const { return ChartBox() ? ChartBox()->LogTopValue() : 0; }
double TVxPriceBox::LogValueSpan() const { return ChartBox() ? ChartBox()->LogValueSpan() : 1; }
bool TVxPriceBox::IsLogScale() const { return ChartBox() && ChartBox()->IsLogScale(); }

// The x value is already a pixel offset: with the plot's left at 4, x = 10 gives column 14.
std::optional<int> TVxPriceBox::XToColumn(double x) const {
  const auto r = RoundPixel(x);
  if (!r) return std::nullopt;
  return PlotLeft() + *r;
}

void TVxPriceBox::LoadFont() { LoadFontFrom(*this, "price axis font", kPriceAxisWidthSample); }

bool TVxPriceBox::HasChart() const { return ChartBox() && ChartBox()->Chart; }

std::string TVxPriceBox::FormatPrice(double price) const {
  if (PriceText) return PriceText(price);
  if (ChartBox() && ChartBox()->GetChart())
    return ChartBox()->GetChart()->FormatPrice(false, false, static_cast<float>(price));
  const int code = PriceFormatCode();
  // Codes 0 to 4 are the number of decimals, a negative code gives three and a larger one none:
  // 12.25 becomes "12.25" with code 2, "12.250" with -1 and "12" with 7.
  const int decimals = code >= 0 && code <= 4 ? code : code < 0 ? 3 : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, price);
  return buf;
}

int TVxPriceBox::PriceFormatCode() const {
  return HasChart() ? ChartBox()->Chart->PriceFormat() : 2;
}

// The context is set only while PaintContents runs; at other times the size comes back unscaled.
int TVxPriceBox::ScaledPixels(int n) const { return ctx_ ? vx::ScaledPixels(*ctx_, n) : n; }

bool TVxPriceBox::ShowLastPrice() const {
  return (ChartBox() ? ChartBox()->Services() : NoServices()).Settings.ShowLastPrice;
}

int TVxPriceBox::LastVisibleBar() const { return ChartBox() ? ChartBox()->LastVisibleBar() : 0; }

int TVxPriceBox::RealBarCount() const { return HasChart() ? ChartBox()->Chart->RealBarCount() : 0; }

float TVxPriceBox::CloseOfBar(int bar) const {
  return HasChart() ? ChartBox()->Chart->Bar(bar).Close : 0;
}

bool TVxPriceBox::ReloadWaiting() const { return ChartBox() && ChartBox()->UpdateBlocked; }

void TVxPriceBox::PaintContents(RenderContext& ctx) {
  if (!HasChart() || ctx.PlotHeight <= 0 || ValueSpan() == 0) return;
  ctx_ = &ctx;
  PaintPriceAxis(*ctx.Canvas, *this, ControlHeight(), ctx.PlotLeft);
  // Cleared at once, because the context belongs to the caller and may not outlive this paint.
  ctx_ = nullptr;
}

void TVxPriceBox::PaintOverlays(TCanvas& canvas) {
  if (!cursor_ || !HasChart() || ValueSpan() == 0) return;
  canvas.Font = PaneFont;
  DrawPriceCursor(canvas, *this, *cursor_);
}

void TVxPriceBox::ShowCursor(std::optional<float> price) {
  cursor_ = price;
  UpdateOverlays();
}

void TVxPriceLabelBox::LoadFont() {
  LoadFontFrom(*this, "price labels font", kPriceLabelsWidthSample);
}

void TVxPriceLabelBox::PaintContents(RenderContext& ctx) {
  // The background is already painted; the objects' labels go over it.
  if (!isVisible() || !HasChart() || ValueSpan() == 0) return;
  // On paper the objects find their rows through the pane's print rectangle.
  std::optional<TPrintScope> paper;
  // Held in the function's scope so that it lasts until the labels are drawn.
  if (ctx.Printing && linked_) paper.emplace(*linked_, *ctx.Canvas);
  if (DrawPriceLabels)
    DrawPriceLabels(ctx, ctx.PlotLeft, ctx.PlotTop);
  else if (linked_)
    linked_->Objects.DrawPriceLabels(ctx, ctx.PlotLeft, ctx.PlotTop);
}

TVxPriceStudyBox::~TVxPriceStudyBox() = default;

void TVxPriceStudyBox::PaintContents(RenderContext& ctx) {
  // HasChart has already shown that ChartBox() is not null, so XSpan can be read without another
  // check.
  if (!isVisible() || !HasChart() || ChartBox()->XSpan() == 0 || ValueSpan() == 0) return;
  PaintPriceStudyColumn(*ctx.Canvas, Analysis.get(), ctx.PlotLeft, ctx.PlotTop, ctx.PlotWidth,
                        ctx.PlotHeight, ChartBackground, Foreground);
}

bool DrawHorizontalLine(const TVxGraphBox& box, TCanvas& canvas, double price) {
  const auto row = box.ValueToRow(price);
  if (!row) return false;
  canvas.MoveTo(box.PlotLeft(), *row);
  canvas.LineTo(box.PlotLeft() + box.PlotWidth(), *row);
  return true;
}

}  // namespace vx
