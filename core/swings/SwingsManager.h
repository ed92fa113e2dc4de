// The swings of one chart as the rest of the program sees them: numbered degrees (1-based), one
// of which may be the primary and one the reference degree (-1 = none). The price pane draws
// them, the marker steps between pivots, drawing tools snap to pivots and measure swings, and
// the swing dialogs read, build and store swing files through this interface. Manual swing
// files and automatic ATR degrees implement it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/chart/Bars.h"
#include "core/chart/Charts.h"
#include "core/services/Services.h"
#include "core/swings/SwingsPane.h"

namespace pugi {
class xml_node;
}
namespace vx {
class TVxState;
}
namespace vx {

class TPivot;
class TPivotInfoList;
class TSwings;
struct TSwingParams;

// The settings of one degree.
struct TDegreeInfo {
  bool Enabled = false;
  bool Selected = false;  // drawn when all degrees are shown; "visible" of the ATR degrees
  std::string Name;
  int32_t UpdateMinBars = 1;
  double UpdatePercent = 1.0;
  int32_t MinBars = 1;
  int32_t ATRLength = 1;
  double ATRFactor = 1.0;
};

// A pivot as the chart shows it: the chart's bar at the pivot's date, held as its number and a
// copy (a reload of the bars never leaves it dangling), the kind and the price read from the bar.
struct TPivotRef {
  int32_t BarNo = 0;
  TBar Bar;
  char Kind = 'H';       // 'H' or 'L'
  char PriceType = 'H';  // 'H', 'L' or 'C' (on the close)
  float Price = 0.0f;    // the bar's high, low or close by PriceType
  bool IsHigh() const { return Kind == 'H'; }
  bool IsLow() const { return Kind == 'L'; }
  bool IsOnClose() const { return PriceType == 'C'; }
};

enum TSwingsKind : int32_t { skAbstract = 0, skManual = 1, skATR = 3 };

class TSwingsManager : public TChartSwings {
 public:
  // Pane and state may be nullptr (no drawing, colours 0, visible range bar 1). Services: the
  // swing windows that ask the user and the average true range of the ATR degrees.
  TSwingsManager(TSwingsPane* pane, vx::TVxState* state,
                 const TServices& services);
  ~TSwingsManager() override;
  TSwingsManager(const TSwingsManager&) = delete;
  TSwingsManager& operator=(const TSwingsManager&) = delete;

  // Binds the manager to the chart (and the chart back to the manager), then Initialize.
  void AttachChart(TChart* chart);
  // The chart is going away: the manager forgets it (and it the manager).
  void DetachChart();
  // InitDegrees; the first time also the default primary and reference degrees.
  void Initialize();
  TChart* GetChart() const { return Chart; }
  TSwingsPane* GetPane() const { return Pane; }
  vx::TVxState* GetState() const { return State; }
  const TServices& Services() const { return *services_; }
  // The pane that holds the manager was handed the program's services after making it.
  void SetServices(const TServices& services) { services_ = &services; }

