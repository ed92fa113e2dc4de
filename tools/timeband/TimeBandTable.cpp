/*
 * Keeps the time-band rows as text and reads a count from a cell only when asked, so a cell such
 * as "x" counts as 0 but is saved as it stands. BandCount does the reading for both Counts and
 * Sort. Cell and Sort throw on a missing column, so LoadFromFile and InsertRow give each row at
 * least 18 cells.
 */
#include "tools/timeband/TimeBandTable.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/settings/Folders.h"
#include "platform/fs/AtomicFile.h"
#include "platform/grid/GridCsv.h"

namespace vx {

namespace {

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Trimmed text as a whole number of the 32-bit range, an optional sign in front.
bool WholeNumber(std::string_view s, long long& value) {
  s = Trimmed(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    // from_chars takes no leading '+', so the sign is read by hand.
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Eighteen digits fit a long long; 99999999999 passes here and fails the 32-bit range check
  // below.
  if (s.empty() || s.size() > 18) return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: 1.5 and 8x stop early and are refused.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = negative ? -v : v;
  return value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

const char* BandSetupCaption(TBandSetup setup) {
  // Indexed by the enum's value, so the order must match TBandSetup.
  static const char* const kCaptions[] = {"Bull High", "Bull Low", "Bear High", "Bear Low"};
  return kCaptions[static_cast<int>(setup)];
}

const std::array<const char*, kTimeBandColumns>& TimeBandCaptions() {
  static const std::array<const char*, kTimeBandColumns> kCaptions = {
      "Market",   "Date",     "L  to  H", "H  to  H", "H  to  L", "L  to  L",
      "L  to  H", "H  to  H", "H  to  L", "L  to  L", "L  to  H", "H  to  H",
      "H  to  L", "L  to  L", "L  to  H", "H  to  H", "H  to  L", "L  to  L"};
  return kCaptions;
}

int BandCount(const std::string& cell) {
  long long v = 0;
  return WholeNumber(cell, v) ? static_cast<int>(v) : 0;
}

void TTimeBandTable::SetCell(int row, int col, std::string text) {
  TRow& r = Rows.at(row);
  if (col >= static_cast<int>(r.size())) r.resize(col + 1);
  r[col] = std::move(text);
}

std::array<int, 4> TTimeBandTable::Counts(int row, int groupStart) const {
  std::array<int, 4> counts{};
  if (row < 0 || row >= RowCount()) return counts;
  for (int i = 0; i < 4; ++i) counts[i] = BandCount(Cell(row, groupStart + i));
  return counts;
}

void TTimeBandTable::InsertRow(int at) {
  // The first two cells are the band's name and colour; its counts start at zero.
  TRow row(kTimeBandColumns, std::string(1, '0'));
  // A row left like this is still empty for IsEmptyRow, so a save drops it.
  row[0].clear();
  row[1].clear();
  at = std::clamp(at, 0, RowCount());
  Rows.insert(Rows.begin() + at, std::move(row));
}

void TTimeBandTable::DeleteRow(int row) {
  if (row >= 0 && row < RowCount()) Rows.erase(Rows.begin() + row);
}

bool TTimeBandTable::IsEmptyRow(const TRow& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) {
    const std::string_view t = Trimmed(cell);
    return t.empty() || t == "0";
  });
}

void TTimeBandTable::RemoveEmptyRows() {
  // Downwards, because an erase shifts the later rows and an upward loop would skip one.
  for (int r = RowCount() - 1; r >= 0; --r)
    if (IsEmptyRow(Rows[r])) Rows.erase(Rows.begin() + r);
}

void TTimeBandTable::Sort(int column, bool ascending) {
  const bool numeric = column >= 2;
  std::stable_sort(Rows.begin(), Rows.end(), [&](const TRow& a, const TRow& b) {
    const std::string& x = a.at(column);
    const std::string& y = b.at(column);
    const bool less = numeric ? BandCount(x) < BandCount(y) : x < y;
    // Not the negation of less: equal keys must compare false both ways, or the sort has no valid
    // ordering and ties lose their order.
    const bool greater = numeric ? BandCount(y) < BandCount(x) : y < x;
    return ascending ? less : greater;
  });
}

void TTimeBandTable::LoadFromFile(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const std::exception& e) {
    // Show and Save catch only GridFileError, so other read failures are turned into it.
    throw GridFileError(e.what());
  }
  if (text.find('\0') != std::string::npos) throw GridFileError(path + " holds no text");
  TGridRows rows = ParseGridCsv(text, ',');
  for (TRow& row : rows)
    if (row.size() < kTimeBandColumns) row.resize(kTimeBandColumns);
  // Assigned last, so a failed load leaves the table as it was.
  Rows = std::move(rows);
}

void TTimeBandTable::SaveToFile(const std::string& path) const { SaveGridCsv(path, Rows, ','); }

// The folder text must end with its separator, since the name is appended directly.
std::string TimeBandFilePath() { return GetSetsFolder() + "timeband.txt"; }

}  // namespace vx
