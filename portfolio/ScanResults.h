// The scanner's table of hits: one row per hit (or "N/A" for a chart without a bar on the scan
// date, with the reason beside it) with the chart, the set-up's code, its category and its buy
// and sell reference prices; the order a click on a heading sorts it in, and its comma-separated
// export.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/datetime/VxDateTime.h"

namespace vx {

class TStudyResult;

inline constexpr int kScanColumns = 5;

struct TScanColumn {
  const char* Heading;
  int Width;
  bool RightAligned;
};
const std::array<TScanColumn, kScanColumns>& ScanColumns();

using TScanRow = std::array<std::string, kScanColumns>;

class TScanResults {
 public:
  // A row with the chart's name and the text (a set-up code or "N/A") and, for "N/A", why the
  // chart gave none; its index.
  int AddRow(const std::string& ChartName, const std::string& Text, const std::string& Note = "");
  void AddResult(const TStudyResult& Result, const std::string& Category);
  const std::vector<TScanRow>& Rows() const { return rows_; }
  // Row by row: why the row holds no set-up, or empty.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  std::vector<TScanRow> rows_;
  std::vector<std::string> notes_;
};

// The lines under the table that say why rows hold "N/A", "chart: why" each, at most MaxLines:
// when there are more, the last line counts the rest.
std::vector<std::string> ScanNoteLines(const TScanResults& Results, std::size_t MaxLines);

// The heading row and the rows, as the export writes them.
std::vector<std::vector<std::string>> ScanGrid(const std::vector<TScanRow>& Rows);
// Writes the grid (headings first) as comma-separated text, through the atomic save;
// std::runtime_error on failure.
void ExportScanCsv(const std::string& Path, const std::vector<TScanRow>& Rows);

// The order of two cells of a column: both numbers by value, both dates ("M/d/yyyy") by date,
// otherwise by text; negative, 0 or positive.
int CompareScanCells(const std::string& A, const std::string& B);

// "M/d/yyyy".
std::string ShortDateText(TDateTime Date);
// "Table of Set-Ups - Portfolio - [name] M/d/yyyy".
std::string ScanResultsCaption(const std::string& PortfolioName, TDateTime ScanDate);
// The page number text of a printed page: "page 1/2".
std::string PrintedPageText(int Page, int Pages);

}  // namespace vx
