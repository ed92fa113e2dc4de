// The drawing-tool buttons of the main window without a window: the left dock's buttons and the
// Fibonacci price panel of the top bar, which make, replace and end the one current drawing tool
// on the active chart, open the tools' option dialogs from the right button, choose from the two
// fly-out menus, place the floating tool windows, and bracket their sessions. The dock widget
// shows the buttons' states and forwards the clicks; the main window is the host.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tools/ToolCatalogue.h"
#include "platform/canvas/Canvas.h"
#include "tools/ToolDialogs.h"

namespace vx {

class IToolWindow;
struct TToolWindows;

}  // namespace vx
class QWidget;

namespace vx {

class TLine;

enum class TToolButton {
  FibPrice,
  PctPrice,
  PriceCounts,
  TimeCounts,
  FibTime2,
  FibTime3,
  PivotLabels,
  Dates,
  AddText,
  Arrow,
  CycleAccordion,
  PriceLineFlyout,
  TrendLine,
  ParallelLine,
  AndrewsLine,
  BabsonLine,
  GannAngles,
  PTSquares,
  RegressionLines,
  CrossHair,
  Box,
  EraserFlyout,
  RetAngles,
  DateFileCounts,
};
constexpr int kToolButtonCount = 24;

// The buttons of the Fibonacci price panel.
enum class TFibPanelButton { RetUp, RetDown, AppUp, AppDown, ExpUp, ExpDown, FastFibTime };
constexpr int kFibPanelButtonCount = 7;

struct TToolButtonInfo {
  TToolButton Button;
  const char* Name;
  const char* Hint;  // the set buttons show their section's current set instead
  std::optional<TToolKind> Tool;
  std::optional<TToolDialog> Dialog;
  const char* Extension;  // set buttons: the ratio-set files' extension; else empty
  const char* Section;    // set buttons: their section of the desk file; else empty
  bool ReleasesFibButtons;
  bool NewSetMakesTool;
};

// The 24 buttons in the dock's order.
const std::array<TToolButtonInfo, kToolButtonCount>& ToolButtonTable();
const TToolButtonInfo& ToolButtonInfo(TToolButton button);

// The price-line fly-out: 0 open, 1 high, 2 low, 3 close, 4 price, 5 vertical line; choices up to
// 12 make the trend, parallel, Andrews, Babson, Gann, range-angle and regression tools.
std::optional<TToolKind> FlyoutTool(int choice);
constexpr int kPriceLineFlyoutItems = 6;
extern const char* const kEraseAllQuestion;  // "Do you want to erase ALL lines, labels and text now?"

// What the buttons ask of the main window.
class IToolButtonsHost {
 public:
  virtual ~IToolButtonsHost() = default;
  // The floating tool windows of the program's services.
  virtual TToolWindows& ToolWindows() = 0;
  // The active chart's price pane as the tools see it; nullptr without an active chart.
  virtual IToolPane* ActiveToolPane() = 0;
  virtual bool ActiveChartIsIntraday() const = 0;
  virtual bool ActiveChartHasPrimarySwings() const = 0;
  // The active chart window drops its chart menu, or restores it after the current mouse event.
  virtual void SuppressChartPopup() = 0;
  virtual void RestoreChartPopup() = 0;
  // The cross-hair mode of the main window and its switch.
  virtual bool CrosshairMode() const = 0;
  virtual void ToggleCrosshair() = 0;
  // The price pane's cursor becomes the arrow.
  virtual void SetArrowCursor() = 0;
  virtual void RefreshActiveChart() = 0;
  virtual void RearrangeActiveChart() = 0;
  // The right dock's training cut-off button.
  virtual void SetTrainingButtonDown(bool down) = 0;
  // The rubber-band zoom tool of the zoom-in button, kept apart from the current tool, and its
  // end (its band leaves the pane it was made for).
  virtual void MakeZoomTool() = 0;
  virtual void FreeZoomTool() = 0;
  // The compare-two-swings window closes when it is shown.
  virtual void CloseCompareSwingsForm() = 0;
  // A floating tool window session: the right dock's buttons, the workspace commands and every
  // child window but the active one are disabled and enabled again.
  virtual void SetSessionLocks(bool locked) = 0;
  virtual void UpdateCommandStates() = 0;
  // The main window's client origin on the screen (where tool windows are placed).
  virtual void ClientOrigin(int& screenX, int& screenY) const = 0;
  // The owner of the option dialogs.
  virtual QWidget* DialogOwner() const = 0;
  // The bar label dialog chose to label the active chart's pivot lows and/or highs at once.
  virtual void LabelPivotsNow(bool lows, bool highs) = 0;
  // Lets pending window messages run (after the squaring dialog).
  virtual void ProcessPendingEvents() = 0;
};

class TToolButtons {
 public:
  explicit TToolButtons(IToolButtonsHost& host);

