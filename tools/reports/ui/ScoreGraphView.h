// The report's score graph: one bar per histogram date over a date axis ("d-MMM-yy", with the
// time on intraday charts), 5 pixels wide or 3 past 66 bars, red from the cut and black below
// it, the score axis on the left. A click on a bar hands its date on.
#pragma once

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <functional>
#include <vector>

#include "tools/reports/TimeProjection.h"

namespace vx {

class TScoreGraphView : public QChartView {
  Q_OBJECT
 public:
  explicit TScoreGraphView(QWidget* parent = nullptr);
  // The date axis spans the range, when it has a length, and the bars.
  void SetGraph(const TScoreGraph& graph, bool intraday, double begin, double end);
  std::function<void(double date)> OnBarClicked;
  int BarCount() const { return bars_; }
  // The graph drawn into the rectangle of a page, laid out anew at the rectangle's shape: the
  // window's graph, scaled whole to a page band of another shape, would fill only part of it.
  void Print(QPainter& painter, const QRectF& target) const;

 private:
  // Both axes fitted to the plot as laid out, once for each graph and each size.
  void FitAxes();
  // As many whole-number ticks as the plot's height has room for, each label a line and a half.
  void FitScoreTicks();
  // The date axis over the range's days, its ticks on whole days as many as its width has room
  // for (on intraday charts five, evenly over the range, each with its time).
  void FitDateTicks();
  QCategoryAxis* x_;  // day counts since 1899-12-30
  QValueAxis* y_;
  int bars_ = 0;
  int top_ = 1;
  // What the graph shows, for its printed copy.
  TScoreGraph graph_;
  bool intraday_ = false;
  double begin_ = 0, end_ = 0;
  // The days the date axis spans at the least, and its ticks as laid out.
  double from_ = 0, to_ = 1;
  std::vector<double> ticks_;
  // Whether the axes are being fitted, and the chart's size they were last fitted at.
  bool fitting_ = false;
  bool fitted_ = false;
  QSizeF fittedSize_;
};

}  // namespace vx
