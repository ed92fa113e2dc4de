/*
 * Holds what every kind of swings manager shares: the two-way link with its chart, the per-degree
 * settings, and the placing of pivots on the chart's bars. Attaching a chart sets the link, tells
 * the derived class through ChartChanged, then builds the degrees. Degrees is indexed directly by
 * degree number, so element 0 exists but cannot be selected. The pivots come from the derived
 * class through GetPivot, which can fill its result with FillPivotRef or FillPivotRefOf.
 */
#include "core/swings/SwingsManager.h"

#include <pugixml.hpp>

#include <cmath>
#include <utility>

#include "core/chart/BarPeriods.h"
#include "core/swings/Pivots.h"
#include "core/swings/SwingFile.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"

namespace vx {

TSwingsManager::TSwingsManager(TSwingsPane* pane, vx::TVxState* state, const TServices& services)
    : State(state), Pane(pane), services_(&services) {}

TSwingsManager::~TSwingsManager() {
  // The chart may have been given another manager meanwhile, and that link must survive.
  // ChartChanged is not called, since from a base destructor it could no longer reach an override.
  if (Chart && Chart->SwingsManager == this) Chart->SwingsManager = nullptr;
}

void TSwingsManager::AttachChart(TChart* chart) {
  if (Chart && Chart != chart && Chart->SwingsManager == this) Chart->SwingsManager = nullptr;
  Chart = chart;
  if (Chart) Chart->SwingsManager = this;
  // Runs before InitDegrees, so an override sees the new Chart but cannot count on degrees rebuilt
  // for it.
  ChartChanged();
  Initialize();
}

void TSwingsManager::DetachChart() {
  if (Chart && Chart->SwingsManager == this) Chart->SwingsManager = nullptr;
  Chart = nullptr;
  ChartChanged();
}

void TSwingsManager::Initialize() {
  InitDegrees();
  // Later charts keep the chosen primary and reference; values set while Initialized is still
  // false are overwritten here.
  if (!Initialized) {
    GetDefaultDegrees(PrimaryDegree, ReferenceDegree);
    Initialized = true;
  }
}

// ---- base behaviour of the virtual operations ----

std::string TSwingsManager::GetDegreeName(int32_t) { return {}; }

int32_t TSwingsManager::GetUpdateMinBars(int32_t degree) {
  // The valid range comes from virtual methods and may reach past the vector, hence the second
  // check: with 3 elements, degree 3 answers 1 even if valid.
  return IsValidDegree(degree) && degree < DegreeCount() ? Degrees[degree].UpdateMinBars : 1;
}

void TSwingsManager::SetUpdateMinBars(int32_t degree, int32_t value) {
  if (IsValidDegree(degree) && degree < DegreeCount()) Degrees[degree].UpdateMinBars = value;
}

double TSwingsManager::GetUpdatePercent(int32_t degree) {
  return IsValidDegree(degree) && degree < DegreeCount() ? Degrees[degree].UpdatePercent : 1.0;
}

void TSwingsManager::SetUpdatePercent(int32_t degree, double value) {
  if (IsValidDegree(degree) && degree < DegreeCount()) Degrees[degree].UpdatePercent = value;
}

void TSwingsManager::WriteXml(pugi::xml_node& node) {
  node.append_attribute("hasPrimary") = HasPrimary() ? "1" : "0";
  node.append_attribute("primaryId") = std::to_string(GetPrimaryId()).c_str();
  node.append_attribute("hasReference") = HasReference() ? "1" : "0";
  node.append_attribute("referenceId") = std::to_string(GetReferenceId()).c_str();
  node.append_attribute("primaryDegree") = std::to_string(PrimaryDegree).c_str();
  node.append_attribute("referenceDegree") = std::to_string(ReferenceDegree).c_str();
}

// The degrees are stored without a range check. The ids that WriteXml wrote are not read here, so
// an override that needs them must do so.
void TSwingsManager::ReadXml(const pugi::xml_node& element) {
  PrimaryDegree = GetAttrInt(element, "primaryDegree", -1);
  ReferenceDegree = GetAttrInt(element, "referenceDegree", -1);
  // Written for other readers of the file: whether there are swings follows from the degrees
  // and files read.
  TakeAttribute(element, "hasPrimary");
  TakeAttribute(element, "hasReference");
}

bool TSwingsManager::IsValidDegree(int32_t degree) {
  return GetFirstDegree() <= degree && degree <= GetLastDegree();
}

char TSwingsManager::GetPeriodicity(int32_t) { return Chart ? Chart->GetPeriodicity() : ' '; }

bool TSwingsManager::GetPivotBar(int32_t degree, int32_t index, TBar& bar) {
  // Without this check GetPivot would leave ref alone and bar would be overwritten with an empty
  // one.
  if (GetLastPivotIndex(degree) < 1) return false;
  TPivotRef ref;
  GetPivot(degree, index, ref);
  bar = ref.Bar;
  return true;
}

// The first degree speaks for all, so lengths set degree by degree do not show here.
int32_t TSwingsManager::GetCommonATRLength() { return GetATRLength(GetFirstDegree()); }

void TSwingsManager::SetCommonATRLength(int32_t value) {
  for (int32_t d = GetFirstDegree(); d <= GetLastDegree(); ++d) SetATRLength(d, value);
}

// ---- degrees ----

bool TSwingsManager::IsDegreeSelected(int32_t degree) const {
  return degree > 0 && degree < DegreeCount() && Degrees[degree].Selected;
}

void TSwingsManager::SelectDegree(int32_t degree) {
  if (degree > 0 && degree < DegreeCount()) Degrees[degree].Selected = true;
}

void TSwingsManager::DeselectDegree(int32_t degree) {
  if (degree > 0 && degree < DegreeCount()) Degrees[degree].Selected = false;
}

void TSwingsManager::SelectOnlyPrimary(int32_t degree) {
  for (auto& d : Degrees) d.Selected = false;
  PrimaryDegree = degree;
  ReferenceDegree = -1;
}

// ---- pivots ----

void TSwingsManager::FillPivotRef(int32_t barNo, bool isHigh, bool onClose, TPivotRef& ref) {
  ref.BarNo = barNo;
  ref.Bar = ChartBar(barNo);
  ref.Kind = isHigh ? 'H' : 'L';
  ref.PriceType = onClose ? 'C' : ref.Kind;
  // Reads ref.Bar, which must be filled first. For a high on the close with high 12, low 10 and
  // close 11, Kind is 'H', PriceType 'C' and Price 11.
  ref.Price = onClose ? ref.Bar.Close : isHigh ? ref.Bar.High : ref.Bar.Low;
}

void TSwingsManager::FillPivotRefOf(const TSwings& file, int32_t index, TPivotRef& ref) {
  const TPivot& pivot = file.GetPivot(index);
  if (!Chart || Chart->GetTotalBarCount() < 1) {
    ref.BarNo = pivot.GetBarNumber();
    ref.Bar = pivot.Bar;
    ref.Kind = pivot.Kind;
    ref.PriceType = pivot.PriceType;
    ref.Price = pivot.Price;
    return;
  }
  // Only Price may be replaced afterwards, so it need not match any price of ref.Bar. The floors
  // compare whole days: 38355.0 and 38355.6 are the same day, 38355 and 38356 are not.
  FillPivotRef(Chart->IndexOfBarHolding(pivot.GetDate()), pivot.IsHigh(), pivot.IsOnClose(), ref);
  // A pivot of the chart's own bars takes its price from its bar as the bar now stands. A pivot
  // of shorter bars (a daily file on weeks or months) keeps its own price whichever day it falls
  // on, the day that dates its period too: the period's high or low may be another day's. So
  // does a pivot of a day the chart has no bar of.
  if (HoldsBarsOf(Chart->GetPeriodicity(), file.GetPeriodicity()) ||
      std::floor(ref.Bar.Date) != std::floor(pivot.GetDate()))
    ref.Price = pivot.Price;
}

TBar TSwingsManager::ChartBar(int32_t barNo) const {
  if (!Chart || Chart->GetTotalBarCount() < 1) return TBar{};
  return Chart->GetBar(barNo);
}

// ---- the chart's view, through the pivot queries ----

int32_t TSwingsManager::GetPivotBarNoFromEnd(int32_t degree, int32_t n) {
  return pivots_.GetPivotBarNoFromEnd(degree, n);
}

bool TSwingsManager::GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                                   int32_t& nextPivotBarNo) {
  return pivots_.GetSwingAtBar(degree, barNo, prevPivotBarNo, nextPivotBarNo);
}

// ---- XML ----

void TSwingsManager::WriteXmlElement(pugi::xml_node& parent) {
  pugi::xml_node node = parent.append_child("swings");
  WriteXml(node);
}

std::vector<std::string> TSwingsManager::ReadXmlElement(const pugi::xml_node& element) {
  // Drops notes left by a direct ReadXml call or by a read that threw, so the result tells of this
  // element only.
  notLoaded_.clear();
  ReadXml(element);
  return std::exchange(notLoaded_, {});
}

}  // namespace vx
