// What a swings manager needs of the price pane that owns it: the visible bars, the swing
// colours, where a date lies on the x axis, and the pane's guarded drawing through its scale.
// A manager without a pane draws nothing, answers colour 0 and sees bar 1 as the visible range.
#pragma once

#include <cstdint>

#include "platform/canvas/Canvas.h"

namespace vx {

using TSwingColor = int32_t;  // Windows colour integer, 0x00BBGGRR

class TSwingsPane {
 public:
  virtual ~TSwingsPane() = default;
  virtual int32_t FirstVisibleBar() const = 0;
  virtual int32_t LastVisibleBar() const = 0;
  virtual TSwingColor SwingUpColor() const = 0;
  virtual TSwingColor SwingDownColor() const = 0;
  virtual TSwingColor ReferenceSwingColor() const = 0;
  // The x value of a date: -1 before the first loaded date, the date itself when calendar
  // days are counted, else the bar number of the date.
  virtual double XOfPoint(double date) const = 0;
  // The pen to (x, price) through the pane's scale; false (nothing drawn, the pen where it was)
  // when the point cannot be placed.
  virtual bool MoveToValue(vx::TCanvas& canvas, double x, double price) = 0;
  virtual bool LineToValue(vx::TCanvas& canvas, double x, double price) = 0;
};

}  // namespace vx
