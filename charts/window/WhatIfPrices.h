// The what-if bar's prices as its dialog edits them: every change of an edit goes into the bar
// at once (and the chart recalculates), except while the dialog fills its edits.
#pragma once

#include <functional>
#include <string>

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
  // An edit changed: applied unless loading.
  void Changed(const TPrices& prices);
  // Open, high, low and close in that order (no check of high against low: it is a what-if),
  // then the chart recalculates.
  void Apply(const TPrices& prices);

 private:
  TBar& bar_;
  std::function<void()> afterChange_;
};

}  // namespace vx
