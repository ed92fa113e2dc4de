/*
 * Keeps the holidays as sorted yyyymmdd texts and answers whether a date is among them. Loading
 * reads the whole file, checks it line by line, keeps the good dates and returns a message about
 * the bad ones instead of throwing for an unreadable file. One shared list serves the program; it
 * can be loaded with the problem returned or shown in a message box.
 */
#include "core/dates/HolidayList.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/text/TextHelpers.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"

namespace vx {

namespace {

// A message that names every bad line of a long file of junk would not fit on a screen.
constexpr int kLinesNamed = 10;
constexpr std::size_t kLineTextShown = 40;

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Why the line is no holiday date; empty when it is one.
std::string LineFault(std::string_view line) {
  // Control bytes are refused before the line is quoted, so they do not end up in the message.
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return "holds bytes that are no text";
  const bool eightDigits =
      line.size() == 8 && line.find_first_not_of("0123456789") == std::string_view::npos;
  std::string shown = CutUtf8(line, kLineTextShown);
  if (shown.size() < line.size()) shown += "...";
  if (!eightDigits) return "\"" + shown + "\" is not a date of eight digits (yyyymmdd)";
  // Eight digits fit an int, so the conversion cannot overflow. 20240229 splits into 2024, 2 and
  // 29, and the calendar check then decides whether that day exists.
  const int ymd = std::stoi(std::string(line));
  if (!TryEncodeDate(ymd / 10000, ymd / 100 % 100, ymd % 100)) return "\"" + shown + "\" is no day";
  return {};
}

}  // namespace

THolidayList::THolidayList(const std::string& fileName, const ErrorReporter& report) {
  const std::string problem = LoadFromFile(fileName);
  if (!problem.empty() && report) report(problem);
}

std::string THolidayList::LoadFromFile(const std::string& fileName) {
  // Clearing first means a failed read leaves an empty list, not the days of an earlier load.
  lines_.clear();
  std::string text;
  try {
    text = ReadWholeFile(fileName);
  } catch (const std::runtime_error& e) {
    return "Unable to load Holidays file." + MessageLineBreak + e.what() + "." + MessageLineBreak +
           "No day is taken for a holiday.";
  }
  // A byte-order mark of a file saved as UTF-8 is no part of the first date.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> lines;
  std::vector<std::string> faults;
  int faultCount = 0, number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // Steps over the line feed; after a last line without one, this passes the end of the text and
    // stops the loop.
    at = end + 1;
    // Counted before blank lines are skipped, so the numbers in the message match those in the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsBlank(line)) continue;
    const std::string fault = LineFault(line);
    if (fault.empty()) {
      lines.emplace_back(line);
    } else if (++faultCount <= kLinesNamed) {
      faults.push_back("line " + std::to_string(number) + ": " + fault);
    }
  }
  // The good dates take effect even when other lines are reported as faulty.
  SetLines(std::move(lines));
  if (faults.empty()) return {};
  std::string message = "The holiday list \"" + fileName +
                        "\" has lines that are no dates; no day is taken for a holiday from them:";
  for (const std::string& f : faults) message += MessageLineBreak + f;
  if (faultCount > kLinesNamed)
    message += MessageLineBreak + "and " + std::to_string(faultCount - kLinesNamed) +
               " more lines that are no dates";
  return message;
}

void THolidayList::SetLines(std::vector<std::string> lines) {
  // A file written out of order still answers right.
  std::sort(lines.begin(), lines.end());
  lines_ = std::move(lines);
}

bool THolidayList::IsHoliday(double date) const {
  // The key must have the same yyyymmdd form as the stored lines because they are compared as
  // text; the binary search relies on the sorting in SetLines.
  const std::string key = std::to_string(ToYyyymmdd(date));
  return std::binary_search(lines_.begin(), lines_.end(), key);
}

THolidayList& HolidayList() {
  // Created on the first call and shared by all callers, so a reload changes the answers
  // everywhere.
  static THolidayList list;
  return list;
}

std::string ReadHolidayList() { return HolidayList().LoadFromFile(RootPath("Holidays.Vx")); }

void LoadHolidayList() {
  const std::string problem = ReadHolidayList();
  if (!problem.empty()) CurrentMessagePrompt().MessageBox(problem);
}

}  // namespace vx
