// Ratio-set files: the rows of a ratio panel kept under a name in the VXSets folder, one file
// extension per tool. An XML document: the root "VX4" (version "4.01") holds one "set" with one
// "row" per panel row, ticked or not, carrying "selected" ("1" or "0"), "value" and one
// "value1", "value2", ... per further edit, and "width" and "color" where the panel has them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

struct TRatioSetRow {
  bool Selected = false;
  std::vector<std::string> Values;  // the texts of the row's edits, as shown
  int32_t Width = 1;
  int32_t Color = 0;
  // Whether the file carried the attribute (a reader keeps the row's own value otherwise).
  bool HasWidth = false, HasColor = false;
};

struct TRatioSetFile {
  std::vector<TRatioSetRow> Rows;
  // What the file holds that no row took, each with its line ("line 4: ..."): to be told.
  std::vector<std::string> LeftOut;
};

// Writes the rows (widths and colours only when the panel has those controls), replacing the
// file atomically. Throws std::runtime_error when it cannot be written.
void WriteRatioSetFile(const std::string& path, const std::vector<TRatioSetRow>& rows,
                       bool withWidth, bool withColor);

enum class TRatioSetRead { Read, Missing, Unreadable, NoSet };

// Reads the rows of a file. Elements inside "set" are rows in order (any other node is left
// out); "selected" ticks when it is a non-zero integer; "value", "value1", ... fill up to
// EditCount values (a missing one reads " 0"); "width" and "color" read as integers (defaults 1
// and 0, HasWidth/HasColor false when missing or not integers). An EditCount below 0 takes
// "value" and every further value the row carries.
// Why, when given, says why a file was Unreadable or NoSet.
TRatioSetRead ReadRatioSetFile(const std::string& path, int editCount, TRatioSetFile& out,
                               std::string* why = nullptr);

// The file of a set beside Chosen with the extension Extension (without the dot) in place of
// Chosen's: an existing file whose name differs only in case is taken, else the name as made.
std::string SiblingSetFile(const std::string& chosen, const std::string& extension);

// The message shown for a file that is not a readable document: Unable to open "<file>", and
// why when it is known.
std::string UnableToOpenText(const std::string& path, const std::string& why = {});

// The message for a set read with something left out (the set's LeftOut): the file and what;
// empty when nothing was. A set file is never written by reading it: nothing is kept aside.
std::string LeftOutOfSetText(const std::string& path, const TRatioSetFile& set);

}  // namespace vx
