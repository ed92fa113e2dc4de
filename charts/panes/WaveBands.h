// Wave bands: target boxes for the next wave of a five-wave count, drawn on the price pane behind
// the chart objects. From the last pivots of the primary swings each range of a band projects a
// price range (a percentage of an earlier swing's price length from a base pivot) and a time range
// (a percentage of an earlier swing's bar count from a base pivot); the box fills the rectangle
// where both meet. Five bands: waves 2, 3, 4, 5 and C; bands 3, 5 and C have three ranges each.
// Ranges and colours come from VX.INI [WaveBand]; the selections are saved in "waveBands".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TSwingsManager;


// What the bands need of the price pane that owns them.
class IWaveBandPane {
 public:
  virtual ~IWaveBandPane() = default;
  // The swings manager whose primary degree the targets come from; nullptr without one.
  virtual TSwingsManager* WaveBandSwings() const = 0;
  virtual bool WaveBandHasPrimarySwings() const = 0;
  // The row of a price in the pane's scale; nullopt when it has none.
  virtual std::optional<int> WaveBandPriceRow(double price) const = 0;
  // The column of bar N, the bar number clamped to the chart's bars (future bars included).
  virtual int WaveBandBarColumn(int bar) const = 0;
  // The settings file the ranges and colours are read from (VX.INI of the root folder).
  virtual std::string WaveBandSettingsFile() const = 0;
};

struct TWaveRange {
  double LowPct = 0, HighPct = 0;
  int32_t BasePivot = 1;  // the range starts at the pivot this many places before the last
  int32_t SwingFrom = 1;  // the measured swing's ends, counted the same way
  int32_t SwingTo = 2;
  TColor Color = 0;      // the box's fill (price ranges only)
  bool Selected = true;  // the range is drawn (time ranges: set on every read)
};

struct TTargetBox {
  int32_t FirstBar = 0;
  float UpperPrice = 0;
  int32_t LastBar = 0;
  float LowerPrice = 0;
  TColor Color = 0;
  bool Valid = false;
  bool operator==(const TTargetBox&) const = default;
};

// One row of a band's range table: the keys' defaults and the pivots of its price and time range.
struct TWaveRangeDefaults {
  int PriceLow, PriceHigh, TimeLow, TimeHigh;
  int PriceBase, PriceFrom, PriceTo, TimeBase, TimeFrom, TimeTo;
  TColor Color;
};

class TWaveBand {
 public:
  // Stores the pane, not selected; the kinds load their ranges and colours in their constructor.
  explicit TWaveBand(IWaveBandPane& pane) : ChartBox(pane) {}
  virtual ~TWaveBand() = default;
  TWaveBand(const TWaveBand&) = delete;
  TWaveBand& operator=(const TWaveBand&) = delete;

  virtual void LoadRanges() {}
  virtual void LoadColors() {}
  // Every box invalid, then one box per selected price range whose price and time targets exist.
  void Calculate();
  // Only when selected and the pane has primary swings: Calculate, then the valid boxes filled in
  // their colours with a grey border.
  void Draw(TCanvas& canvas);
  // "band" + index under Parent.
  void WriteXml(pugi::xml_node node) const;
  // Missing attributes leave what is held; every time range becomes selected.
  void ReadXml(const pugi::xml_node& node);

  // The price (time) targets of range K, ordered as the settings give them; false when a pivot
  // the range needs is not there.
  bool PriceTargets(size_t k, float& a, float& b) const;
  bool TimeTargets(size_t k, int32_t& a, int32_t& b) const;

  IWaveBandPane& ChartBox;
  bool Selected = false;
  std::vector<TTargetBox> Boxes;
  std::vector<TWaveRange> PriceRanges;
  std::vector<TWaveRange> TimeRanges;

 protected:
  // The table's ranges from the settings: "W<wave>PRange<k>Low" and so on; each starts selected.
  void LoadRangesFrom(const char* wave, const std::vector<TWaveRangeDefaults>& table);
  // "w<wave>color<k>" into the colour of price range k.
  void LoadColorsFrom(const char* wave, const std::vector<TWaveRangeDefaults>& table);
};

class TW2Band : public TWaveBand {
 public:
  explicit TW2Band(IWaveBandPane& pane);
  void LoadRanges() override;
  void LoadColors() override;
};

class TW3Band : public TWaveBand {
 public:
  explicit TW3Band(IWaveBandPane& pane);
  void LoadRanges() override;
  void LoadColors() override;
};

class TW4Band : public TWaveBand {
 public:
  explicit TW4Band(IWaveBandPane& pane);
  void LoadRanges() override;
  void LoadColors() override;
};

class TW5Band : public TWaveBand {
 public:
  explicit TW5Band(IWaveBandPane& pane);
  void LoadRanges() override;
  void LoadColors() override;
};

class TWCBand : public TWaveBand {
 public:
  explicit TWCBand(IWaveBandPane& pane);
  void LoadRanges() override;
  void LoadColors() override;
};

class TWaveBands {
 public:
  static constexpr int kCount = 5;  // waves 2, 3, 4, 5 and C

  explicit TWaveBands(IWaveBandPane& pane);
  ~TWaveBands();

  // Bands 0 to 4 in order.
  void Draw(TCanvas& canvas);
  // Band n (0..4); out-of-range numbers are ignored (false).
  void SetSelected(int n, bool value);
  bool IsSelected(int n) const;
  void Toggle(int n);
  void SetPriceRangeSelected(int n, int k, bool value);
  bool IsPriceRangeSelected(int n, int k) const;
  void LoadColors();
  // "waveBands" under Parent with "band0".."band4".
  void WriteXml(pugi::xml_node parent) const;
  // The bands whose child exists take what it holds.
  void ReadXml(const pugi::xml_node& element);

  TWaveBand& Band(int n) { return *bands_.at(static_cast<size_t>(n)); }
  const TWaveBand& Band(int n) const { return *bands_.at(static_cast<size_t>(n)); }

 private:
  std::vector<std::unique_ptr<TWaveBand>> bands_;
};

}  // namespace vx
