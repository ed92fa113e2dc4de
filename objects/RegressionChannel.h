// A regression channel: the least-squares line of the chart's prices from a start date to the
// last visible bar, with parallel band lines at multiples of the deviation above and below; it
// is built again whenever the pane recalculates its objects, so it follows new bars.
#pragma once

#include <memory>

#include "objects/LineSet.h"
#include "core/services/ToolServices.h"

namespace vx {

class TRegressionLineSet : public TLineSet {
 public:
  // No options, no members (as read from a document).
  explicit TRegressionLineSet(TObjectView* view) : TLineSet(view) {}
  static std::unique_ptr<TRegressionLineSet> CreateEmpty(TObjectView* view);
  // The channel from StartDate to the view's last visible date with a copy of Options; without
  // members when the fit fails (the fit reports why).
  static std::unique_ptr<TRegressionLineSet> Create(TObjectView* view, double startDate,
                                                    const TRegressionOptions& options);

  float Slope = 0, Intercept = 0, Deviation = 0;
  std::unique_ptr<TRegressionOptions> Options;

  const char* XmlTag() const override { return "regressionSet"; }
  // Built again from the first member's start date with the channel's own options; a channel
  // without options (read from a document) or without members stays as it is.
  void Recalculate() override;

 private:
  void Build(double startDate);
};

// When the options show bands: two parallels of the regression line added to the group, moved
// up by UpperSDs and down by LowerSDs deviations, in the options' colour with the extension.
void AddRegressionBandLines(const TLine& regressionLine, TLineSet& group,
                            const TRegressionOptions& options, uint8_t extension,
                            float deviation);

}  // namespace vx
