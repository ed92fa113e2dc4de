#pragma once
// The destructor of a window whose controls reach models it holds as members calls this first:
// the members die before QWidget's destructor deletes the children, and that destructor hides
// the window, so a control that loses the focus then (an edit emits editingFinished, a spin box
// its value) would reach a model already gone. Deleted first, the controls go while the models
// stand.
class QWidget;

namespace vx {

// Deletes the widgets that are children of Parent, and so theirs.
void DeleteChildWidgets(QWidget& Parent);

}  // namespace vx
