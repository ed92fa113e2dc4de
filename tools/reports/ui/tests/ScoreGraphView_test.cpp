// The report's score graph as its window's size changes: its axes are fitted to each size once,
// and never again from the layout their own fitting starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "platform/datetime/VxDateTime.h"
#include "tools/reports/ui/ScoreGraphView.h"

namespace vx {

// A top score of 80 puts the score axis's top at 90 where the plot has room for nine ticks and at
// 100 where it has room for eight; the wider labels of 100 narrow the plot and move its height
// across that line again. Over the heights about that line the graph keeps answering, its score
// axis fitted at each.
TEST(ScoreGraphView, EachSizeIsFittedOnceThoughTheFitMovesThePlot) {
  constexpr int kTop = 80;
  TScoreGraph graph;
  const double first = EncodeDate(2020, 4, 1);
  for (int i = 0; i < 40; ++i)
    graph.Bars.push_back({first + i, i == 20 ? kTop : (i * 7) % kTop, false});
  TScoreGraphView view;
  view.resize(600, 300);
  view.SetGraph(graph, false, first, first + 39);
  view.show();
  QApplication::processEvents();
  QChart& chart = *view.chart();
  auto* y = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).front());
  ASSERT_NE(y, nullptr);

  // Layouts of the chart for one size; past a bound the fitting is stopped, so that a graph that
  // would not stop fails here rather than hanging.
  constexpr int kBound = 50;
  int layouts = 0;
  QObject guard;
  QObject::connect(&chart, &QChart::plotAreaChanged, &guard, [&] {
    if (++layouts == kBound) QObject::disconnect(&chart, &QChart::plotAreaChanged, &view, nullptr);
  });
  // The view's heights that put the plot's height across room for eight and for nine ticks.
  const double line = view.fontMetrics().height() * 1.5;
  const int around = view.height() - static_cast<int>(chart.plotArea().height());
  const int low = around + static_cast<int>(8 * line), high = around + static_cast<int>(10 * line);
  int most = 0;
  for (int height = low; height <= high; ++height) {
    SCOPED_TRACE(height);
    layouts = 0;
    view.resize(600, height);
    QApplication::processEvents();
    most = std::max(most, layouts);
    ASSERT_LT(layouts, kBound) << "the axes were fitted without end";
    EXPECT_EQ(y->min(), 0);
    EXPECT_GT(y->max(), kTop);
    ASSERT_GE(y->tickCount(), 2);
    const double step = y->max() / (y->tickCount() - 1);
    EXPECT_EQ(step, std::floor(step)) << "a tick between two whole numbers";
    // As many ticks as the plot has room for, give or take the one line its own fit moved.
    EXPECT_LE((y->tickCount() - 2) * line, chart.plotArea().height());
  }
  EXPECT_LE(most, 3);
}

}  // namespace vx
