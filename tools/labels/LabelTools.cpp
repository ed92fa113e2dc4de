#include "tools/labels/LabelTools.h"

#include "objects/BarLabel.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/TextObjects.h"

namespace vx {

TPivotLabelsTool::TPivotLabelsTool(IToolPane& pane, TPivotLabelButton button,
                                   IPivotLabelPalette* palette)
    : TLineTool(pane), Button(std::move(button)), palette_(palette) {
  CursorNumber = crLabels;
  ApplyCursor();
}

TLineToolState TPivotLabelsTool::FirstClick(TChartPoint point) {
  CommitLine(TPivotLabel::Create(&Objects(), point, Button.Caption, Button.Font));
  Pane().Repaint();
  if (palette_)
    if (std::optional<TPivotLabelButton> next = palette_->AdvanceLabelButton())
      Button = std::move(*next);
  return tsFirstClick;
}

TBarLabelsTool::TBarLabelsTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crDateLabel;
  ApplyCursor();
}

TLineToolState TBarLabelsTool::FirstClick(TChartPoint point) {
  // Each label is an undo step of its own.
  SaveUndoSnapshot();
  TBarLabelSet* labels = OwnerList->FindBarLabelSet();
  if (!labels)
    labels = static_cast<TBarLabelSet*>(OwnerList->Add(std::make_unique<TBarLabelSet>(&Objects())));
  labels->AddSorted(TBarLabel::CreateAt(&Objects(), point));
  // The labels sit in a strip of the pane's own: the whole pane is painted again.
  Objects().Invalidate();
  Pane().Repaint();
  return tsFirstClick;
}

}  // namespace vx
