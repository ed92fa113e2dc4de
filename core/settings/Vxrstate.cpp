#include "core/settings/Vxrstate.h"

#include <pugixml.hpp>

#include "core/text/XmlUtils.h"

namespace vx {

bool TVxState::ReplaceInGroup(int element, int first, int last) {
  if (element < first || element > last || Has(element)) return false;
  for (int e = first; e <= last; ++e) Exclude(e);
  Include(element);
  return true;
}

void TVxState::SetDefaults(bool intraday) {
  SetBarType(intraday ? vsColorByPeriod : vsOHLCBars);
  SetDayCount(vsTradingDays);
  SetBarsVisibility(vsBarsShown);
  Include(vsDefaultsSet);
  Exclude(vsPrevDayLevels);
  Exclude(vsDailyPivotLevels);
  Include(vsIndicatorsTabbed);
}

bool TVxState::SetBarType(int barType) {
  return ReplaceInGroup(barType, vsCandlesticks, vsColorByPeriod);
}
bool TVxState::SetBarsVisibility(int element) {
  return ReplaceInGroup(element, vsBarsHidden, vsBarsShown);
}
bool TVxState::SetSwingsVisibility(int element) {
  return ReplaceInGroup(element, vsSwingsHidden, vsSwingsShown);
}
bool TVxState::SetDayCount(int element) {
  return ReplaceInGroup(element, vsCalendarDays, vsTradingDays);
}

bool TVxState::SetMarker(int element) {
  if (element != vsMarkerHidden && element != vsMarkerShown) return false;
  Exclude(vsMarkerHidden);
  Exclude(vsMarkerShown);
  Include(element);
  return true;
}

bool TVxState::SetZoomed() {
  if (Has(vsZoomed)) return false;
  Include(vsZoomed);
  return true;
}

bool TVxState::ClearZoomed() {
  if (!Has(vsZoomed)) return false;
  Exclude(vsZoomed);
  return true;
}

int TVxState::GetBarType() const {
  for (int e : {vsCandlesticks, vsColorBars, vsLineThroughCloses, vsOHLCBars, vsColorByPeriod})
    if (Has(e)) return e;
  return vsOHLCBars;
}

void TVxState::WriteXmlElement(pugi::xml_node& parent) const {
  pugi::xml_node state = parent.append_child("state");
  state.append_attribute("barType") = std::to_string(GetBarType()).c_str();
  state.append_attribute("showBars") = Has(vsBarsShown) ? "1" : "0";
  state.append_attribute("showSwings") = Has(vsSwingsShown) ? "1" : "0";
  state.append_attribute("showMarker") = Has(vsMarkerShown) ? "1" : "0";
  state.append_attribute("indicatorsTabbed") = Has(vsIndicatorsTabbed) ? "1" : "0";
  state.append_attribute("thickBars") = Has(vsThickBars) ? "1" : "0";
  state.append_attribute("cd") = Has(vsCalendarDays) ? "1" : "0";
}

bool TVxState::ReadXml(const pugi::xml_node& element) {
  SetBarsVisibility(GetAttrBool(element, "showBars", true) ? vsBarsShown : vsBarsHidden);
  SetSwingsVisibility(GetAttrBool(element, "showSwings", true) ? vsSwingsShown : vsSwingsHidden);
  SetMarker(GetAttrBool(element, "showMarker", true) ? vsMarkerShown : vsMarkerHidden);
  // A bar type outside the five kinds in a damaged file reads as OHLC bars.
  const int barType = GetAttrInt(element, "barType", vsOHLCBars);
  SetBarType(barType >= vsCandlesticks && barType <= vsColorByPeriod ? barType : vsOHLCBars);
  if (GetAttrBool(element, "indicatorsTabbed", true))
    SetIndicatorsTabbed();
  else
    ClearIndicatorsTabbed();
  if (GetAttrBool(element, "thickBars", false))
    SetThickBars();
  else
    SetThinBars();
  SetDayCount(GetAttrBool(element, "cd", false) ? vsCalendarDays : vsTradingDays);
  return true;
}

}  // namespace vx
