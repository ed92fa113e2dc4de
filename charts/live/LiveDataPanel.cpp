/*
 * Turns the live-data panel's typed texts into settings, list contents and captions without
 * touching a widget. ReadSymbolHistory fills the boxes, the key functions filter typing, and
 * NewLiveChart parses the bar count, stores it, calls the opener and records the interval.
 */
#include "charts/live/LiveDataPanel.h"

#include <cctype>
#include <charconv>

#include "core/services/MessagePrompt.h"
#include "core/text/TextHelpers.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/Vxini.h"

namespace vx {

const char* const kInitialStatusHint = "Connection status: Not Connected. Click for status window";

// The cast matters: toupper is undefined for a negative char other than EOF.
char SymbolBoxKey(char typed) { return char(std::toupper(static_cast<unsigned char>(typed))); }

char IntervalBoxKey(char typed) { return (typed >= '0' && typed <= '9') || typed == 8 ? typed : 0; }

int LiveDataPanelWidth(int mainWindowWidth, int panelLeft) {
  // A gap of 4 stays at the right: width 1000 and left 300 give 696.
  return mainWindowWidth - panelLeft - 4;
}

bool NewLiveChartEnabled(const std::string& interval, const std::string& symbol) {
  return !interval.empty() && !symbol.empty();
}

int32_t LiveBarCountOf(const std::string& barsText) {
  // The masked edit may leave blanks around the digits.
  const auto b = barsText.find_first_not_of(' ');
  if (b == std::string::npos) return 500;
  const auto e = barsText.find_last_not_of(' ');
  int32_t n = 0;
  const char* first = barsText.data() + b;
  const char* last = barsText.data() + e + 1;
  // The number must reach the last non-blank: " 250 " gives 250, while "25 0", "12x" and an
  // overflowing number give 500.
  auto r = std::from_chars(first, last, n);
  return r.ec == std::errc() && r.ptr == last ? n : 500;
}

const std::vector<std::string>& FixedIntervals() {
  static const std::vector<std::string> kIntervals{"1",  "5",     "10",     "15",     "30",
                                                   "60", "Daily", "Weekly", "Monthly"};
  return kIntervals;
}

TSymbolHistory ReadSymbolHistory() {
  TSymbolHistory h;
  ReadIniList("Symbols", h.Symbols, h.Sorted);
  // A copy, as the stored intervals are appended to it and FixedIntervals hands out one shared
  // list.
  std::vector<std::string> intervals = FixedIntervals();
  bool intervalsSorted = false;
  AppendIniList("Intervals", intervals, intervalsSorted);
  h.Intervals = SortIntervalNames(std::move(intervals));
  return h;
}

void SortSymbolHistory(bool sorted) { WriteIniListEdit("Symbols", {}, !sorted, {}, sorted); }

bool NewLiveChart(TProgramSettings& settings, const std::string& symbol,
                  const std::string& interval, const std::string& barsText, bool allSessions,
                  const TOpenLiveChart& open) {
  const int32_t bars = LiveBarCountOf(barsText);
  settings.SetLiveBarCount(bars);
  // An empty opener counts as not opened. The bar count is already stored by now, and the interval
  // is written below even when opening fails.
  const bool opened = open && open(symbol, interval, bars, allSessions);
  WriteIniString("VX.INI", "intervals", "last", interval);
  return opened;
}

std::string StatusButtonHint(const std::string& statusText) {
  return "Connection status: " + statusText + MessageLineBreak + "Click for status window";
}

std::string AlertButtonCaption(bool hasDisconnectedAlert) {
  return hasDisconnectedAlert ? "A?" : "A";
}

std::vector<std::string> AlertFlashCaptions(const std::string& caption) {
  std::vector<std::string> steps;
  steps.reserve(101);
  // Odd steps carry the "!", even ones do not: "A!", "A", "A!" and so on.
  for (int i = 1; i <= 100; ++i) steps.push_back(i % 2 ? caption + "!" : caption);
  // The hundredth change shows the caption again; the button ends showing the "!" form.
  steps.push_back(caption + "!");
  return steps;
}

}  // namespace vx
