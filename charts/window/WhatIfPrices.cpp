/*
 * Checks edited prices and writes them into the chart's bar. An edit arrives through Changed,
 * which drops it while Loading is set; Apply then runs Check, and only prices that pass reach Put,
 * which stores them and calls the callback. The prices read at construction are kept apart and
 * come back when an edit is refused. The bar is held by reference, so it must outlive this object.
 */
#include "charts/window/WhatIfPrices.h"

#include <charconv>
#include <utility>

#include "core/chart/Bars.h"
#include "platform/prices/ChartPriceRange.h"

namespace vx {

std::string DenominatorLabel(int denominator) {
  if (denominator % 10 == 0) return {};
  return "1/" + std::to_string(denominator);
}

// start_ is read through bar_, which works because bar_ is declared, and so initialized, before
// it.
TWhatIfPrices::TWhatIfPrices(TBar& bar, std::function<void()> afterChange)
    : bar_(bar), afterChange_(std::move(afterChange)), start_(Current()) {}

TWhatIfPrices::TPrices TWhatIfPrices::Current() const {
  return {bar_.Open, bar_.High, bar_.Low, bar_.Close};
}

namespace {
// A price as typed: the shortest text that reads back as the single the bar keeps.
std::string PriceText(double v) {
  // Narrowing to float first keeps the text short: 2950.56 held as a single would show many more
  // digits if written as a double.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return std::string(buf, r.ptr);
}
}  // namespace

// The first fault found is the one reported. Each price is tested alone before any are compared,
// because comparisons with a value that is not a number are false and would let it through.
TWhatIfPrices::TProblem TWhatIfPrices::Check(const TPrices& p) {
  // A price no chart shows (no number, 0, more digits than a scale writes) would leave the
  // window blank or its scale unreadable.
  const std::pair<TField, const char*> names[] = {{TField::Open, "open"},
                                                  {TField::High, "high"},
                                                  {TField::Low, "low"},
                                                  {TField::Close, "close"}};
  const double values[] = {p.Open, p.High, p.Low, p.Close};
  for (size_t i = 0; i < 4; ++i)
    if (const std::string fault = ChartPriceFault(values[i]); !fault.empty())
      return {names[i].first, std::string("The ") + names[i].second + " (" +
                                  ReasonNumber(values[i]) + ") " + fault + "."};
  const std::string h = PriceText(p.High), l = PriceText(p.Low);
  // Must precede the tests of open and close: with the limits crossed, one of those would be
  // blamed instead of the high.
  if (p.High < p.Low) return {TField::High, "The high (" + h + ") is below the low (" + l + ")."};
  auto outside = [&](TField field, const char* name, double v) -> TProblem {
    if (v > p.High)
      return {field, std::string("The ") + name + " (" + PriceText(v) + ") is above the high (" +
                         h + ")."};
    if (v < p.Low)
      return {field, std::string("The ") + name + " (" + PriceText(v) + ") is below the low (" +
                         l + ")."};
    return {};
  };
  if (TProblem o = outside(TField::Open, "open", p.Open); o.Field != TField::None) return o;
  return outside(TField::Close, "close", p.Close);
}

TWhatIfPrices::TProblem TWhatIfPrices::Check(const TTypedPrices& t) {
  const std::pair<TField, const TTypedPrice*> edits[] = {{TField::Open, &t.Open},
                                                         {TField::High, &t.High},
                                                         {TField::Low, &t.Low},
                                                         {TField::Close, &t.Close}};
  // All four values must be present before the line below dereferences them.
  for (const auto& [field, typed] : edits)
    if (!typed->Value) return {field, typed->Refusal};
  return Check(TPrices{*t.Open.Value, *t.High.Value, *t.Low.Value, *t.Close.Value});
}

void TWhatIfPrices::Changed(const TPrices& prices) {
  if (!Loading) Apply(prices);
}

void TWhatIfPrices::Changed(const TTypedPrices& typed) {
  if (Loading) return;
  const bool refused =
      !typed.Open.Value || !typed.High.Value || !typed.Low.Value || !typed.Close.Value;
  if (!refused) {
    Apply(typed);
    return;
  }
  // start_ is never updated: if the high began at 100 and 105 was applied, a refused edit brings
  // back 100, not 105. The comparison avoids a recalculation when the bar already holds these
  // prices.
  const TPrices now = Current();
  if (now.Open != start_.Open || now.High != start_.High || now.Low != start_.Low ||
      now.Close != start_.Close)
    Put(start_);  // whatever a check makes of it: these were the chart's prices
}

void TWhatIfPrices::Apply(const TTypedPrices& t) {
  // Returning here also protects the dereferences below from an edit without a value.
  if (Check(t).Field != TField::None) return;
  Apply(TPrices{*t.Open.Value, *t.High.Value, *t.Low.Value, *t.Close.Value});
}

void TWhatIfPrices::Apply(const TPrices& prices) {
  if (Check(prices).Field == TField::None) Put(prices);
}

void TWhatIfPrices::Put(const TPrices& prices) {
  bar_.Open = static_cast<float>(prices.Open);
  bar_.High = static_cast<float>(prices.High);
  bar_.Low = static_cast<float>(prices.Low);
  bar_.Close = static_cast<float>(prices.Close);
  // Called after all four fields are set, so the chart never recalculates from a half-written bar.
  // The test matters because calling an empty std::function throws.
  if (afterChange_) afterChange_();
}

}  // namespace vx
