#include "tools/channels/RegressionLineTool.h"

#include <algorithm>

#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/RegressionChannel.h"
#include "objects/Trend.h"
#include "tools/ToolHelpers.h"

namespace vx {

TRegressionLineTool::TRegressionLineTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crRegressionLine;
  ApplyCursor();
  LineColor = Options.LineColor;
}

TRegressionLineTool::~TRegressionLineTool() = default;

TLineToolState TRegressionLineTool::FirstClick(TChartPoint point) {
  point = SnapPrice(point);
  if (RefusesPastLastBar(point)) return State;
  if (Options.AutoUpdate) {
    auto channel = TRegressionLineSet::Create(&Objects(), point.Date, Options);
    // A channel that could not be fitted (the fit said why) would draw nothing.
    if (channel->Count() == 0) return State;
    CommitLine(std::move(channel));
    RefreshChart();
    return tsFinished;
  }
  auto line = TrendBetween(&Objects(), point, point, Options.LineColor, 0);
  SetLine(std::move(line))->DrawXor();
  Prompt2 = "Click the fit's last bar";
  return tsSecondClick;
}

void TRegressionLineTool::MoveAfterFirstClick(TChartPoint point) {
  // The end never moves left of the start.
  if (!Line() || point.Date <= Line()->Point1.Date) return;
  Line()->SetPoint2(SnapPrice(point));
}

TLineToolState TRegressionLineTool::SecondClick(TChartPoint) {
  TLine* band = Line();
  const TChart* chart = Objects().Chart();
  if (!band || !chart) return State;
  const TRegressionFit& fit = Objects().Services().RegressionFit;
  const int a = BarIndexAtDate(band->Point1.Date), b = BarIndexAtDate(band->Point2.Date);
  const int first = std::min(a, b);
  float slope = 0, intercept = 0, deviation = 0;
  if (!fit || !fit(*chart, a, b, static_cast<TPriceType>(Options.PriceType), slope, intercept,
                   deviation))
    return tsSecondClick;
  ShowInOverlay(band, false);
  Slope = slope;
  Deviation = deviation;
  // The fit counts its bars from 1 at the earlier one: each end takes the fitted value at its
  // own bar.
  auto fitted = [&](int bar) {
    return static_cast<float>(static_cast<double>(intercept) +
                              static_cast<double>(slope) * (bar - first + 1));
  };
  StartValue = fitted(a);
  TChartPoint p1 = band->Point1, p2 = band->Point2;
  p1.Price = StartValue;
  p2.Price = fitted(b);
  regression_ = TrendBetween(&Objects(), p1, p2, Options.LineColor, 0);
  auto set = std::make_unique<TLineSet>(&Objects());
  set->RangeMode = 2;
  SetLine(TrendBetween(&Objects(), p1, p2, Options.LineColor, 0));
  if (Options.ShowTrendLine) set->Add(TakeLine());
  ClearLine();
  AddRegressionBandLines(*regression_, *set, Options, 0, Deviation);
  SetOwnSet(std::move(set));
  ShowInOverlay(OwnSet(), true);
  // Without its own trend line the group still shows where the fit runs.
  if (!Options.ShowTrendLine) regression_->DrawXor();
  // The channel looks done; it is kept by one more click (or by choosing another tool).
  Prompt2 = "Click to keep channel";
  return tsThirdClick;
}

void TRegressionLineTool::KeepFinishedDrawing() {
  if (State == tsThirdClick && OwnSet()) State = ThirdClick({});
}

TLineToolState TRegressionLineTool::ThirdClick(TChartPoint) {
  if (!OwnSet()) return State;
  regression_.reset();
  ShowInOverlay(OwnSet(), false);
  for (int32_t i = 0; i < OwnSet()->Count(); ++i) OwnSet()->GetItem(i)->Extension = 1;
  if (OwnSet()->Count() > 0) CommitLine(TakeOwnSet());
  RefreshChart();
  return tsFinished;
}

}  // namespace vx
