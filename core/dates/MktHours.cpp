/*
 * Finds when a session of a market opens and closes on a date, or that the market is closed that
 * day. GetTradingTimes settles weekends by itself, then takes the lines from MarketHoursLines,
 * finds the market's header with FindMarketHoursHeader and lets FindDaySchedule walk upwards from
 * it to the line that governs the day, whose times ParseSessionTimes reads. The lines live in one
 * static record shared by the loader and the setters, and are stored in upper case because the
 * vendor comparison relies on it.
 */
#include "core/dates/MktHours.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "core/settings/Folders.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace {

std::string Upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The first marks count, with no regard to nesting. The string for inside must not be text itself,
// since it is written before text is read for rest.
void SplitBetween(const std::string& text, char openMark, char closeMark, std::string& inside,
                  std::string& rest) {
  const auto open = text.find(openMark);
  const auto close = text.find(closeMark);
  if (open == std::string::npos || close == std::string::npos) {
    inside.clear();
    rest.clear();
    return;
  }
  // A closing mark before the opening one encloses nothing; what follows it is still read.
  inside = close > open ? text.substr(open + 1, close - open - 1) : std::string();
  rest = text.substr(close + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// No value in lines means not loaded yet; a loaded file without lines has an empty vector and is
// not read again.
struct HoursFile {
  std::string path;  // empty: the root's bin folder
  std::optional<std::vector<std::string>> lines;
};

HoursFile& Hours() {
  static HoursFile file{"", std::nullopt};
  return file;
}

bool HasSchedule(const std::string& line) {
  return line.size() > 9 && line.find('{', 9) != std::string::npos;
}

}  // namespace

// The string for head must not be text itself: cut to the part before the separator, it would be
// too short for the second substr.
void SplitAtFirst(const std::string& text, char separator, std::string& head, std::string& tail) {
  const auto pos = text.find(separator);
  if (pos == std::string::npos) {
    head = text;
    tail.clear();
    return;
  }
  head = text.substr(0, pos);
  tail = text.substr(pos + 1);
}

void SplitBraceGroup(const std::string& text, std::string& inside, std::string& rest) {
  SplitBetween(text, '{', '}', inside, rest);
}

void SplitBracketItem(const std::string& text, std::string& inside, std::string& rest) {
  SplitBetween(text, '[', ']', inside, rest);
}

// With "ES*.X" and "ESZ4.X" the star finds a dot after it, so ".X" is compared with ".X" and
// matches, while "ESZ4" has no dot and fails. The nested pattern begins with its dot, so a further
// star there returns true at once and the recursion goes no deeper.
bool MatchSymbolPattern(const std::string& pattern, const std::string& symbol) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // The "*" comes before the end-of-symbol test, so "ES#*" matches "ES9".
    if (c == '*') {
      const auto dotP = pattern.find('.');
      if (dotP == std::string::npos || dotP < i) return true;
      const auto dotS = symbol.find('.');
      if (dotS == std::string::npos) return false;
      return MatchSymbolPattern(pattern.substr(dotP), symbol.substr(dotS));
    }
    // Tested before "?" and "#", so both need a real character: "ES#" does not match "ES".
    if (i >= symbol.size()) return false;
    if (c == '?') continue;
    if (c == '#') {
      if (!IsDigit(symbol[i])) return false;
      continue;
    }
    if (symbol[i] != c) return false;
  }
  return true;
}

// An entry without a colon leaves the pattern empty, and an empty pattern matches, so a bare
// vendor name covers all its symbols.
bool MatchVendorPatterns(const std::string& list, const std::string& vendor,
                         const std::string& symbol) {
  std::string rest = list, item, head, tail;
  while (!rest.empty()) {
    SplitAtFirst(std::string(rest), ',', item, rest);
    SplitAtFirst(item, ':', head, tail);
    if (head == vendor && MatchSymbolPattern(tail, symbol)) return true;
  }
  return false;
}

int FindMarketHoursHeader(const std::vector<std::string>& lines, const std::string& vendor,
                          const std::string& symbol) {
  const std::string v = Upper(vendor);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The search for v is only a first sieve, as it may hit inside a pattern; MatchVendorPatterns
    // compares the whole vendor name. The symbol is compared in the case it comes in.
    if (line.size() > 1 && line[0] == ':' && line.find(v) != std::string::npos &&
        MatchVendorPatterns(line.substr(1), v, symbol))
      return int(i);
  }
  return -1;
}