  // ---- operations each kind of manager may give its own meaning ----
  virtual void InitDegrees() = 0;
  virtual std::string GetDegreeName(int32_t degree);
  virtual int32_t GetUpdateMinBars(int32_t degree);
  virtual void SetUpdateMinBars(int32_t degree, int32_t value);
  virtual double GetUpdatePercent(int32_t degree);
  virtual void SetUpdatePercent(int32_t degree, double value);
  virtual int32_t GetPrimaryId() = 0;
  virtual int32_t GetReferenceId() = 0;
  virtual void GetDefaultDegrees(int32_t& primary, int32_t& reference) = 0;
  virtual int32_t GetPrimaryMinBars() { return 1; }
  virtual int32_t GetReferenceMinBars() { return 1; }
  virtual double GetPrimarySwingPercent() { return 1.0; }  // a fraction
  virtual double GetReferenceSwingPercent() { return 1.0; }
  virtual bool GetPrimaryUseCloses() { return false; }
  virtual bool GetReferenceUseCloses() { return false; }
  virtual bool IsATRDegree(int32_t) { return false; }
  virtual int32_t GetMinBars(int32_t) { return 1; }
  virtual int32_t GetATRLength(int32_t) { return 1; }
  virtual double GetATRFactor(int32_t) { return 1.0; }
  virtual void SetMinBars(int32_t, int32_t) {}
  virtual void SetATRLength(int32_t, int32_t) {}
  virtual void SetATRFactor(int32_t, double) {}
  virtual bool ConfirmUpdateRule(bool /*isPrimary*/) { return true; }
  // Attributes of the "swings" element.
  virtual void WriteXml(pugi::xml_node& node);
  virtual void ReadXml(const pugi::xml_node& element);
  virtual TSwingsKind GetKind() const { return skAbstract; }
  virtual void SetPrimary(int32_t value) = 0;
  virtual void SetReference(int32_t value) = 0;
  virtual void SetSwings(int32_t /*which*/, int32_t /*value*/) {}
  virtual void ClearPrimary() = 0;
  virtual void ClearReference() = 0;
  virtual bool IsValidDegree(int32_t degree);
  virtual void UpdateSwings() {}
  virtual void TrimPivots(double /*fromDate*/, double /*toDate*/) {}
  virtual char GetPeriodicity(int32_t degree);
  virtual bool HasPrimary() = 0;
  virtual bool HasReference() = 0;
  virtual bool IsPrimaryModified() { return false; }
  virtual bool IsReferenceModified() { return false; }
  virtual void ClearModified() {}
  virtual int32_t GetFirstDegree() = 0;
  virtual int32_t GetLastDegree() = 0;
  virtual int32_t GetFirstPivotIndex(int32_t /*degree*/) { return 1; }
  // -1 when the degree has no pivots.
  virtual int32_t GetLastPivotIndex(int32_t degree) = 0;
  // Pivot Index of the degree; std::out_of_range for an index outside the degree's pivots.
  // Ref is left alone when the degree has no swings.
  virtual void GetPivot(int32_t degree, int32_t index, TPivotRef& ref) = 0;
  // The bar of GetPivot; false (Bar untouched) when the degree has no swings.
  virtual bool GetPivotBar(int32_t degree, int32_t index, TBar& bar);
  virtual bool PrimaryHasChanges() { return false; }
  virtual bool ReferenceHasChanges() { return false; }
  virtual void SaveScenario(int32_t /*scenarioNo*/) {}
  virtual void LoadScenario(int32_t /*scenarioNo*/, int32_t /*primaryId*/,
                            int32_t /*referenceId*/) {}
  // The new SwingsNo, or -1 when refused.
  virtual int32_t SavePrimaryAs(const std::string& /*name*/) { return 0; }
  virtual int32_t SaveReferenceAs(const std::string& /*name*/) { return 0; }
  // The side stored as a new swing file of the chart under Name, never replacing a file of that
  // name (the temporary files of a conversion); the new SwingsNo, or -1 when refused or when
  // the kind keeps no such files.
  virtual int32_t SaveTemporaryFile(bool /*isPrimary*/, const std::string& /*name*/) { return -1; }
  virtual void SavePrimary() {}
  virtual void SaveReference() {}
  virtual bool IsPrimarySaved() { return false; }
  virtual bool IsReferenceSaved() { return false; }
  virtual void BuildSwings(int32_t /*chartNo*/, char /*periodicity*/, bool /*isPrimary*/,
                           const TSwingParams& /*params*/) {}
  virtual void EditPivot(char /*command*/, bool /*isPrimary*/, const TBar& /*bar*/) {}
  // The side loaded from the file as a new unsaved copy; false (with the load's message) when
  // the file could not be loaded.
  virtual bool LoadSwingsCopy(bool /*isPrimary*/, int32_t /*swingsNo*/) { return false; }
  virtual void TogglePivot(bool /*isPrimary*/, const TBar& /*bar*/, float /*price*/) {}
  virtual int32_t GetCommonATRLength();
  virtual void SetCommonATRLength(int32_t value);
  virtual void SaveSettings() {}
  virtual void LoadSettings() {}

  // ---- degrees ----
  std::string GetPrimaryName() { return GetDegreeName(PrimaryDegree); }
  std::string GetReferenceName() { return GetDegreeName(ReferenceDegree); }
  char GetPrimaryPeriodicity() { return GetPeriodicity(PrimaryDegree); }
  bool IsDegreeSelected(int32_t degree) const;
  void SelectDegree(int32_t degree);
  void DeselectDegree(int32_t degree);
  // Deselects every degree; the degree becomes the primary (not selected), no reference.
  void SelectOnlyPrimary(int32_t degree);
  bool GetDegreeUseCloses(int32_t degree);
  void SetPrimaryUpdateMinBars(int32_t value);
  void SetPrimaryUpdatePercent(double value);
  void SetReferenceUpdateMinBars(int32_t value);
  void SetReferenceUpdatePercent(double value);
  int32_t DegreeCount() const { return int32_t(Degrees.size()); }  // element 0 included
  const TDegreeInfo& DegreeInfo(int32_t degree) const { return Degrees.at(std::size_t(degree)); }

