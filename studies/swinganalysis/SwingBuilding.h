// The rules of the two windows that build swings on the active chart: the manual swings' side
// choices and parameters, and the automatic swings' degrees grid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/studies/SwingParams.h"

namespace vx {

class TSwingsManager;

// ---- Manual swings ----

struct TSideChoice {
  int32_t MinBars = 1;
  double Percent = 1;  // in percent
  bool UseCloses = false;
};

// The two sides' remembered choices and the current update rule, with the building call: the
// window binds its fields to Fields and calls the rules; Build runs the swing finder on the side.
class TNewSwingsModel {
 public:
  // The remembered choices read from the manager (its percents are fractions).
  explicit TNewSwingsModel(TSwingsManager& swings);

  TSideChoice Primary, Reference;
  TSideChoice Fields;  // what the fields show
  bool IsPrimary = true;
  bool Suppress = true;  // no building while set
  int32_t CurrentMinBars = 1;
  double CurrentPercent = 1;
  bool SaveEnabled = false;
  std::function<void(bool isPrimary, const TSwingParams& params)> Build;

  // The window shows: "Primary" checked, the current values from the fields, then a build.
  void Show();
  // A side's button: its remembered values into the fields, then a build.
  void ChooseSide(bool primary);
  // "Min Bars:" or "Minimum Swing %" changed: they become the current update rule; a build.
  void ValuesChanged();
  // "Use Closes" changed: a build.
  void ReadChoicesAndBuild();
  // The parameters of a build.
  TSwingParams Params() const;
};

// ---- Automatic swings ----

struct TDegreeRow {
  int32_t Degree = 0;
  bool Primary = false, Reference = false, Shown = false;
  int32_t MinBars = 1;
  double Factor = 1;
};

// One row per degree from the first to the last.
std::vector<TDegreeRow> DegreeRows(TSwingsManager& swings);
// A click on a cell of the degrees grid (rows from 1): column 1 primary, 2 reference, 3 shown.
void ClickDegreeCell(TSwingsManager& swings, int32_t row, int32_t column);
// Column 1: the row becomes the primary, or, on the primary's own row, primary, reference and
// every shown degree are cleared. Column 2: the reference's row clears the reference, the first
// degree's row does nothing, any other becomes the reference (and the row below it the primary
// when there is none).
void ChooseDegree(TSwingsManager& swings, int32_t column, int32_t row);
// The text of a minimum bars cell as a number; 1 when it is not one.
int32_t MinBarsOfText(const std::string& text);
// "Length:" goes up to the real bars less ten, at least 2.
int32_t ATRLengthMaximum(int32_t realBarCount);
// The maximum, for a text typed into "Length:" that is a whole number above it in any way the box
// reads a number (a plus sign, leading zeros, blanks around it, more digits than any number
// holds); nothing for any other text, which the box reads as it reads any. Left to itself the
// box would refuse the digit that passes the maximum and keep the number typed so far: "+95"
// would be 9.
std::optional<int32_t> LengthAboveMaximum(std::string_view typed, int32_t maximum);

}  // namespace vx
