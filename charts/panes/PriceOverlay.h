// An indicator overlay of the price pane as the pane uses it: draw, recalculate, legend values at
// a bar, whether it shows, and its element in the "indicators" element. The indicator analyses
// implement it.
#pragma once

#include <string>

#include "platform/canvas/Canvas.h"

namespace pugi {
class xml_node;
}

namespace vx {

class IPriceOverlay {
 public:
  virtual ~IPriceOverlay() = default;
  virtual void Draw(RenderContext& ctx) = 0;
  virtual void Recalculate() = 0;
  // Legend values of the bar, placed after the running offset, which grows by what was drawn.
  virtual void DrawLegendValues(int bar, RenderContext& ctx, int& offset) = 0;
  virtual bool IsShowing() const = 0;
  // Adds the overlay's element (named by its kind) to Parent.
  virtual void WriteXmlElement(pugi::xml_node parent) const = 0;
};

// The five overlay slots in drawing order.
enum TOverlaySlot { osMovingAverage, osTrueRangeMA, osVexicMA, osMAPercent, osBollinger, osCount };

// The element names of the slots' overlays: "ma", "trma", "vma", "maPercent", "bollinger".
inline const char* OverlayElementName(TOverlaySlot slot) {
  static const char* const names[osCount] = {"ma", "trma", "vma", "maPercent", "bollinger"};
  return slot >= 0 && slot < osCount ? names[slot] : "";
}

// The slot of an overlay's element name; osCount for any other name.
inline TOverlaySlot OverlaySlotOf(const std::string& elementName) {
  for (int s = 0; s < osCount; ++s)
    if (elementName == OverlayElementName(TOverlaySlot(s))) return TOverlaySlot(s);
  return osCount;
}

}  // namespace vx
