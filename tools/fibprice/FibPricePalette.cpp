/*
 * Makes the chart's current line tool from a pressed button and keeps the palette's mode, bin
 * width and display choices. ToolClick ends the running tool, builds the new one on the active
 * pane from Settings, and puts that pane in drawing mode. In custom price projection mode the tool
 * is also given the active chart's grid. Pane and grid are asked from the host at each use and may
 * be null, so neither is kept in a member. CloseClick comes first and can refuse; Closing then
 * saves the settings and leaves the mode.
 */
#include "tools/fibprice/FibPricePalette.h"

#include "core/services/MessagePrompt.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxdesk.h"
#include "core/settings/Vxrstate.h"
#include "objects/PaneObjects.h"
#include "tools/fibprice/FibPriceTools.h"
#include "tools/fibprice/WaveTools.h"

namespace vx {

const char* const kCppStudyChangedQuestion = "The CPP study has changed. Do you want to save it?";

TIniFields<TFibPriceSettings> TFibPriceSettings::Fields() {
  using R = TFibPriceSettings;
  using F = TIniField<R>;
  // The values repeat the member initializers in the header, so a new default has to be changed in
  // both places.
  static const F f[] = {F::Integer("ExpColor", &R::ExpColor, 32768),
                        F::Integer("RetColor", &R::RetColor, 16711680),
                        F::Integer("AppColor", &R::AppColor, 255),
                        F::Switch("LabelsOn", &R::LabelsOn, true),
                        F::Switch("ShowAllProjections", &R::ShowAllProjections, false),
                        F::Switch("ShowReferenceLines", &R::ShowReferenceLines, true)};
  return f;
}

TFibPriceSettings TFibPriceSettings::Read() {
  TFibPriceSettings s;
  ReadDeskRecord("FibPrice", s, Fields());
  return s;
}

bool TFibPriceSettings::Save() const { return SaveDeskRecord("FibPrice", *this, Fields()); }

void TFibPricePalette::LoadSettings() {
  Settings = TFibPriceSettings::Read();
  ReleaseToolButtons();
  HotPivotsShown = host_.ActiveHasPrimarySwings();
  HotPivotsDown = host_.IsHotPivotsOn();
}

void TFibPricePalette::ShowEndOfWaveMode() { CPPMode = false; }

void TFibPricePalette::ShowCustomPriceProjectionMode() {
  CPPMode = true;
  HotPivotsDown = host_.IsHotPivotsOn();
  host_.RefreshActiveChart();
  ClearProjectionLines();
}

void TFibPricePalette::StartCustomPriceProjection() {
  ShowCustomPriceProjectionMode();
  // BinSize is read even without a grid, because CloseClick writes it back to the same key.
  BinSize = ReadDeskFloat("CPP", "BinSize", kDefaultBinSize);
  if (ICPPGridForm* grid = host_.ActiveCPPGrid()) {
    grid->SetBinSize(BinSize);
    grid->Clear();
  }
  ClearProjectionLines();
}

void TFibPricePalette::ClearProjectionLines() {
  IToolPane* pane = host_.ActiveToolPane();
  if (!pane) return;
  pane->Objects().CustomPriceSet.Clear();
  pane->Repaint();
}

bool TFibPricePalette::ToolClick(TFibPaletteButton button, bool fromMainForm) {
  using B = TFibPaletteButton;
  // This runs before the pane is looked for, so a click without an active chart still ends the
  // running tool and leaves Down as it was.
  EndCurrentLineTool();
  IToolPane* pane = host_.ActiveToolPane();
  if (!pane) return false;
  // Outside custom price projection mode the grid stays null even when the chart has one.
  ICPPGridForm* grid = CPPMode ? host_.ActiveCPPGrid() : nullptr;
  // The "Auto" box counts only for the main window's buttons, and only the RET and APP cases below
  // pass it on.
  const bool automatic = fromMainForm && host_.AutoFibTicked();
  const TFibPriceSettings& s = Settings;
  std::unique_ptr<TLineTool> tool;
  // The argument is a null pointer that is never dereferenced; only its type matters, naming the
  // tool class to build. ShowAllProjections goes in negated.
  auto wave = [&](auto* kind) {
    using T = std::remove_pointer_t<decltype(kind)>;
    host_.DisableDockButtons();
    return std::make_unique<T>(*pane, grid, s.AppColor, s.RetColor, CPPMode,
                               !s.ShowAllProjections, s.LabelsOn, UseCloses);
  };
  switch (button) {
    case B::RetUp:
      tool = MakeFibRetTool<TFibRetUpTool>(*pane, grid, s.RetColor, CPPMode, automatic);
      break;
    case B::RetDown:
      tool = MakeFibRetTool<TFibRetDnTool>(*pane, grid, s.RetColor, CPPMode, automatic);
      break;
    case B::AppUp:
      tool = MakeFibAppTool<TFibAppUpTool>(*pane, grid, s.AppColor, CPPMode, automatic);
      break;
    case B::AppDown:
      tool = MakeFibAppTool<TFibAppDnTool>(*pane, grid, s.AppColor, CPPMode, automatic);
      break;
    case B::ExpUp:
      tool = MakeFibExpTool<TFibExpUpTool>(*pane, grid, s.ExpColor, CPPMode);
      break;
    case B::ExpDown:
      tool = MakeFibExpTool<TFibExpDnTool>(*pane, grid, s.ExpColor, CPPMode);
      break;
    case B::W2:
      tool = wave(static_cast<TFibWave2Tool*>(nullptr));
      break;
    case B::W3:
      tool = wave(static_cast<TFibWave3Tool*>(nullptr));
      break;
    case B::W4:
      tool = wave(static_cast<TFibWave4Tool*>(nullptr));
      break;
    case B::W5:
      tool = wave(static_cast<TFibWave5Tool*>(nullptr));
      break;
    case B::WC:
      tool = wave(static_cast<TFibWaveCTool*>(nullptr));
      break;
  }
  // The move hands ownership to the current-tool slot; the pane's mouse mode is switched only once
  // a tool is there.
  CurrentLineTool() = std::move(tool);
  host_.SuppressChartPopup();
  pane->State().MouseMode = mmDrawingTool;
  Down = button;
  return true;
}

TFibPaletteDialog TFibPricePalette::DialogOf(TFibPaletteButton button) {
  using B = TFibPaletteButton;
  using W = TEndOfWaveDialogKind;
  switch (button) {
    case B::RetUp:
    case B::RetDown:
      return TRatioDialogKind::PriceRet;
    case B::AppUp:
    case B::AppDown:
      return TRatioDialogKind::PriceApp;
    case B::ExpUp:
    case B::ExpDown:
      return TRatioDialogKind::PriceExp;
    case B::W2:
      return W::Wave2;
    case B::W3:
      return W::Wave3;
    case B::W4:
      return W::Wave4;
    case B::W5:
      return W::Wave5;
    case B::WC:
      return W::WaveC;
  }
  // Reached only by a value outside the enumeration, since each button returns above.
  return TRatioDialogKind::PriceApp;
}

bool TFibPricePalette::CloseClick() {
  if (CPPMode) {
    // Written before the question, so the bin width is kept even when the user then cancels.
    WriteDeskFloat("CPP", "BinSize", BinSize);
    if (ICPPGridForm* grid = host_.ActiveCPPGrid(); grid && grid->IsModified()) {
      // Yes goes on only if the study was really saved, No drops the link to the saved study, and
      // Cancel or any other answer keeps the palette open. Both refusals return before the tool is
      // released, so it stays current.
      switch (ShowMessageDialog(kCppStudyChangedQuestion, mtConfirmation, mbYes | mbNo | mbCancel)) {
        case mrYes:
          if (!grid->SaveAs()) return false;
          break;
        case mrNo:
          host_.ForgetSavedHistogram();
          break;
        default:
          return false;
      }
    }
    if (ICPPGridForm* grid = host_.ActiveCPPGrid()) grid->CloseWindow();
  }
  ReleaseToolButtons();
  host_.ArrowClick();
  return true;
}

// [FibPrice] is written here and not in CloseClick, so a cancelled close leaves it untouched.
// CPPMode is tested before it is reset.
void TFibPricePalette::Closing() {
  Settings.Save();
  if (CPPMode) ClearProjectionLines();
  host_.EndToolFormSession();
  CPPMode = false;
}

void TFibPricePalette::HotPivotsClick() {
  // HotPivotsDown is not set here; the host reports the new state through SetHotPivots.
  host_.HotPivotsClick();
  ReleaseToolButtons();
}

void TFibPricePalette::BinSizeChanged(double binSize) {
  BinSize = binSize;
  if (ICPPGridForm* grid = host_.ActiveCPPGrid()) grid->SetBinSize(binSize);
}

void TFibPricePalette::ClearClick() {
  ClearProjectionLines();
  if (ICPPGridForm* grid = host_.ActiveCPPGrid()) grid->Clear();
  host_.RepaintPriceStudy();
}

void TFibPricePalette::ShowDetails() {
  if (ICPPGridForm* grid = host_.ActiveCPPGrid()) grid->ShowDetails();
}

// False both when there is no grid and when the save did not go through.
bool TFibPricePalette::SaveClick() {
  ICPPGridForm* grid = host_.ActiveCPPGrid();
  return grid && grid->SaveAs();
}

}  // namespace vx
