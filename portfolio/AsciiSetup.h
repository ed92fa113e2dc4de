// The descriptor of plain text price files: 14 lines "key      = value" that say how a line of
// a data file splits and which column holds which field. Written for one file ("<name>.inf"
// beside it) or for a folder ("txtinfo.inf"), always copied to the root's "txtinfo.inf" too, and
// read back by the text reader's own parser. The last choices are kept in VX.INI [Portfolio].
#pragma once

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

// The 14 lines, without line ends.
std::vector<std::string> DescriptorLines(const TAsciiChoices& Choices);
// The lines, each ending in carriage return and line feed.
std::string DescriptorText(const TAsciiChoices& Choices);

// "<BaseName>.inf" for one file, "txtinfo.inf" for a group of files.
std::string DescriptorFileName(bool SingleFile, const std::string& BaseName);
// The descriptor's path in Folder.
std::string DescriptorPath(const std::string& Folder, const std::string& FileName);
// Empty when a text reader can use the choices; otherwise the message naming what is missing:
// a line cannot be read without the column of its date and of its close.
std::string MissingColumns(const TAsciiChoices& Choices);
// Writes the descriptor to its path and, when that is another file, to the root's "txtinfo.inf".
// Throws std::invalid_argument (MissingColumns, nothing written) for choices no reader can use
// and std::runtime_error when a file cannot be written (an old file then stays as it was).
void SaveDescriptor(const std::string& Path, const TAsciiChoices& Choices);

// The descriptor the dialog shows when it opens: the first that exists of the file's own (when
// one file is chosen), the folder's, the parent folder's and the root's; empty when none does.
std::string FindDescriptor(const std::string& Folder, bool SingleFile, const std::string& BaseName);
// Reads a descriptor into Choices (the text reader's parser decides what each line means); what
// it does not give keeps its value. False (Choices untouched) when the file cannot be opened.
bool LoadDescriptor(const std::string& Path, TAsciiChoices& Choices);

// The choices kept in VX.INI [Portfolio].
TAsciiChoices ReadRememberedChoices();
void WriteRememberedChoices(const TAsciiChoices& Choices);

}  // namespace vx
