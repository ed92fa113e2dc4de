// Grids kept as comma-separated text: the projection set files, the time-band table and the
// exports of the report and statistics windows. A grid is written whole, row 0 first, one line
// per row ending CR LF, one field per cell; an empty cell is written as two double quotes and a
// cell holding the separator, a double quote or a line break is enclosed in double quotes (a
// quote inside doubled). Reading takes the separator it is given, or finds it from the first two
// lines, and keeps every row as it stands (rows may have fewer fields than the widest).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

using TGridRow = std::vector<std::string>;
using TGridRows = std::vector<TGridRow>;

class GridFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The separators a grid file may use, in the order a tie is decided.
inline constexpr std::string_view kGridSeparators = ",;#\t|";

// The separator of a grid text: among ',', ';', '#', tab and '|' the one that occurs equally
// often in the first two lines (outside quotes) and most often there; ',' when there is no such
// one (a single line, or none occurring) or two tie.
char DetectGridSeparator(std::string_view text);

// The rows of a grid text; Separator 0 finds it with DetectGridSeparator. A final line break adds
// no row; an empty line in between is a row of one empty cell. Never throws.
TGridRows ParseGridCsv(std::string_view text, char separator = 0);

// The text of a grid as described above.
std::string FormatGridCsv(const TGridRows& rows, char separator = ',');
// One field as written, quoted when it must be.
std::string GridCsvField(std::string_view cell, char separator = ',');

// The grid of a file. Throws GridFileError (with the reason) when it cannot be read.
TGridRows LoadGridCsv(const std::string& path, char separator = 0);
// Replaces the file with the grid through the atomic save: a failure leaves the old file as it
// was. Throws GridFileError.
void SaveGridCsv(const std::string& path, const TGridRows& rows, char separator = ',');

// The widest row's number of cells.
size_t GridColumnCount(const TGridRows& rows);

}  // namespace vx
