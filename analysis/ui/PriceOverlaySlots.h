// The indicator overlays in the price pane's slots: each slot holds the analysis of its kind over
// the pane's view, which the pane draws, recalculates after its bars change, asks for legend
// values and has write its element.
#pragma once

#include <memory>
#include <string>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "analysis/indicators/IndicatorAnalysis.h"
#include "charts/panes/PriceOverlay.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TIndicatorOverlay : public IPriceOverlay {
 public:
  explicit TIndicatorOverlay(TVxChartBox& box) : view_(box) {}

  TChartBoxAnalysisView& View() { return view_; }
  TTiMainWindowAnalysis* Analysis() const { return analysis_.get(); }
  void SetAnalysis(std::unique_ptr<TTiMainWindowAnalysis> analysis) {
    analysis_ = std::move(analysis);
  }

  void Draw(RenderContext& ctx) override;
  void Recalculate() override;
  // The legend lines go on below the offset, which moves down by what was written.
  void DrawLegendValues(int bar, RenderContext& ctx, int& offset) override;
  bool IsShowing() const override;
  void WriteXmlElement(pugi::xml_node parent) const override;

 private:
  TChartBoxAnalysisView view_;
  std::unique_ptr<TTiMainWindowAnalysis> analysis_;
};

// The analysis in a slot; nullptr when the slot is empty.
TTiMainWindowAnalysis* OverlayAnalysis(const TVxChartBox& box, TOverlaySlot slot);

// The overlay of kind T on the pane, or nullptr.
template <class T>
T* OverlayOf(const TVxChartBox& box) {
  return dynamic_cast<T*>(OverlayAnalysis(box, OverlaySlotOf(T::Set::ElementName)));
}

// A new overlay of kind T with these sets takes the place of the slot's overlay (which is
// freed); the pane is painted again.
template <class T>
T& PutOverlay(TVxChartBox& box, const typename T::Sets& sets) {
  auto overlay = std::make_unique<TIndicatorOverlay>(box);
  auto analysis = std::make_unique<T>(overlay->View(), sets);
  T& made = *analysis;
  overlay->SetAnalysis(std::move(analysis));
  box.Overlays[OverlaySlotOf(T::Set::ElementName)] = std::move(overlay);
  box.Refresh();
  return made;
}

// The overlay of an element name made from the element over the pane; nullptr for any other
// name.
std::unique_ptr<IPriceOverlay> OverlayFromXml(const std::string& name, TVxChartBox& box,
                                              const pugi::xml_node& element);

}  // namespace vx
