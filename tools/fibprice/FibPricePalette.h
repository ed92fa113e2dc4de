// The Fib price palette without its window: the tool buttons of the Fibonacci price tools (RET,
// APP and EXP, up and down) and of the end-of-wave tools (W2 to WC), the colours and display
// choices they are made with, kept in the desk file's [FibPrice], and its two modes: end of wave,
// and custom price projection, in which every tool also feeds the active chart window's
// projection grid and its bins ([CPP] BinSize). The main window is its host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/settings/IniFields.h"
#include "tools/fibprice/EndOfWaveDialogModel.h"
#include "tools/ratiosets/RatioDialogModel.h"

namespace vx {

class ICPPGridForm;
class IToolPane;

extern const char* const kCppStudyChangedQuestion;  // "The CPP study has changed. ..."

// [FibPrice], read when the palette is shown (and by the main window's Fib buttons) and written
// when it closes.
struct TFibPriceSettings {
  int32_t ExpColor = 32768;
  int32_t RetColor = 16711680;
  int32_t AppColor = 255;
  bool LabelsOn = true;
  bool ShowAllProjections = false;
  bool ShowReferenceLines = true;
  static TIniFields<TFibPriceSettings> Fields();
  static TFibPriceSettings Read();
  bool Save() const;
};
constexpr double kDefaultBinSize = 0.25;

enum class TFibPaletteButton { RetUp, RetDown, AppUp, AppDown, ExpUp, ExpDown, W2, W3, W4, W5, WC };

// What the palette asks of the main window.
class IFibPriceHost {
 public:
  virtual ~IFibPriceHost() = default;
  virtual IToolPane* ActiveToolPane() = 0;
  // The active chart window's projection grid; nullptr when none.
  virtual ICPPGridForm* ActiveCPPGrid() = 0;
  // The main window's "Auto" box.
  virtual bool AutoFibTicked() const = 0;
  virtual void SuppressChartPopup() = 0;
  virtual void DisableDockButtons() = 0;
  virtual bool ActiveHasPrimarySwings() const = 0;
  virtual bool IsHotPivotsOn() const = 0;
  // The main window's "Hot pivots" command (it tells the palette back).
  virtual void HotPivotsClick() = 0;
  virtual void RefreshActiveChart() = 0;
  virtual void EndToolFormSession() = 0;
  // The default mouse mode: the current tool ends.
  virtual void ArrowClick() = 0;
  // The active price histogram forgets the study it was saved as.
  virtual void ForgetSavedHistogram() = 0;
  // The price-study column paints again.
  virtual void RepaintPriceStudy() = 0;
};

// The dialog a right click opens.
using TFibPaletteDialog = std::variant<TRatioDialogKind, TEndOfWaveDialogKind>;

class TFibPricePalette {
 public:
  explicit TFibPricePalette(IFibPriceHost& host) : host_(host) {}

  TFibPriceSettings Settings;  // as the controls show them
  bool UseCloses = false;      // "Closes", else "H-L"
  double BinSize = kDefaultBinSize;
  bool CPPMode = false;
  std::optional<TFibPaletteButton> Down;
  bool HotPivotsShown = false, HotPivotsDown = false;

  // The mode's look: height, roll-bar caption, help context, which controls show.
  int Height() const { return CPPMode ? 288 : 202; }
  const char* Caption() const { return CPPMode ? "Cust Price Proj." : "EOW"; }
  int HelpContext() const { return CPPMode ? 8060 : 5110; }
  bool LabelsShown() const { return !CPPMode; }
  bool CppControlsShown() const { return CPPMode; }

  // [FibPrice] into the controls, every tool button up, "Hot pivots" shown only when the active
  // chart has primary swings and down when the chart snaps to pivots.
  void LoadSettings();
  void ReleaseToolButtons() { Down.reset(); }
  void SetHotPivots(bool on) { HotPivotsDown = on; }
  void ShowEndOfWaveMode();
  void ShowCustomPriceProjectionMode();
  // The mode, with the bin width of [CPP] BinSize, an empty grid and no projection lines.
  void StartCustomPriceProjection();

  // A left click: the current tool is freed and the button's tool made current on the active
  // chart (mouse mode 2). FromMainForm: the main window's button, whose "Auto" box makes RET and
  // APP automatic. False without an active chart.
  bool ToolClick(TFibPaletteButton button, bool fromMainForm = false);
  // The dialog of a right click (the background's is the APP dialog).
  static TFibPaletteDialog DialogOf(TFibPaletteButton button);

  // "Close": false when the user kept the palette open (the save question cancelled, or the
  // save); in custom price projection mode the grid window closes with it. Then Closing when
  // the window goes.
  bool CloseClick();
  void Closing();
  void HotPivotsClick();
  void BinSizeChanged(double binSize);
  void ClearClick();
  void ShowDetails();
  bool SaveClick();

 private:
  void ClearProjectionLines();
  IFibPriceHost& host_;
};

}  // namespace vx