  // ---- pivot navigation (Bar and Marker count by their dates) ----
  // The pivot nearest in date (the earlier on a tie); 0 when none lies within 10000 days.
  int32_t NearestPivotIndex(int32_t degree, const TBar& bar);
  // The last pivot dated strictly before the bar, never below the first index.
  int32_t PivotIndexBefore(int32_t degree, const TBar& bar);
  // The first pivot dated strictly after the bar, never above the last index.
  int32_t PivotIndexAfter(int32_t degree, const TBar& bar);
  // From the first pivot, the last one dated before the marker; 1 when the first is not.
  int32_t LastPivotIndexBefore(int32_t degree, const TBar& marker);
  // The first of the trailing run of pivots dated after the marker; the last index when the
  // last pivot is not after it.
  int32_t FirstPivotIndexAfter(int32_t degree, const TBar& marker);
  bool IsValidPivotIndex(int32_t degree, int32_t index);
  // Ref is left alone when the side has no swings or no pivot at the index.
  void GetPrimaryPivot(int32_t index, TPivotRef& ref);
  void GetReferencePivot(int32_t index, TPivotRef& ref);
  int32_t GetFirstPrimaryPivotIndex() { return GetFirstPivotIndex(PrimaryDegree); }
  int32_t GetLastPrimaryPivotIndex() { return GetLastPivotIndex(PrimaryDegree); }
  void GetFirstPrimaryPivot(TPivotRef& ref) { GetPrimaryPivot(GetFirstPrimaryPivotIndex(), ref); }
  void GetLastPrimaryPivot(TPivotRef& ref) { GetPrimaryPivot(GetLastPrimaryPivotIndex(), ref); }
  int32_t NearestPrimaryPivotIndex(const TBar& bar) {
    return NearestPivotIndex(PrimaryDegree, bar);
  }
  void GetNearestPrimaryPivot(const TBar& bar, TPivotRef& ref);
  int32_t PrimaryPivotIndexBefore(const TBar& bar) { return PivotIndexBefore(PrimaryDegree, bar); }
  int32_t PrimaryPivotIndexAfter(const TBar& marker) {
    return PivotIndexAfter(PrimaryDegree, marker);
  }
  void GetPrimaryPivotBefore(const TBar& marker, TPivotRef& ref);
  void GetPrimaryPivotAfter(const TBar& marker, TPivotRef& ref);
  // N = 1: the primary pivot after the marker, 2 the one before it, and so on; false when there
  // is no such pivot.
  bool GetPrimaryPivotBarBack(const TBar& marker, int32_t n, TBar& bar);
  // The pivot at GetLastPivotIndex - N (std::out_of_range when there is none).
  void GetPivotFromEnd(int32_t degree, int32_t n, TPivotRef& ref);
  char GetPivotKindFromEnd(int32_t degree, int32_t n);
  int32_t GetPivotBarNoFromEnd(int32_t degree, int32_t n) override;
  // Whether the bar lies in an up swing, with the bar numbers of the pivots around it (next -1
  // after the last pivot); false with Prev -1 for a degree of fewer than two pivots.
  bool GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                     int32_t& nextPivotBarNo) override;
  // The pivots before and after the bar; false (outputs untouched) when there are not both.
  bool GetSwingAround(int32_t degree, int32_t barNo, TBar& prevPivotBar, bool& prevIsHigh,
                      TBar& nextPivotBar, bool& prevIsLow);
  bool GetPrimarySwingAround(int32_t barNo, TBar& prevPivotBar, bool& prevIsHigh,
                             TBar& nextPivotBar, bool& prevIsLow) {
    return GetSwingAround(PrimaryDegree, barNo, prevPivotBar, prevIsHigh, nextPivotBar, prevIsLow);
  }

