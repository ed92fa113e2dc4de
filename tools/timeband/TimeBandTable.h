// The markets of the time bands: one row per market with a date text and four counts for each of
// the four set-ups, kept in "timeband.txt" of the sets folder as grid text (18 fields a line, no
// caption line).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vx {

constexpr int kTimeBandColumns = 18;

// The set-up buttons, in the order of their column groups.
enum class TBandSetup { BullHigh, BullLow, BearHigh, BearLow };
constexpr int kBandSetups = 4;

// "Bull High", "Bull Low", "Bear High", "Bear Low".
const char* BandSetupCaption(TBandSetup setup);
// The first of the four count columns of a set-up: 2, 6, 10, 14.
constexpr int BandGroupStart(TBandSetup setup) { return 2 + 4 * static_cast<int>(setup); }
// "Market", "Date", then "L  to  H", "H  to  H", "H  to  L", "L  to  L" four times.
const std::array<const char*, kTimeBandColumns>& TimeBandCaptions();

// A cell as a count: its trimmed text read as a whole number; 0 when it is not one.
int BandCount(const std::string& cell);

class TTimeBandTable {
 public:
  using TRow = std::vector<std::string>;  // at least 18 cells
  std::vector<TRow> Rows;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  const std::string& Cell(int row, int col) const { return Rows.at(row).at(col); }
  void SetCell(int row, int col, std::string text);
  // The four counts of a set-up's group in a row (a group start of 0 reads columns 0 to 3).
  std::array<int, 4> Counts(int row, int groupStart) const;

  // A new row before row At (at the end when At is the count): empty market and date, "0" counts.
  void InsertRow(int at);
  void DeleteRow(int row);
  // From the last row up, every row whose cells are all empty or "0" after trimming goes.
  void RemoveEmptyRows();
  static bool IsEmptyRow(const TRow& row);
  // Columns 0 and 1 sort as text, the counts as numbers; rows of equal keys keep their order.
  void Sort(int column, bool ascending);

  // Reads the file (',' separates the fields); rows shorter than 18 cells are filled with empty
  // cells, longer ones keep their extra cells. Throws GridFileError when the file cannot be read
  // or holds no text (a NUL byte).
  void LoadFromFile(const std::string& path);
  // Replaces the file atomically. Throws GridFileError.
  void SaveToFile(const std::string& path) const;
};

// The table's file: the sets folder's "timeband.txt".
std::string TimeBandFilePath();

}  // namespace vx
