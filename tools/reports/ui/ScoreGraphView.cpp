#include "tools/reports/ui/ScoreGraphView.h"

#include <QDateTime>
#include <QPainter>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/text/AxisTicks.h"

namespace vx {

namespace {

// A day count as the axis says it, "16-Mar-20" ("16-Mar-20 9:30" intraday). Read as UTC the
// count's clock time is the bar's own, whatever time zone the machine is in: a label stands on
// the day it names.
QString DateLabel(double days, bool intraday) {
  constexpr double kUnixEpochDays = 25569;  // 1970-01-01 counted from 1899-12-30
  const auto msecs = static_cast<qint64>(std::llround((days - kUnixEpochDays) * 86400000.0));
  return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
      .toString(intraday ? QStringLiteral("d-MMM-yy h:mm") : QStringLiteral("d-MMM-yy"));
}

}  // namespace

TScoreGraphView::TScoreGraphView(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("Graph"));
  chart()->legend()->hide();
  // The last date label stands on end at the plot's right edge: half a text line beyond it.
  const int line = fontMetrics().height();
  chart()->setMargins(QMargins(2, 2, line, 2));
  setRenderHint(QPainter::Antialiasing, false);
  setMinimumHeight(150);
  // The two axes stay for the view's life: axes made anew for each run would leave the last
  // run's labels on show, beside the new ones, until the event loop that made them goes on
  // (behind a run's message, for one).
  // The dates are day counts labelled by the view itself: a date-time axis would space its ticks
  // evenly over the range (within days, one day labelled twice) and say them in the machine's
  // time zone (a label a day off its bars west of Greenwich).
  x_ = new QCategoryAxis;
  x_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  x_->setLabelsAngle(-90);
  // A date is read whole or not at all: the chart would cut a label it finds short of room
  // ("23-May-..."), though the dates on end take no room from one another.
  x_->setTruncateLabels(false);
  y_ = new QValueAxis;
  y_->setTitleText(QStringLiteral("Score"));
  y_->setLabelFormat(QStringLiteral("%d"));
  y_->setMinorTickCount(0);
  chart()->addAxis(x_, Qt::AlignBottom);
  chart()->addAxis(y_, Qt::AlignLeft);
  connect(chart(), &QChart::plotAreaChanged, this, [this] { FitAxes(); });
}

void TScoreGraphView::FitAxes() {
  // A fit lays the chart out again, and the new labels change the plot area the fit was made
  // for: fitting again from there would go on without end (the two axes' labels pushing each
  // other's room to and fro). The axes are fitted once for each graph and each size of the
  // chart; what their own fitting moves is left as it is.
  const QSizeF size = chart()->size();
  if (fitting_ || (fitted_ && size == fittedSize_)) return;
  fitting_ = true;
  FitScoreTicks();
  FitDateTicks();
  fitting_ = false;
  fitted_ = true;
  fittedSize_ = size;
}

void TScoreGraphView::FitDateTicks() {
  double from = from_, to = to_;
  std::vector<double> ticks;
  if (intraday_) {
    for (int i = 0; i <= 4; ++i) ticks.push_back(from + (to - from) * i / 4);
  } else {
    // On whole days, a label's line apart at the least (the labels stand on end).
    const double width =
        chart()->plotArea().width() > 0 ? chart()->plotArea().width() : this->width() * 0.8;
    const int room = static_cast<int>(width / (fontMetrics().height() * 1.25));
    const TDayTicks days = DayTicks(from, to, std::max(room, 1));
    from = days.First;
    to = days.Last;
    for (int i = 0; i < days.Count; ++i) ticks.push_back(days.First + double(i) * days.Step);
  }
  // Laying the same ticks out again would lay the chart out again for nothing.
  if (ticks == ticks_ && x_->min() == from && x_->max() == to) return;
  ticks_ = ticks;
  for (const QString& label : x_->categoriesLabels()) x_->remove(label);
  // The first tick ends a category that starts before the range, so that it has its label too.
  x_->setStartValue(from - 1);
  for (const double t : ticks) x_->append(DateLabel(t, intraday_), t);
  x_->setRange(from, to);
}

void TScoreGraphView::FitScoreTicks() {
  QValueAxis* y = y_;
  // Before the first layout the plot has no height yet: the view's stands in for it.
  const double height = chart()->plotArea().height() > 0 ? chart()->plotArea().height()
                                                         : this->height() / 2.0;
  const int room = static_cast<int>(height / (fontMetrics().height() * 1.5));
  const TWholeTicks ticks = WholeTicks(top_ + top_ / 10 + 1, std::clamp(room, 1, 10));
  // Setting the same range and count again would lay the chart out again for nothing.
  if (y->max() != ticks.Max) y->setRange(0, ticks.Max);
  if (y->tickCount() != ticks.Count) y->setTickCount(ticks.Count);
}

void TScoreGraphView::SetGraph(const TScoreGraph& graph, bool intraday, double begin,
                               double end) {
  graph_ = graph;
  intraday_ = intraday;
  begin_ = begin;
  end_ = end;
  QChart* c = chart();
  c->removeAllSeries();
  QCategoryAxis* x = x_;
  QValueAxis* y = y_;
  bars_ = static_cast<int>(graph.Bars.size());
  int32_t top = 1;
  double first = 0, last = 0;
  for (const TGraphBar& b : graph.Bars) {
    auto* s = new QLineSeries;
    s->append(b.Date, 0);
    s->append(b.Date, b.Score);
    QPen pen(b.Red ? Qt::red : Qt::black);
    pen.setWidth(graph.BarWidth);
    pen.setCapStyle(Qt::FlatCap);
    s->setPen(pen);
    c->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    const double date = b.Date;
    connect(s, &QLineSeries::clicked, this, [this, date] {
      if (OnBarClicked) OnBarClicked(date);
    });
    top = std::max(top, b.Score);
    first = first == 0 ? b.Date : std::min(first, b.Date);
    last = std::max(last, b.Date);
  }
  // Scores are whole numbers: so are the ticks, each labelled with its own value, and no more of
  // them than can be read (the chart would cut crowded labels to "...").
  top_ = top;
  fitting_ = true;
  FitScoreTicks();
  // The axis spans the range and every bar: the scores spread to the days beside the range's
  // ends stand whole within the plot, not cut in half at its edge.
  if (end > begin) {
    first = bars_ > 0 ? std::min(first, begin) : begin;
    last = bars_ > 0 ? std::max(last, end) : end;
  }
  // Neither bars nor a range: no dates to show.
  const bool dated = bars_ > 0 || end > begin;
  x->setVisible(dated);
  y->setVisible(dated);
  // A day's margin either side keeps the outer bars whole.
  from_ = first - 1;
  to_ = last + 1;
  FitDateTicks();
  fitting_ = false;
  // The new labels give the plot its area: the axes are fitted to it once it is laid out.
  fitted_ = false;
}

void TScoreGraphView::Print(QPainter& painter, const QRectF& target) const {
  // The copy is laid out in this view's pixels, so that its text prints at the size it shows.
  const double scale = painter.device()->logicalDpiY() / static_cast<double>(logicalDpiY());
  const QRectF shape(0, 0, target.width() / scale, target.height() / scale);
  TScoreGraphView copy;
  copy.resize(shape.size().toSize());
  copy.SetGraph(graph_, intraday_, begin_, end_);
  copy.chart()->setGeometry(shape);
  copy.scene()->render(&painter, target, shape, Qt::IgnoreAspectRatio);
}

}  // namespace vx
