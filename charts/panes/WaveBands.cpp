/*
 * Projects target boxes from the last primary pivots and fills them on the canvas. Each band loads
 * its ranges and then its colours from the settings while it is constructed; index k then ties a
 * price range, a time range and a box together. Draw works the boxes out afresh from the current
 * pivots on every paint, so changed swings need no notice here. TWaveBands owns the bands and
 * passes drawing, selection and XML on to them by number.
 */
#include "charts/panes/WaveBands.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/swings/SwingsManager.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

constexpr const char* kSection = "WaveBand";
// The lowest byte is red: 65535 is 0x00FFFF, full red and green, hence yellow.
constexpr TColor kAqua = 16776960, kYellow = 65535, kFuchsia = 16711935;
constexpr TColor kBorderGrey = 8421504;

// Per band: the defaults of the keys and the pivots of each range (price; time).
const std::vector<TWaveRangeDefaults> kW2 = {{47, 67, 33, 133, 1, 1, 2, 1, 1, 2, kAqua}};
// The first row reads: price 90 to 110 % and time 90 to 150 %, both measured between the pivots 3
// and 2 before the last and projected from the pivot 1 before it.
const std::vector<TWaveRangeDefaults> kW3 = {{90, 110, 90, 150, 1, 3, 2, 1, 3, 2, kYellow},
                                             {150, 175, 110, 185, 1, 2, 3, 1, 3, 2, kAqua},
                                             {250, 275, 150, 250, 1, 2, 3, 1, 2, 3, kFuchsia}};
const std::vector<TWaveRangeDefaults> kW4 = {{33, 55, 33, 75, 1, 2, 1, 1, 2, 1, kAqua}};
const std::vector<TWaveRangeDefaults> kW5 = {{33, 43, 30, 70, 1, 5, 2, 1, 5, 2, kYellow},
                                             {57, 67, 57, 67, 1, 5, 2, 1, 5, 2, kAqua},
                                             {90, 110, 55, 110, 1, 5, 2, 1, 5, 2, kFuchsia}};
const std::vector<TWaveRangeDefaults> kWC = {{55, 70, 57, 110, 1, 3, 2, 1, 3, 2, kYellow},
                                             {85, 115, 85, 115, 1, 2, 3, 1, 3, 2, kAqua},
                                             {150, 175, 95, 167, 1, 2, 3, 1, 3, 2, kFuchsia}};

// The primary pivot N places before the last; false when there is none.
bool PivotFromEnd(TSwingsManager* swings, int32_t n, TPivotRef& ref) {
  // A negative n would point past the last pivot. Callers may use ref only after true.
  if (!swings || n < 0) return false;
  const int32_t degree = swings->PrimaryDegree;
  try {
    if (!swings->IsValidDegree(degree)) return false;
    const int32_t last = swings->GetLastPivotIndex(degree);
    const int32_t index = last - n;
    // With last = 5 and n = 3 the pivot is index 2, which must not lie before the degree's first
    // index. A last index below 1 yields no pivot at all, even for n = 0.
    if (last < 1 || index < swings->GetFirstPivotIndex(degree) || index > last) return false;
    swings->GetPivot(degree, index, ref);
    return true;
  } catch (const std::exception&) {
    // An exception from the swings counts as a missing pivot, so the range is skipped and painting
    // goes on.
    return false;
  }
}

}  // namespace

// ---- TWaveBand ----

void TWaveBand::LoadRangesFrom(const char* wave, const std::vector<TWaveRangeDefaults>& table) {
  const IniFile ini(ChartBox.WaveBandSettingsFile());
  const std::string w = std::string("W") + wave;
  // All three lists get the table's length and lose what they held, colours and selections
  // included, so LoadColors has to follow.
  PriceRanges.assign(table.size(), {});
  TimeRanges.assign(table.size(), {});
  Boxes.assign(table.size(), {});
  for (size_t k = 0; k < table.size(); ++k) {
    const TWaveRangeDefaults& d = table[k];
    // Setting keys count from 1, as in "W3PRange1Low", whereas the XML attributes count from 0.
    const std::string n = std::to_string(k + 1);
    TWaveRange& p = PriceRanges[k];
    p.LowPct = ini.ReadInteger(kSection, w + "PRange" + n + "Low", d.PriceLow);
    p.HighPct = ini.ReadInteger(kSection, w + "PRange" + n + "High", d.PriceHigh);
    p.BasePivot = d.PriceBase;
    p.SwingFrom = d.PriceFrom;
    p.SwingTo = d.PriceTo;
    p.Selected = true;
    TWaveRange& t = TimeRanges[k];
    t.LowPct = ini.ReadInteger(kSection, w + "TRange" + n + "Low", d.TimeLow);
    t.HighPct = ini.ReadInteger(kSection, w + "TRange" + n + "High", d.TimeHigh);
    t.BasePivot = d.TimeBase;
    t.SwingFrom = d.TimeFrom;
    t.SwingTo = d.TimeTo;
    t.Selected = true;
  }
}

