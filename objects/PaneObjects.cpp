/*
 * Keeps a pane's three object groups and the list of objects being dragged. Painting, price labels
 * and hit tests each run inside a batch so that date look-ups are quick. Labels and hit tests ask
 * the root group alone; the two projection groups are only painted. Objects enter and leave the
 * drag list through ToggleXor, and ForgetXor drops them when they are freed, so the list holds no
 * dangling pointers.
 */
#include "objects/PaneObjects.h"

#include <algorithm>

#include "core/settings/Vxini.h"
#include "objects/LabelLayout.h"
#include "objects/PriceLevel.h"

namespace vx {

TPaneObjects::TPaneObjects(TChartView& view) : TObjectView(view) {
  SnapWeight = ReadVXIniInteger("options", "snap weight", 5);
}

TPaneObjects::~TPaneObjects() {
  // Clearing the groups frees objects, which come back through ForgetXor; with these two callbacks
  // emptied first, the pane is not asked to repaint while it goes away. OnObjectGone stays set and
  // still hears of them.
  OnOverlayChanged = nullptr;
  OnInvalidate = nullptr;
  CustomTimeSet.Clear();
  CustomPriceSet.Clear();
  RootSet.Clear();
}

void TPaneObjects::ToggleXor(TLine& object) {
  const auto at = std::find(xor_.begin(), xor_.end(), &object);
  if (at != xor_.end())
    xor_.erase(at);
  else
    xor_.push_back(&object);
  if (OnOverlayChanged) OnOverlayChanged();
}

// Every object of the pane passes here as it is freed.
void TPaneObjects::ForgetXor(const TLine& object) {
  if (OnObjectGone) OnObjectGone(object);
  const auto at = std::find(xor_.begin(), xor_.end(), &object);
  if (at == xor_.end()) return;
  xor_.erase(at);
  if (OnOverlayChanged) OnOverlayChanged();
}

void TPaneObjects::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

void TPaneObjects::Paint(RenderContext& ctx) {
  TObjectBatch batch(*this);
  RootSet.Paint(ctx);
  CustomPriceSet.Paint(ctx);
  CustomTimeSet.Paint(ctx);
}

void TPaneObjects::PaintXor(RenderContext& ctx) {
  TObjectBatch batch(*this);
  TCanvas& c = *ctx.Canvas;
  for (TLine* object : xor_) {
    TPenSaver saved(c.Pen);
    // Xor drawing over white turns this back into the object's own colour: 0x0000FF becomes
    // 0xFFFF00, and that xor 0xFFFFFF is 0x0000FF again.
    c.Pen.Color = object->Color ^ 0xFFFFFF;
    c.Pen.Style = PenStyleOf(object->PenStyle);
    c.Pen.Mode = TPenMode::Xor;
    object->Draw(ctx);
  }
}

void TPaneObjects::DrawPriceLabels(RenderContext& ctx, int x, int) {
  TObjectBatch batch(*this);
  std::vector<TPrice*> levels;
  RootSet.CollectPriceLabels(levels);
  // The labels of levels on the pane are stacked apart where they crowd; those of levels off it
  // stay at their own rows (and out of sight).
  const int h = ctx.Canvas->TextHeight("X");
  std::vector<TPrice*> shown;
  std::vector<int> rows;
  for (TPrice* level : levels) {
    const int row = level->Pixels().Y1;
    // Levels up to one text height beyond the plot still take part in the stacking.
    if (row >= ctx.PlotTop - h && row <= ctx.PlotBottom() + h) {
      shown.push_back(level);
      rows.push_back(row);
    } else {
      level->DrawPriceLabelAt(ctx, x, row);
    }
  }
  const std::vector<int> placed = SpreadLabelRows(rows, h, ctx.PlotTop, ctx.PlotBottom());
  // Relies on shown and rows having been filled in step, so placed[i] belongs to shown[i].
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->DrawPriceLabelAt(ctx, x, placed[i]);
}

TLine* TPaneObjects::ObjectAt(int x, int y) {
  TObjectBatch batch(*this);
  // A price level counts as hit only when strictly nearer than best, so starting from 11 lets a
  // distance of 10 through.
  int best = kObjectHitStart;
  TLine* hit = RootSet.HitTest(x, y, best);
  return hit && best <= kObjectHitMaxDistance ? hit : nullptr;
}

std::string TPaneObjects::ObjectDetailsAt(int x, int y) {
  TObjectBatch batch(*this);
  int best = kDetailsHitStart;
  TLine* hit = RootSet.HitTest(x, y, best);
  return hit ? hit->DetailsText() : std::string();
}

}  // namespace vx
