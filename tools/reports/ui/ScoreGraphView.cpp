#include "tools/reports/ui/ScoreGraphView.h"

#include <QDateTime>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "core/text/AxisTicks.h"

namespace vx {

namespace {
constexpr double kUnixEpochDays = 25569;  // 1970-01-01 counted from 1899-12-30
constexpr double kMSecsPerDay = 86400000.0;
}  // namespace

double DaysToMSecs(double days) { return (days - kUnixEpochDays) * kMSecsPerDay; }
double MSecsToDays(double msecs) { return msecs / kMSecsPerDay + kUnixEpochDays; }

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
  x_ = new QDateTimeAxis;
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
  connect(chart(), &QChart::plotAreaChanged, this, [this] { FitScoreTicks(); });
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
  QDateTimeAxis* x = x_;
  QValueAxis* y = y_;
  x->setFormat(intraday ? QStringLiteral("d-MMM-yy h:mm") : QStringLiteral("d-MMM-yy"));
  bars_ = static_cast<int>(graph.Bars.size());
  int32_t top = 1;
  double first = 0, last = 0;
  for (const TGraphBar& b : graph.Bars) {
    auto* s = new QLineSeries;
    const double at = DaysToMSecs(b.Date);
    s->append(at, 0);
    s->append(at, b.Score);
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
  FitScoreTicks();
  if (end > begin) {
    first = begin;
    last = end;
  }
  // Neither bars nor a range: no dates to show.
  const bool dated = bars_ > 0 || end > begin;
  x->setVisible(dated);
  y->setVisible(dated);
  // A day's margin either side keeps the outer bars whole.
  x->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(DaysToMSecs(first - 1)), Qt::UTC),
              QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(DaysToMSecs(last + 1)), Qt::UTC));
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
