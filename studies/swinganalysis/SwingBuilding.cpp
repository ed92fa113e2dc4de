/*
 * Carries the state and rules behind two ways of building swings. For manual swings, an edit or a
 * side change updates the fields, passes them to the Build callback and then remembers them for
 * that side. For automatic swings, grid clicks become calls on the swings manager, which holds the
 * chosen degrees, and the rows are read afresh from it. The text helpers turn typed numbers into
 * usable values.
 */
#include "studies/swinganalysis/SwingBuilding.h"

#include <algorithm>
#include <charconv>

#include "core/swings/SwingsManager.h"
#include "core/text/NumberRounding.h"

namespace vx {

TNewSwingsModel::TNewSwingsModel(TSwingsManager& swings) {
  // The manager's fraction becomes a percent with two decimals: 0.0525 x 10000 rounds to 525, and
  // / 100 gives 5.25.
  Primary = {swings.GetPrimaryMinBars(), RoundHalfEven(swings.GetPrimarySwingPercent() * 10000) / 100,
             swings.GetPrimaryUseCloses()};
  Reference = {swings.GetReferenceMinBars(),
               RoundHalfEven(swings.GetReferenceSwingPercent() * 10000) / 100,
               swings.GetReferenceUseCloses()};
  Fields = Primary;
}

void TNewSwingsModel::Show() {
  // Suppress starts out true, so nothing is built until Show clears it here for good.
  Suppress = true;
  IsPrimary = true;
  CurrentMinBars = Fields.MinBars;
  CurrentPercent = Fields.Percent;
  Suppress = false;
  ReadChoicesAndBuild();
}

void TNewSwingsModel::ChooseSide(bool primary) {
  // The earlier state is put back rather than cleared, so choosing a side before Show fills the
  // fields without starting a build.
  const bool saved = Suppress;
  Suppress = true;
  IsPrimary = primary;
  Fields = primary ? Primary : Reference;
  Suppress = saved;
  // The update rule has to follow the side; otherwise the build would mix this side's swing size
  // with the other side's update values.
  CurrentMinBars = Fields.MinBars;
  CurrentPercent = Fields.Percent;
  ReadChoicesAndBuild();
}

void TNewSwingsModel::ValuesChanged() {
  CurrentMinBars = Fields.MinBars;
  CurrentPercent = Fields.Percent;
  ReadChoicesAndBuild();
}

TSwingParams TNewSwingsModel::Params() const {
  TSwingParams p;
  p.MinBars = Fields.MinBars;
  p.SwingPct = float(Fields.Percent);
  // The update values come from the Current members, which change only in Show, ChooseSide and
  // ValuesChanged, not when ReadChoicesAndBuild is called directly.
  p.UpdatePct = float(CurrentPercent);
  p.UpdateMinBars = CurrentMinBars;
  p.UseCloses = Fields.UseCloses;
  p.isATR = false;
  return p;
}

void TNewSwingsModel::ReadChoicesAndBuild() {
  if (Suppress) return;
  // An empty Build is skipped, as calling it would throw. If Build itself throws, the side's
  // remembered choice and SaveEnabled stay as they were.
  if (Build) Build(IsPrimary, Params());
  SaveEnabled = true;
  (IsPrimary ? Primary : Reference) = Fields;
}

std::vector<TDegreeRow> DegreeRows(TSwingsManager& swings) {
  std::vector<TDegreeRow> rows;
  const bool primary = swings.HasPrimary(), reference = swings.HasReference();
  for (int32_t d = swings.GetFirstDegree(); d <= swings.GetLastDegree(); ++d) {
    TDegreeRow row;
    row.Degree = d;
    // The stored degree counts only while the manager has a primary; the reference is treated
    // alike.
    row.Primary = primary && d == swings.PrimaryDegree;
    row.Reference = reference && d == swings.ReferenceDegree;
    row.Shown = swings.IsDegreeSelected(d);
    row.MinBars = swings.GetMinBars(d);
    row.Factor = swings.GetATRFactor(d);
    rows.push_back(row);
  }
  return rows;
}

void ChooseDegree(TSwingsManager& swings, int32_t column, int32_t row) {
  if (column == 1) {
    if (row != swings.PrimaryDegree) {
      swings.SetPrimary(row);
    } else {
      swings.ClearPrimary();
      swings.ClearReference();
      for (int32_t d = swings.GetFirstDegree(); d <= swings.GetLastDegree(); ++d)
        swings.DeselectDegree(d);
    }
  } else if (column == 2) {
    if (row == swings.GetFirstDegree()) return;
    if (row == swings.ReferenceDegree) {
      swings.ClearReference();
    } else {
      swings.SetReference(row);
      // A PrimaryDegree of -1 means there is none. The first degree has already returned above, so
      // row - 1 is a valid degree: reference 4 brings primary 3.
      if (swings.PrimaryDegree == -1) swings.SetPrimary(row - 1);
    }
  }
}

void ClickDegreeCell(TSwingsManager& swings, int32_t row, int32_t column) {
  if (row < 1) return;
  if (column == 1 || column == 2) {
    ChooseDegree(swings, column, row);
  } else if (column == 3) {
    // The primary and reference rows ignore clicks in the shown column; their state changes
    // through columns 1 and 2.
    if (row == swings.PrimaryDegree || row == swings.ReferenceDegree) return;
    if (swings.IsDegreeSelected(row))
      swings.DeselectDegree(row);
    else
      swings.SelectDegree(row);
  }
}

int32_t MinBarsOfText(const std::string& text) {
  const auto b = text.find_first_not_of(' ');
  const auto e = text.find_last_not_of(' ');
  if (b == std::string::npos) return 1;
  int32_t value = 0;
  // Parsing must end exactly at the last non-blank character: " 12 " gives 12, while "12x", "+12"
  // and a number too large for 32 bits give 1. A minus sign is accepted.
  const auto r = std::from_chars(text.data() + b, text.data() + e + 1, value);
  return r.ec == std::errc() && r.ptr == text.data() + e + 1 ? value : 1;
}

// 500 real bars allow 490; 8 bars would give -2 and so allow 2.
int32_t ATRLengthMaximum(int32_t realBarCount) { return std::max(realBarCount - 10, 2); }

std::optional<int32_t> LengthAboveMaximum(std::string_view typed, int32_t maximum) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  if (!typed.empty() && typed.front() == '+') typed.remove_prefix(1);
  if (typed.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : typed) {
    if (c < '0' || c > '9') return std::nullopt;
    // Past the maximum the number stays past it, however many digits follow.
    if (value <= maximum) value = value * 10 + (c - '0');
  }
  // Typing "950" against a maximum of 90 stops growing at 95 and returns 90.
  if (value > maximum) return maximum;
  return std::nullopt;
}

}  // namespace vx
