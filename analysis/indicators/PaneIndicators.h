// The fifteen indicators drawn in the panes below a chart. Each keeps its parameters in a block
// whose members are also its XML attributes (names and the defaults a missing attribute reads),
// computes its series through the chart series functions, and draws them with its levels and
// caption. Made by the option dialogs (from their settings) or from a workspace element.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "analysis/indicators/IndicatorAnalysis.h"
#include "analysis/indicators/IndicatorAttributes.h"

namespace vx {

// These initialisers only serve a block built in code. A block read from XML takes its fallbacks
// from the Attributes list, so the two sets of defaults are independent and changing one leaves
// the other as it was.
struct TADXParams {
  int32_t Length = 10, Reference = 10;
  // Part of the saved format rather than display text: workspaces already written carry this name,
  // so it stays fixed whatever the struct or its class is called.
  static constexpr const char* ElementName = "adx";
  // Pairs each attribute name with a pointer to a member, which lets one ReadAttributes and one
  // WriteAttributes serve all the blocks. The span does not own its entries, so the list behind it
  // has to outlive the call. A new member is neither loaded nor saved until it has an entry there.
  static std::span<const TAttribute<TADXParams>> Attributes();
};
struct TDIParams {
  int32_t Length = 10;
  static constexpr const char* ElementName = "di";
  static std::span<const TAttribute<TDIParams>> Attributes();
};
// Whole numbers and a float share one attribute list here, so the type of a new member must be one
// that TAttribute accepts.
struct TVxFParams {
  int32_t Length = 10, Min = 1;
  float Scaler = 1;
  static constexpr const char* ElementName = "vxf";
  static std::span<const TAttribute<TVxFParams>> Attributes();
};
// The two short lengths have a switch each, while Long and Ratio are single values for the whole
// indicator.
struct THVRParams {
  bool DrawShort1 = false, DrawShort2 = false;
  int32_t Short1 = 1, Short2 = 1, Long = 1, Ratio = 1;
  static constexpr const char* ElementName = "hvr";
  static std::span<const TAttribute<THVRParams>> Attributes();
};
// PriceType is an oscillator price (0 close, 1 (high + low) / 2, 2 typical); MAType a TMAKind.
struct TMACDParams {
  // PriceType 1 is the midpoint here but the typical price in TBollingerPaneParams; typical is 2
  // in this block. The numbers therefore cannot be copied from one block to the other.
  int32_t Fast = 1, Slow = 1, Signal = 1, PriceType = 1, MAType = 1;
  static constexpr const char* ElementName = "macd";
  static std::span<const TAttribute<TMACDParams>> Attributes();
};
struct TMAOSCParams {
  bool DrawSignal = false;
  int32_t Fast = 1, Slow = 1, Signal = 1, PriceType = 1, MAType = 1;
  // Its place after the integers matters only to positional initialisation. The order in the XML
  // follows the attribute list, so moving a member does not change saved files.
  bool MALines = false;
  static constexpr const char* ElementName = "maosc";
  static std::span<const TAttribute<TMAOSCParams>> Attributes();
};
struct TOpIntParams {
  int32_t Length = 1;
  bool DrawLine = false;
  static constexpr const char* ElementName = "opInt";
  static std::span<const TAttribute<TOpIntParams>> Attributes();
};
struct TROCParams {
  int32_t Length = 1;
  bool DrawPriceRatio = false;
  static constexpr const char* ElementName = "roc";
  static std::span<const TAttribute<TROCParams>> Attributes();
};
struct TVxStochParams {
  // Two parallel groups, A and B, hold the settings of the two stochastics. They have the same
  // shape, so a setting added to one normally needs its twin in the other.
  int32_t LengthA = 1, SmoothA1 = 1, SmoothA2 = 1, MovingAverageA = 1;
  bool DrawKA = true, DrawDA = true;
  int32_t LengthB = 1, SmoothB1 = 1, SmoothB2 = 1, MovingAverageB = 1;
  bool DrawKB = true, DrawDB = true;
  // One pair of levels for the pane, shared by both stochastics.
  int32_t UpperBand = 1, LowerBand = 1;
  static constexpr const char* ElementName = "vxstoch";
  static std::span<const TAttribute<TVxStochParams>> Attributes();
};
struct TRSIParams {
  int32_t Length = 1, EMALength = 1, UpperBand = 1, LowerBand = 1;
  // Both switches start off, so code that fills a block by hand has to turn on the lines it wants
  // seen.
  bool DrawRSI = false, DrawEMA = false;
  static constexpr const char* ElementName = "rsi";
  static std::span<const TAttribute<TRSIParams>> Attributes();
};
struct TStochParams {
  int32_t Length = 1, K = 1, D = 1, UpperBand = 1, LowerBand = 1;
  static constexpr const char* ElementName = "stoch";
  static std::span<const TAttribute<TStochParams>> Attributes();
};
struct TStochRSIParams {
  int32_t RSILength = 1, StochLength = 1, MA1Length = 1, MA2Length = 1;
  // The levels start at 80 and 20, where the other blocks with bands start both at 1. A single
  // pair serves both oscillator sets.
  int32_t UpperBand = 80, LowerBand = 20;
  bool DrawStochRSI = false, DrawMA1StochRSI = false, DrawMA2StochRSI = false;
  // The second set, with the suffix 2, repeats the four lengths and three switches of the first.
  // The sets correspond to the first index of Lines in the analysis class.
  int32_t RSILength2 = 1, StochLength2 = 1, MA1Length2 = 1, MA2Length2 = 1;
  bool DrawStochRSI2 = false, DrawMA1StochRSI2 = false, DrawMA2StochRSI2 = false;
  // The saved name follows the indicator's title, not the struct's name, so a search for the
  // element has to use this string.
  static constexpr const char* ElementName = "vxOscillator";
  static std::span<const TAttribute<TStochRSIParams>> Attributes();
};
// PriceType 1 builds the bands on the typical price, 0 on the close.
struct TBollingerPaneParams {
  // This block has no ElementName because two indicators share it. Each of those classes declares
  // its own, which is how their elements are told apart although their attributes are the same.
  int32_t Length = 1;
  // The distance of each band from the average, in standard deviations: with an average of 100 and
  // a deviation of 2, the value 1.1 puts the bands at 102.2 and 97.8.
  float Std = 1.1f;
  int32_t PriceType = 1, MAType = 1;
  static std::span<const TAttribute<TBollingerPaneParams>> Attributes();
};
// The same members as TOpIntParams, but a separate type, so that it can have its own element name
// and attribute defaults.
struct TVolParams {
  int32_t Length = 1;
  bool DrawLine = false;
  static constexpr const char* ElementName = "vol";
  static std::span<const TAttribute<TVolParams>> Attributes();
};

// A pane indicator over a parameter block: element name, XML, construction from an element.
template <class Self, class P>
class TPaneIndicator : public TTiTimeStudyAnalysis {
 public:
  using Params = P;
  // A copy owned by the analysis, so the block passed to the constructor may go away. Assigning to
  // it does not touch series already computed; they match the new values only after the next
  // calculation.
  P Parameters;

