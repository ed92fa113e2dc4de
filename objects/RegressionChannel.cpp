#include "objects/RegressionChannel.h"

#include <algorithm>

#include "objects/ObjectView.h"
#include "objects/Trend.h"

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

// The fit runs over bar positions 1 to n from the earlier fitted bar, over the real bars only
// (future bars carry no prices of their own). Each end of the middle line takes the fitted value
// at its own bar, so the line passes through the fit at both ends in either day counting and
// whichever end comes first.
void TRegressionLineSet::Build(double startDate) {
  const TChart* chart = View ? View->Chart() : nullptr;
  if (!chart || !Options) return;
  TChartPoint p{startDate, 0, 0, 0};
  TChartPoint e{View->LastVisibleDate(), 0, 0, 0};
  const int a = View->BarIndexOf(p.Date), b = View->BarIndexOf(e.Date);
  const int real = View->RealBarCount();
  const int first = std::min(std::min(a, b), real), last = std::min(std::max(a, b), real);
  float slope = 0, intercept = 0, deviation = 0;
  const TRegressionFit& fit = View->Services().RegressionFit;
  if (!fit || !fit(*chart, first, last, Options->PriceType, slope, intercept, deviation)) return;
  Slope = slope;
  Intercept = intercept;
  Deviation = deviation;
  auto fitted = [&](int bar) {
    return static_cast<float>(static_cast<double>(intercept) +
                              static_cast<double>(slope) * (bar - first + 1));
  };

  auto middle = TTrend::CreateAt(View, p);
  middle->Point1 = p;
  middle->Point2 = e;
  middle->Point1.Price = fitted(a);
  middle->Point2.Price = fitted(b);
  middle->Extension = 1;
  middle->Color = 0x808000;
  AddRegressionBandLines(*middle, *this, *Options, 1, deviation);
  if (Options->ShowTrendLine) Add(std::move(middle));
}

void AddRegressionBandLines(const TLine& regressionLine, TLineSet& group,
                            const TRegressionOptions& options, uint8_t extension,
                            float deviation) {
  if (!options.ShowSDBands) return;
  for (const double shift : {static_cast<double>(options.UpperSDs) * deviation,
                             -static_cast<double>(options.LowerSDs) * deviation}) {
    TChartPoint at = regressionLine.Point1;
    at.Price = static_cast<float>(at.Price + shift);
    auto band = TTrend::CreateLike(regressionLine, at);
    band->Extension = extension;
    band->Color = options.LineColor;
    group.Add(std::move(band));
  }
}

void TRegressionLineSet::Recalculate() {
  if (!Options || Count() == 0) return;
  const double start = GetItem(0)->Point1.Date;
  Clear();
  Build(start);
}

}  // namespace vx
