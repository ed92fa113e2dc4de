// The scanner's table of hits: one row per hit (or "N/A" for a chart without a bar on the scan
// date, with the reason beside it) with the chart, the set-up's code, its category and its buy
// and sell reference prices; what the rows do not cover (a scan stopped before its last chart, data
// lines that could not be read); the order a click on a heading sorts it in, and its
// comma-separated export.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/Mktdata.h"
#include "core/text/PriceFormatting.h"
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

// A chart whose data file held lines that could not be read: its rows come from the lines read.
struct TScanUnreadLines {
  std::string Chart;
  std::string File;
  TSkippedLines Lines;
};

// Where a cell sorts, ascending: blank cells first, then numbers by value (prices among them),
// then dates by date, then any other text by text. Every cell has one place: no order loops.
struct TScanSortKey {
  int Rank = 0;  // 0 blank, 1 number, 2 date, 3 text
  double Value = 0;
  std::string Text;
};
// The key of a cell; PriceFormat, for a price column's cell, is the format its chart writes
// prices in ("128`17" is 128 17/32 in 32nds, 128 17/64 in 64ths).
TScanSortKey ScanSortKey(const std::string& Cell, std::optional<TPriceFormatCode> PriceFormat = {});
// Negative, 0 or positive.
int CompareScanKeys(const TScanSortKey& A, const TScanSortKey& B);

class TScanResults {
 public:
  // A row with the chart's name and the text (a set-up code or "N/A") and, for "N/A", why the
  // chart gave none; its index.
  int AddRow(const std::string& ChartName, const std::string& Text, const std::string& Note = "");
  // The result's row; its prices are texts in the chart's PriceFormat.
  void AddResult(const TStudyResult& Result, const std::string& Category,
                 TPriceFormatCode PriceFormat);
  const std::vector<TScanRow>& Rows() const { return rows_; }
  // The key the cell of Row and Column sorts by: a price by its value in its chart's format.
  TScanSortKey SortKey(int Row, int Column) const;
  // Row by row: why the row holds no set-up, or empty.
  const std::vector<std::string>& Notes() const { return notes_; }

  // The scan was stopped with Scanned of its Charts charts scanned.
  void SetStopped(int Scanned, int Charts);
  bool Stopped() const { return stopped_; }
  int Scanned() const { return scanned_; }
  int Charts() const { return charts_; }
  void AddUnreadLines(const std::string& Chart, const std::string& File,
                      const TSkippedLines& Lines);
  const std::vector<TScanUnreadLines>& UnreadLines() const { return unread_; }

 private:
  std::vector<TScanRow> rows_;
  std::vector<std::string> notes_;
  std::vector<std::optional<TPriceFormatCode>> priceFormats_;  // row by row
  bool stopped_ = false;
  int scanned_ = 0;
  int charts_ = 0;
  std::vector<TScanUnreadLines> unread_;
};

// What the rows do not cover, one line each, for the window, the export and the print: "The scan
// was stopped after 136 of 403 charts." and, for each chart whose data file had lines that could
// not be read, "S&P 500: 1 line of /d/SP500 could not be read and was left out (line 5102).".
// Empty for a whole scan of sound files.
std::vector<std::string> ScanCoverageLines(const TScanResults& Results);

// The lines under the table that say why rows hold "N/A", "chart: why" each, at most MaxLines:
// when there are more, the last line counts the rest.
std::vector<std::string> ScanNoteLines(const TScanResults& Results, std::size_t MaxLines);

// The heading row and the rows, as the export writes them; then, when there are coverage lines
// (ScanCoverageLines), an empty row and one row of one cell for each.
std::vector<std::vector<std::string>> ScanGrid(const std::vector<TScanRow>& Rows,
                                               const std::vector<std::string>& Coverage = {});
// Writes the grid as comma-separated text, through the atomic save; std::runtime_error on
// failure.
void ExportScanCsv(const std::string& Path, const std::vector<TScanRow>& Rows,
                   const std::vector<std::string>& Coverage = {});

// The order of two cells of a column by their keys (ScanSortKey, no price format): numbers by
// value, dates ("M/d/yyyy") by date, text by text; negative, 0 or positive.
int CompareScanCells(const std::string& A, const std::string& B);

// "M/d/yyyy".
std::string ShortDateText(TDateTime Date);
// "Table of Set-Ups - Portfolio - [name] M/d/yyyy".
std::string ScanResultsCaption(const std::string& PortfolioName, TDateTime ScanDate);
// The page number text of a printed page: "page 1/2".
std::string PrintedPageText(int Page, int Pages);

}  // namespace vx
