// How printing (and painting) walks the indicator panes of a chart window: the slots they take
// on the page and the panes in print order, top to bottom.
#pragma once

namespace vx {

class TVxGraphBox;

class IPanePrintWalk {
 public:
  virtual ~IPanePrintWalk() = default;
  // 0 when the panes are hidden or there are none, 1 in tabbed layout, else the pane count.
  virtual int VisiblePaneSlots() const = 0;
  // The walk starts at the selected pane in tabbed layout, else at the last pane (the top one),
  // and steps back one pane at a time; tabbed, it ends after the first. Hidden panes give none.
  virtual void StartPaneIteration() = 0;
  virtual TVxGraphBox* CurrentPane() const = 0;
  virtual void NextPane() = 0;
  virtual bool PaneIterationDone() const = 0;
};

}  // namespace vx
