// A custom price projection study without its window: the price list of the levels the
// Fibonacci price and end-of-wave tools projected, the bins that group nearby levels (each level
// covers plus and minus the bin size in percent of itself; overlapping coverages chain into one
// bin), the bin a click on the chart's projection column highlights, and the study as it is saved
// in HISTGRMS.cds (report kind 3) with a row per level in CPPLines.cds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/services/ToolServices.h"

namespace vx {

struct TCPPBin {
  double Low = 0, High = 0;
  int Count = 0;
};

// The bins of levels in ascending order (bin size 0: none). A negative level covers the same
// distance as its positive (the coverage never turns inside out).
std::vector<TCPPBin> BinLevels(const std::vector<double>& ascending, double binSize);

// One level of the price list: the texts of columns 0 to 11 ("Projection", "Ratio", "Type",
// "Project", "from", "H/L", "1st", " from", "H/L", "2nd", "from", "H/L") and the raw price
// (column 12), written with '.' whatever the user's settings.
struct TCPPRow {
  std::array<std::string, 12> Cells;
  std::string RawText;
  // The raw price; none when the text is not a number.
  std::optional<double> Raw() const;
};
constexpr int kCPPColumns = 13;
const std::array<const char*, kCPPColumns>& CPPColumnHeaders();
// The table's fields in the order of the columns 0, 12, 2, 1, 3 .. 11.
const std::array<const char*, kCPPColumns>& CPPLineFields();

// What the study asks of the chart window that owns it.
class ICPPGridOwner {
 public:
  virtual ~ICPPGridOwner() = default;
  virtual int ChartNumber() const = 0;
  virtual std::string ChartName() const = 0;
  // The window's projection column gets a price histogram when it has none; painted again.
  virtual void EnsurePriceHistogram() = 0;
  // The column's histogram stands for the saved study of that number (-1: none).
  virtual void SetPriceHistogramNumber(int number) = 0;
  // The palette shows the bin size of a loaded study.
  virtual void ShowBinSize(double) {}
};

class TCPPGrid {
 public:
  explicit TCPPGrid(ICPPGridOwner* owner = nullptr) : owner_(owner) {}

  // ---- The price list ----
  const std::vector<TCPPRow>& Rows() const { return rows_; }
  void AddRow(const TCPPGridRow& row);
  void AddRow(TCPPRow row);
  // By the raw price, ascending or descending; rows without a number go last.
  void SortByRawPrice(bool ascending = true);
  bool Ascending() const { return ascending_; }
  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  // Both lists emptied, the name forgotten, not modified.
  void Clear();

  // ---- The bins ----
  double BinSize() const { return binSize_; }
  void SetBinSize(double binSize);
  // Nothing for bin size 0 (the bins stay as they were).
  void RebuildHistogram();
  const std::vector<TCPPBin>& Bins() const { return bins_; }
  // The largest count (0 without bins).
  int MaxCount() const;

  // ---- Highlighting ----
  // The bin holding the price (both ends count); false (nothing highlighted) when none does.
  bool ShowBinAtPrice(double price);
  bool Highlighted() const { return highlight_; }
  double HighlightLow() const { return low_; }
  double HighlightHigh() const { return high_; }
  // Whether a row's raw price lies in the highlighted bin.
  bool IsRowHighlighted(size_t row) const;
  // The first and last highlighted rows of the list as it is sorted; -1 when none.
  int FirstHighlighted() const { return first_; }
  int LastHighlighted() const { return last_; }
  bool CanRemove() const { return highlight_ && first_ >= 0 && last_ >= 0; }
  // The row to show at the top so the highlighted rows come into view in a list showing
  // VisibleRows rows; -1 when no row is highlighted.
  int TopRowForHighlight(int visibleRows) const;
  // "Remove highlighted rows..." and "Keep only highlighted rows...": "Nothing to delete"
  // without highlighted rows, then the question; false when nothing changed.
  bool DeleteHighlighted();
  bool KeepHighlighted();

  // ---- The saved study ----
  std::string StudyName;
  // "Custom Price Projection - <chart>" and " - <study>" when the study has a name.
  std::string Caption() const;
  // The study as a new histogram of the chart; the owner's histogram takes its number. Throws the
  // table's error (nothing of the new study stays then).
  int32_t SaveStudy(int32_t chartNo, const std::string& name);
  // Asks for a name (none: cancelled), saves, then lets a study of that name go. False when
  // cancelled or the save failed (said in a message; the old study stays).
  bool SaveAs(const std::function<std::optional<std::string>(const std::string& current)>& askName);
  // The saved study in place of the list; false with a message when the tables cannot be read
  // (the list stays as it was). A study without its histogram row keeps the bin size.
  bool LoadStudy(int32_t number);

 private:
  void FindHighlightedRows();
  ICPPGridOwner* owner_;
  std::vector<TCPPRow> rows_;
  std::vector<TCPPBin> bins_;
  double binSize_ = 10;
  bool ascending_ = true;
  bool modified_ = false;
  bool highlight_ = false;
  double low_ = 0, high_ = 0;
  int first_ = -1, last_ = -1;
};

extern const char* const kNothingToDelete;  // "Nothing to delete"

}  // namespace vx
