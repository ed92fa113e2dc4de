/*
 * Passes the price pane's calls on to the analysis an overlay holds, and does nothing while it
 * holds none. Drawing and legend values also need a canvas in the context. The functions at the
 * end look up a slot's analysis and make an overlay from XML.
 */
#include "analysis/ui/PriceOverlaySlots.h"

#include <pugixml.hpp>

#include "analysis/indicators/IndicatorCatalog.h"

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

void TIndicatorOverlay::WriteXmlElement(pugi::xml_node parent) const {
  if (analysis_) analysis_->WriteXmlElement(parent);
}

TTiMainWindowAnalysis* OverlayAnalysis(const TVxChartBox& box, TOverlaySlot slot) {
  if (slot < 0 || slot >= osCount) return nullptr;
  // The cast gives nullptr for an empty slot and for an overlay of another class alike.
  const auto* overlay = dynamic_cast<const TIndicatorOverlay*>(box.Overlays[slot].get());
  return overlay ? overlay->Analysis() : nullptr;
}

std::unique_ptr<IPriceOverlay> OverlayFromXml(const std::string& name, TVxChartBox& box,
                                              const pugi::xml_node& element) {
  auto overlay = std::make_unique<TIndicatorOverlay>(box);
  // The analysis refers to the overlay's view, so the overlay must exist first; if no analysis
  // results, it is freed on return.
  auto analysis = CreateOverlayFromXml(name, overlay->View(), element);
  if (!analysis) return nullptr;
  overlay->SetAnalysis(std::move(analysis));
  return overlay;
}

}  // namespace vx
