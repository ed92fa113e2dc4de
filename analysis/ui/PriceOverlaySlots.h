// The indicator overlays in the price pane's slots: each slot holds the analysis of its kind over
// the pane's view, which the pane draws, recalculates after its bars change and asks for legend
// values; and the "indicators" element that saves the showing ones.
#pragma once

#include <memory>
#include <string>

#include "ChartBox.h"
#include "ChartBoxAnalysisView.h"
#include "IndicatorAnalysis.h"
#include "PriceOverlay.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TIndicatorOverlay : public IPriceOverlay {
 public:
  explicit TIndicatorOverlay(TVxChartBox& box) : view_(box) {}

  TChartBoxAnalysisView& View() { return view_; }
  TTIMainWindowAnalysis* Analysis() const { return analysis_.get(); }
  void SetAnalysis(std::unique_ptr<TTIMainWindowAnalysis> analysis) {
    analysis_ = std::move(analysis);
  }

  void Draw(RenderContext& ctx) override;
  void Recalculate() override;
  // The legend lines go on below the offset, which moves down by what was written.
  void DrawLegendValues(int bar, RenderContext& ctx, int& offset) override;
  bool IsShowing() const override;

 private:
  TChartBoxAnalysisView view_;
  std::unique_ptr<TTIMainWindowAnalysis> analysis_;
};

// The slot of an overlay's element name; osCount for any other name.
TOverlaySlot OverlaySlotOf(const std::string& elementName);
// The analysis in a slot; nullptr when the slot is empty.
TTIMainWindowAnalysis* OverlayAnalysis(const TVxChartBox& box, TOverlaySlot slot);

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

// Adds "indicators" to Node, holding the element of each overlay the pane has that is showing,
// in slot order.
void WriteOverlayIndicators(const TVxChartBox& box, pugi::xml_node node);
// Each child named by an overlay kind makes that overlay over the pane's view, in place of the
// slot's overlay; other children are skipped.
void ReadOverlayIndicators(TVxChartBox& box, const pugi::xml_node& element);

}  // namespace vx