// The nearest usable line above the header wins, so later dates belong lower in the block. Take,
// from the top, "20240101 {a}", "20240703P{b}" and "20240704H": for 20240705 the holiday line has
// no schedule, the partial day is passed over and {a} is used. True does not promise times: open
// and close keep the caller's values when the line has no item for the session.
bool FindDaySchedule(const std::vector<std::string>& lines, int headerIndex, int session,
                     double date, bool& isHoliday, double& open, double& close) {
  const double day = std::floor(date);
  bool partialWithoutSchedule = false;
  for (int i = std::min<int>(headerIndex, int(lines.size())) - 1; i >= 0; --i) {
    const std::string line = Upper(lines[i]);
    if (line.empty()) continue;
    if (line[0] == ':') break;  // the block of another market: this block has no default
    if (line[0] == '=') {
      isHoliday = false;
      ParseSessionTimes(line.substr(1), session, open, close);
      return true;
    }
    const auto lineDate = FromYyyymmdd(std::string_view(line).substr(0, 8));
    if (!lineDate) return false;
    const char flag = line.size() > 8 ? line[8] : ' ';
    isHoliday = flag == 'H';
    const bool schedule = HasSchedule(line);
    const std::string times = line.size() > 9 ? line.substr(9) : std::string();
    if (*lineDate == day) {
      if (flag == 'H') {
        ParseSessionTimes(times, session, open, close);
        return true;
      }
      if (flag == 'P') {
        if (schedule) {
          ParseSessionTimes(times, session, open, close);
          return true;
        }
        // The search goes on for a schedule to borrow: the nearest earlier line that has one
        // serves, partial day or not.
        partialWithoutSchedule = true;
        continue;
      }
    }
    if (*lineDate <= day && schedule) {
      // An earlier partial day's schedule serves only a partial day that has none of its own.
      if (flag == 'P' && !partialWithoutSchedule) continue;
      ParseSessionTimes(times, session, open, close);
      return true;
    }
  }
  return true;
}

// The session is the last character of an item, hence the limit to one digit. For session 2,
// "{[a,b,1]}{[c,d,2]}" passes over the first group and reads c and d. Each pass goes on with the
// text after a closing mark, so both loops end.
bool ParseSessionTimes(const std::string& schedule, int session, double& open, double& close) {
  if (session < 0 || session > 9) return false;
  const char wanted = char('0' + session);
  std::string rest = schedule, group, groupRest, item, itemRest;
  for (;;) {
    SplitBraceGroup(rest, group, groupRest);
    if (group.empty() && groupRest.empty()) return false;
    std::string items = group;
    for (;;) {
      SplitBracketItem(items, item, itemRest);
      if (item.empty() && itemRest.empty()) break;
      if (!item.empty() && item.back() == wanted) {
        std::string first, tail, second, more;
        SplitAtFirst(item, ',', first, tail);
        SplitAtFirst(tail, ',', second, more);
        const auto o = ParseTimeOfDay(first), c = ParseTimeOfDay(second);
        // Both times are read before either output is written, so they change together or not at
        // all.
        if (!o || !c) return false;
        open = *o;
        close = *c;
        return true;
      }
      items = itemRest;
    }
    rest = groupRest;
  }
}

std::string FindMarketHoursFile(const std::string& root, const std::string& programFolder) {
  const std::string own = ResolvePathCase(root, "bin/mkthours.inf");
  if (std::filesystem::is_regular_file(own) || programFolder.empty()) return own;
  const std::string beside = ResolvePathCase(programFolder, "mkthours.inf");
  return std::filesystem::is_regular_file(beside) ? beside : own;
}

void SetMarketHoursFile(const std::string& path) {
  Hours().path = path;
  Hours().lines.reset();
}

void ResetMarketHoursLines() { Hours().lines.reset(); }

void SetMarketHoursLines(std::vector<std::string> lines) {
  for (auto& l : lines) l = Upper(l);
  Hours().lines = std::move(lines);
}

// The lines are stored only once all are split, so a read that throws leaves them unloaded and the
// next call tries again. The reference is into the shared record and must not be kept across a
// call that sets or resets it.
const std::vector<std::string>& MarketHoursLines() {
  HoursFile& file = Hours();
  if (!file.lines) {
    const std::string path =
        file.path.empty() ? FindMarketHoursFile(GetRootFolder(), GetProgramFolder()) : file.path;
    // Never one half written, nor a pipe that would wait for its writer (WholeRead.h); an error
    // names the file and why.
    const std::string text = ReadWholeFile(path);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(Upper(line));
      at = end + 1;
    }
    file.lines = std::move(lines);
  }
  return *file.lines;
}

bool GetTradingTimes(const std::string& vendor, const std::string& symbol, int session, double date,
                     bool& closed, double& open, double& close) {
  const int weekday = DayOfWeek(date);
  // Decided before the lines are requested, so a weekend date needs no file; open and close stay
  // as they were.
  if (weekday == 1 || weekday == 7) {
    closed = true;
    return true;
  }
  const auto& lines = MarketHoursLines();
  const int header = FindMarketHoursHeader(lines, vendor, symbol);
  if (header < 0) return false;
  return FindDaySchedule(lines, header, session, date, closed, open, close);
}

}  // namespace vx
