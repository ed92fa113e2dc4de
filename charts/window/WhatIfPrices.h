// The what-if bar's prices as its dialog edits them: every change of an edit goes into the bar
// at once (and the chart recalculates), except while the dialog fills its edits.
#pragma once

#include <functional>
#include <string>

#include "core/text/TypedPrice.h"

namespace vx {

class TBar;


// "1/32" for a denominator that is not a multiple of 10 (prices in fractions); empty for a
// decimal one, whose label is hidden.
std::string DenominatorLabel(int denominator);

class TWhatIfPrices {
 public:
  struct TPrices {
    double Open = 0, High = 0, Low = 0, Close = 0;
  };
  // The bar is the chart's provisional bar; afterChange recalculates the chart.
  TWhatIfPrices(TBar& bar, std::function<void()> afterChange);

  TPrices Current() const;
  // Quiet while the dialog fills its edits.
  bool Loading = false;
  // "Remove Bar" was pressed: the caller takes the bar away.
  bool Remove = false;
  // The four edits as read, each its price or the refusal that names it.
  struct TTypedPrices {
    TTypedPrice Open, High, Low, Close;
  };
  // An edit changed: applied unless loading or the prices make no bar (a price half typed); the
  // chart then keeps the last bar that held. An edit refused puts back the prices the bar had
  // when it was handed over: the digits typed on the way to the refused price (a high of
  // 999999999 before the tenth nine) were no price anyone meant.
  void Changed(const TPrices& prices);
  void Changed(const TTypedPrices& typed);
  // Open, high, low and close in that order, then the chart recalculates; nothing when the
  // prices make no bar.
  void Apply(const TPrices& prices);
  void Apply(const TTypedPrices& typed);

  // What is wrong with the prices as a bar: each a price a chart shows (from 1e-06 to 1e+09),
  // then low <= open <= high and low <= close <= high.
  enum class TField { None, Open, High, Low, Close };
  struct TProblem {
    TField Field = TField::None;  // the edit to correct
    std::string Text;             // "The close (2950.56) is above the high (2879.22)."
  };
  static TProblem Check(const TPrices& prices);
  // The first edit refused, in the order open, high, low, close (its refusal the text), else
  // the check of the prices.
  static TProblem Check(const TTypedPrices& typed);

 private:
  // The prices into the bar, open, high, low and close in that order, and the chart recalculates.
  void Put(const TPrices& prices);
  TBar& bar_;
  std::function<void()> afterChange_;
  TPrices start_;  // the bar's prices as handed over
};

}  // namespace vx
