#include "objects/view/PriceLabelSteps.h"

#include <cmath>

namespace vx {

double PriceLabelStep(double span, bool fractional, double* decade) {
  span = std::fabs(span);
  if (!(span > 0) || !std::isfinite(span)) return 0;
  const double p = std::pow(10.0, std::trunc(std::log10(span)));
  int q = 50;
  if (span > 5.5 * p)
    q = 1;
  else if (span > 2.5 * p)
    q = 2;
  else if (span > 1.5 * p)
    q = 5;
  else if (span > 0.5 * p)
    q = 10;
  else if (span > 0.25 * p)
    q = 20;
  double step = p / q;
  if (fractional) {
    double f = 1;
    while (step < f && f > kFinestFractionLabelStep) f /= 2;
    step = f * std::nearbyint(step / f);
    if (step == 0) step = f;
  }
  if (decade) *decade = p;
  return step;
}

std::vector<double> PriceLabelValues(double top, double span, int textHeight, int controlHeight,
                                     bool fractional, int maxLabels) {
  std::vector<double> out;
  double p = 0;
  const double step = PriceLabelStep(span, fractional, &p);
  if (step <= 0 || controlHeight <= 0) return out;
  const double bottom = top - span;
  const double m = span * (textHeight * 0.25 / controlHeight);
  // Counting steps from the start keeps the values exact and the loop bounded. Rounded down,
  // not toward zero: a pane reaching below 0 (a spread) gets its negative labels too.
  const double start = std::floor(bottom / p) * p;
  for (long i = 0;; ++i) {
    const double v = start + i * step;
    if (v > top - m || static_cast<int>(out.size()) >= maxLabels || i > 10000000) break;
    if (v >= bottom + m) out.push_back(v);
  }
  return out;
}

}  // namespace vx
