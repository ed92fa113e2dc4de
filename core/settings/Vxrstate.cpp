/*
 * Keeps a pane's display choices as bits of one flag word and converts them to and from the
 * "state" XML element. The group setters clear a whole group before setting one bit, so at most
 * one choice of a group remains. Saving goes from the flags through Element to AppendStateElement;
 * loading goes from ReadStateElement through Apply, which uses the same setters again.
 */
#include "core/settings/Vxrstate.h"

#include <pugixml.hpp>
#include <string>

#include "core/text/XmlUtils.h"

namespace vx {

// True means the flags changed: an element outside first..last, or one already present, is refused
// and nothing is touched. With only bit 2 set, a call for 4 in the group 0..4 clears bits 0 to 4
// and sets bit 4, taking the flags from 4 to 16.
bool TVxState::ReplaceInGroup(int element, int first, int last) {
  if (element < first || element > last || Has(element)) return false;
  for (int e = first; e <= last; ++e) Exclude(e);
  Include(element);
  return true;
}

// Swings, marker, zoom and thick bars keep what they had, so on a new state HasSwingsSetting stays
// false afterwards.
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

// Unlike the group setters, this returns true even when the element was already present.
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

TVxStateElement ReadStateElement(const pugi::xml_node& element) {
  TVxStateElement s;
  s.ShowBars = GetAttrBool(element, "showBars", true);
  s.ShowSwings = GetAttrBool(element, "showSwings", true);
  s.ShowMarker = GetAttrBool(element, "showMarker", true);
  s.BarType = GetAttrInt(element, "barType", vsOHLCBars, vsCandlesticks, vsColorByPeriod);
  s.IndicatorsTabbed = GetAttrBool(element, "indicatorsTabbed", true);
  s.ThickBars = GetAttrBool(element, "thickBars", false);
  s.CalendarDays = GetAttrBool(element, "cd", false);
  return s;
}

void AppendStateElement(pugi::xml_node parent, const TVxStateElement& s) {
  pugi::xml_node state = parent.append_child("state");
  state.append_attribute("barType") = std::to_string(s.BarType).c_str();
  state.append_attribute("showBars") = s.ShowBars ? "1" : "0";
  state.append_attribute("showSwings") = s.ShowSwings ? "1" : "0";
  state.append_attribute("showMarker") = s.ShowMarker ? "1" : "0";
  if (s.IndicatorsTabbed)
    state.append_attribute("indicatorsTabbed") = *s.IndicatorsTabbed ? "1" : "0";
  state.append_attribute("thickBars") = s.ThickBars ? "1" : "0";
  state.append_attribute("cd") = s.CalendarDays ? "1" : "0";
}

// A pair with neither flag set reads as off: a new state gives ShowBars false, though the struct's
// own default is true.
TVxStateElement TVxState::Element() const {
  TVxStateElement s;
  s.BarType = GetBarType();
  s.ShowBars = Has(vsBarsShown);
  s.ShowSwings = Has(vsSwingsShown);
  s.ShowMarker = Has(vsMarkerShown);
  s.IndicatorsTabbed = Has(vsIndicatorsTabbed);
  s.ThickBars = Has(vsThickBars);
  s.CalendarDays = Has(vsCalendarDays);
  return s;
}

void TVxState::Apply(const TVxStateElement& s) {
  SetBarsVisibility(s.ShowBars ? vsBarsShown : vsBarsHidden);
  SetSwingsVisibility(s.ShowSwings ? vsSwingsShown : vsSwingsHidden);
  SetMarker(s.ShowMarker ? vsMarkerShown : vsMarkerHidden);
  // SetBarType refuses a value outside 0..4 and would leave the previous type in place, so such a
  // value is replaced first: 9 becomes 2.
  SetBarType(s.BarType >= vsCandlesticks && s.BarType <= vsColorByPeriod ? s.BarType : vsOHLCBars);
  if (s.IndicatorsTabbed.value_or(true))
    SetIndicatorsTabbed();
  else
    ClearIndicatorsTabbed();
  if (s.ThickBars)
    SetThickBars();
  else
    SetThinBars();
  SetDayCount(s.CalendarDays ? vsCalendarDays : vsTradingDays);
}

void TVxState::WriteXmlElement(pugi::xml_node& parent) const {
  AppendStateElement(parent, Element());
}

bool TVxState::ReadXml(const pugi::xml_node& element) {
  Apply(ReadStateElement(element));
  return true;
}

}  // namespace vx
