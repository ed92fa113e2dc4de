// The chart objects of one price pane: the root group of everything drawn on it, the custom
// price and time projection groups the projection tools fill (painted after it, never saved),
// the objects being dragged (drawn over the pane's picture, so a second draw removes the first)
// and the hit-test tolerances of the chart window and of the details text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/LineSet.h"
#include "objects/ObjectSwings.h"
#include "objects/ObjectView.h"

namespace vx {

// The chart window hit-tests from 11 pixels and takes an object at 10 pixels or less; the
// pane's details text starts at 10.
constexpr int kObjectHitStart = 11;
constexpr int kObjectHitMaxDistance = 10;
constexpr int kDetailsHitStart = 10;

class TPaneObjects : public TObjectView {
 public:
  // The snap weight from VX.INI [options] "snap weight" (5 when missing).
  explicit TPaneObjects(TChartView& view);
  ~TPaneObjects() override;

  // What the pane gives its objects.
  std::function<const TChart*()> ChartSource;
  // The swings: those given here, else the primary swings of the pane's manager.
  const IObjectSwings* SwingsSource = nullptr;
  std::function<TSwingsManager*()> SwingsManagerSource;
  std::function<TFont()> DateFontSource;  // the pane's bar-date font
  std::function<void()> OnInvalidate;     // the content must be painted again
  std::function<void()> OnOverlayChanged;  // the drag overlay changed
  // An object of the pane is being freed (whoever frees it: a command, a tool, a reload).
  std::function<void(const TLine&)> OnObjectGone;

  const TChart* Chart() const override { return ChartSource ? ChartSource() : nullptr; }
  const IObjectSwings* Swings() const override {
    return SwingsSource ? SwingsSource : SwingsManagerSource ? &managerSwings_ : nullptr;
  }
  void ToggleXor(TLine& object) override;
  void ForgetXor(const TLine& object) override;
  void Invalidate() override;
  TFont BarDateFont() const override { return DateFontSource ? DateFontSource() : TFont{}; }

  const std::vector<TLine*>& XorObjects() const { return xor_; }
  // The root group, then the two projection groups.
  void Paint(RenderContext& ctx);
  // The dragged objects in the pen colour Color xor $FFFFFF, mode xor.
  void PaintXor(RenderContext& ctx);
  void DrawPriceLabels(RenderContext& ctx, int x, int top);
  void Recalculate() { RootSet.Recalculate(); }

  // The chart window's object under the mouse: nullptr unless one lies 10 pixels or closer.
  TLine* ObjectAt(int x, int y);
  // The details text of the object within 10 pixels, else empty.
  std::string ObjectDetailsAt(int x, int y);

 private:
  std::vector<TLine*> xor_;  // declared before the groups: their members leave it as they go
  TManagerObjectSwings managerSwings_{[this] {
    return SwingsManagerSource ? SwingsManagerSource() : nullptr;
  }};

 public:
  TLineSet RootSet{this};
  TLineSet CustomPriceSet{this};
  TLineSet CustomTimeSet{this};
};

}  // namespace vx
