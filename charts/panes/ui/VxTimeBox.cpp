/*
 * Draws a date strip that borrows its horizontal scale from a linked price pane, so ticks stand
 * under that pane's bars. LinkTo ties the two together through the pane's list and callbacks, and
 * the destructor unties them. Ticks and labels are contents, while the cross-hair's date is an
 * overlay: a moving cursor goes through ShowCursor to PaintOverlays, and the axis is not planned
 * again.
 */
#include "charts/panes/ui/VxTimeBox.h"

#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

TVxTimeBox::TVxTimeBox(QWidget* parent) : TVxGraphBox(parent) {}

// linked_ is a QPointer, so it is null here when the price pane went first. ShowTimeCursor holds a
// bare this and has to be cleared.
TVxTimeBox::~TVxTimeBox() {
  if (!linked_) return;
  std::erase(linked_->LinkedPanes, static_cast<QWidget*>(this));
  linked_->ShowTimeCursor = nullptr;
}

// HideCursors is chained: the new function hides this strip's tag, then calls the one it replaced.
// It stays in the pane after the strip is gone, which is why it holds a QPointer and tests it.
void TVxTimeBox::LinkTo(TVxChartBox& box) {
  SetChartBox(&box);
  UseColors(box.ChartBackground, box.Foreground);
  linked_ = &box;
  box.LinkedPanes.push_back(this);
  box.ShowTimeCursor = [this](int bar) { ShowCursor(bar); };
  QPointer<TVxTimeBox> self(this);
  auto previous = box.HideCursors;
  box.HideCursors = [self, previous] {
    if (self) self->ShowCursor(0);
    if (previous) previous();
  };
}

double TVxTimeBox::XOrigin() const { return ChartBox() ? ChartBox()->XOrigin() : 0; }
// Without a pane the span is 1 rather than 0, so CanPaint does not fail on it.
double TVxTimeBox::XSpan() const { return ChartBox() ? ChartBox()->XSpan() : 1; }

std::optional<int> TVxTimeBox::ValueToRow(double y) const {
  const auto r = RoundPixel(y);
  if (!r) return std::nullopt;
  return PlotTop() + *r;
}

void TVxTimeBox::PaintContents(RenderContext& ctx) {
  TVxChartBox* box = ChartBox();
  if (!box || !box->Chart || box->XSpan() == 0) return;
  TTimeAxisInput in;
  in.Periodicity = box->Periodicity();
  in.PlotWidth = ctx.PlotWidth;
  in.FirstBar = box->FirstVisibleBar();
  in.LastBar = box->LastVisibleBar();
  in.TotalBarCount = box->Chart->TotalBarCount();
  in.BarsPerDay = in.Periodicity == 'I' ? box->BarsPerDay() : 0;
  const IChartBars* bars = box->Chart.get();
  in.DateOfBar = [bars](int n) { return bars->Bar(n).Date; };
  TCanvas& canvas = *ctx.Canvas;
  canvas.Font.Size = 7;  // the plan is measured in the font it is drawn in
  const auto plan = TimeAxisPlan(in, canvas);
  // The tick length follows the printer's resolution: 600 dpi gives 600 / 16 = 37 pixels.
  const int tick = ctx.Printing ? ctx.DpiY / 16 : 4;
  PaintTimeAxis(
      canvas, plan,
      [this, bars](int n) {
        const auto c = XToColumn(ChartBox()->BarToX(bars->Bar(n)));
        return c ? *c : -1;
      },
      ctx.PlotLeft, ctx.PlotTop, ctx.PlotWidth, tick, vx::ScaledPixels(ctx, 1));
}

void TVxTimeBox::PaintOverlays(TCanvas& canvas) {
  TVxChartBox* box = ChartBox();
  if (cursorBar_ < 1 || !box || !box->Chart || box->XSpan() == 0) return;
  const auto column = XToColumn(box->BarToX(box->Chart->Bar(cursorBar_)));
  if (!column) return;
  std::string text;
  if (LongDateText) {
    text = LongDateText(cursorBar_);
  } else if (box->GetChart()) {
    text = box->GetChart()->GetBarLongDateText(cursorBar_);
  } else {
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    int y = 0, m = 0, d = 0;
    DecodeDate(box->Chart->Bar(cursorBar_).Date, y, m, d);
    // DecodeDate counts months from 1 and the table from 0: 5 January 2024 gives m = 1, months[0]
    // and "January 5, 2024".
    text = std::string(months[m - 1]) + " " + std::to_string(d) + ", " + std::to_string(y);
  }
  canvas.Font = PaneFont;
  DrawDateTag(canvas, *column, text, clNavy);
}

void TVxTimeBox::ShowCursor(int bar) {
  cursorBar_ = bar;
  UpdateOverlays();
}

}  // namespace vx
