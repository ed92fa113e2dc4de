// The "chartbox" element: the saved form of a price pane in workspace files and undo copies.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "core/swings/ATRSwings.h"
#include "charts/panes/ui/ChartBox.h"
#include "core/text/FileValues.h"
#include "core/swings/ManualSwings.h"
#include "core/text/XmlUtils.h"

namespace vx {

namespace {

void SetAttr(pugi::xml_node e, const char* name, const std::string& value) {
  e.append_attribute(name) = value.c_str();
}
void SetAttr(pugi::xml_node e, const char* name, int value) {
  e.append_attribute(name) = std::to_string(value).c_str();
}
void SetAttr(pugi::xml_node e, const char* name, bool value) {
  e.append_attribute(name) = value ? "1" : "0";
}

// "%.3f" with '.' whatever the process locale says.
std::string Fixed3(float value) {
  if (!std::isfinite(value)) return "0.000";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                               std::chars_format::fixed, 3);
  return std::string(buf, r.ptr);
}

std::string CharText(char c) { return std::string(1, c ? c : ' '); }

}  // namespace

void TVxChartBox::WriteXml(pugi::xml_node parent) {
  pugi::xml_node e = parent.append_child("chartbox");
  SetAttr(e, "firstVisibleBar", View.FirstBar);
  SetAttr(e, "lastVisibleBar", View.LastBar);
  SetAttr(e, "topMargin", View.TopMargin);
  SetAttr(e, "bottomMargin", View.BottomMargin);
  SetAttr(e, "grid", Grid);
  SetAttr(e, "freezeScale", FreezeScale);
  SetAttr(e, "freezeScaleMin", Fixed3(FreezeScaleMin));
  SetAttr(e, "freezeScaleMax", Fixed3(FreezeScaleMax));
  SetAttr(e, "live", IsLive);
  SetAttr(e, "chartNumber", ChartNumber);
  SetAttr(e, "chartType", CharText(ChartType));
  vx::TChart* chart = GetChart();
  if (IsLive) {
    SetAttr(e, "symbol", chart ? chart->GetDisplayName() : LiveSymbol);
    SetAttr(e, "interval", chart ? chart->GetIntervalText() : LiveInterval);
    SetAttr(e, "allSessions", chart ? chart->GetAllSessions() : LiveAllSessions);
  }
  // The first loaded day (a date without its time of day).
  const double first = chart && chart->GetRealBarCount() > 0 ? std::floor(chart->GetFirstDate()) : 0;
  SetAttr(e, "firstBar", DateTimeToFileText(first));
  SetAttr(e, "barCount", Chart ? Chart->RealBarCount() : 0);
  SetAttr(e, "isTraining", IsTraining);
  SetAttr(e, "trainingLastBar", TrainingLastBar);
  SetAttr(e, "isSpread", Spread.IsSpread);
  SetAttr(e, "spreadDir", Spread.Dir);
  SetAttr(e, "spreadFile", Spread.File);
  SetAttr(e, "spreadChartName", Spread.ChartName);
  SetAttr(e, "spreadVendor", Spread.Vendor);
  SetAttr(e, "spreadOperation", CharText(Spread.Operation));
  SetAttr(e, "spreadFactor1", FloatToFileText(Spread.Factor1));
  SetAttr(e, "spreadFactor2", FloatToFileText(Spread.Factor2));
  SetAttr(e, "spreadFactor3", FloatToFileText(Spread.Factor3));
  SetAttr(e, "swings", std::string(dynamic_cast<TManualSwings*>(Swings.get()) ? "manual" : "atr"));
  SetAttr(e, "logScale", LogScale);

  pugi::xml_node tick = e.append_child("gentick");
  SetAttr(tick, "isDay", TickBars.IsDay);
  SetAttr(tick, "isEvening", TickBars.IsEvening);
  SetAttr(tick, "isBarsPerDay", TickBars.IsBarsPerDay);
  SetAttr(tick, "bars", TickBars.BarsPerDay);
  SetAttr(tick, "extendPct", TickBars.ExtendPct);
  WaveBands.WriteXml(e);
  if (Swings) Swings->WriteXmlElement(e);
  RootSet().WriteXml(e);
}

