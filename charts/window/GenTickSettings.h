// How tick data of the "GT" vendor become bars, as the desk ini file's [GenTick] section keeps it,
// and what the price pane takes of it when a tick chart opens.
#pragma once

#include "core/chart/Mktdata.h"

namespace vx {

struct TGenTickSettings {
  bool ExtendLastBar = true;  // "Merge last bar into previous"
  int ExtendPercent = 10;
  bool IsBarsPerDay = true;
  int BarsPerDay = 10;
  int MinutesPerBar = 10;
};

// VxDesk.Ini [GenTick]: "Extend last bar", "Extend Percent", "Is Bars per day", "Bars per day",
// "Minutes per bar" (defaults true, 10, true, 10, 10).
TGenTickSettings ReadGenTickSettings();
void SaveGenTickSettings(const TGenTickSettings& s);

// The price pane's tick-bar options from the dialog's answer: both sessions, the mode, the
// number (bars per day or minutes per bar) and the merge percent (always 99 in bars-per-day mode,
// else the percent when merging, else 0).
TTickBarOptions TickBarChoice(const TGenTickSettings& s);

// ---- The tick-bar dialog's rules ----

// The entry fields' ranges: bars per day 2 to 40, minutes per bar 1 to 99, merge percent 0 to 99.
struct TGenTickRange {
  int Min, Max;
  bool Holds(int v) const { return v >= Min && v <= Max; }
};
constexpr TGenTickRange kBarsPerDayRange{2, 40}, kMinutesPerBarRange{1, 99},
    kExtendPercentRange{0, 99};

// The entry fields of the dialog, in tab order.
enum class TGenTickField { None, BarsPerDay, MinutesPerBar, ExtendPercent };
// The first enabled field (by the chosen mode) whose value lies outside its range: the dialog
// stays open there. None when all are valid.
TGenTickField InvalidGenTickField(const TGenTickSettings& s);

// Which controls are enabled: bars per day only in bars-per-day mode; minutes per bar and the
// last-bar merge controls only in minutes-per-bar mode (bars per day merge at 99 percent anyway).
struct TGenTickEnabling {
  bool BarsPerDay = true, MinutesPerBar = false, Merge = false;
  bool operator==(const TGenTickEnabling&) const = default;
};
TGenTickEnabling GenTickEnabling(bool barsPerDay);

}  // namespace vx
