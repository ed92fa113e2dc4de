// How one price pane shows its chart, and its current mouse mode; saved as the "state" element.
#pragma once

#include <cstdint>
#include <optional>

namespace pugi {
class xml_node;
}

namespace vx {

// Elements of the display flags. Within a group exactly one is normally present.
enum TVxStateFlag : uint8_t {
  vsCandlesticks = 0,  // bar types 0..4
  vsLineThroughCloses = 1,
  vsOHLCBars = 2,
  vsColorBars = 3,
  vsColorByPeriod = 4,
  vsBarsHidden = 5,
  vsBarsShown = 6,
  vsDefaultsSet = 7,
  vsSwingsHidden = 8,
  vsSwingsShown = 9,
  vsMarkerHidden = 10,
  vsMarkerShown = 11,
  vsCalendarDays = 12,
  vsTradingDays = 13,
  vsZoomed = 14,
  vsPrevDayLevels = 15,
  vsIndicatorsTabbed = 16,
  vsThickBars = 17,
  vsDailyPivotLevels = 18,
};

enum TMouseMode : uint8_t {
  mmArrow = 0,
  mmZoom = 1,
  mmDrawingTool = 2,
  mmTimeStudyCross = 3,
  mmCompareSwings = 4,
  mmTimeBetweenDates = 5,
  mmFuturePastDates = 6,
  mmEditSwings = 7,
  mmSelectSwingToUpdate = 8,
};

// The "state" element of a chart in workspace files and chart templates, attribute by
// attribute. Read with the defaults of a missing attribute; an unset IndicatorsTabbed is not
// written (the workspace builders leave it out) and reads as tabbed.
struct TVxStateElement {
  int BarType = vsOHLCBars;
  bool ShowBars = true, ShowSwings = true, ShowMarker = true;
  std::optional<bool> IndicatorsTabbed;
  bool ThickBars = false, CalendarDays = false;
};

TVxStateElement ReadStateElement(const pugi::xml_node& element);
// Appends the "state" element to the parent.
void AppendStateElement(pugi::xml_node parent, const TVxStateElement& state);

class TVxState {
 public:
  TVxState() = default;

  void SetDefaults(bool intraday);

  bool SetBarType(int barType);
  bool SetBarsVisibility(int element);
  bool SetSwingsVisibility(int element);
  bool SetDayCount(int element);
  bool SetMarker(int element);
  bool ShowSwings() { return SetSwingsVisibility(vsSwingsShown); }
  bool HideSwings() { return SetSwingsVisibility(vsSwingsHidden); }
  bool ShowMarker() { return SetMarker(vsMarkerShown); }
  bool HideMarker() { return SetMarker(vsMarkerHidden); }

  bool SetZoomed();
  bool ClearZoomed();
  void SetPrevDayLevels() { Include(vsPrevDayLevels); }
  bool ClearPrevDayLevels() {
    Exclude(vsPrevDayLevels);
    return true;
  }
  void SetIndicatorsTabbed() { Include(vsIndicatorsTabbed); }
  bool ClearIndicatorsTabbed() {
    Exclude(vsIndicatorsTabbed);
    return true;
  }
  void SetThickBars() { Include(vsThickBars); }
  bool SetThinBars() {
    Exclude(vsThickBars);
    return true;
  }
  void SetDailyPivotLevels() { Include(vsDailyPivotLevels); }
  bool ClearDailyPivotLevels() {
    Exclude(vsDailyPivotLevels);
    return true;
  }

  bool IsCandlesticks() const { return Has(vsCandlesticks); }
  bool IsLineThroughCloses() const { return Has(vsLineThroughCloses); }
  bool IsOHLCBars() const { return Has(vsOHLCBars); }
  bool IsColorBars() const { return Has(vsColorBars); }
  bool IsColorByPeriod() const { return Has(vsColorByPeriod); }
  bool BarsHidden() const { return Has(vsBarsHidden); }
  bool BarsShown() const { return Has(vsBarsShown); }
  bool SwingsShown() const { return Has(vsSwingsShown); }
  bool SwingsHidden() const { return !Has(vsSwingsShown); }
  bool HasSwingsSetting() const { return Has(vsSwingsHidden) || Has(vsSwingsShown); }
  bool IsMarkerShown() const { return Has(vsMarkerShown); }
  bool IsCalendarDays() const { return Has(vsCalendarDays); }
  bool IsTradingDays() const { return Has(vsTradingDays); }
  bool IsZoomed() const { return Has(vsZoomed); }
  bool IsPrevDayLevels() const { return Has(vsPrevDayLevels); }
  bool IsIndicatorsTabbed() const { return Has(vsIndicatorsTabbed); }
  bool IsThickBars() const { return Has(vsThickBars); }
  bool IsDailyPivotLevels() const { return Has(vsDailyPivotLevels); }

  // The first present of candlesticks, colour bars, line, OHLC, colour by period; 2 when none.
  int GetBarType() const;

  // The state as its element holds it, and the element's state taken on (a bar type outside
  // the five kinds, from a damaged file, as OHLC bars); the flags no element holds stay.
  TVxStateElement Element() const;
  void Apply(const TVxStateElement& state);

  // Adds the child element "state" to the parent.
  void WriteXmlElement(pugi::xml_node& parent) const;
  // Reads a "state" element; missing attributes take their defaults. Always true.
  bool ReadXml(const pugi::xml_node& element);

  bool Has(int element) const { return (Flags >> element) & 1u; }
  uint32_t GetFlags() const { return Flags; }

  TMouseMode MouseMode = mmArrow;

 private:
  void Include(int element) { Flags |= 1u << element; }
  void Exclude(int element) { Flags &= ~(1u << element); }
  bool ReplaceInGroup(int element, int first, int last);

  uint32_t Flags = 0;
};

}  // namespace vx
