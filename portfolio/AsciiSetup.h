// The descriptor of plain text price files: 14 lines "key      = value" that say how a line of
// a data file splits and which column holds which field. Written for one file ("<name>.inf"
// beside it) or for a folder ("txtinfo.inf"), always copied to the root's "txtinfo.inf" too, and
// read back by the text reader's own parser. The last choices are kept in VX.INI [Portfolio].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vx {

struct TPriceFormatRec {
  const char* Name;
  const char* Cf;
};

// The dialog's lists, in their order: the layouts as the user reads them ("MM/DD/CCYY",
// "HH:MM"), the delimiter names and the price display formats with their "cf" codes.
const std::vector<std::string>& AsciiDateFormats();
const std::vector<std::string>& AsciiTimeFormats();
const std::vector<std::string>& AsciiDelimiters();
const std::vector<TPriceFormatRec>& AsciiPriceFormats();

// What the dialog shows: the numeric fields and the texts of the lists (empty: no selection).
struct TAsciiChoices {
  int Skip = 0;
  int Date = 0, Time = 0, Open = 0, High = 0, Low = 0, Close = 0, Volume = 0, OpenInt = 0;
  std::string Delimiter = "Spaces";
  std::string Extension = "txt";
  std::string DateFormat, TimeFormat, PriceFormat = "0";
};

// The date layout a descriptor gets when none is chosen: a descriptor without one would leave
// the reader unable to read any date.
inline constexpr const char* kDefaultAsciiDateFormat = "MM/DD/CCYY";
// The numeric fields show 0 to this.
inline constexpr int kAsciiNumberMax = 999;

// The fields of the dialog, in the order of the descriptor's lines.
enum TAsciiField : int {
  afDelimiter,
  afSkip,
  afDate,
  afTime,
  afOpen,
  afHigh,
  afLow,
  afClose,
  afVolume,
  afOpenInt,
  afDateFormat,
  afTimeFormat,
  afExtension,
  afPriceFormat,
  afFieldCount
};

// What a descriptor read into the dialog holds that the dialog cannot show: a value none of the
// field's choices gives the text reader (a delimiter "|", a date format "YYYMMDD", a "cf" of 99,
// a column past the field's range) and the lines of the keys it has no field for ("min",
// "ticks", "FormatCode"). Saved with the choices, they are written as they stood, so that a
// descriptor opened and saved with no field changed reads the same; a field the user sets
// writes its own value instead.
struct TAsciiKeptValue {
  std::string Key;    // the key as the descriptor spells it; empty when it does not give one
  std::string Value;  // the value as written
};
struct TAsciiKept {
  std::string Path;     // the descriptor read
  TAsciiChoices Shown;  // what the dialog showed of it
  std::optional<TAsciiKeptValue> Values[afFieldCount];
  std::vector<std::string> Lines;  // written after the 14 lines
  bool Empty() const;
};

// The 14 lines, without line ends, then the kept lines. A field whose choice is still the one
// shown writes the value kept for it.
std::vector<std::string> DescriptorLines(const TAsciiChoices& Choices, const TAsciiKept& Kept = {});
// The lines, each ending in carriage return and line feed.
std::string DescriptorText(const TAsciiChoices& Choices, const TAsciiKept& Kept = {});
// The user set Field: its own value is written from now on, even when it is the one shown.
void SetField(TAsciiKept& Kept, TAsciiField Field);
// The message that names the descriptor and each key and value kept; empty when nothing is.
std::string KeptMessage(const TAsciiKept& Kept);

// "<BaseName>.inf" for one file, "txtinfo.inf" for a group of files.
std::string DescriptorFileName(bool SingleFile, const std::string& BaseName);
// The descriptor's path in Folder.
std::string DescriptorPath(const std::string& Folder, const std::string& FileName);
// Empty when a text reader can use the choices; otherwise the message naming what is missing:
// a line cannot be read without the column of its date and of its close.
std::string MissingColumns(const TAsciiChoices& Choices);
// Writes the descriptor to its path and, when that is another file, to the root's "txtinfo.inf"
// unless the root's holds what the dialog cannot show: that one is a user's own, which the
// copy would write over with values never shown; it stays, and the result is the message that
// says so (empty when the copy was written or not needed).
// Throws std::invalid_argument (MissingColumns, nothing written) for choices no reader can use
// and std::runtime_error when a file cannot be written (an old file then stays as it was).
std::string SaveDescriptor(const std::string& Path, const TAsciiChoices& Choices,
                           const TAsciiKept& Kept = {});

// The descriptor the dialog shows when it opens: the first that exists of the file's own (when
// one file is chosen), the folder's, the parent folder's and the root's; empty when none does.
std::string FindDescriptor(const std::string& Folder, bool SingleFile, const std::string& BaseName);
// Reads a descriptor into Choices (the text reader's parser decides what each line means), and
// into Kept (when given) what the choices cannot show. False (Choices and Kept untouched) when
// the file cannot be opened.
bool LoadDescriptor(const std::string& Path, TAsciiChoices& Choices, TAsciiKept* Kept = nullptr);

// The choices kept in VX.INI [Portfolio].
TAsciiChoices ReadRememberedChoices();
void WriteRememberedChoices(const TAsciiChoices& Choices);

}  // namespace vx
