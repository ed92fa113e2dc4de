// Date files: text files of the "Dates" folder listing dates with a label each, one a line, for
// the date-file tool. Blank lines and lines beginning with an apostrophe are comments. The first
// other line may be a date picture (it begins with d, m or y in either case), in which the dates
// of the following lines are written; without one they are written yyyy-mm-dd or M/d/yyyy. A
// line holds the date, a tab, blank or comma, and the label.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct TDateFileEntry {
  double Date = 0;    // days since 1899-12-30
  std::string Label;  // at most 24 characters
  bool operator==(const TDateFileEntry&) const = default;
};

struct TDateFileContent {
  std::vector<TDateFileEntry> Dates;  // in file order
  bool Failed = false;                // a line's date did not read
  // The first such line, by its number in the file: `line 3: "notadate" is not a date`.
  std::string FirstFailure;
  int FirstFailureLine = 0;
};

// The dates of a file's text. Never throws.
TDateFileContent ParseDateFile(std::string_view text);

// A date written in a picture: "d" or "dd" the day, "m" or "mm" the month in digits, "mmm" (or
// longer) its English name or the name's first three letters, "yy" or "yyyy" the year (letters
// in either case); other characters stand for themselves, a separator for any separator. A year
// of one or two digits is the latest such year not after the year after CurrentYear (0: this
// year). None when the text does not fit the picture or names no day.
std::optional<double> ParseDatePicture(std::string_view picture, std::string_view text,
                                       int currentYear = 0);
// A date without a picture: yyyy-mm-dd, else M/d/yyyy; never the user's locale.
std::optional<double> ParsePlainDate(std::string_view text);

// The file a stored date-file name stands for: the stored path when it exists, else the Dates
// folder's file of its base name (a path written on another machine); empty for an empty name.
std::string ResolveDateFilePath(const std::string& stored);
// `Unable to open "<file>"`.
std::string UnableToOpenMessage(const std::string& file);
extern const char* const kCouldNotImportDates;  // "Could not import one or more dates"
// That message with the first line it could not read.
std::string CouldNotImportMessage(const TDateFileContent& content);

}  // namespace vx