bool TVxChartBox::ReadXml(const pugi::xml_node& element, bool allowLive, std::string& symbol) {
  // 1: the view directly, no scroll or zoom.
  View.InitDefaultMargins();
  View.FirstBar = GetAttrInt(element, "firstVisibleBar", 0);
  View.LastBar = GetAttrInt(element, "lastVisibleBar", 0);
  View.TopMargin = GetAttrInt(element, "topMargin", 7);
  View.BottomMargin = GetAttrInt(element, "bottomMargin", 4);
  // 2
  Grid = GetAttrBool(element, "grid", false);
  FreezeScale = GetAttrBool(element, "freezeScale", false);
  FreezeScaleMin = static_cast<float>(GetAttrFloat(element, "freezeScaleMin", 0));
  FreezeScaleMax = static_cast<float>(GetAttrFloat(element, "freezeScaleMax", 0));
  IsLive = GetAttrBool(element, "live", false);
  symbol.clear();
  if (IsLive) {
    LiveSymbol = GetAttrString(element, "symbol", "");
    LiveInterval = GetAttrString(element, "interval", "");
    LiveAllSessions = GetAttrBool(element, "allSessions", false);
    symbol = LiveSymbol;
  }
  // 3
  if (IsLive && !allowLive) return false;
  // 4: an unreadable first date counts as none (the last bars are loaded).
  ChartNumber = GetAttrInt(element, "chartNumber", 0);
  ChartType = GetAttrChar(element, "chartType", ' ');
  const double startDate = GetAttrDateTime(element, "firstBar", 0);
  const int barCount = GetAttrInt(element, "barCount", -1);
  IsTraining = !IsLive && GetAttrBool(element, "isTraining", false);  // live charts never train
  TrainingLastBar = GetAttrInt(element, "trainingLastBar", 0);
  LogScale = GetAttrBool(element, "logScale", false);
  Spread.IsSpread = GetAttrBool(element, "isSpread", false);
  Spread.Dir = GetAttrString(element, "spreadDir", "");
  Spread.File = GetAttrString(element, "spreadFile", "");
  Spread.ChartName = GetAttrString(element, "spreadChartName", "");
  Spread.Vendor = GetAttrString(element, "spreadVendor", "");
  Spread.Operation = GetAttrChar(element, "spreadOperation", ' ');
  Spread.Factor1 = GetAttrFloat(element, "spreadFactor1", 1);
  Spread.Factor2 = GetAttrFloat(element, "spreadFactor2", 1);
  Spread.Factor3 = GetAttrFloat(element, "spreadFactor3", 1);
  // 5
  if (const pugi::xml_node tick = element.child("gentick")) {
    TickBars.IsDay = GetAttrBool(tick, "isDay", true);
    TickBars.IsEvening = GetAttrBool(tick, "isEvening", false);
    TickBars.IsBarsPerDay = GetAttrBool(tick, "isBarsPerDay", false);
    TickBars.BarsPerDay = GetAttrInt(tick, "bars", 1);
    TickBars.ExtendPct = GetAttrInt(tick, "extendPct", 90);
  }
  if (const pugi::xml_node bands = element.child("waveBands")) WaveBands.ReadXml(bands);
  // 6: the load. A training chart of no bars would be an empty chart: it fails.
  int result = -1;
  if (IsLive) {
    if (!LiveSymbol.empty() && !LiveInterval.empty())
      result = LoadLiveChart(LiveSymbol, LiveInterval, ChartType, barCount, LiveAllSessions);
  } else if (IsTraining) {
    // Loaded as any chart, then cut: the end of training reloads every bar, not the cut-off's.
    if (TrainingLastBar > 0) {
      result = LoadFromDate(startDate);
      if (result == 0 && Chart && !ReloadWithCount(TrainingLastBar)) result = -1;
      if (result == 0 && Chart) TrainingLastBar = std::min(TrainingLastBar, Chart->RealBarCount());
    }
  } else {
    result = LoadFromDate(startDate);
  }
  if (result != 0 || !Chart || Chart->RealBarCount() < 1) {
    FreeChart();
    return false;
  }
  // 7, 8
  const std::string kind = GetAttrString(element, "swings", "atr");
  if (kind == "atr")
    UseATRSwings();
  else
    UseManualSwings();
  if (const pugi::xml_node swings = element.child("swings")) Swings->ReadXmlElement(swings);
  // 9
  if (Swings->HasPrimary()) ResetMarker();
  // 10, 11
  if (const pugi::xml_node objects = element.child("lineSet")) RootSet().ReadXml(objects);
  // A chart in training holds its bars up to the cut-off only: what lies past it is drawn on
  // bars the data file still has, and comes back when training ends.
  if (!IsTraining) RootSet().PurgeOutOfRange();
  Objects.Recalculate();
  return true;
}

void TVxChartBox::WriteObjects(pugi::xml_node node) { RootSet().WriteMembers(node); }

void TVxChartBox::ReadObjects(const pugi::xml_node& node) {
  RootSet().Clear();
  RootSet().ReadMembers(node);
  Objects.Recalculate();
}

}  // namespace vx
