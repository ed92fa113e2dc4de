/*
 * Builds a regression channel as a set of trend lines: a middle line fitted from the start date to
 * the last visible date, and two bands set off from it by multiples of the deviation. Create
 * copies the options and then lets Build run the fit and add the lines the options ask for.
 * Recalculate takes the start date back from the first line and builds anew. Without a chart,
 * options or a successful fit, Build adds nothing.
 */
#include "RegressionChannel.h"

#include <algorithm>
#include <cstdlib>

#include "ObjectView.h"
#include "IndicatorCalls.h"
#include "Trend.h"

namespace vx {

std::unique_ptr<TRegressionLineSet> TRegressionLineSet::CreateEmpty(TObjectView* view) {
  return std::make_unique<TRegressionLineSet>(view);
}

std::unique_ptr<TRegressionLineSet> TRegressionLineSet::Create(TObjectView* view, double startDate,
                                                               const TRegressionOptions& options) {
  auto channel = CreateEmpty(view);
  channel->Options =
      std::make_unique<TRegressionOptions>(TRegressionOptions::CreateCopy(options));
  channel->Build(startDate);
  return channel;
}

// The fit runs over bar positions 1 to n from the first fitted bar: point 1 takes the fitted
// value at position 1, point 2 the one at position n, so the middle line passes through the fit
// at both ends in either day counting.
void TRegressionLineSet::Build(double startDate) {
  const TChart* chart = View ? View->Chart() : nullptr;
  if (!chart || !Options) return;
  TChartPoint p{startDate, 0, 0, 0};
  TChartPoint e{View->LastVisibleDate(), 0, 0, 0};
  const int a = View->BarIndexOf(p.Date), b = View->BarIndexOf(e.Date);
  float slope = 0, intercept = 0, deviation = 0;
  if (!RegressionLine(*chart, a, b, Options->PriceType, slope, intercept, deviation)) return;
  Slope = slope;
  Intercept = intercept;
  Deviation = deviation;
  // Both end bars count: bars 10 to 14 give n = 5, so intercept 100 and slope 0.5 put point 1 at
  // 100.5 and point 2 at 102.5.
  const int n = std::abs(b - a) + 1;

  auto middle = TTrend::CreateAt(View, p);
  middle->Point1 = p;
  middle->Point2 = e;
  middle->Point1.Price = static_cast<float>(static_cast<double>(intercept) + slope * 1.0);
  middle->Point2.Price = static_cast<float>(static_cast<double>(intercept) + static_cast<double>(slope) * n);
  middle->Extension = 1;
  middle->Color = 0x808000;
  if (Options->ShowSDBands) {
    // With 2 deviations each way and a deviation of 1.5, the shifts are +3 and -3.
    for (const double shift : {static_cast<double>(Options->UpperSDs) * deviation,
                              -static_cast<double>(Options->LowerSDs) * deviation}) {
      TChartPoint at = middle->Point1;
      at.Price = static_cast<float>(at.Price + shift);
      auto band = TTrend::CreateLike(*middle, at);
      band->Extension = 1;
      band->Color = Options->LineColor;
      Add(std::move(band));
    }
  }
  // Added last because the bands are made from the middle line, and the move leaves the pointer
  // empty.
  if (Options->ShowTrendLine) Add(std::move(middle));
}

void TRegressionLineSet::Recalculate() {
  if (!Options || Count() == 0) return;
  // Read before Clear, which drops the line that holds the date. An empty set has no such line and
  // stays empty.
  const double start = GetItem(0)->Point1.Date;
  Clear();
  Build(start);
}

}  // namespace vx
