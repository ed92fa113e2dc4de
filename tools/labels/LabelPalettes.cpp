/*
 * Turns palette presses into the pane's current drawing tool. Both palettes take the active pane
 * from the host, build a tool and hand it to MakeCurrentTool. The pivot-label tool then calls back
 * into its palette after each label, which moves Down on and returns the next caption and font.
 * Down therefore outlives the single tool and lets RestartLabelTool resume where the count stood.
 */
#include "tools/labels/LabelPalettes.h"

#include <algorithm>

#include "core/settings/Vxrstate.h"
#include "objects/PaneObjects.h"
#include "objects/TextObjects.h"

namespace vx {

void MakeCurrentTool(IToolPane& pane, std::unique_ptr<TLineTool> tool) {
  // The old tool ends before its slot is reused, and the mode is set last, so the pane is left in
  // drawing mode whatever ending the old tool did to it.
  EndCurrentLineTool();
  CurrentLineTool() = std::move(tool);
  pane.State().MouseMode = mmDrawingTool;
}

// ---- Pivot labels ----

const std::array<TPivotLabelInfo, kPivotLabelButtons>& PivotLabelTable() {
  // The index is the button number. AdvanceLabelButton counts by index alone, so the first 48
  // entries have to stay in counting order.
  static const std::array<TPivotLabelInfo, kPivotLabelButtons> table = {{
      {"Label1", "1", false},      {"Label2", "2", false},      {"Label3", "3", false},
      {"Label4", "4", false},      {"Label5", "5", false},      {"Label6", "1", false},
      {"Label7", "2", false},      {"Label8", "3", false},      {"Label9", "4", false},
      {"Label10", "5", false},     {"Label11", "1", false},     {"Label12", "2", false},
      {"Label13", "3", false},     {"Label14", "4", false},     {"Label15", "5", false},
      {"Label16", "1", false},     {"Label17", "2", false},     {"Label18", "3", false},
      {"Label19", "4", false},     {"Label20", "5", false},     {"Label21", "(1)", false},
      {"Label22", "(2)", false},   {"Label23", "(3)", false},   {"Label24", "(4)", false},
      {"Label25", "(5)", false},   {"Label26", "a", false},     {"Label27", "b", false},
      {"Label28", "c", false},     {"Label29", "d", false},     {"Label30", "e", false},
      {"Label31", "a", false},     {"Label32", "b", false},     {"Label33", "c", false},
      {"Label34", "d", false},     {"Label35", "e", false},     {"Label36", "A", false},
      {"Label37", "B", false},     {"Label38", "C", false},     {"Label39", "D", false},
      {"Label40", "E", false},     {"Label41", "(A)", false},   {"Label42", "(B)", false},
      {"Label43", "(C)", false},   {"Label44", "(D)", false},   {"Label45", "(E)", false},
      {"Label46", "1 or A", false}, {"Label47", "2 or B", false}, {"Label48", "3 or C", false},
      {"ArrowLeft", "\u2190", true}, {"ArrowRight", "\u2192", true},
      {"ArrowUp", "\u2191", true},   {"ArrowDown", "\u2193", true},
      {"BuyLabel", "Buy", false},
      {"ArrowUpLeft", "\u2196", true}, {"ArrowUpRight", "\u2197", true},
      {"ArrowDownLeft", "\u2199", true}, {"ArrowDownRight", "\u2198", true},
      {"SellLabel", "Sell", false}, {"QuestionLabel", "?", false},
  }};
  return table;
}

TFont PivotLabelFont(int button) {
  TFont font;
  // The range is tested before the table is read; a number outside it gets the plain text font.
  const bool arrow = button >= 0 && button < kPivotLabelButtons && PivotLabelTable()[size_t(button)].Arrow;
  // Arrows come from a font that has them on every desktop.
  font.Name = arrow ? "DejaVu Sans" : "Tahoma";
  font.Size = 10;
  font.Bold = true;
  return font;
}

int AdvanceLabelButton(int button) {
  // A number out of range comes back unchanged. Button 46 gives 47, and 47 gives 48 % 48 = 0.
  if (button < 0 || button >= kWaveLabelButtons) return button;
  return (button + 1) % kWaveLabelButtons;
}

void TPivotLabelsPalette::Showing() {
  host_.BeginToolFormSession();
  HotPivotsShown = host_.ActiveHasPrimarySwings();
  HotPivotsDown = host_.IsHotPivotsOn();
}

void TPivotLabelsPalette::Hidden() { host_.EndToolFormSession(); }

bool TPivotLabelsPalette::LabelClick(int button) {
  if (button < 0 || button >= kPivotLabelButtons) return false;
  // Remembered before the pane is checked, so a press without an active chart still counts when
  // RestartLabelTool runs later.
  Down = button;
  IToolPane* pane = host_.ActiveToolPane();
  if (!pane) return false;
  host_.SuppressChartPopup();
  const TPivotLabelButton label{PivotLabelTable()[size_t(button)].Caption, PivotLabelFont(button)};
  // The tool keeps a plain pointer to this palette, which must outlive it.
  MakeCurrentTool(*pane, std::make_unique<TPivotLabelsTool>(*pane, label, this));
  return true;
}

void TPivotLabelsPalette::HotPivotsClick() {
  host_.HotPivotsClick();
  // The host's command may end the current tool. Only then is one made again, with the button Down
  // has reached, so the count goes on instead of starting over.
  if (!CurrentLineTool()) RestartLabelTool();
}

void TPivotLabelsPalette::RestartLabelTool() {
  if (Down) LabelClick(*Down);
}

void TPivotLabelsPalette::CloseClick() {
  host_.SetArrowCursor();
  // Once Down is empty, RestartLabelTool makes no tool, so the default mouse mode set below stays.
  Down.reset();
  HotPivotsDown = false;
  host_.ArrowClick();
}

std::optional<TPivotLabelButton> TPivotLabelsPalette::AdvanceLabelButton() {
  if (!Down) return std::nullopt;
  // The qualifier is needed because the member function of the same name hides the free one.
  Down = vx::AdvanceLabelButton(*Down);
  return TPivotLabelButton{PivotLabelTable()[size_t(*Down)].Caption, PivotLabelFont(*Down)};
}

// ---- Add text ----

void TAddTextPalette::SetText(const std::string& text, const TFont& font) {
  Text = text;
  SetFont(font);
}

void TAddTextPalette::SetFont(TFont font) {
  // Sizes are held at both ends: 20 becomes 14, and a negative size becomes 8. SetText passes
  // through here too.
  font.Size = std::clamp(font.Size, kMinFontSize, kMaxFontSize);
  Font = std::move(font);
}

std::unique_ptr<TLineTool> TAddTextPalette::MakeTool(IToolPane& pane) const {
  std::vector<std::string> lines = SplitTextLines(Text);
  // A line break that ends the text starts no line of its own.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The tool gets its own lines and a copy of the font, so later edits in the palette reach only
  // the next tool made.
  return std::make_unique<TAddTextTool>(pane, std::move(lines), Font, Measure);
}

bool TAddTextPalette::Continue() {
  IToolPane* pane = host_.ActiveToolPane();
  if (Text.empty() || !pane) {
    host_.ArrowClick();
    return false;
  }
  MakeCurrentTool(*pane, MakeTool(*pane));
  host_.SuppressChartPopup();
  return true;
}

}  // namespace vx