void TWaveBand::LoadColorsFrom(const char* wave, const std::vector<TWaveRangeDefaults>& table) {
  const IniFile ini(ChartBox.WaveBandSettingsFile());
  const std::string w = std::string("w") + wave + "color";
  // The second bound means that nothing is written while the ranges are not loaded yet.
  for (size_t k = 0; k < table.size() && k < PriceRanges.size(); ++k)
    PriceRanges[k].Color = ini.ReadInteger(kSection, w + std::to_string(k + 1), table[k].Color);
}

bool TWaveBand::PriceTargets(size_t k, float& a, float& b) const {
  if (k >= PriceRanges.size()) return false;
  const TWaveRange& r = PriceRanges[k];
  TSwingsManager* swings = ChartBox.WaveBandSwings();
  TPivotRef base, from, to;
  if (!PivotFromEnd(swings, r.BasePivot, base) || !PivotFromEnd(swings, r.SwingFrom, from) ||
      !PivotFromEnd(swings, r.SwingTo, to))
    return false;
  // Only the swing's length matters, not its direction; the kind of base pivot decides the sign.
  double size = std::fabs(double(from.Price) - double(to.Price));
  if (base.IsHigh()) size = -size;  // a high base projects below it
  // Wave 2 with a base high at 120 and the low before it at 100: size is -20, so 47 and 67 % give
  // 110.6 and 106.6. Below a high a is thus the upper price, and Calculate has to sort the two.
  a = static_cast<float>(base.Price + size * r.LowPct / 100.0);
  b = static_cast<float>(base.Price + size * r.HighPct / 100.0);
  return std::isfinite(a) && std::isfinite(b);
}

bool TWaveBand::TimeTargets(size_t k, int32_t& a, int32_t& b) const {
  if (k >= TimeRanges.size()) return false;
  const TWaveRange& r = TimeRanges[k];
  TSwingsManager* swings = ChartBox.WaveBandSwings();
  TPivotRef base, from, to;
  if (!PivotFromEnd(swings, r.BasePivot, base) || !PivotFromEnd(swings, r.SwingFrom, from) ||
      !PivotFromEnd(swings, r.SwingTo, to))
    return false;
  // Time always runs forward from the base pivot, so the length carries no sign. Subtracting as
  // doubles avoids integer overflow.
  const double d = std::abs(double(from.BarNo) - double(to.BarNo));
  // Halves to even; percentages from a hand-edited file cannot push a bar number past int.
  auto offset = [&](double pct) {
    // For a swing of 50 bars 33 % is 16.5 and becomes 16, 133 % is 66.5 and becomes 66. The clamp
    // comes before the cast, which is undefined for values out of int32_t's range.
    return static_cast<int32_t>(std::clamp(std::nearbyint(d * pct / 100.0), -1e9, 1e9));
  };
  a = base.BarNo + offset(r.LowPct);
  b = base.BarNo + offset(r.HighPct);
  return true;
}

void TWaveBand::Calculate() {
  // Skipped ranges keep their slot, so without this reset a box from an earlier pass would still
  // be painted.
  for (TTargetBox& box : Boxes) box.Valid = false;
  for (size_t k = 0; k < PriceRanges.size() && k < Boxes.size(); ++k) {
    if (!PriceRanges[k].Selected) continue;
    float p1, p2;
    int32_t b1, b2;
    // The four targets are set only when both calls succeed; they must not be read otherwise.
    if (!PriceTargets(k, p1, p2) || !TimeTargets(k, b1, b2)) continue;
    Boxes[k] = {std::min(b1, b2), std::max(p1, p2),     std::max(b1, b2),
                std::min(p1, p2), PriceRanges[k].Color, true};
  }
}

void TWaveBand::Draw(TCanvas& canvas) {
  if (!Selected || !ChartBox.WaveBandHasPrimarySwings()) return;
  Calculate();
  // The pen and brush are put back after the loop, so nothing in between may return early.
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  canvas.Pen.Color = kBorderGrey;
  canvas.Pen.Style = TPenStyle::Solid;
  canvas.Pen.Mode = TPenMode::Copy;
  for (const TTargetBox& box : Boxes) {
    if (!box.Valid) continue;
    const auto upper = ChartBox.WaveBandPriceRow(box.UpperPrice);
    const auto lower = ChartBox.WaveBandPriceRow(box.LowerPrice);
    if (!upper || !lower) continue;
    const int c1 = ChartBox.WaveBandBarColumn(box.FirstBar);
    const int c2 = ChartBox.WaveBandBarColumn(box.LastBar);
    const int top = std::min(*upper, *lower), bottom = std::max(*upper, *lower);
    const int left = std::min(c1, c2), right = std::max(c1, c2);
    canvas.Brush = TBrush{box.Color, TBrushStyle::Solid};
    // The added 1 counts the last column and row in: a box whose corners coincide still spans 1 by
    // 1 instead of nothing.
    canvas.Rectangle(left, top, right + 1, bottom + 1);
  }
  canvas.Brush = brush;
  canvas.Pen = pen;
}

