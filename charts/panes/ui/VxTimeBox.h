// The strip below the price pane: ticks and labels where days, weeks, months, years or decades
// begin, under the bars of the linked price pane, and the date tag of the cross-hair's bar.
#pragma once

#include <functional>
#include <string>

#include <QPointer>

#include "charts/panes/ui/VxGraphBox.h"
#include "charts/panes/TimeAxis.h"

namespace vx {

class TVxTimeBox : public TVxGraphBox {
 public:
  explicit TVxTimeBox(QWidget* parent = nullptr);
  ~TVxTimeBox() override;

  // Takes the pane's x scale, is repainted with it and shows the cross-hair's date; undone when
  // this strip goes away.
  void LinkTo(TVxChartBox& box);

  // The x scale of the linked price pane; y values are pixel rows.
  double XOrigin() const override;
  double XSpan() const override;
  std::optional<int> ValueToRow(double y) const override;

  void PaintContents(RenderContext& ctx) override;
  void PaintOverlays(TCanvas& canvas) override;
  // The cross-hair's bar as a white-on-navy date tag; 0 hides it.
  void ShowCursor(int bar);

  // Date texts in place of the chart's long date text (without a chart of the table:
  // "Month d, yyyy").
  std::function<std::string(int bar)> LongDateText;

 protected:
  int cursorBar_ = 0;
  QPointer<TVxChartBox> linked_;
};

}  // namespace vx
