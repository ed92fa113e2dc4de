// The price pane as its swings manager sees it: the visible bars, the swing colours of the
// settings, where a date lies on the x axis and the guarded pen moves through the pane's scale.
#pragma once

#include "core/swings/SwingsPane.h"

namespace vx {

class TVxChartBox;

class TChartBoxSwingsPane : public TSwingsPane {
 public:
  explicit TChartBoxSwingsPane(TVxChartBox& box) : box_(box) {}
  int32_t FirstVisibleBar() const override;
  int32_t LastVisibleBar() const override;
  TSwingColor SwingUpColor() const override;
  TSwingColor SwingDownColor() const override;
  TSwingColor ReferenceSwingColor() const override;
  double XOfPoint(double date) const override;
  bool MoveToValue(TCanvas& canvas, double x, double price) override;
  bool LineToValue(TCanvas& canvas, double x, double price) override;

 private:
  TVxChartBox& box_;
};

}  // namespace vx
