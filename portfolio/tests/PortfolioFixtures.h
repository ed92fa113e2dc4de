// Tables of a test root filled row by row, and a table's rows as text lines for comparing a table
// before and after an operation.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vx {
class TempDir;
}

namespace vx::foliotest {

using TRow = std::vector<std::pair<const char*, std::string>>;

// Appends the rows (field, text) to the table of the test root's db folder.
void AddRows(const std::string& Table, const std::vector<TRow>& Rows);
// Every row of the table, its fields joined by '|', in table order.
std::vector<std::string> RowsOf(const std::string& Table);
// The lines of Before that After lacks, and those After has that Before lacked.
std::vector<std::string> Minus(const std::vector<std::string>& A, const std::vector<std::string>& B);

// A portfolio row and its chart rows (ChartNo, name), each chart with a swing file (SwingsNo =
// ChartNo * 10) of two pivots and a histogram (HistogramNumber = ChartNo * 100) with a score;
// [sequence] "portfols" is raised to the number, as the programs would have it.
void AddPortfolio(int32_t PortfolioNo, const std::string& Name,
                  const std::vector<std::pair<int32_t, std::string>>& Charts);

// The demo chart "S&P 500" (the demo's text data copied into the root's data folder) as chart 1
// of portfolio 1 "Demo".
void AddDemoPortfolio(const TempDir& Root);

// A MetaStock folder Folder of the root of three daily securities, two of them named alike
// ("INTESA SANPAOLO", symbols ISP and ISP.MI), as real folders have them, and "ENI"; its path.
std::string MetaStockTwinsFolder(const TempDir& Root, const std::string& Folder);

// The whole file.
std::string FileText(const std::string& Path);

// What the data library's text reader makes of the text price file Name in Dir: what the open
// reports and every bar, one a line.
std::string ReadByTheTextReader(const std::string& Dir, const std::string& Name);

}  // namespace vx::foliotest
