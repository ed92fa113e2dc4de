/*
 * Collects the scanner's hits as rows of text and prepares them for sorting, export and captions.
 * AddRow starts each row, and AddResult fills in the rest of it for a hit. Sorting turns a cell's
 * text into a key of rank and value, then compares keys. Stops and unread data lines are kept
 * apart from the rows and become text in ScanCoverageLines, whose result the caller passes on to
 * ScanGrid or ExportScanCsv.
 */
#include "portfolio/ScanResults.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "core/studies/Studies.h"
#include "platform/grid/GridCsv.h"
#include "portfolio/PortfolioList.h"

namespace vx {

namespace {

std::optional<double> AsNumber(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = s.c_str() + first;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // otherwise reject a good number.
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return std::nullopt;
  while (*end == ' ') ++end;
  // The whole cell has to be the number: "12 " passes, while "3/14/2020" stops at the slash and is
  // left for AsDate.
  if (*end) return std::nullopt;
  return v;
}

std::optional<TDateTime> AsDate(const std::string& s) {
  int m = 0, d = 0, y = 0;
  char rest = 0;
  // The %c catches anything after the year. "3/14/2020" converts three items and passes,
  // "3/14/2020x" converts four and is refused.
  if (std::sscanf(s.c_str(), " %d/%d/%d%c", &m, &d, &y, &rest) != 3) return std::nullopt;
  return TryEncodeDate(y, m, d);
}

template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

const std::array<TScanColumn, kScanColumns>& ScanColumns() {
  static const std::array<TScanColumn, kScanColumns> columns{{{"Chart Name", 245, false},
                                                               {"Set-Up", 90, false},
                                                               {"Category", 60, false},
                                                               {"High/Buy Ref.", 90, true},
                                                               {"Low/Sell Ref.", 90, true}}};
  return columns;
}

int TScanResults::AddRow(const std::string& ChartName, const std::string& Text,
                         const std::string& Note) {
  TScanRow row;
  row[0] = ChartName;
  row[1] = Text;
  rows_.push_back(row);
  notes_.push_back(Note);
  // Every row gets an entry in all three vectors, since they are read by the same index. The
  // format stays empty unless AddResult sets it, as an "N/A" row has no prices.
  priceFormats_.emplace_back();
  return int(rows_.size()) - 1;
}

void TScanResults::AddResult(const TStudyResult& Result, const std::string& Category,
                             TPriceFormatCode PriceFormat) {
  const int row = AddRow(Result.ChartName, Result.Code);
  rows_[std::size_t(row)][2] = Category;
  rows_[std::size_t(row)][3] = Result.HighText;
  rows_[std::size_t(row)][4] = Result.LowText;
  priceFormats_[std::size_t(row)] = PriceFormat;
}

TScanSortKey TScanResults::SortKey(int Row, int Column) const {
  // The checked at() throws for a row or column out of range, before the same row indexes
  // priceFormats_ unchecked below.
  const std::string& cell = rows_.at(std::size_t(Row)).at(std::size_t(Column));
  const bool price = Column == 3 || Column == 4;
  return ScanSortKey(cell, price ? priceFormats_[std::size_t(Row)] : std::nullopt);
}

void TScanResults::SetStopped(int Scanned, int Charts) {
  stopped_ = true;
  scanned_ = Scanned;
  charts_ = Charts;
}

void TScanResults::AddUnreadLines(const std::string& Chart, const std::string& File,
                                  const TSkippedLines& Lines) {
  unread_.push_back({Chart, File, Lines});
}

std::vector<std::string> ScanCoverageLines(const TScanResults& Results) {
  std::vector<std::string> lines;
  if (Results.Stopped())
    lines.push_back("The scan was stopped after " + std::to_string(Results.Scanned()) + " of " +
                    std::to_string(Results.Charts()) + " charts.");
  for (const TScanUnreadLines& u : Results.UnreadLines())
    lines.push_back(u.Chart + ": " + SkippedLinesText(u.File, u.Lines));
  return lines;
}

std::vector<std::string> ScanNoteLines(const TScanResults& Results, std::size_t MaxLines) {
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < Results.Notes().size(); ++r)
    if (!Results.Notes()[r].empty())
      lines.push_back(Results.Rows()[r][0] + ": " + Results.Notes()[r]);
  // The last line kept is given up to the count. With 10 lines and a MaxLines of 4, three stay and
  // the fourth reads "and 7 more charts ...". A MaxLines of 0 sets no limit, which also keeps
  // MaxLines - 1 from wrapping round.
  if (lines.size() > MaxLines && MaxLines > 0) {
    const std::size_t more = lines.size() - (MaxLines - 1);
    lines.resize(MaxLines - 1);
    lines.push_back("and " + std::to_string(more) + " more charts without a bar on the scan date");
  }
  return lines;
}

std::vector<std::vector<std::string>> ScanGrid(const std::vector<TScanRow>& Rows,
                                               const std::vector<std::string>& Coverage) {
  std::vector<std::vector<std::string>> grid;
  std::vector<std::string> headings;
  for (const TScanColumn& c : ScanColumns()) headings.emplace_back(c.Heading);
  grid.push_back(headings);
  for (const TScanRow& r : Rows) grid.emplace_back(r.begin(), r.end());
  if (!Coverage.empty()) grid.emplace_back();
  for (const std::string& line : Coverage) grid.push_back({line});
  return grid;
}

void ExportScanCsv(const std::string& Path, const std::vector<TScanRow>& Rows,
                   const std::vector<std::string>& Coverage) {
  SaveGridCsv(Path, ScanGrid(Rows, Coverage));
}

TScanSortKey ScanSortKey(const std::string& Cell, std::optional<TPriceFormatCode> PriceFormat) {
  if (Cell.find_first_not_of(' ') == std::string::npos) return {0, 0, {}};
  // The chart's own format is tried first; a cell it cannot parse still gets its chance as a plain
  // number, a date or text.
  if (PriceFormat)
    if (const auto price = ParsePrice(Cell, *PriceFormat)) return {1, *price, {}};
  if (const auto number = AsNumber(Cell)) return {1, *number, {}};
  if (const auto date = AsDate(Cell)) return {2, *date, {}};
  return {3, 0, Cell};
}

int CompareScanKeys(const TScanSortKey& A, const TScanSortKey& B) {
  // Rank decides before any value, so cells of different kinds never compare by content: "500"
  // (rank 1) comes before "1/2/2020" (rank 2). Within rank 1, "9" comes before "10", which
  // comparing them as text would reverse.
  if (A.Rank != B.Rank) return Order(A.Rank, B.Rank);
  if (A.Rank == 3) return Order(A.Text, B.Text);
  return Order(A.Value, B.Value);
}

int CompareScanCells(const std::string& A, const std::string& B) {
  return CompareScanKeys(ScanSortKey(A), ScanSortKey(B));
}

std::string ShortDateText(TDateTime Date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  // Month and day carry no leading zeros, as in 3/5/2024; AsDate reads this form back, so such
  // cells sort by date.
  return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

std::string ScanResultsCaption(const std::string& PortfolioName, TDateTime ScanDate) {
  return "Table of Set-Ups - " + PortfolioCaption(PortfolioName) + " " + ShortDateText(ScanDate);
}

std::string PrintedPageText(int Page, int Pages) {
  return "page " + std::to_string(Page) + "/" + std::to_string(Pages);
}

}  // namespace vx
