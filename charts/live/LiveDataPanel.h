// The rules of the main window's live-data panel: what typing enters, the panel's width, the live
// chart command, the symbol history, the status button's hint and the alert list button's
// caption and flash.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx {

struct TProgramSettings;

// Typing into the symbol box: the character in upper case.
char SymbolBoxKey(char typed);
// Typing into the interval box: digits and backspace (8) are entered; anything else is dropped
// (0).
char IntervalBoxKey(char typed);
// The panel's width when the top bar is resized.
int LiveDataPanelWidth(int mainWindowWidth, int panelLeft);

// The live chart command is enabled when both texts are non-empty.
bool NewLiveChartEnabled(const std::string& interval, const std::string& symbol);
// The bars edit as a bar count: 500 when it is not a number.
int32_t LiveBarCountOf(const std::string& barsText);

// The items of the symbol box and the interval box.
struct TSymbolHistory {
  std::vector<std::string> Symbols;
  bool Sorted = false;
  std::vector<std::string> Intervals;
};
// The fixed intervals of the interval box.
const std::vector<std::string>& FixedIntervals();
// Symbols from the VX.INI list section "Symbols" (with its sorted flag); intervals: the fixed ones
// and those of the list section "Intervals", sorted as interval names.
TSymbolHistory ReadSymbolHistory();
// "Sorted" of the symbol history menu: the new sorted flag written, and the history as stored
// now (with the symbols another program added since the box was filled) sorted when it is set.
void SortSymbolHistory(bool sorted);

// The live chart command: stores the bar count in Settings (and VX.INI [Livedata] BarCount), has
// Open open the chart (symbol, interval, bar count, all sessions), and writes the interval to
// VX.INI [intervals] last. The caller then reloads the boxes (ReadSymbolHistory). Open's result.
using TOpenLiveChart = std::function<bool(const std::string& symbol, const std::string& interval,
                                          int32_t barCount, bool allSessions)>;
bool NewLiveChart(TProgramSettings& settings, const std::string& symbol,
                  const std::string& interval, const std::string& barsText, bool allSessions,
                  const TOpenLiveChart& open);

// The status button.
extern const char* const kInitialStatusHint;
std::string StatusButtonHint(const std::string& statusText);

// The alert list button: "A?" while an alert of the list is disconnected, else "A".
std::string AlertButtonCaption(bool hasDisconnectedAlert);
// An alert fired: the captions the button shows one after the other (100 changes between the
// caption with "!" and the caption), then the "!" form it keeps until the next update.
std::vector<std::string> AlertFlashCaptions(const std::string& caption);
constexpr uint32_t kAlertFlashColor = 0x0000FF;  // red font while flashing

}  // namespace vx
