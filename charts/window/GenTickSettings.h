// How tick data of the "GT" vendor become bars, as the desk ini file's [GenTick] section keeps it,
// and what the price pane takes of it when a tick chart opens.
#pragma once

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

// The price pane's tick-bar settings from the dialog's answer: both sessions, the mode, the
// number (bars per day or minutes per bar) and the merge percent (always 99 in bars-per-day mode,
// else the percent when merging, else 0).
struct TTickBarChoice {
  bool IsDay = true, IsEvening = true, IsBarsPerDay = true;
  int Number = 10;
  int ExtendPct = 99;
};
TTickBarChoice TickBarChoice(const TGenTickSettings& s);

}  // namespace vx
