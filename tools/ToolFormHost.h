// What the floating tool windows and the small dialogs of the tools ask of the main window.
#pragma once

namespace vx {

class IToolPane;

class IToolFormHost {
 public:
  virtual ~IToolFormHost() = default;
  // The active chart's price pane as the tools see it; nullptr without an active chart.
  virtual IToolPane* ActiveToolPane() = 0;
  // The main window's floating-tool mode, entered when a tool window shows and left when it
  // closes or hides.
  virtual void BeginToolFormSession() = 0;
  virtual void EndToolFormSession() = 0;
};

}  // namespace vx
