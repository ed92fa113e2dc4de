// The price pane's overlays in the "indicators" element of a chart: written in slot order, read
// back through the indicators the pane's services hold.
#pragma once

namespace pugi {
class xml_node;
}

namespace vx {

class TVxChartBox;

// Adds "indicators" to Node, holding the element of each overlay of the pane that is showing, in
// slot order (moving-average lines, true-range bands, Vexic bands, percent bands, Bollinger).
void WriteOverlayIndicators(const TVxChartBox& box, pugi::xml_node node);
// Each child element named by an overlay kind makes that overlay over the pane, in place of the
// slot's overlay; other children are skipped (all of them when the pane's services have no
// indicators). The pane paints again.
void ReadOverlayIndicators(TVxChartBox& box, const pugi::xml_node& element);
// The pane has the overlay of the slot and it is showing (the menus' check marks).
bool IsOverlayShowing(const TVxChartBox& box, int slot);

}  // namespace vx
