// The primary swings of a chart's swings manager as chart objects ask for them.
#pragma once

#include <functional>

#include "objects/ObjectView.h"

namespace vx {

class TSwingsManager;


class TManagerObjectSwings : public IObjectSwings {
 public:
  // The pane's current manager (the pane may swap manual and automatic swings); nullptr: none.
  explicit TManagerObjectSwings(std::function<TSwingsManager*()> manager)
      : manager_(std::move(manager)) {}
  bool HasPrimarySwings() const override;
  int NearestPrimaryPivotBar(const TBarValues& bar) const override;
  void GetLastSwingRatios(int bar, double& r1, double& r2) const override;

 private:
  std::function<TSwingsManager*()> manager_;
};

}  // namespace vx