// Boxes and percentages are not saved: the former are recalculated, the latter come from the
// settings.
void TWaveBand::WriteXml(pugi::xml_node node) const {
  node.append_attribute("selected") = Selected ? "1" : "0";
  for (size_t k = 0; k < PriceRanges.size(); ++k) {
    const std::string n = std::to_string(k);
    node.append_attribute(("color" + n).c_str()) = std::to_string(PriceRanges[k].Color).c_str();
    node.append_attribute(("pSelected" + n).c_str()) = PriceRanges[k].Selected ? "1" : "0";
  }
}

void TWaveBand::ReadXml(const pugi::xml_node& node) {
  // A missing "selected" turns the band off, while a missing colour or range attribute keeps the
  // present value.
  Selected = GetAttrBool(node, "selected", false);
  for (size_t k = 0; k < PriceRanges.size(); ++k) {
    const std::string n = std::to_string(k);
    TWaveRange& r = PriceRanges[k];
    r.Color = GetAttrInt(node, "color" + n, r.Color);
    r.Selected = GetAttrBool(node, "pSelected" + n, r.Selected);
  }
  for (TWaveRange& r : TimeRanges) r.Selected = true;
}

// ---- the five kinds ----

#define VX_WAVE_BAND(Class, wave, table)                    \
  Class::Class(IWaveBandPane& pane) : TWaveBand(pane) {     \
    LoadRanges();                                           \
    LoadColors();                                           \
  }                                                         \
  void Class::LoadRanges() { LoadRangesFrom(wave, table); } \
  void Class::LoadColors() { LoadColorsFrom(wave, table); }

// The loading calls sit in each kind's own constructor because a virtual call from the base
// constructor would reach only the empty base versions.
VX_WAVE_BAND(TW2Band, "2", kW2)
VX_WAVE_BAND(TW3Band, "3", kW3)
VX_WAVE_BAND(TW4Band, "4", kW4)
VX_WAVE_BAND(TW5Band, "5", kW5)
VX_WAVE_BAND(TWCBand, "C", kWC)

#undef VX_WAVE_BAND

// ---- TWaveBands ----

TWaveBands::TWaveBands(IWaveBandPane& pane) {
  // The order here is the band number, 0 for wave 2 up to 4 for C, and is also saved in the names
  // "band0" to "band4". Reordering would give saved selections to other waves.
  bands_.push_back(std::make_unique<TW2Band>(pane));
  bands_.push_back(std::make_unique<TW3Band>(pane));
  bands_.push_back(std::make_unique<TW4Band>(pane));
  bands_.push_back(std::make_unique<TW5Band>(pane));
  bands_.push_back(std::make_unique<TWCBand>(pane));
}

TWaveBands::~TWaveBands() = default;

// Later bands paint over earlier ones where boxes overlap.
void TWaveBands::Draw(TCanvas& canvas) {
  for (auto& band : bands_) band->Draw(canvas);
}

void TWaveBands::SetSelected(int n, bool value) {
  if (n >= 0 && n < kCount) Band(n).Selected = value;
}

bool TWaveBands::IsSelected(int n) const { return n >= 0 && n < kCount && Band(n).Selected; }

// For a number out of range IsSelected gives false and SetSelected then ignores the call.
void TWaveBands::Toggle(int n) { SetSelected(n, !IsSelected(n)); }

void TWaveBands::SetPriceRangeSelected(int n, int k, bool value) {
  if (n < 0 || n >= kCount) return;
  auto& ranges = Band(n).PriceRanges;
  // The sign is tested before the cast, since a negative k would turn into a huge index.
  if (k >= 0 && k < static_cast<int>(ranges.size()))
    ranges[static_cast<size_t>(k)].Selected = value;
}

bool TWaveBands::IsPriceRangeSelected(int n, int k) const {
  if (n < 0 || n >= kCount) return false;
  const auto& ranges = Band(n).PriceRanges;
  return k >= 0 && k < static_cast<int>(ranges.size()) && ranges[static_cast<size_t>(k)].Selected;
}

// Colours taken over by ReadXml are replaced by those of the settings; selections stay.
void TWaveBands::LoadColors() {
  for (auto& band : bands_) band->LoadColors();
}

void TWaveBands::WriteXml(pugi::xml_node parent) const {
  pugi::xml_node e = parent.append_child("waveBands");
  for (int n = 0; n < kCount; ++n)
    Band(n).WriteXml(e.append_child(("band" + std::to_string(n)).c_str()));
}

void TWaveBands::ReadXml(const pugi::xml_node& element) {
  for (int n = 0; n < kCount; ++n) {
    const pugi::xml_node child = TakeChild(element, ("band" + std::to_string(n)).c_str());
    // A band without its element keeps its whole state, selection included.
    if (child && child.type() == pugi::node_element) Band(n).ReadXml(child);
  }
}

}  // namespace vx
