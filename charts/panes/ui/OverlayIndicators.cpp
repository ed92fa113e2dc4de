#include "charts/panes/ui/OverlayIndicators.h"

#include <pugixml.hpp>

#include <array>

#include "charts/panes/PriceOverlay.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/services/IndicatorServices.h"
#include "core/text/XmlRead.h"

namespace vx {

void WriteOverlayIndicators(const TVxChartBox& box, pugi::xml_node node) {
  pugi::xml_node indicators = node.append_child("indicators");
  for (int slot = 0; slot < osCount; ++slot)
    if (IsOverlayShowing(box, slot)) box.Overlays[size_t(slot)]->WriteXmlElement(indicators);
}

void ReadOverlayIndicators(TVxChartBox& box, const pugi::xml_node& element) {
  const TIndicatorServices* indicators = box.Services().Indicators;
  TakeElement(element);
  // One overlay a slot: a second element of the slot would replace the first one read, which
  // the next save would then lose. It is left unread, for the message about what is not read.
  std::array<bool, osCount> read{};
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const TOverlaySlot slot = OverlaySlotOf(child.name());
    if (slot == osCount || !indicators || !indicators->OverlayFromXml) continue;
    if (read[slot]) continue;
    read[slot] = true;
    if (auto overlay = indicators->OverlayFromXml(child.name(), box, child))
      box.Overlays[slot] = std::move(overlay);
  }
  box.Refresh();
}

bool IsOverlayShowing(const TVxChartBox& box, int slot) {
  if (slot < 0 || slot >= osCount) return false;
  const auto& overlay = box.Overlays[size_t(slot)];
  return overlay && overlay->IsShowing();
}

}  // namespace vx