  // The parameters read from the element (missing attributes take their defaults), then made.
  static std::unique_ptr<Self> CreateFromXml(IAnalysisView& view, const pugi::xml_node& element,
                                             IAnalysisPane* pane) {
    // The attributes go into a local block first because the constructor needs finished
    // parameters; the object never exists with half-read settings.
    P params;
    ReadAttributes(element, params, P::Attributes());
    // Needs a public constructor of Self taking view, pane and parameters in that order, which
    // differs from the argument order of this function. The caller owns the result.
    return std::make_unique<Self>(view, pane, params);
  }

  // Replaces the parameters of an existing object and does nothing else: no series is recomputed
  // here, and the base class is not called.
  void ReadXml(pugi::xml_node element) override {
    ReadAttributes(element, Parameters, P::Attributes());
  }
  // "windowNumber", then the parameters in the order of the attribute list.
  void WriteXml(pugi::xml_node node) const override {
    // The base writes first so that its attribute comes before the parameters. The node is passed
    // by value, but a pugixml node is a handle, so the writes reach the caller's document.
    TTiTimeStudyAnalysis::WriteXml(node);
    WriteAttributes(node, Parameters, P::Attributes());
  }

 protected:
  // Stores the settings but starts no calculation. While a base constructor runs, a virtual call
  // cannot reach the Compute of Self, so calculating has to wait for the derived constructor or
  // later.
  TPaneIndicator(IAnalysisView& view, IAnalysisPane* pane, const P& params, TIndicatorKind kind,
                 const char* propertiesCaption)
      : TTiTimeStudyAnalysis(view, pane), Parameters(params) {
    // Assigned in the body because these members belong to the base class and cannot appear in
    // this initialiser list.
    Kind = kind;
    PropertiesCaption = propertiesCaption;
    DetailsCaption.clear();
  }
};

class TTiADXAnalysis : public TPaneIndicator<TTiADXAnalysis, TADXParams> {
 public:
  TTiADXAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TADXParams& params);
  void GetElementName(std::string& name) const override { name = TADXParams::ElementName; }
  // The maximum comes before the minimum. Both are float references, so swapping them at a call
  // compiles without a warning.
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  // Protected, so outside code cannot fill the series directly; a calculation has to enter through
  // the base class.
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiDIAnalysis : public TPaneIndicator<TTiDIAnalysis, TDIParams> {
 public:
  TTiDIAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TDIParams& params);
  void GetElementName(std::string& name) const override { name = TDIParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

// The adaptive average (series 1, not drawn) and its trend state +1/-1 (series 2).
class TTiVXFAnalysis : public TPaneIndicator<TTiVXFAnalysis, TVxFParams> {
 public:
  TTiVXFAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TVxFParams& params);
  void GetElementName(std::string& name) const override { name = TVxFParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiHVRAnalysis : public TPaneIndicator<TTiHVRAnalysis, THVRParams> {
 public:
  TTiHVRAnalysis(IAnalysisView& view, IAnalysisPane* pane, const THVRParams& params);
  void GetElementName(std::string& name) const override { name = THVRParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiMACDAnalysis : public TPaneIndicator<TTiMACDAnalysis, TMACDParams> {
 public:
  TTiMACDAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TMACDParams& params);
  void GetElementName(std::string& name) const override { name = TMACDParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiMAOSCAnalysis : public TPaneIndicator<TTiMAOSCAnalysis, TMAOSCParams> {
 public:
  TTiMAOSCAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TMAOSCParams& params);
  void GetElementName(std::string& name) const override { name = TMAOSCParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

// Open interest of every real bar but the last (series 1) and its average (series 2).
class TTiOpIntAnalysis : public TPaneIndicator<TTiOpIntAnalysis, TOpIntParams> {
 public:
  TTiOpIntAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TOpIntParams& params);
  void GetElementName(std::string& name) const override { name = TOpIntParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  // The average is taken from series 1, so that series has to be filled before series 2.
  bool Compute(const TChart& chart, int32_t count) override;
};

// Momentum (series 1) and rate of change (series 2); shows the ratio when DrawPriceRatio.
class TTiRocAnalysis : public TPaneIndicator<TTiRocAnalysis, TROCParams> {
 public:
  TTiRocAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TROCParams& params);
  void GetElementName(std::string& name) const override { name = TROCParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

// Two double-smoothed stochastics with their signals.
class TVxStochastic : public TPaneIndicator<TVxStochastic, TVxStochParams> {
 public:
  TVxStochastic(IAnalysisView& view, IAnalysisPane* pane, const TVxStochParams& params);
  void GetElementName(std::string& name) const override { name = TVxStochParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;
  // These four arrays are held by the class itself, apart from the numbered series. They are null
  // until something is assigned, and being unique pointers they make the class impossible to copy.
  std::unique_ptr<TPriceArray> KA, DA, KB, DB;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiRSIAnalysis : public TPaneIndicator<TTiRSIAnalysis, TRSIParams> {
 public:
  TTiRSIAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TRSIParams& params);
  void GetElementName(std::string& name) const override { name = TRSIParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiSTOCHAnalysis : public TPaneIndicator<TTiSTOCHAnalysis, TStochParams> {
 public:
  TTiSTOCHAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TStochParams& params);
  void GetElementName(std::string& name) const override { name = TStochParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  // A stochastic places the close within the range of recent bars: a close of 105 between a low of
  // 100 and a high of 110 stands at 50 percent.
  bool Compute(const TChart& chart, int32_t count) override;
};

// The VX Oscillator: two stochastic RSIs with two averages each.
class TTiStochRSIAnalysis : public TPaneIndicator<TTiStochRSIAnalysis, TStochRSIParams> {
 public:
  TTiStochRSIAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TStochRSIParams& params);
  void GetElementName(std::string& name) const override { name = TStochRSIParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;
  // [set][0 oscillator, 1 first average, 2 second average]
  std::unique_ptr<TPriceArray> Lines[2][3];

 protected:
  // Each set builds on its previous step: the RSI, then a stochastic of the RSI values, then the
  // averages. An RSI of 60 within a recent range of 40 to 80 gives (60 - 40) / (80 - 40), or 50
  // percent.
  bool Compute(const TChart& chart, int32_t count) override;
};

// The position tells where the price stands between the bands: with bands at 90 and 110, a price
// of 105 is three quarters of the way up. A price outside the bands falls below zero or above the
// whole, so the range is not bounded.
class TTiBollingerPositionAnalysis
    : public TPaneIndicator<TTiBollingerPositionAnalysis, TBollingerPaneParams> {
 public:
  TTiBollingerPositionAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                               const TBollingerPaneParams& params);
  // Declared in the class, since the shared parameter block cannot name two different elements.
  static constexpr const char* ElementName = "bollP";
  void GetElementName(std::string& name) const override { name = ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

// The width relates the distance between the bands to their average: bands at 110 and 90 around
// 100 are 20 percent wide. It shares its settings block with the position indicator but keeps its
// own copy of the values.
class TTiBollingerWidthAnalysis
    : public TPaneIndicator<TTiBollingerWidthAnalysis, TBollingerPaneParams> {
 public:
  TTiBollingerWidthAnalysis(IAnalysisView& view, IAnalysisPane* pane,
                            const TBollingerPaneParams& params);
  static constexpr const char* ElementName = "bollW";
  void GetElementName(std::string& name) const override { name = ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

class TTiVOLAnalysis : public TPaneIndicator<TTiVOLAnalysis, TVolParams> {
 public:
  TTiVOLAnalysis(IAnalysisView& view, IAnalysisPane* pane, const TVolParams& params);
  void GetElementName(std::string& name) const override { name = TVolParams::ElementName; }
  bool GetValueRange(int32_t first, int32_t last, float& max, float& min) const override;
  void Legend(int32_t bar, TLegend& legend) const override;
  void Draw(vx::TCanvas& canvas) override;
  std::string CaptionText() const override;

 protected:
  bool Compute(const TChart& chart, int32_t count) override;
};

// Captions in the program's format: "%d" whole numbers, "%f" with two decimals, "%%" a percent.
std::string FormatCaption(const char* format, std::initializer_list<double> values);

}  // namespace vx
