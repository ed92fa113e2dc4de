// The live-data panel's rules.
#include <gtest/gtest.h>

#include "charts/live/LiveDataPanel.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/Vxini.h"

namespace vx {

using namespace vx;

// Checks the live-data panel's rules, mostly through free functions that turn typed text, symbol
// and interval into keys, counts, captions and enabled states. The first two tests compare
// returned values only and need no setup. The last one starts a chart through a recording
// callback, then reads back what that stored in the settings object and in VX.INI, so its steps
// depend on their order.
TEST(LivePanel, TypingWidthAndEnabling) {
  EXPECT_EQ(SymbolBoxKey('a'), 'A');
  EXPECT_EQ(SymbolBoxKey('Z'), 'Z');
  EXPECT_EQ(SymbolBoxKey('5'), '5');
  const std::pair<char, char> interval[] = {{'0', '0'}, {'9', '9'}, {'\b', '\b'}, {'a', 0},
                                            {'-', 0},   {'.', 0},   {' ', 0}};
  for (const auto& [typed, entered] : interval) EXPECT_EQ(IntervalBoxKey(typed), entered) << typed;
  EXPECT_EQ(LiveDataPanelWidth(1280, 900), 376);
  EXPECT_TRUE(NewLiveChartEnabled("5", "ES"));
  EXPECT_FALSE(NewLiveChartEnabled("", "ES"));
  EXPECT_FALSE(NewLiveChartEnabled("5", ""));
  // Surrounding blanks are ignored and text that is not wholly a number gives 500, but a readable
  // "0" stays 0 and does not become the default.
  const std::pair<const char*, int32_t> bars[] = {{"500", 500}, {" 250 ", 250}, {"", 500},
                                                  {"12a", 500}, {"abc", 500},   {"0", 0}};
  for (const auto& [text, n] : bars) EXPECT_EQ(LiveBarCountOf(text), n) << text;
}

TEST(LivePanel, StatusAndAlertButtons) {
  EXPECT_EQ(std::string(kInitialStatusHint),
            "Connection status: Not Connected. Click for status window");
  EXPECT_EQ(StatusButtonHint("Connection failed"),
            "Connection status: Connection failed\n\rClick for status window");
  EXPECT_EQ(AlertButtonCaption(true), "A?");
  EXPECT_EQ(AlertButtonCaption(false), "A");
  const auto flash = AlertFlashCaptions("A");
  // Fifty "A!"/"A" pairs plus a closing "A!" make 101; the size is asserted first because the loop
  // indexes up to 99.
  ASSERT_EQ(flash.size(), 101u);
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(flash[i], i % 2 == 0 ? "A!" : "A") << i;
  EXPECT_EQ(flash.back(), "A!");
}

TEST(LivePanel, NewLiveChartStoresItsSettings) {
  TSavedGlobals saved;
  TestRoot root;
  std::vector<std::string> opened;
  TProgramSettings settings;
  const bool ok = NewLiveChart(settings, "ES", "5", "abc", true,
                               [&](const std::string& s, const std::string& i, int32_t n, bool all) {
                                 opened.push_back(s + "," + i + "," + std::to_string(n) +
                                                  (all ? ":255" : ""));
                                 return true;
                               });
  EXPECT_TRUE(ok);
  EXPECT_EQ(opened, std::vector<std::string>{"ES,5,500:255"});
  EXPECT_EQ(settings.LiveBarCount, 500);
  // The fallback of 0 differs from the expected 500, so a key that was never written fails here.
  EXPECT_EQ(ReadVXIniInteger("Livedata", "BarCount", 0), 500);
  EXPECT_EQ(ReadIniString("VX.INI", "intervals", "last", ""), "5");

  // The history: the list sections of VX.INI, the intervals sorted as interval names.
  WriteIniList("Intervals", {"120", "2"}, false);
  WriteIniList("Symbols", {"NQ", "ES"}, true);
  const TSymbolHistory h = ReadSymbolHistory();
  EXPECT_EQ(h.Symbols, (std::vector<std::string>{"NQ", "ES"}));
  EXPECT_TRUE(h.Sorted);
  // Numeric order puts "2" before "10" and "120" after "60", where text order would put "120"
  // before "2"; the named intervals follow the numbers.
  EXPECT_EQ(h.Intervals, (std::vector<std::string>{"1", "2", "5", "10", "15", "30", "60", "120",
                                                   "Daily", "Weekly", "Monthly"}));
}

}  // namespace vx
