// The projection sets of the time-projection reports: the ten kinds of set with their grids,
// files and remembered choices in VX.INI [Sets], the reading and writing of set files, the range
// rule a set must pass before it is saved, and the copy of a CT2 set into the desk file for the
// custom Time2 tool.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/grid/GridCsv.h"

namespace vx {

// The kinds of set, in the order of the editor's pages.
enum TSetKind : int {
  skTCR = 0,
  skCD = 1,
  skTD = 2,
  skBLR = 3,
  skBLC = 4,
  skBLT = 5,
  skCT2 = 6,
  skCT3 = 7,
  skCTC = 8,
  skCTT = 9,
};
constexpr int kSetKindCount = 10;

struct TSetKindInfo {
  TSetKind Kind;
  const char* Caption;    // "TCR": the editor's page and the summary's label
  const char* Extension;  // "tcr": written in lower case, matched without regard to case
  const char* IniKey;     // "LastTRCFile"
  int Columns, Rows;      // caption row and label column counted
  bool Ratios;            // column 1 holds ratios (else whole counts)
};
const TSetKindInfo& SetKindInfo(int kind);
const std::array<TSetKindInfo, kSetKindCount>& SetKindTable();

// A pivot combination of a TCR weight column: projects C + ratio x (B - A), pivots counted back
// from the marker.
struct TPivotCombination {
  int A, B, C;
  const char* Button;  // the custom projection builder's name of it
};
// Columns 3 to 11 of a TCR set.
const std::array<TPivotCombination, 9>& TcrCombinations();

// The set groups the report offers, "Default" first; each names a set of every kind.
const std::vector<std::string>& SetGroupNames();
// The file of a group's set of a kind: sets folder + group + "." + extension.
std::string SetGroupFile(const std::string& group, int kind);

// ---- Remembered choices, VX.INI [Sets] (each call reads or writes the file afresh) ----

// The kind's remembered set as stored; the bare name of its default set when none is.
std::string ReadLastSetFile(int kind);
// LastSet = kind, then the kind's key = file.
void WriteLastSetFile(int kind, const std::string& file);
int ReadLastSetKind();
void WriteLastSetKind(int kind);
int ReadLastReportType();
void WriteLastReportType(int kind);

// The file a remembered set stands for: a bare name in the sets folder; a path that does not
// exist (one written on another machine), the sets folder's file of its base name; the name's
// case matched to an existing file of the folder.
std::string ResolveSetPath(const std::string& stored);
// The kind's remembered set as a path.
std::string LastSetPath(int kind);

// The set named "default" of a kind (any case): it is shipped and cannot be replaced or deleted.
bool IsDefaultSetName(const std::string& pathOrName);

// The files of a kind in the sets folder (names only, sorted without regard to case), their
// extension matched without regard to case.
std::vector<std::string> ListSetFiles(int kind);
std::vector<std::string> ListSetFiles(const std::string& folder, int kind);

// A set file that cannot be read: "Cannot open file " and its name.
class ESetFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The grid of a set file (its rows as they stand). Throws ESetFileError.
TGridRows ReadSetFile(const std::string& path);
// The grid as the kind's grid shape holds it: at least the kind's rows and columns, every row as
// wide as the widest, empty cells where the file had none.
TGridRows ShapeSetGrid(int kind, TGridRows rows);
// Writes the grid through the atomic save; a failure leaves the old file as it was. Throws
// ESetFileError with the reason.
void WriteSetFile(const std::string& path, const TGridRows& rows);

// The cell CheckRanges stopped at (grid row and column).
struct TGridCell {
  int Row = 0, Column = 0;
  bool operator==(const TGridCell&) const = default;
};
// Every data cell in range: column 1 a number (ratio kinds, '.' or ',') or a whole number (count
// kinds) not below 0, column 2 a whole number 0..4, every further column a whole number 0..3. The
// first cell that fails, none when all pass.
std::optional<TGridCell> CheckRanges(int kind, const TGridRows& rows);
// "Distributions must be between 0 and 4." / "Weights must be between 0 and 3." / "Grid not
// saved."
std::string RangeMessage();

// VxDesk.Ini [CT2Ratios]: for each data row n "R<n>" = "<1 when column 1 is a number above 0,
// else 0>,<the ratio with '.'>", then UseInternal, UseLongLines "False" and ShowLabels "True".
bool CopyCT2RatiosToDesk(const TGridRows& rows, bool useInternal);
// [CT2Ratios] UseInternal: "TRUE" in any case.
bool ReadCT2UseInternal();

// A whole number as the sets hold it: digits with an optional sign, blanks around allowed; an
// empty cell is 0. None for anything else.
std::optional<int> SetCellInteger(const std::string& text);

}  // namespace vx
