#include "core/swings/SwingsManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/text/NumberRounding.h"
#include "core/swings/PivotInfo.h"
#include "core/swings/Pivots.h"
#include "core/swings/SwingDialogs.h"
#include "core/settings/Vxrstate.h"
#include "core/text/XmlUtils.h"

namespace vx {

namespace {

constexpr double kNearestLimitDays = 10000.0;

// Fixed colours of the degrees that are neither primary nor reference.
TSwingColor FixedDegreeColor(int32_t degree) {
  switch (degree) {
    case 1:
      return 0x808080;  // grey
    case 2:
      return 0x800000;  // navy
    case 3:
      return 0x000080;  // maroon
    case 4:
      return 0x00FF00;  // lime
    case 5:
      return 0xFF00FF;  // fuchsia
    case 6:
      return 0x800080;  // purple
    default:
      return 0;  // black
  }
}

}  // namespace

TSwingsManager::TSwingsManager(TSwingsPane* pane, vx::TVxState* state, const TServices& services)
    : State(state), Pane(pane), services_(&services) {}

TSwingsManager::~TSwingsManager() {
  if (Chart && Chart->SwingsManager == this) Chart->SwingsManager = nullptr;
}

void TSwingsManager::AttachChart(TChart* chart) {
  if (Chart && Chart != chart && Chart->SwingsManager == this) Chart->SwingsManager = nullptr;
  Chart = chart;
  if (Chart) Chart->SwingsManager = this;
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
  if (!Initialized) {
    GetDefaultDegrees(PrimaryDegree, ReferenceDegree);
    Initialized = true;
  }
}

// ---- base behaviour of the virtual operations ----

std::string TSwingsManager::GetDegreeName(int32_t) { return {}; }

int32_t TSwingsManager::GetUpdateMinBars(int32_t degree) {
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

void TSwingsManager::ReadXml(const pugi::xml_node& element) {
  PrimaryDegree = GetAttrInt(element, "primaryDegree", -1);
  ReferenceDegree = GetAttrInt(element, "referenceDegree", -1);
}

bool TSwingsManager::IsValidDegree(int32_t degree) {
  return GetFirstDegree() <= degree && degree <= GetLastDegree();
}

char TSwingsManager::GetPeriodicity(int32_t) { return Chart ? Chart->GetPeriodicity() : ' '; }

bool TSwingsManager::GetPivotBar(int32_t degree, int32_t index, TBar& bar) {
  if (GetLastPivotIndex(degree) < 1) return false;
  TPivotRef ref;
  GetPivot(degree, index, ref);
  bar = ref.Bar;
  return true;
}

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

bool TSwingsManager::GetDegreeUseCloses(int32_t degree) {
  if (degree == PrimaryDegree) return GetPrimaryUseCloses();
  if (degree == ReferenceDegree) return GetReferenceUseCloses();
  return false;
}

void TSwingsManager::SetPrimaryUpdateMinBars(int32_t value) {
  if (HasPrimary()) SetUpdateMinBars(PrimaryDegree, value);
}
void TSwingsManager::SetPrimaryUpdatePercent(double value) {
  if (HasPrimary()) SetUpdatePercent(PrimaryDegree, value);
}
void TSwingsManager::SetReferenceUpdateMinBars(int32_t value) {
  if (HasReference()) SetUpdateMinBars(ReferenceDegree, value);
}
void TSwingsManager::SetReferenceUpdatePercent(double value) {
  if (HasReference()) SetUpdatePercent(ReferenceDegree, value);
}

// ---- pivots ----

void TSwingsManager::FillPivotRef(int32_t barNo, bool isHigh, bool onClose, TPivotRef& ref) {
  ref.BarNo = barNo;
  ref.Bar = ChartBar(barNo);
  ref.Kind = isHigh ? 'H' : 'L';
  ref.PriceType = onClose ? 'C' : ref.Kind;
  ref.Price = onClose ? ref.Bar.Close : isHigh ? ref.Bar.High : ref.Bar.Low;
}

void TSwingsManager::FillPivotRefOf(const TPivot& pivot, TPivotRef& ref) {
  if (!Chart || Chart->GetTotalBarCount() < 1) {
    ref.BarNo = pivot.GetBarNumber();
    ref.Bar = pivot.Bar;
    ref.Kind = pivot.Kind;
    ref.PriceType = pivot.PriceType;
    ref.Price = pivot.Price;
    return;
  }
  FillPivotRef(Chart->IndexOfDate(pivot.GetDate()), pivot.IsHigh(), pivot.IsOnClose(), ref);
}

TBar TSwingsManager::ChartBar(int32_t barNo) const {
  if (!Chart || Chart->GetTotalBarCount() < 1) return TBar{};
  return Chart->GetBar(barNo);
}

double TSwingsManager::PivotDate(int32_t degree, int32_t index) {
  TPivotRef ref;
  GetPivot(degree, index, ref);
  return ref.Bar.Date;
}

int32_t TSwingsManager::NearestPivotIndex(int32_t degree, const TBar& bar) {
  double best = kNearestLimitDays;
  int32_t result = 0;
  const int32_t last = GetLastPivotIndex(degree);
  for (int32_t i = GetFirstPivotIndex(degree); i <= last; ++i) {
    const double d = std::fabs(bar.Date - PivotDate(degree, i));
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

int32_t TSwingsManager::PivotIndexBefore(int32_t degree, const TBar& bar) {
  const int32_t first = GetFirstPivotIndex(degree);
  int32_t n = NearestPivotIndex(degree, bar);
  if (n == 0) return first;
  if (PivotDate(degree, n) >= bar.Date) --n;
  return std::max(n, first);
}

int32_t TSwingsManager::PivotIndexAfter(int32_t degree, const TBar& bar) {
  const int32_t last = GetLastPivotIndex(degree);
  int32_t n = NearestPivotIndex(degree, bar);
  if (n == 0) return last;
  if (PivotDate(degree, n) <= bar.Date) ++n;
  return std::min(n, last);
}

int32_t TSwingsManager::LastPivotIndexBefore(int32_t degree, const TBar& marker) {
  const int32_t first = GetFirstPivotIndex(degree);
  const int32_t last = GetLastPivotIndex(degree);
  int32_t result = first;
  for (int32_t i = first; i <= last && PivotDate(degree, i) < marker.Date; ++i) result = i;
  return result;
}

int32_t TSwingsManager::FirstPivotIndexAfter(int32_t degree, const TBar& marker) {
  const int32_t first = GetFirstPivotIndex(degree);
  const int32_t last = GetLastPivotIndex(degree);
  int32_t result = last;
  for (int32_t i = last; i >= first && PivotDate(degree, i) > marker.Date; --i) result = i;
  return result;
}

bool TSwingsManager::IsValidPivotIndex(int32_t degree, int32_t index) {
  return GetFirstPivotIndex(degree) <= index && index <= GetLastPivotIndex(degree);
}

// A file of the side may hold no pivot at the index (none at all, none within 10000 days of a
// bar): the side then answers nothing, as it does without a file.
void TSwingsManager::GetPrimaryPivot(int32_t index, TPivotRef& ref) {
  if (HasPrimary() && IsValidPivotIndex(PrimaryDegree, index)) GetPivot(PrimaryDegree, index, ref);
}

void TSwingsManager::GetReferencePivot(int32_t index, TPivotRef& ref) {
  if (HasReference() && IsValidPivotIndex(ReferenceDegree, index))
    GetPivot(ReferenceDegree, index, ref);
}

void TSwingsManager::GetNearestPrimaryPivot(const TBar& bar, TPivotRef& ref) {
  GetPrimaryPivot(NearestPrimaryPivotIndex(bar), ref);
}

void TSwingsManager::GetPrimaryPivotBefore(const TBar& marker, TPivotRef& ref) {
  if (HasPrimary()) GetPrimaryPivot(LastPivotIndexBefore(PrimaryDegree, marker), ref);
}

void TSwingsManager::GetPrimaryPivotAfter(const TBar& marker, TPivotRef& ref) {
  if (HasPrimary()) GetPrimaryPivot(FirstPivotIndexAfter(PrimaryDegree, marker), ref);
}

bool TSwingsManager::GetPrimaryPivotBarBack(const TBar& marker, int32_t n, TBar& bar) {
  try {
    if (!HasPrimary()) return false;
    const int32_t index = LastPivotIndexBefore(PrimaryDegree, marker) + 2 - n;
    if (!IsValidPivotIndex(PrimaryDegree, index)) return false;
    TPivotRef ref;
    GetPivot(PrimaryDegree, index, ref);
    bar = ref.Bar;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TSwingsManager::GetPivotFromEnd(int32_t degree, int32_t n, TPivotRef& ref) {
  GetPivot(degree, GetLastPivotIndex(degree) - n, ref);
}

char TSwingsManager::GetPivotKindFromEnd(int32_t degree, int32_t n) {
  TPivotRef ref;
  GetPivotFromEnd(degree, n, ref);
  return ref.Kind;
}

int32_t TSwingsManager::GetPivotBarNoFromEnd(int32_t degree, int32_t n) {
  try {
    const int32_t index = GetLastPivotIndex(degree) - n;
    if (index <= 0) return -1;
    TPivotRef ref;
    GetPivot(degree, index, ref);
    return ref.BarNo;
  } catch (const std::exception&) {
    return -1;
  }
}

bool TSwingsManager::GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                                   int32_t& nextPivotBarNo) {
  try {
    if (GetLastPivotIndex(degree) < 2 || !Chart) {
      prevPivotBarNo = -1;
      return false;
    }
    const int32_t i = LastPivotIndexBefore(degree, ChartBar(barNo));
    TPivotRef prev;
    GetPivot(degree, i, prev);
    prevPivotBarNo = prev.BarNo;
    nextPivotBarNo = -1;
    if (i + 1 <= GetLastPivotIndex(degree)) {
      TPivotRef next;
      GetPivot(degree, i + 1, next);
      nextPivotBarNo = next.BarNo;
    }
    return prev.IsLow();
  } catch (const std::exception&) {
    prevPivotBarNo = -1;
    return false;
  }
}

bool TSwingsManager::GetSwingAround(int32_t degree, int32_t barNo, TBar& prevPivotBar,
                                    bool& prevIsHigh, TBar& nextPivotBar, bool& prevIsLow) {
  try {
    if (GetLastPivotIndex(degree) < 2 || !Chart) return false;
    const int32_t i = PivotIndexBefore(degree, ChartBar(barNo));
    if (!IsValidPivotIndex(degree, i) || !IsValidPivotIndex(degree, i + 1)) return false;
    TPivotRef prev, next;
    GetPivot(degree, i, prev);
    GetPivot(degree, i + 1, next);
    prevPivotBar = prev.Bar;
    prevIsHigh = prev.IsHigh();
    prevIsLow = !prevIsHigh;
    nextPivotBar = next.Bar;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- visible range and colours ----

int32_t TSwingsManager::GetFirstVisibleBar() const { return Pane ? Pane->FirstVisibleBar() : 1; }
int32_t TSwingsManager::GetLastVisibleBar() const { return Pane ? Pane->LastVisibleBar() : 1; }

void TSwingsManager::GetVisiblePivotRange(int32_t degree, bool excludeLast, int32_t& first,
                                          int32_t& last) {
  if (!IsValidDegree(degree)) return;
  const int32_t firstBar = GetFirstVisibleBar(), lastBar = GetLastVisibleBar();
  first = NearestPivotIndex(degree, ChartBar(firstBar));
  last = NearestPivotIndex(degree, ChartBar(lastBar));
  if (first == 0 || last == 0) {
    first = 1;
    last = 0;
    return;
  }
  TPivotRef ref;
  GetPivot(degree, first, ref);
  if (ref.BarNo < firstBar) ++first;
  GetPivot(degree, last, ref);
  if (ref.BarNo > lastBar) --last;
  if (excludeLast && last == GetLastPivotIndex(degree)) --last;
}

void TSwingsManager::GetFirstVisibleReferencePivot(TPivotRef& ref) {
  int32_t first = 0, last = 0;
  GetVisiblePivotRange(ReferenceDegree, true, first, last);
  if (HasReference() && IsValidPivotIndex(ReferenceDegree, first)) GetReferencePivot(first, ref);
}

TSwingColor TSwingsManager::GetUpSwingColor(int32_t degree) {
  if (!Pane) return 0;
  if (degree == PrimaryDegree) return Pane->SwingUpColor();
  return GetDownSwingColor(degree);
}

TSwingColor TSwingsManager::GetDownSwingColor(int32_t degree) {
  if (!Pane) return 0;
  if (degree == PrimaryDegree) return Pane->SwingDownColor();
  if (degree == ReferenceDegree) return Pane->ReferenceSwingColor();
  return FixedDegreeColor(degree);
}

std::unique_ptr<TPivotInfoList> TSwingsManager::CreatePivotInfoList(int32_t kind,
                                                                    bool withinReference) {
  if (PrimaryDegree == -1 || !HasPrimary()) return nullptr;
  int32_t first = 1, last = 0;
  if (withinReference && ReferenceDegree != -1 && HasReference()) {
    int32_t refFirst = 1, refLast = 0;
    GetVisiblePivotRange(ReferenceDegree, false, refFirst, refLast);
    if (IsValidPivotIndex(ReferenceDegree, refFirst) &&
        IsValidPivotIndex(ReferenceDegree, refLast)) {
      TPivotRef ref;
      GetPivot(ReferenceDegree, refFirst, ref);
      first = NearestPivotIndex(PrimaryDegree, ref.Bar);
      GetPivot(ReferenceDegree, refLast, ref);
      last = NearestPivotIndex(PrimaryDegree, ref.Bar);
      if (last == GetLastPivotIndex(PrimaryDegree)) --last;
    }
  } else {
    GetVisiblePivotRange(PrimaryDegree, true, first, last);
  }
  if (kind == 1)
    return std::make_unique<TPivotInfoList>(TPivotInfoList::CreateInBullSwings(first, *this, last));
  if (kind == 2)
    return std::make_unique<TPivotInfoList>(TPivotInfoList::CreateInBearSwings(first, *this, last));
  return std::make_unique<TPivotInfoList>(
      TPivotInfoList::Create(first, PrimaryDegree, *this, last));
}

// ---- measures ----

bool TSwingsManager::GetSwingRatios(const TBar& bar, bool inCalendarDays, bool useCloses,
                                    int32_t start1, int32_t end1, int32_t start2, int32_t end2,
                                    float& priceRatio, float& timeRatio) {
  try {
    if (!HasPrimary()) return false;
    const int32_t g = PrimaryPivotIndexBefore(bar) + 1;
    if (g < start1 || g < end1 || g < start2 || g < end2) return false;
    TPivotRef a, c;
    GetPivot(PrimaryDegree, g - start1, a);
    GetPivot(PrimaryDegree, g - start2, c);
    auto barOf = [&](int32_t end) {
      if (end == 0) return bar;
      TPivotRef r;
      GetPivot(PrimaryDegree, g - end, r);
      return r.Bar;
    };
    const TBar b = barOf(end1), d = barOf(end2);
    double time1, time2;
    if (inCalendarDays) {
      time1 = b.Date - a.Bar.Date;
      time2 = d.Date - c.Bar.Date;
    } else {
      if (!Chart) return false;
      time1 = Chart->IndexOfDate(b.Date) - Chart->IndexOfDate(a.Bar.Date);
      time2 = Chart->IndexOfDate(d.Date) - Chart->IndexOfDate(c.Bar.Date);
    }
    auto size = [useCloses](const TPivotRef& from, const TBar& to) -> double {
      if (useCloses) return std::fabs(double(to.Close) - from.Bar.Close);
      return from.IsLow() ? std::fabs(double(to.High) - from.Bar.Low)
                          : std::fabs(double(to.Low) - from.Bar.High);
    };
    const double price1 = size(a, b), price2 = size(c, d);
    // The second swing must have a length in price and in time.
    if (price2 == 0 || time2 == 0) return false;
    priceRatio = static_cast<float>(price1 / price2);
    timeRatio = static_cast<float>(time1 / time2);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TSwingsManager::GetLastSwingRatios(int32_t degree, int32_t barNo, double& ratioToPrevious,
                                        double& ratioToSwingBeforePrevious) {
  ratioToPrevious = 0;
  ratioToSwingBeforePrevious = 0;
  try {
    if (GetLastPivotIndex(degree) < 1 || !Chart) return;
    const int32_t i = LastPivotIndexBefore(degree, ChartBar(barNo));
    auto price = [&](int32_t index) {
      TPivotRef r;
      GetPivot(degree, index, r);
      return double(r.Price);
    };
    const double current = std::fabs(price(i) - price(i + 1));
    const double previous = std::fabs(price(i - 1) - price(i));
    if (previous == 0) return;
    ratioToPrevious = current / previous;
    const double beforePrevious = std::fabs(price(i - 2) - price(i - 1));
    if (beforePrevious == 0) return;
    ratioToSwingBeforePrevious = current / beforePrevious;
  } catch (const std::exception&) {
    // a missing pivot ends the computation; what was stored stays
  }
}

double TSwingsManager::GetSwingPercentAtDegree(int32_t degree, int32_t barNo) {
  TBar prev, next;
  bool prevIsHigh = false, prevIsLow = false;
  const bool found = GetSwingAround(degree, barNo, prev, prevIsHigh, next, prevIsLow);
  if (State) State->MouseMode = vx::mmArrow;  // ends the pick of a swing for the update dialog
  if (!found) return 0;
  double change, base;
  if (GetDegreeUseCloses(degree)) {
    change = double(next.Close) - prev.Close;
    base = prev.Close;
  } else if (prevIsHigh) {
    change = double(next.Low) - prev.High;
    base = prev.High;
  } else {
    change = double(next.High) - prev.Low;
    base = prev.Low;
  }
  if (base == 0) return 0;
  return std::fabs(change / base * 100.0);
}

void TSwingsManager::GetSmallestSwing(int32_t degree, int32_t& minBars, double& minPercent) {
  minBars = 50;
  minPercent = 50.0;
  const int32_t last = GetLastPivotIndex(degree);
  if (last < 1) return;
  const TPivotInfoList list =
      TPivotInfoList::Create(GetFirstPivotIndex(degree), degree, *this, last);
  // The swing into the provisional last pivot is not counted.
  for (int32_t i = 0; i + 1 < list.Count(); ++i) {
    const TPivotInfo& info = list.Info(i);
    minPercent = std::min(minPercent, std::fabs(double(info.PercentChange)));
    minBars = std::min(minBars, info.Bars);
  }
  minPercent = RoundHalfEven(minPercent * 100.0) / 100.0;
}

// ---- saving ----

int32_t TSwingsManager::SaveTemporary(bool isPrimary, int32_t updateMinBars, double updatePercent) {
  if (isPrimary) {
    SetPrimaryUpdateMinBars(updateMinBars);
    SetPrimaryUpdatePercent(updatePercent);
    return SaveTemporaryFile(true, "tempPri");
  }
  SetReferenceUpdateMinBars(updateMinBars);
  SetReferenceUpdatePercent(updatePercent);
  return SaveTemporaryFile(false, "tempRef");
}

int32_t TSwingsManager::SaveAsWithDialog(bool isPrimary) {
  if (!ConfirmUpdateRule(isPrimary)) return -1;
  TSwingFileNameDialog* dialog = Services().SwingFileName;
  if (!dialog) return -1;
  const std::optional<std::string> name = dialog->AskSwingFileName(Chart ? Chart->ChartNo : 0);
  if (!name) return -1;
  return isPrimary ? SavePrimaryAs(*name) : SaveReferenceAs(*name);
}

// ---- XML ----

void TSwingsManager::WriteXmlElement(pugi::xml_node& parent) {
  pugi::xml_node node = parent.append_child("swings");
  WriteXml(node);
}

}  // namespace vx
