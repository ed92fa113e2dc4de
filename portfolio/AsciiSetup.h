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
// a column past the field's range), the lines of the keys it has no field for ("min", "ticks",
// "FormatCode") and the lines the reader takes nothing from (a comment, a key it does not know,
// a blank line and every line after the first one without "=", where the reader stops). Saved
// with the choices to the descriptor they were read from, they are written as they stood, so
// that a descriptor opened and saved with no field changed reads the same and keeps its lines;
// a field the user sets writes its own value instead. They belong to that descriptor alone.
struct TAsciiKeptValue {
  std::string Key;    // the key as the descriptor spells it; empty when it does not give one
  std::string Value;  // the value as written
};
struct TAsciiKept {
  std::string Path;     // the descriptor read, which the values on screen stand for
  TAsciiChoices Shown;  // what the dialog showed of it
  std::optional<TAsciiKeptValue> Values[afFieldCount];
  std::vector<std::string> Lines;  // written after the 14 lines, in their order
  bool Empty() const;
};

// The 14 lines, without line ends, then the kept lines. A field whose choice is still the one
// shown writes the value kept for it.
std::vector<std::string> DescriptorLines(const TAsciiChoices& Choices, const TAsciiKept& Kept = {});
// The lines, each ending in carriage return and line feed.
std::string DescriptorText(const TAsciiChoices& Choices, const TAsciiKept& Kept = {});
// The user set Field: its own value is written from now on, even when it is the one shown.
void SetField(TAsciiKept& Kept, TAsciiField Field);
// The message that names the descriptor and each key and value kept that the reader takes;
// empty when there is none (the lines it takes nothing from are kept without a word).
std::string KeptMessage(const TAsciiKept& Kept);

// "<BaseName>.inf" for one file, "txtinfo.inf" for a group of files.
std::string DescriptorFileName(bool SingleFile, const std::string& BaseName);
// The descriptor's path in Folder.
std::string DescriptorPath(const std::string& Folder, const std::string& FileName);
// Empty when a text reader can use the choices; otherwise the message naming what is missing:
// a line cannot be read without the column of its date and of its close.
std::string MissingColumns(const TAsciiChoices& Choices);
// Whether the two paths name one descriptor (false when either is empty).
bool SameDescriptor(const std::string& A, const std::string& B);
// Whether what Kept keeps goes into the descriptor at Path: the one it was read from, or one
// file's descriptor made from its folder's, by which the file was read until then.
bool KeptGoesTo(const TAsciiKept& Kept, const std::string& Path);
// Writes the descriptor to its path, with what Kept keeps when it goes there (KeptGoesTo);
// otherwise what it keeps stays where it was read and the result names it. When the path is
// another file than the root's "txtinfo.inf" the same text is copied there, unless the root's
// holds what the dialog cannot show (a user's own, which the copy would write over with values
// never shown) or the text holds what the descriptor written keeps as written (which belongs to
// it alone); the result then says the copy is not written. Empty when nothing is left out.
// Throws std::invalid_argument (MissingColumns, nothing written) for choices no reader can use
// and std::runtime_error when a file cannot be written (an old file then stays as it was).
std::string SaveDescriptor(const std::string& Path, const TAsciiChoices& Choices,
                           const TAsciiKept& Kept = {});
// After a save to Path, the values on screen stand for the descriptor written there: what Kept
// keeps goes with them when it went into it, and is dropped otherwise.
void SavedTo(TAsciiKept& Kept, const std::string& Path, const TAsciiChoices& Choices);
// Empty when Save may write Path: no descriptor is there, or it is Shown, the one the values on
// screen were read from. Otherwise the message that says it is not written over.
std::string UnshownDescriptor(const std::string& Path, const std::string& Shown);

// The descriptor a place has of its own: the first that exists of the file's own (when one file
// is chosen) and the folder's; empty when it has none.
std::string OwnDescriptor(const std::string& Folder, bool SingleFile, const std::string& BaseName);
// The descriptor the dialog shows when it opens: the place's own, else the parent folder's or
// the root's, the nearest there is to what the place will hold; empty when none exists.
std::string FindDescriptor(const std::string& Folder, bool SingleFile, const std::string& BaseName);

// What a move of the dialog to another place (a folder, a file picked, one file or a group)
// did to the values on screen.
enum class TAsciiMove {
  Stays,       // the place has no descriptor of its own, or it is the one shown
  Read,        // its own descriptor is read into the choices and Kept: show them and KeptMessage
  Unreadable,  // its own descriptor cannot be read ("EFOpenError"); nothing changed
};
// The dialog moved to the place whose own descriptor is Own (OwnDescriptor). A place with none
// keeps the values on screen, and Kept stays with the descriptor it was read from: Save never
// writes it to another place.
TAsciiMove ReadOnMove(const std::string& Own, TAsciiChoices& Choices, TAsciiKept& Kept);
// Reads a descriptor into Choices (the text reader's parser decides what each line means), and
// into Kept (when given) what the choices cannot show. False (Choices and Kept untouched) when
// the file cannot be opened.
bool LoadDescriptor(const std::string& Path, TAsciiChoices& Choices, TAsciiKept* Kept = nullptr);

// The choices kept in VX.INI [Portfolio].
TAsciiChoices ReadRememberedChoices();
void WriteRememberedChoices(const TAsciiChoices& Choices);

}  // namespace vx
