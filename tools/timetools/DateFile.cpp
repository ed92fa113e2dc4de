/*
 * Turns the text of a date file into dates with labels and finds the file a stored name stands
 * for. ParseDateFile splits the text into numbered lines, takes a leading picture line if there is
 * one, and reads the first token of each later line with ParseDatePicture or, without a picture,
 * ParsePlainDate, which itself picks one of two fixed pictures. A line that does not read is noted
 * in the result and the rest are still read, so a result can hold both dates and a failure.
 */
#include "tools/timetools/DateFile.h"

#include <cctype>
#include <filesystem>

#include "core/settings/Folders.h"
#include "core/text/ComUtils.h"
#include "core/text/TextHelpers.h"
#include "platform/datetime/TwoDigitYear.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/PathCase.h"

namespace vx {

const char* const kCouldNotImportDates = "Could not import one or more dates";

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: std::isalpha and std::tolower are undefined for negative char values, which
// bytes above 127 may be.
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Up to Max digits at I; false when there is none.
bool ReadDigits(std::string_view t, size_t& i, int max, int& value, int& count) {
  value = 0;
  count = 0;
  while (i < t.size() && count < max && IsDigit(t[i])) {
    value = value * 10 + (t[i] - '0');
    ++i;
    ++count;
  }
  return count > 0;
}

// A month name (or its first three letters) at I.
bool ReadMonthName(std::string_view t, size_t& i, int& month) {
  static const char* const names[] = {"january", "february", "march",     "april",
                                      "may",     "june",     "july",      "august",
                                      "september", "october", "november", "december"};
  std::string word;
  while (i < t.size() && IsAlpha(t[i])) word += Lower(t[i++]);
  // Three letters are enough to tell the months apart. "sep", "sept" and "september" all give 9,
  // while "ma" and "marchs" are refused.
  if (word.size() < 3) return false;
  for (int m = 0; m < 12; ++m) {
    const std::string_view name(names[m]);
    if (word.size() <= name.size() && name.substr(0, word.size()) == word) {
      month = m + 1;
      return true;
    }
  }
  return false;
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool StartsPicture(std::string_view line) {
  if (line.empty()) return false;
  const char c = Lower(line.front());
  return c == 'd' || c == 'm' || c == 'y';
}

}  // namespace

std::optional<double> ParseDatePicture(std::string_view picture, std::string_view text,
                                       int currentYear) {
  int day = -1, month = -1, year = -1;
  size_t p = 0, t = 0;
  while (p < picture.size()) {
    const char letter = Lower(picture[p]);
    // A run is the same character repeated in either case, so "Mmm" is one run of three.
    size_t run = 1;
    while (p + run < picture.size() && Lower(picture[p + run]) == letter) ++run;
    int value = 0, digits = 0;
    if (letter == 'd') {
      if (!ReadDigits(text, t, 2, value, digits)) return std::nullopt;
      day = value;
    } else if (letter == 'm') {
      if (run >= 3) {
        if (!ReadMonthName(text, t, month)) return std::nullopt;
      } else {
        if (!ReadDigits(text, t, 2, value, digits)) return std::nullopt;
        month = value;
      }
    } else if (letter == 'y') {
      if (!ReadDigits(text, t, run <= 2 ? 2 : 4, value, digits)) return std::nullopt;
      // The digits found decide, not the picture: "17" under "yyyy" is widened as well.
      year = digits <= 2 ? WidenTwoDigitYear(value, currentYear) : value;
    } else {
      // Any separator stands for any other; letters and digits must be as written.
      for (size_t k = 0; k < run; ++k) {
        if (t >= text.size()) return std::nullopt;
        const char c = text[t];
        const bool separator = !IsAlpha(letter) && !IsDigit(letter);
        if (separator ? (IsAlpha(c) || IsDigit(c)) : Lower(c) != letter) return std::nullopt;
        ++t;
      }
    }
    p += run;
  }
  // Text left over is refused, and so is a picture that lacks the day, month or year, whose value
  // is then still -1.
  if (t != text.size() || day < 0 || month < 0 || year < 0) return std::nullopt;
  // The parts were only read as digits so far; a month of 13 gets this far and is turned down
  // here.
  return TryEncodeDate(year, month, day);
}

std::optional<double> ParsePlainDate(std::string_view text) {
  // Four-digit years only: "12/11/10" is no plain date (a picture says how to read it).
  size_t lead = 0;
  while (lead < text.size() && IsDigit(text[lead])) ++lead;
  // The separators are free, so "2017/1/2" reads here too. In "1/2/2017" the last slash is at 3 of
  // 8 characters, which leaves the four for the year.
  if (lead == 4) return ParseDatePicture("yyyy-mm-dd", text);
  const size_t last = text.find_last_of('/');
  if (last == std::string_view::npos || text.size() - last - 1 != 4) return std::nullopt;
  return ParseDatePicture("m/d/yyyy", text);
}

TDateFileContent ParseDateFile(std::string_view text) {
  struct TLine {
    std::string_view Text;
    int Number;  // 1-based, counting every line of the file
  };
  std::vector<TLine> lines;
  size_t start = 0;
  int number = 1;
  // The loop runs one step past the end so that a last line without a line break is taken too.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      const std::string_view line = TrimView(text.substr(start, i - start));
      if (!line.empty() && line.front() != '\'') lines.push_back({line, number});
      // A carriage return with its line feed counts as one line end, which keeps the line numbers
      // right.
      if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
      ++number;
    }
  TDateFileContent content;
  size_t first = 0;
  std::string_view picture;
  if (!lines.empty() && StartsPicture(lines.front().Text)) {
    // The picture ends at a blank, as the dates it reads do.
    picture = lines.front().Text.substr(0, lines.front().Text.find_first_of(" \t"));
    first = 1;
  }
  for (size_t i = first; i < lines.size(); ++i) {
    std::string rest(lines[i].Text), token;
    CutToken(rest, "\t ,", token);
    const std::optional<double> date =
        picture.empty() ? ParsePlainDate(token) : ParseDatePicture(picture, token);
    if (!date) {
      // Only the first failure is described; later ones leave it as it is.
      if (!content.Failed) {
        content.FirstFailureLine = lines[i].Number;
        content.FirstFailure =
            "line " + std::to_string(lines[i].Number) + ": \"" + token + "\" is not a date";
      }
      content.Failed = true;
      continue;
    }
    // Trimmed again after the cut, which may fall just behind a blank.
    content.Dates.push_back({*date, std::string(TrimView(CutText(std::string(TrimView(rest)), 24)))});
  }
  return content;
}

std::string ResolveDateFilePath(const std::string& stored) {
  if (stored.empty()) return {};
  std::error_code ec;
  if (std::filesystem::is_regular_file(stored, ec)) return stored;
  // Either slash ends the folder part, so "C:\Data\fed.txt" gives "fed.txt" on any platform.
  const size_t slash = stored.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? stored : stored.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return stored;
  std::string folder = GetDatesFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return ResolvePathCase(folder, base);
}

std::string CouldNotImportMessage(const TDateFileContent& content) {
  // FirstFailure is filled only when Failed is set, so the message makes sense only then.
  return std::string(kCouldNotImportDates) + ": " + content.FirstFailure + ".";
}

std::string UnableToOpenMessage(const std::string& file) {
  return "Unable to open \"" + file + "\"";
}

}  // namespace vx
