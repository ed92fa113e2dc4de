/*
 * Fills the tables of a test root and reads them back as text, so a test can set up portfolios and
 * compare tables around an operation. The portfolio builders go through AddRows, which opens a
 * table, appends and saves it again; RowsOf opens it anew, so a test sees what was saved. Tables
 * are found by name alone, so the test root has to be in place before the first call. The other
 * helpers write price files into a root or turn files into text to compare.
 */
#include "portfolio/tests/PortfolioFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/tests/MetaStockFixtures.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/TempDir.h"

namespace vx::foliotest {

// Values are given as text and set by field name; fields a row does not name stay as Append leaves
// them. SaveTable runs once, after the last Post, so an unknown field that throws ends the call
// before the save.
void AddRows(const std::string& Table, const std::vector<TRow>& Rows) {
  DataSet ds = OpenTable(Table);
  for (const TRow& row : Rows) {
    ds.Append();
    for (const auto& [field, value] : row) ds.FieldByName(field).SetAsString(value);
    ds.Post();
  }
  SaveTable(ds, Table);
}

std::vector<std::string> RowsOf(const std::string& Table) {
  DataSet ds = OpenTable(Table);
  std::vector<std::string> rows;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    std::string line;
    // The separator goes before each field but the first, so portfolio 2 reads "2|Drop". A '|'
    // inside a value is not escaped.
    for (std::size_t i = 0; i < ds.FieldCount(); ++i)
      line += (i ? "|" : "") + ds.Fields(i).AsString();
    rows.push_back(line);
  }
  return rows;
}

// Compares by value without counting copies: {x, x} minus {x} is empty. The result keeps the order
// of A.
std::vector<std::string> Minus(const std::vector<std::string>& A,
                               const std::vector<std::string>& B) {
  std::vector<std::string> out;
  for (const std::string& a : A)
    if (std::find(B.begin(), B.end(), a) == B.end()) out.push_back(a);
  return out;
}

namespace {

// The numbering the programs would have recorded for rows they made.
void RaiseSequence(const char* table, int32_t number) {
  IniFile ini(GetVXIniPath());
  // A missing key reads as 0, so the first positive number is stored. Adding portfolio 9 and then
  // 4 leaves 9.
  if (ini.ReadInteger("sequence", table, 0) < number) ini.WriteInteger("sequence", table, number);
  ini.UpdateFile();
}

}  // namespace

void AddPortfolio(int32_t PortfolioNo, const std::string& Name,
                  const std::vector<std::pair<int32_t, std::string>>& Charts) {
  RaiseSequence("portfols", PortfolioNo);
  AddRows("Portfols.cds", {{{"PortfolioNo", std::to_string(PortfolioNo)}, {"Name", Name}}});
  for (const auto& [chartNo, name] : Charts) {
    // Chart 3 gets swing file 30 and histogram 300. The keys come from the chart number alone, so
    // chart numbers must differ across all portfolios of a test.
    const std::string c = std::to_string(chartNo), s = std::to_string(chartNo * 10),
                      h = std::to_string(chartNo * 100);
    AddRows("Charts.cds", {{{"ChartNo", c},
                            {"Name", name},
                            {"Type", "D"},
                            {"PortfolioNo", std::to_string(PortfolioNo)},
                            {"Vendor", "TXT"},
                            {"Dir", "/data"},
                            {"File", name}}});
    AddRows("Swings.cds", {{{"SwingsNo", s}, {"Name", "SW " + c}, {"ChartNo", c}}});
    AddRows("Pivots.cds", {{{"SwingsNo", s}, {"BarNo", "1"}, {"Price", "10.5"}, {"Type", "H"}},
                           {{"SwingsNo", s}, {"BarNo", "5"}, {"Price", "8.25"}, {"Type", "L"}}});
    AddRows("HISTGRMS.cds", {{{"HistogramNumber", h}, {"Name", "H " + c}, {"ChartNo", c}}});
    AddRows("HstScors.cds", {{{"HistogramNumber", h}, {"Score", "3"}}});
  }
}

// VX_SOURCE_DIR must be set, as a std::string cannot be built from a null pointer. Unlike
// AddPortfolio, this leaves [sequence] alone and adds no swing files or histograms.
void AddDemoPortfolio(const TempDir& Root) {
  const std::string source = std::string(std::getenv("VX_SOURCE_DIR")) + "/demo/";
  Root.Write("data/SP500.txt", FileText(source + "SP500.txt"));
  Root.Write("data/SP500.inf", FileText(source + "SP500.inf"));
  AddRows("Portfols.cds", {{{"PortfolioNo", "1"}, {"Name", "Demo"}}});
  AddRows("Charts.cds", {{{"ChartNo", "1"},
                          {"Name", "S&P 500"},
                          {"Type", "D"},
                          {"PortfolioNo", "1"},
                          {"Vendor", "TXT"},
                          {"Dir", Root.File("data")},
                          {"File", "SP500"}}});
}

std::string FileText(const std::string& Path) {
  // Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an
  // empty string, the same as an empty file.
  std::ifstream in(Path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ReadByTheTextReader(const std::string& Dir, const std::string& Name) {
  TMktInfoRec info{};
  const int32_t count = MktFileOpen("TXT", Dir.c_str(), Name.c_str(), &info);
  std::ostringstream out;
  out << "count " << count << " format " << info.PriceFormat << " periodicity " << info.Periodicity
      << " fields";
  // A uint8_t would print as a character, hence the int.
  for (uint8_t f : info.Fields) out << ' ' << int(f);
  out << " skipped " << MktFileSkipped(nullptr, nullptr) << '\n';
  TMktBarRec bar{};
  // A count of zero or less skips the reading; otherwise bars are read until the reader returns
  // something other than 1. No handle is passed, so the open file is state of the library and is
  // closed on both paths.
  while (count > 0 && MktReadBar(&bar) == 1)
    out << bar.DateTime << ' ' << bar.Open << ' ' << bar.High << ' ' << bar.Low << ' ' << bar.Close
        << ' ' << bar.Volume << ' ' << bar.OpenInterest << '\n';
  MktFileClose();
  return out.str();
}

std::string MetaStockTwinsFolder(const TempDir& Root, const std::string& Folder) {
  using namespace mkttest;
  const std::vector<MasterEntry> entries{
      {1, 0, 7, "INTESA SANPAOLO", 1240102, 1240104, 'D', 0, "ISP"},
      {2, 0, 7, "INTESA SANPAOLO", 1240102, 1240104, 'D', 0, "ISP.MI"},
      {3, 0, 7, "ENI", 1240102, 1240104, 'D', 0, "ENI"}};
  Root.Write(Folder + "/MASTER", MasterFile(entries));
  // File f belongs to the entry that starts with f. All three hold the same bars, so prices cannot
  // tell the securities apart, and the first and last dates are those of the entries.
  for (int f = 1; f <= 3; ++f)
    Root.Write(Folder + "/F" + std::to_string(f) + ".DAT",
               DataFile(7, {{1240102, 10, 11, 9, 10.5, 100, 0},
                            {1240103, 10.5, 12, 10, 11.5, 200, 0},
                            {1240104, 11.5, 12.5, 11, 12, 300, 0}}));
  return Root.File(Folder);
}

}  // namespace vx::foliotest
