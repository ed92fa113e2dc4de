/*
 * Keeps a list of projected price levels, groups them into bins and highlights the rows of one
 * bin. Changing the bin size or removing rows rebuilds the bins from the raw prices, while adding
 * a row leaves them alone until RebuildHistogram or SetBinSize runs. The highlight is a price
 * range plus the first and last row inside it, so sorting has to find those rows again. Saving and
 * loading pass the rows through two tables, and a loaded study replaces the list only after
 * everything has been read.
 */
#include "tools/cpp/CPPGrid.h"

#include <algorithm>
#include <cmath>

#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/settings/Vxdb.h"
#include "core/text/ComUtils.h"
#include "core/text/FileValues.h"
#include "platform/table/DataSet.h"
#include "tools/reports/StoredHistograms.h"

namespace vx {

const char* const kNothingToDelete = "Nothing to delete";

namespace {
const char* const kLinesTable = "CPPLines.cds";

// Strips spaces and control characters from both ends; a text of nothing else becomes empty. The
// casts keep bytes above 127 from comparing as negative and being stripped.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}
}  // namespace

std::vector<TCPPBin> BinLevels(const std::vector<double>& ascending, double binSize) {
  std::vector<TCPPBin> bins;
  if (binSize == 0) return bins;
  for (double p : ascending) {
    const double c = std::fabs(p) * binSize / 100;
    const double lo = p - c, hi = p + c;
    if (!bins.empty() && lo < bins.back().High && bins.back().High <= hi) {
      ++bins.back().Count;
      bins.back().High = std::max(bins.back().High, hi);
    } else {
      bins.push_back({lo, hi, 1});
    }
  }
  return bins;
}

std::optional<double> TCPPRow::Raw() const { return ParseFileFloat(RawText); }

const std::array<const char*, kCPPColumns>& CPPColumnHeaders() {
  static const std::array<const char*, kCPPColumns> headers = {
      "Projection", "Ratio", "Type", "Project", "from", "H/L", "1st",
      " from",      "H/L",   "2nd",  "from",    "H/L",  ""};
  return headers;
}

// Paired by index with kFieldColumns, so the two must change together: RAW_PRICE at index 1 goes
// with column 12, and RATIO at index 3 with column 1.
const std::array<const char*, kCPPColumns>& CPPLineFields() {
  static const std::array<const char*, kCPPColumns> fields = {
      "PRICE",         "RAW_PRICE",  "TYPE",        "RATIO",        "PROJECT_DATE",
      "PROJECT_PRICE", "PROJECT_HL", "FIRST_DATE",  "FIRST_PRICE",  "FIRST_HL",
      "SECOND_DATE",   "SECOND_PRICE", "SECOND_HL"};
  return fields;
}

namespace {
// The grid column each field of CPPLineFields comes from.
constexpr int kFieldColumns[kCPPColumns] = {0, 12, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}  // namespace

// ---- The price list ----

void TCPPGrid::AddRow(const TCPPGridRow& row) {
  TCPPRow r;
  r.Cells = {row.Projection,         row.Ratio,         row.Type,
             row.ProjectFrom.Date,   row.ProjectFrom.Price, row.ProjectFrom.Kind,
             row.First.Date,         row.First.Price,   row.First.Kind,
             row.Second.Date,        row.Second.Price,  row.Second.Kind};
  r.RawText = FloatToFileText(SingleAsDecimal(row.RawPrice));
  AddRow(std::move(r));
}

// New rows go to the end unsorted. The highlight is dropped because its row numbers describe the
// list before the addition.
void TCPPGrid::AddRow(TCPPRow row) {
  rows_.push_back(std::move(row));
  modified_ = true;
  highlight_ = false;
  first_ = last_ = -1;
}

void TCPPGrid::SortByRawPrice(bool ascending) {
  ascending_ = ascending;
  std::stable_sort(rows_.begin(), rows_.end(), [ascending](const TCPPRow& a, const TCPPRow& b) {
    const auto x = a.Raw(), y = b.Raw();
    // Puts a row with a number before one without in both directions. Two rows without a number
    // compare as equal, and the stable sort keeps their order.
    if (!x || !y) return x.has_value() && !y.has_value();
    return ascending ? *x < *y : *y < *x;
  });
  FindHighlightedRows();
}

void TCPPGrid::Clear() {
  rows_.clear();
  bins_.clear();
  modified_ = false;
  highlight_ = false;
  first_ = last_ = -1;
  StudyName.clear();
}

// ---- The bins ----

void TCPPGrid::SetBinSize(double binSize) {
  binSize_ = binSize;
  RebuildHistogram();
}

// Rows whose raw text is not a number are left out of the bins. The prices are sorted in a copy,
// so the list keeps its own order, descending included.
void TCPPGrid::RebuildHistogram() {
  if (binSize_ == 0) return;
  std::vector<double> levels;
  levels.reserve(rows_.size());
  for (const TCPPRow& r : rows_)
    if (const auto p = r.Raw()) levels.push_back(*p);
  std::sort(levels.begin(), levels.end());
  bins_ = BinLevels(levels, binSize_);
  // The owner is asked for a histogram only when there are bins to draw.
  if (!bins_.empty() && owner_) owner_->EnsurePriceHistogram();
}

int TCPPGrid::MaxCount() const {
  int m = 0;
  for (const TCPPBin& b : bins_) m = std::max(m, b.Count);
  return m;
}

// ---- Highlighting ----

bool TCPPGrid::ShowBinAtPrice(double price) {
  // The first bin that holds the price wins. Its bounds are copied, so the highlight does not
  // depend on the bin list afterwards.
  highlight_ = false;
  for (const TCPPBin& b : bins_)
    if (b.Low <= price && price <= b.High) {
      highlight_ = true;
      low_ = b.Low;
      high_ = b.High;
      break;
    }
  FindHighlightedRows();
  return highlight_;
}

bool TCPPGrid::IsRowHighlighted(size_t row) const {
  if (!highlight_ || row >= rows_.size()) return false;
  const auto p = rows_[row].Raw();
  return p && low_ <= *p && *p <= high_;
}

// Must run after each change of the row order or of the highlighted range. In a sorted list the
// highlighted rows lie together, so first and last describe the whole block.
void TCPPGrid::FindHighlightedRows() {
  first_ = last_ = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (IsRowHighlighted(i)) {
      if (first_ < 0) first_ = static_cast<int>(i);
      last_ = static_cast<int>(i);
    }
}

// With 50 rows and 10 visible, a first highlighted row of 45 gives 40, the last screenful, and a
// first row of 20 gives 19.
int TCPPGrid::TopRowForHighlight(int visibleRows) const {
  if (first_ < 0) return -1;
  const int count = static_cast<int>(rows_.size());
  if (count <= visibleRows) return 0;
  if (first_ == 0) return 0;
  // The last screenful when fewer rows follow, else one row of context above.
  if (count - first_ < visibleRows) return std::max(0, count - visibleRows);
  return first_ - 1;
}

bool TCPPGrid::DeleteHighlighted() {
  if (!CanRemove()) {
    ShowMessageBox(kNothingToDelete);
    return false;
  }
  if (!ConfirmDelete("the selected row(s)")) return false;
  // Takes out the whole span from first to last; the + 1 is there because erase stops before its
  // end position.
  rows_.erase(rows_.begin() + first_, rows_.begin() + last_ + 1);
  modified_ = true;
  highlight_ = false;
  first_ = last_ = -1;
  RebuildHistogram();
  return true;
}

bool TCPPGrid::KeepHighlighted() {
  if (!CanRemove()) {
    ShowMessageBox(kNothingToDelete);
    return false;
  }
  if (!ConfirmDelete("all bins except for the selected bin")) return false;
  // The tail goes first, because erasing the front would shift the rows and make last_ point at
  // the wrong one.
  rows_.erase(rows_.begin() + last_ + 1, rows_.end());
  rows_.erase(rows_.begin(), rows_.begin() + first_);
  modified_ = true;
  highlight_ = false;
  first_ = last_ = -1;
  RebuildHistogram();
  return true;
}

// ---- The saved study ----

std::string TCPPGrid::Caption() const {
  std::string c = "Custom Price Projection";
  if (owner_) c += " - " + owner_->ChartName();
  if (!StudyName.empty()) c += " - " + StudyName;
  return c;
}

// Rows are written from last to first. The owner gets the new number only after SaveHistogramRows
// has returned, so an exception leaves its old number in place.
int32_t TCPPGrid::SaveStudy(int32_t chartNo, const std::string& name) {
  const auto& fields = CPPLineFields();
  const int32_t number = SaveHistogramRows(
      chartNo, 3, name, binSize_, kLinesTable, [&](DataSet& table, int32_t n) {
        for (auto r = rows_.rbegin(); r != rows_.rend(); ++r) {
          table.Append();
          table.FieldByName("HistogramNumber").SetAsInteger(n);
          for (int f = 0; f < kCPPColumns; ++f) {
            const int column = kFieldColumns[f];
            // The raw price is stored exactly as held; the other texts lose their surrounding
            // blanks.
            const std::string text = column == 12 ? r->RawText : Trim(r->Cells[static_cast<size_t>(column)]);
            table.FieldByName(fields[static_cast<size_t>(f)]).SetAsString(text);
          }
          table.Post();
        }
      });
  if (owner_) owner_->SetPriceHistogramNumber(number);
  return number;
}

bool TCPPGrid::SaveAs(
    const std::function<std::optional<std::string>(const std::string& current)>& askName) {
  const std::optional<std::string> name = askName(StudyName);
  if (!name) return false;
  const int32_t chartNo = owner_ ? owner_->ChartNumber() : 0;
  try {
    // The new study is saved before the one it replaces is deleted, so a failed save leaves the
    // old one. The name and the modified flag change only once both steps are through.
    const int32_t number = SaveStudy(chartNo, *name);
    DeleteReplacedHistograms(chartNo, 3, *name, number);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  StudyName = *name;
  modified_ = false;
  return true;
}

bool TCPPGrid::LoadStudy(int32_t number) {
  // Everything is read into locals first, so an error from the tables returns before the current
  // list is touched.
  std::vector<TCPPRow> rows;
  std::optional<double> binWidth;
  std::string name;
  try {
    DataSet lines = OpenTable(kLinesTable);
    const auto& fields = CPPLineFields();
    Field& key = lines.FieldByName("HistogramNumber");
    for (lines.First(); !lines.Eof(); lines.Next()) {
      // The loop walks the whole table and picks out the rows of this study by their number.
      if (key.AsInteger() != number) continue;
      TCPPRow r;
      for (int f = 0; f < kCPPColumns; ++f) {
        const std::string text = lines.FieldByName(fields[static_cast<size_t>(f)]).AsString();
        const int column = kFieldColumns[f];
        if (column == 12)
          r.RawText = text;
        else
          r.Cells[static_cast<size_t>(column)] = text;
      }
      rows.push_back(std::move(r));
    }
    DataSet histograms = OpenTable("HISTGRMS.cds");
    if (histograms.Locate("HistogramNumber", number)) {
      binWidth = histograms.FieldByName("CPPBinWidth").AsFloat();
      name = histograms.FieldByName("Name").AsString();
    }
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  const double keptBinSize = binSize_;
  Clear();
  for (TCPPRow& r : rows) rows_.push_back(std::move(r));
  // A loaded study is shown in ascending order, whatever order was in use before.
  SortByRawPrice();
  binSize_ = binWidth.value_or(keptBinSize);
  // Needs the new bin size set above. With a size of 0 it does nothing, and the bins stay empty
  // from Clear.
  RebuildHistogram();
  // The palette is told only of a size that came from the study's histogram row, not of one that
  // was kept.
  if (binWidth && owner_) owner_->ShowBinSize(*binWidth);
  StudyName = name;
  modified_ = false;
  if (owner_) owner_->SetPriceHistogramNumber(number);
  return true;
}

}  // namespace vx
