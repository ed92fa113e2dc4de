#include "PriceOverlaySlots.h"

#include <pugixml.hpp>

#include "IndicatorCatalog.h"

namespace vx {

void TIndicatorOverlay::Draw(RenderContext& ctx) {
  if (analysis_ && ctx.Canvas) analysis_->Draw(*ctx.Canvas);
}

void TIndicatorOverlay::Recalculate() {
  if (analysis_) analysis_->Calculate();
}

void TIndicatorOverlay::DrawLegendValues(int bar, RenderContext& ctx, int& offset) {
  if (analysis_ && ctx.Canvas) analysis_->DrawLegend(bar, *ctx.Canvas, offset);
}

bool TIndicatorOverlay::IsShowing() const { return analysis_ && analysis_->IsShowing(); }

TOverlaySlot OverlaySlotOf(const std::string& elementName) {
  const auto& names = OverlayNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == elementName) return TOverlaySlot(i);
  return osCount;
}

TTIMainWindowAnalysis* OverlayAnalysis(const TVxChartBox& box, TOverlaySlot slot) {
  if (slot < 0 || slot >= osCount) return nullptr;
  const auto* overlay = dynamic_cast<const TIndicatorOverlay*>(box.Overlays[slot].get());
  return overlay ? overlay->Analysis() : nullptr;
}

void WriteOverlayIndicators(const TVxChartBox& box, pugi::xml_node node) {
  pugi::xml_node indicators = node.append_child("indicators");
  for (int slot = 0; slot < osCount; ++slot) {
    const TTIMainWindowAnalysis* analysis = OverlayAnalysis(box, TOverlaySlot(slot));
    if (analysis && analysis->IsShowing()) analysis->WriteXmlElement(indicators);
  }
}

void ReadOverlayIndicators(TVxChartBox& box, const pugi::xml_node& element) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const TOverlaySlot slot = OverlaySlotOf(child.name());
    if (slot == osCount) continue;
    auto overlay = std::make_unique<TIndicatorOverlay>(box);
    overlay->SetAnalysis(CreateOverlayFromXml(child.name(), overlay->View(), child));
    box.Overlays[slot] = std::move(overlay);
  }
  box.Refresh();
}

}  // namespace vx
