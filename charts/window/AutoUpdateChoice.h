// How often a chart window's auto update reloads its data file: a number of units and the unit
// length in seconds (1 or 60), as the auto-update options dialog shows and takes them, and their
// default for new chart windows in VX.INI [AutoUpdate].
#pragma once

namespace vx {

struct TAutoUpdateChoice {
  static constexpr int kMinFrequency = 1, kMaxFrequency = 9999;
  int Frequency = 10;
  int UnitSeconds = 1;

  // The units list's entry: 1 "Minutes" for a unit of 60 seconds, else 0 "Seconds".
  int UnitIndex() const { return UnitSeconds == 60 ? 1 : 0; }
  // OK with the spin edit's value and the list's entry: 0 gives 1 second, 1 gives 60; with
  // nothing chosen (-1) the unit stays.
  void Accept(int frequency, int unitIndex);
  int PeriodMs() const { return Frequency * UnitSeconds * 1000; }
};

extern const char* const kAutoUpdateUnits[2];  // "Seconds", "Minutes"

// VX.INI [AutoUpdate]: "Interval" (the unit length), then "Frequency".
void SaveAutoUpdateDefaults(const TAutoUpdateChoice& choice);
TAutoUpdateChoice ReadAutoUpdateDefaults();

}  // namespace vx
