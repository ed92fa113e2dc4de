// The label palettes without their windows: "Pivot Labels", whose 59 buttons choose the mark the
// pivot-label tool stamps next (the first 48 count through wave sequences: a placed label
// presses the next), and "Add Text", which holds the text and font of the text tool. Both are
// made when the main window starts, shown and hidden many times, and keep the main window in its
// floating-tool mode while shown.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/labels/AddTextTool.h"
#include "tools/labels/LabelTools.h"

namespace vx {

// What the palettes ask of the main window.
class ILabelPaletteHost {
 public:
  virtual ~ILabelPaletteHost() = default;
  virtual IToolPane* ActiveToolPane() = 0;
  virtual void SuppressChartPopup() = 0;
  virtual bool ActiveHasPrimarySwings() const = 0;
  virtual bool IsHotPivotsOn() const = 0;
  // The main window's "Hot pivots" command (it tells the palettes back).
  virtual void HotPivotsClick() = 0;
  virtual void BeginToolFormSession() = 0;
  virtual void EndToolFormSession() = 0;
  // The default mouse mode: the current tool ends.
  virtual void ArrowClick() = 0;
  virtual void SetArrowCursor() = 0;
};

// The tool becomes the current one on the pane (the previous one is freed first), in the
// drawing-tool mouse mode.
void MakeCurrentTool(IToolPane& pane, std::unique_ptr<TLineTool> tool);

// ---- Pivot labels ----

constexpr int kPivotLabelButtons = 59;
constexpr int kWaveLabelButtons = 48;  // the buttons that count through a wave sequence

struct TPivotLabelInfo {
  const char* Name;
  const char* Caption;  // UTF-8
  bool Arrow;           // drawn in the symbol font, not Tahoma
};
const std::array<TPivotLabelInfo, kPivotLabelButtons>& PivotLabelTable();
// The font a button's label is written in.
TFont PivotLabelFont(int button);
// The button pressed after a label of Button was placed: the next of the first 48 (after the
// 48th the first), any later button itself.
int AdvanceLabelButton(int button);

class TPivotLabelsPalette : public IPivotLabelPalette {
 public:
  explicit TPivotLabelsPalette(ILabelPaletteHost& host) : host_(host) {}

  std::optional<int> Down;  // the pressed label button
  bool HotPivotsShown = false, HotPivotsDown = false;

  static constexpr int kHelpContext = 10001;

  // Shown: the floating-tool mode; "Hot pivots" only with primary swings, down as the chart snaps.
  void Showing();
  void Hidden();
  // A label button: the pivot-label tool for it becomes current; false without an active chart.
  bool LabelClick(int button);
  // "Hot pivots": the main window's command, then the label tool again when none is current.
  void HotPivotsClick();
  void SetHotPivots(bool on) { HotPivotsDown = on; }
  void RestartLabelTool();
  // "Close": every button up and the default mouse mode.
  void CloseClick();

  std::optional<TPivotLabelButton> AdvanceLabelButton() override;

 private:
  ILabelPaletteHost& host_;
};

// ---- Add text ----

class TAddTextPalette {
 public:
  explicit TAddTextPalette(ILabelPaletteHost& host) : host_(host) {}

  std::string Text;  // the memo's text, lines separated by line breaks
  TFont Font{"Tahoma", 10};
  bool WordWrap = false;
  TTextMeasure Measure;  // the window's font metrics

  static constexpr int kHelpContext = 10003;
  static constexpr int kMinFontSize = 8, kMaxFontSize = 14;

  void Showing() { host_.BeginToolFormSession(); }
  void Hidden() { host_.EndToolFormSession(); }
  // An existing text to edit (the object menu's "Edit...").
  void SetText(const std::string& text, const TFont& font);
  // A font of the font dialog, its size held to 8 to 14 points.
  void SetFont(TFont font);
  // The text tool for the memo's lines; with an empty memo the default mouse mode. False when
  // no tool was made.
  bool Continue();
  void CloseClick() { host_.ArrowClick(); }
  // The text tool for the memo on a pane (what "Continue" makes).
  std::unique_ptr<TLineTool> MakeTool(IToolPane& pane) const;

 private:
  ILabelPaletteHost& host_;
};

}  // namespace vx
