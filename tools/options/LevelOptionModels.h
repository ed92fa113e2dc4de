// The level and projection option dialogs without their windows: the fast Fibonacci time
// projections (three panels of five ratios, their switches and their three-file sets) and the
// wave bands' ranges that are drawn. The previous-day and daily pivot levels edit their records
// (Vxdesk.h) as they stand.
#pragma once

#include <array>
#include <string>

#include "core/services/Refusal.h"
#include "core/settings/Vxdesk.h"
#include "tools/ratiosets/RatiosPanelModel.h"

namespace vx {

// "Fast FibT Projections": H-H or L-L, retracement and alternate ratios.
class TFastFibTProjectionsModel {
 public:
  static constexpr int kHelpContext = 6015;
  static constexpr const char* kSetExtension = "fft";  // the H-H/L-L file; ".ffr", ".ffa" beside
  TFastFibTProjectionsModel();  // reads the keys and the three panels

  TFastFibTimeOptions Options;  // CurrentSet is the set name shown
  TRatiosPanelModel HHLL, Ret, App;

  void SetAll(bool checked);
  // The three files of a set: the chosen file for H-H/L-L, ".ffr" and ".ffa" beside it. The
  // name shown becomes the file's name. Save throws std::runtime_error.
  void SaveSet(const std::string& path);
  void LoadSet(const std::string& path);
  // Refused when the desk file could not be written (the user was told).
  [[nodiscard]] std::optional<TRefusal> Accept();
};

// The wave bands of a price pane as their dialog edits them (the pane's bands implement it).
class IWaveBandSelection {
 public:
  virtual ~IWaveBandSelection() = default;
  // Band 0 W2, 1 W3, 2 W4, 3 W5, 4 WC; range 0 minimum, 1 typical, 2 maximum.
  virtual bool IsPriceRangeSelected(int band, int range) const = 0;
  virtual void SetPriceRangeSelected(int band, int range, bool on) = 0;
};

// "Wave Band Options".
class TWaveBandOptionsModel {
 public:
  static constexpr int kHelpContext = 5115;
  static constexpr int kBands = 5, kRanges = 3;
  // W2 and W4 have a minimum only.
  static bool HasBox(int band, int range);
  static const char* BandCaption(int band);    // "W2 or B", "W3", ...
  static const char* RangeCaption(int range);  // "Minimum", "Typical", "Maximum"

  // Without bands nothing is shown and OK changes nothing.
  explicit TWaveBandOptionsModel(IWaveBandSelection* bands);
  bool HasBands() const { return bands_ != nullptr; }
  std::array<std::array<bool, kRanges>, kBands> Ticked{};
  // The ticks go to the bands; never refused.
  [[nodiscard]] std::optional<TRefusal> Accept();

 private:
  IWaveBandSelection* bands_;
};

}  // namespace vx