  // ---- visible range and colours ----
  int32_t GetFirstVisibleBar() const;
  int32_t GetLastVisibleBar() const;
  // The degree's pivots on the visible bars (outputs untouched for an invalid degree; an empty
  // range 1..0 for a degree without pivots near them). ExcludeLast leaves out the provisional
  // last pivot.
  void GetVisiblePivotRange(int32_t degree, bool excludeLast, int32_t& first, int32_t& last);
  void GetFirstVisibleReferencePivot(TPivotRef& ref);
  TSwingColor GetUpSwingColor(int32_t degree);
  TSwingColor GetDownSwingColor(int32_t degree);
  // The degree's zigzag: up swings (into a high) in UpColor, down swings in DownColor, with a
  // solid pen PenWidth wide (scaled to the target's resolution). Nothing without a pane, for an
  // invalid degree or while swings are hidden; pivots that cannot be placed break the line.
  void DrawDegree(vx::RenderContext& ctx, int32_t degree, int32_t penWidth, TSwingColor downColor,
                  TSwingColor upColor);
  // The primary and the reference degree (the reference twice as wide) and, when all degrees
  // are shown, every selected degree.
  void Draw(vx::RenderContext& ctx);

  // Pivot lists of the swing statistics: kind 0 all pivots, 1 inside bull and 2 inside bear
  // reference swings, over the visible pivots (WithinReference: those between the first and the
  // last visible reference pivot); nullptr without a primary degree. The caller owns the list.
  std::unique_ptr<TPivotInfoList> CreatePivotInfoList(int32_t kind, bool withinReference);

  // ---- measures (never infinite or not-a-number) ----
  // Price and time of swing (Start1, End1) over swing (Start2, End2), counted back from the first
  // primary pivot at or after the bar (End 0 = the bar itself); false when the pivots are not
  // there or the second swing has no length.
  bool GetSwingRatios(const TBar& bar, bool inCalendarDays, bool useCloses, int32_t start1,
                      int32_t end1, int32_t start2, int32_t end2, float& priceRatio,
                      float& timeRatio);
  // The swing holding the bar over the one before it, and over the one before that; both start
  // at 0 and keep what was computed when a pivot is missing or a swing has no length.
  void GetLastSwingRatios(int32_t degree, int32_t barNo, double& ratioToPrevious,
                          double& ratioToSwingBeforePrevious);
  // The size in percent of the swing holding the bar (0 when it cannot be had). Ends the mouse
  // mode in which a swing is picked: the display state's mouse mode becomes the arrow.
  double GetSwingPercentAtDegree(int32_t degree, int32_t barNo);
  double GetSwingPercentAt(bool isPrimary, int32_t barNo) {
    return GetSwingPercentAtDegree(isPrimary ? PrimaryDegree : ReferenceDegree, barNo);
  }
  // The fewest bars and smallest percent of the degree's swings (the last, provisional one left
  // out); 50 and 50.0 when there is none. The percent is taken to the nearest hundredth.
  void GetSmallestSwing(int32_t degree, int32_t& minBars, double& minPercent);

  // ---- saving ----
  // The update rule of the side, then the side stored as a new file "tempPri" ("tempRef");
  // its SwingsNo or -1.
  int32_t SaveTemporary(bool isPrimary, int32_t updateMinBars, double updatePercent);
  // The update rule, then the new-name dialog; the new SwingsNo or -1.
  int32_t SaveAsWithDialog(bool isPrimary);

  // ---- the "swings" element ----
  void WriteXmlElement(pugi::xml_node& parent);
  void ReadXmlElement(const pugi::xml_node& element) { ReadXml(element); }

  bool Initialized = false;
  bool ShowAllDegrees = false;
  int32_t PrimaryDegree = -1;
  int32_t ReferenceDegree = -1;

 protected:
  // The chart was attached or detached.
  virtual void ChartChanged() {}
  // The swing file behind a degree, when there is one (drawing finds the visible pivots in it).
  virtual const TSwings* DegreeFile(int32_t /*degree*/) { return nullptr; }
  // Ref from the chart's bar BarNo.
  void FillPivotRef(int32_t barNo, bool isHigh, bool onClose, TPivotRef& ref);
  // Ref of a pivot of a degree's file: from the chart's bar at the pivot's date, or from the
  // pivot's own bar while the chart has no bars (none attached, or a reload that failed).
  void FillPivotRefOf(const TPivot& pivot, TPivotRef& ref);
  // The bar of the chart at BarNo as the navigation reads it (bar 1 when there is no chart).
  TBar ChartBar(int32_t barNo) const;

  TChart* Chart = nullptr;
  vx::TVxState* State = nullptr;
  TSwingsPane* Pane = nullptr;
  std::vector<TDegreeInfo> Degrees;

 private:
  const TServices* services_;
  double PivotDate(int32_t degree, int32_t index);
};

}  // namespace vx
