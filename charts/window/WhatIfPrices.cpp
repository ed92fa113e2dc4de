#include "charts/window/WhatIfPrices.h"

#include <utility>

#include "core/chart/Bars.h"

namespace vx {

std::string DenominatorLabel(int denominator) {
  if (denominator % 10 == 0) return {};
  return "1/" + std::to_string(denominator);
}

TWhatIfPrices::TWhatIfPrices(TBar& bar, std::function<void()> afterChange)
    : bar_(bar), afterChange_(std::move(afterChange)) {}

TWhatIfPrices::TPrices TWhatIfPrices::Current() const {
  return {bar_.Open, bar_.High, bar_.Low, bar_.Close};
}

void TWhatIfPrices::Changed(const TPrices& prices) {
  if (!Loading) Apply(prices);
}

void TWhatIfPrices::Apply(const TPrices& prices) {
  bar_.Open = static_cast<float>(prices.Open);
  bar_.High = static_cast<float>(prices.High);
  bar_.Low = static_cast<float>(prices.Low);
  bar_.Close = static_cast<float>(prices.Close);
  if (afterChange_) afterChange_();
}

}  // namespace vx
