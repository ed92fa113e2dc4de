// Trading sessions of a market from the market hours file "mkthours.inf".
//
// A block of the file is a header line ":VENDOR:pattern,..." with its dated lines above it
// (yyyymmdd, a flag in column 9: 'H' holiday, 'P' partial day, else a schedule in force from
// that date) and a default line "=schedule" that ends the upward search. A schedule is brace
// groups of bracket items "[open,close,...,session]".
#pragma once

#include <string>
#include <vector>

namespace vx {

// Splits at the first separator: Head = Text and Tail empty when there is none.
void SplitAtFirst(const std::string& text, char separator, std::string& head, std::string& tail);
// The text between the first "{" and the first "}" (or "[" and "]"), and what follows the closing
// mark; both empty when either mark is missing.
void SplitBraceGroup(const std::string& text, std::string& inside, std::string& rest);
void SplitBracketItem(const std::string& text, std::string& inside, std::string& rest);

// "?" any character, "#" any digit, "*" the rest (or, when a "." follows it in the pattern, the
// parts from the first "." of each); a used-up pattern matches.
bool MatchSymbolPattern(const std::string& pattern, const std::string& symbol);
bool MatchVendorPatterns(const std::string& list, const std::string& vendor,
                         const std::string& symbol);
// Index of the first header line of the vendor whose patterns match the symbol, or -1.
int FindMarketHoursHeader(const std::vector<std::string>& lines, const std::string& vendor,
                          const std::string& symbol);

// The schedule of one day, searched upwards from the header. False when a dated line holds no
// valid date (the day's times are then unknown).
bool FindDaySchedule(const std::vector<std::string>& lines, int headerIndex, int session,
                     double date, bool& isHoliday, double& open, double& close);
// The first item of the session; false (and the times unchanged) when none matches or its
// times do not read.
bool ParseSessionTimes(const std::string& schedule, int session, double& open, double& close);

// The market hours file: where it is read from ("mkthours.inf" in the root's "bin" folder unless
// set), and its lines (upper case), loaded at the first request. A file that cannot be read
// throws std::runtime_error.
void SetMarketHoursFile(const std::string& path);
// The file read when none is set: the root's own ("bin/mkthours.inf"); a root laid out apart
// from the programs (--root, VX_ROOT) may have no bin folder, and then the file installed beside
// the programs is read. The root's path when neither exists, for the error to name.
std::string FindMarketHoursFile(const std::string& root, const std::string& programFolder);
const std::vector<std::string>& MarketHoursLines();
// Forgets the loaded lines (the next request reads the file again).
void ResetMarketHoursLines();
void SetMarketHoursLines(std::vector<std::string> lines);

// A weekend day is closed. False when the file has no block for the vendor and symbol or its
// lines for the day cannot be read: the caller reports "Cannot find trading times".
bool GetTradingTimes(const std::string& vendor, const std::string& symbol, int session, double date,
                     bool& closed, double& open, double& close);

}  // namespace vx