  // The tools the buttons make and the option dialogs their right button opens: the line, level
  // and eraser tools from the start, the others as the buttons' owner adds them.
  TToolFactories& Factories() { return factories_; }
  const TToolFactories& Factories() const { return factories_; }
  TToolDialogs& Dialogs() { return dialogs_; }

  // ---- States the dock shows ----
  bool IsDown(TToolButton button) const { return down_ == button; }
  std::optional<TToolButton> DownButton() const { return down_; }
  bool IsEnabled(TToolButton button) const;
  bool IsFibDown(TFibPanelButton button) const { return fibDown_ == button; }
  bool IsFibEnabled(TFibPanelButton button) const;
  std::string Hint(TToolButton button) const;
  // The section and extension of a set button (the time-counts button's follow the chart).
  const std::string& Section(TToolButton button) const;
  const std::string& Extension(TToolButton button) const;
  const std::string& FibSection(TFibPanelButton button) const;
  // The current set of the button's section ("No Set" without one).
  std::string FibHint(TFibPanelButton button) const;
  // Hint and FibHint of every button of the dock and the panel, indexed by the button's number,
  // from one read of the desk file (a refresh shows them all).
  struct THints {
    std::array<std::string, kToolButtonCount> Dock;
    std::array<std::string, kFibPanelButtonCount> Fib;
  };
  THints Hints() const;
  int FlyoutChoice() const { return flyoutChoice_; }
  bool ToolFormMode() const { return toolFormMode_; }
  bool FibPriceMode() const { return fibPriceMode_; }
  bool AutoFib() const { return autoFib_; }

  // ---- The making and ending of tools ----
  void SetupForNewTool();
  void EndCurrentTool();
  void ReleaseFibPriceButtons();
  // The making steps: the tool of the kind on the active chart, mouse mode 2; false without an
  // active chart (no tool is made when the kind has no factory yet, the mode is still set).
  bool MakeTool(std::optional<TToolKind> kind, bool releaseFibButtons = true);
  // Another chart became the active one while the current tool stands on a chart left: the tool
  // a button chose is made again on it (its button stays down and draws there); any other tool
  // ends. A chart not shown yet (Ready false) takes none.
  void EnterChart(bool ready);

  // ---- The left dock ----
  void Click(TToolButton button);
  // A press of the fly-out buttons with a button other than the right.
  void Press(TToolButton button);
  // The right button on a tool button: its options dialog, then its click on OK; else the tool
  // ends. A button without a dialog (yet) takes it as a click.
  void RightPress(TToolButton button);
  // A set button's set was chosen and copied into its section.
  void SelectionChange(TToolButton button);
  void ChoosePriceLineItem(int choice);
  // Items 1 (erase one), 2 (erase a group), 3 (erase all lines).
  void ChooseEraserItem(int tag);
  void Arrow();
  // The add-text form takes a text and its font, then the add-text button's command runs.
  void AddText(const std::string& text, const TFont& font);
  // The object menu's copy: a parallel tool placing a copy of the line (mouse mode 2).
  void ParallelTo(const vx::TLine& line);

  // ---- The Fibonacci price panel ----
  void FibClick(TFibPanelButton button);
  void FibRightPress(TFibPanelButton button);
  void FibSelectionChange(TFibPanelButton button) { FibClick(button); }
  void SetAutoFib(bool ticked);
  void SetFibPriceRatioSections();

  // ---- The right dock and the chart ----
  void TrainingCutoff();
  void ZoomIn();
  void SetTimeCountsSection(bool calendarDays);

  // ---- Floating tool windows ----
  void BeginToolFormSession();
  void EndToolFormSession();
  void HideToolForms();
  void ShowFibPriceForm(bool start);
  // The main window's commands run UpdateCommandStates through here: nothing reaches it while a
  // tool window's session lasts.
  void UpdateCommandStates();

 private:
  IToolPane* Pane() const { return host_.ActiveToolPane(); }
  bool Available(TToolButton button) const;
  void ShowAtClientOrigin(IToolWindow& window);
  // The dialog of a button, on its down button, then the click on OK.
  void RunButtonDialog(TToolButton button);
  TToolDialogRequest Request() const;

  IToolButtonsHost& host_;
  TToolFactories factories_;
  TToolDialogs dialogs_;
  std::optional<TToolButton> down_ = TToolButton::Arrow;
  std::optional<TFibPanelButton> fibDown_;
  // The kind of tool the down button made.
  struct TChosenTool {
    TToolButton Button;
    TToolKind Kind;
  };
  std::optional<TChosenTool> chosen_;
  int flyoutChoice_ = 4;
  bool toolFormMode_ = false;
  bool fibPriceMode_ = false;
  bool autoFib_ = false;
  std::array<std::string, kToolButtonCount> sections_, extensions_;
  bool timeCountsSet_ = false;
  std::array<std::string, kFibPanelButtonCount> fibSections_;
};

}  // namespace vx
