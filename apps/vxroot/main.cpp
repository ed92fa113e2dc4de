// vxroot: lays out a root folder (folders, settings files, the empty tables), adds the demo
// portfolio, and prints tables.
//   vxroot layout ROOT     folders, VX.INI, VxDesk.Ini and the missing tables
//   vxroot demo ROOT       layout, then the portfolio "Demo" with the chart of the demo data, the
//                          workspace Groups/Demo/SP500.vxw showing it, opened at start, and the
//                          demo quote server's symbols in the quote list and the symbol history
//   vxroot dump FILE.cds   the field list and the rows of a table, tab-separated
#include "core/settings/Folders.h"
#include "charts/live/QuoteRecordList.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "platform/ini/IniFile.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace vx {

namespace {

const char* TypeText(vx::FieldType T) {
  switch (T) {
    case vx::FieldType::Integer:
      return "integer";
    case vx::FieldType::String:
      return "text";
    case vx::FieldType::Boolean:
      return "boolean";
    case vx::FieldType::Float:
      return "float";
    case vx::FieldType::DateTime:
      return "date-time";
  }
  return "";
}

int Dump(const std::string& File) {
  vx::DataSet ds;
  ds.LoadFromFile(File);
  for (size_t i = 0; i < ds.FieldCount(); ++i) {
    const auto& f = ds.FieldDefAt(i);
    std::cout << (i ? "\t" : "") << f.Name << ':' << TypeText(f.Type);
    if (f.Type == vx::FieldType::String) std::cout << '(' << f.Size << ')';
  }
  std::cout << '\n';
  for (ds.First(); !ds.Eof(); ds.Next()) {
    for (size_t i = 0; i < ds.FieldCount(); ++i)
      std::cout << (i ? "\t" : "") << ds.Fields(i).AsString();
    std::cout << '\n';
  }
  return 0;
}

std::string Absolute(const std::string& Path) {
  char buf[PATH_MAX];
  return realpath(Path.c_str(), buf) ? std::string(buf) : Path;
}

int Demo(const std::string& Root) {
  for (const auto& p : LayOutRoot(Root)) std::cout << "created " << p << '\n';
  SetRootFolder(Absolute(Root));
  vx::TableFolderLock lock(GetDbFolder());
  const std::string portfolio = "Demo";
  int32_t portfolioNo;
  {
    vx::DataSet ds = OpenTable("Portfols.cds");
    if (ds.Locate("Name", portfolio)) {
      portfolioNo = ds.FieldByName("PortfolioNo").AsInteger();
    } else {
      portfolioNo = NextRecordNumber("portfols", "PortfolioNo");
      ds.Append();
      ds.FieldByName("PortfolioNo").SetAsInteger(portfolioNo);
      ds.FieldByName("Name").SetAsString(portfolio);
      ds.Post();
      SaveTable(ds, "Portfols.cds");
      std::cout << "portfolio " << portfolioNo << " \"" << portfolio << "\"\n";
    }
  }
  int32_t chartNo = 0;
  {
    vx::DataSet charts = OpenTable("Charts.cds");
    vx::Field& vendor = charts.FieldByName("Vendor");
    vx::Field& file = charts.FieldByName("File");
    vx::Field& pno = charts.FieldByName("PortfolioNo");
    if (charts.Locate([&](vx::DataSet&) {
          return pno.AsInteger() == portfolioNo && vendor.AsString() == "TXT" &&
                 file.AsString() == "SP500";
        })) {
      chartNo = charts.FieldByName("ChartNo").AsInteger();
    } else {
      TChartRec chart;
      chart.SetName("S&P 500");
      chart.Type = 'D';
      chart.PortfolioNo = portfolioNo;
      chart.Vendor = "TXT";
      chart.Dir = GetRootFolder() + "data";
      chart.File = "SP500";
      chart.Append();
      chartNo = chart.Key;
      std::cout << "chart " << chart.Key << " \"" << chart.Name << "\" " << chart.Dir << " "
                << chart.File << '\n';
    }
  }
  // The workspace of the chart (maximised), reopened at start unless the root says otherwise.
  const std::string group = GetGroupsFolder() + "/Demo";
  const std::string workspace = group + "/SP500.vxw";
  std::filesystem::create_directories(group);
  if (!std::filesystem::exists(workspace)) {
    if (!BuildChartWorkspace(group, "SP500", chartNo, ""))
      throw std::runtime_error("cannot write " + workspace);
    std::cout << "workspace " << workspace << '\n';
  }
  vx::IniFile ini(GetVXIniPath());
  if (!ini.ValueExists("Open", "OpenLast")) ini.WriteBool("Open", "OpenLast", true);
  if (ini.ReadString("Open", "DefaultWorkspace", "").empty())
    ini.WriteString("Open", "DefaultWorkspace", StoredPath(workspace));
  ini.UpdateFile();
  // The symbols the demo quote server (data/quotes.dat) serves: the quote list shows them and
  // the live-data panel's symbol box offers them. A user's own list stays.
  const std::vector<std::string> liveSymbols{"ES", "SPX"};
  vx::TQuoteRecordList quotes(nullptr);
  if (!std::filesystem::exists(quotes.FileName)) {
    for (const std::string& symbol : liveSymbols) quotes.Add(symbol, {});
    if (!quotes.Save()) throw std::runtime_error("cannot write " + quotes.FileName);
    std::cout << "quote list " << quotes.FileName << '\n';
  }
  std::vector<std::string> history;
  bool sorted = false;
  ReadIniList("Symbols", history, sorted);
  if (history.empty()) WriteIniList("Symbols", liveSymbols, sorted);
  return 0;
}

int Usage() {
  std::cerr << "usage: vxroot layout ROOT | vxroot demo ROOT | vxroot dump FILE.cds\n";
  return 2;
}

}  // namespace

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::string cmd = argv[1];
  try {
    if (cmd == "layout") {
      for (const auto& p : LayOutRoot(argv[2])) std::cout << "created " << p << '\n';
      return 0;
    }
    if (cmd == "demo") return Demo(argv[2]);
    if (cmd == "dump") return Dump(argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "vxroot: " << e.what() << '\n';
    return 1;
  }
  return Usage();
}
