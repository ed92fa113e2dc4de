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
#include "core/swings/PivotNavigator.h"
#include "core/swings/SwingMeasures.h"
#include "core/swings/SwingSaver.h"
#include "core/swings/SwingsDrawer.h"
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
  int32_t DegreeCount() const { return int32_t(Degrees.size()); }  // element 0 included
  const TDegreeInfo& DegreeInfo(int32_t degree) const { return Degrees.at(std::size_t(degree)); }

  // ---- the parts that do the work ----
  TPivotNavigator& Pivots() { return pivots_; }
  TSwingsDrawer& Drawing() { return drawer_; }
  TSwingMeasures& Measures() { return measures_; }
  TSwingSaver& Saving() { return saver_; }
  // The chart's view of the swings, answered by the pivot queries.
  int32_t GetPivotBarNoFromEnd(int32_t degree, int32_t n) override;
  bool GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                     int32_t& nextPivotBarNo) override;
  // The primary, the reference and (when all are shown) the selected degrees as zigzags.
  void Draw(vx::RenderContext& ctx) { drawer_.Draw(ctx); }

  // ---- the "swings" element ----
  void WriteXmlElement(pugi::xml_node& parent);
  // Takes on the element: what of it could not be loaded, one text each ("primary swings 3:
  // why"), for the element's reader to say; empty when all of it loaded.
  std::vector<std::string> ReadXmlElement(const pugi::xml_node& element);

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
  // Ref of pivot Index of a degree's file: on the chart's bar that holds the pivot's date, or
  // from the pivot's own bar while the chart has no bars (none attached, or a reload that failed).
  void FillPivotRefOf(const TSwings& file, int32_t index, TPivotRef& ref);
  // The bar of the chart at BarNo as the navigation reads it (bar 1 when there is no chart).
  TBar ChartBar(int32_t barNo) const;
  // ReadXml could not load a part of the element (ReadXmlElement hands these back).
  void NotLoaded(const std::string& why) { notLoaded_.push_back(why); }

  friend class TPivotNavigator;
  friend class TSwingsDrawer;
  friend class TSwingMeasures;
  friend class TSwingSaver;

  TChart* Chart = nullptr;
  vx::TVxState* State = nullptr;
  TSwingsPane* Pane = nullptr;
  std::vector<TDegreeInfo> Degrees;

 private:
  const TServices* services_;
  std::vector<std::string> notLoaded_;
  TPivotNavigator pivots_{*this};
  TSwingsDrawer drawer_{*this};
  TSwingMeasures measures_{*this};
  TSwingSaver saver_{*this};
};

}  // namespace vx
