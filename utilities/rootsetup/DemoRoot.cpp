/*
 * Builds a usable root folder on disk and prints a table as tab-separated text. The demo layout
 * runs the plain layout first, makes that root the current one, and then works from portfolio to
 * chart to workspace, handing the portfolio number and then the chart number on to the next step.
 * Each step looks for its result before making it, so a second run over the same root reuses what
 * it finds. Tables, ini files and the quote list are all reached through the current root, so the
 * order of the steps matters.
 */
#include "utilities/rootsetup/DemoRoot.h"

#include <fcntl.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "charts/live/QuoteRecordList.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/PathCase.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"
#include "utilities/rootsetup/ToolDesk.h"

namespace vx {

namespace {

// The switch has no default, so a compiler can warn when a new field type is not handled; a value
// outside the cases gives an empty text.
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

// Resolves links and relative parts through realpath, which fails for a path that does not exist;
// the path then comes back unchanged.
std::string Absolute(const std::string& Path) {
  char buf[PATH_MAX];
  return realpath(Path.c_str(), buf) ? std::string(buf) : Path;
}

}  // namespace

int DumpTable(const std::string& File, std::ostream& out) {
  vx::DataSet ds;
  ds.LoadFromFile(File);
  for (size_t i = 0; i < ds.FieldCount(); ++i) {
    const auto& f = ds.FieldDefAt(i);
    // The tab goes before every column but the first, so no line ends in a stray tab. A text field
    // Name of size 40 prints as "Name:text(40)".
    out << (i ? "\t" : "") << f.Name << ':' << TypeText(f.Type);
    if (f.Type == vx::FieldType::String) out << '(' << f.Size << ')';
  }
  out << '\n';
  for (ds.First(); !ds.Eof(); ds.Next()) {
    for (size_t i = 0; i < ds.FieldCount(); ++i)
      out << (i ? "\t" : "") << ds.Fields(i).AsString();
    out << '\n';
  }
  return 0;
}

int LayOutRootFolder(const std::string& Root, std::ostream& out) {
  for (const auto& p : LayOutRoot(Root)) out << "created " << p << '\n';
  std::string root = Root;
  // An empty root stays empty, because adding the slash would turn it into the file system's root
  // folder.
  if (!root.empty() && root.back() != '/') root += '/';
  // The drawing tools draw from their first use.
  const std::string desk = vx::ResolvePathCase(root, GetDeskIniName());
  if (LayOutToolDesk(desk)) out << "tool settings " << desk << '\n';
  // The time bands' table, empty: the first show of the time bands finds a table to read.
  const std::string bands = vx::ResolvePathCase(root, "sets/timeband.txt");
  // O_EXCL makes the open fail when the file is already there, so an existing table is neither
  // emptied nor reported as created.
  if (vx::FileDescriptor(::open(bands.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)))
    out << "created " << bands << '\n';
  return 0;
}

int LayOutDemoRoot(const std::string& Root, std::ostream& out) {
  LayOutRootFolder(Root, out);
  // This comes after the layout because realpath needs the folder to exist, and before the lock
  // and the tables because GetDbFolder depends on the root set here.
  SetRootFolder(Absolute(Root));
  // Held until the function returns, so each search and the append that depends on it run under
  // the same lock.
  vx::TableFolderLock lock(GetDbFolder());
  const std::string portfolio = "Demo";
  int32_t portfolioNo;
  {
    vx::DataSet ds = OpenTable("Portfols.cds");
    if (ds.Locate("Name", portfolio)) {
      // A portfolio already named Demo is reused with its own number, and the chart search below
      // looks under that number.
      portfolioNo = ds.FieldByName("PortfolioNo").AsInteger();
    } else {
      portfolioNo = NextRecordNumber("portfols", "PortfolioNo");
      ds.Append();
      ds.FieldByName("PortfolioNo").SetAsInteger(portfolioNo);
      ds.FieldByName("Name").SetAsString(portfolio);
      ds.Post();
      SaveTable(ds, "Portfols.cds");
      out << "portfolio " << portfolioNo << " \"" << portfolio << "\"\n";
    }
  }
  int32_t chartNo = 0;
  {
    vx::DataSet charts = OpenTable("Charts.cds");
    // The three fields are fetched once and read again for each record Locate tries.
    vx::Field& vendor = charts.FieldByName("Vendor");
    vx::Field& file = charts.FieldByName("File");
    vx::Field& pno = charts.FieldByName("PortfolioNo");
    // Portfolio, vendor and file together identify the demo chart. Its title is not compared, so a
    // renamed chart is still found and no second one is added.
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
      // Joined without a separator, so this relies on GetRootFolder ending in a slash.
      chart.Dir = GetRootFolder() + "data";
      chart.File = "SP500";
      chart.Append();
      // Read after Append, since the workspace below must refer to the stored record.
      chartNo = chart.Key;
      out << "chart " << chart.Key << " \"" << chart.Name << "\" " << chart.Dir << " "
                << chart.File << '\n';
    }
  }
  // The workspace of the chart (maximised), reopened at start unless the root says otherwise.
  const std::string group = GetGroupsFolder() + "/Demo";
  const std::string workspace = group + "/SP500.vxw";
  std::filesystem::create_directories(group);
  // A workspace already there is kept as it is, including any changes the user saved in it.
  if (!std::filesystem::exists(workspace)) {
    if (!BuildChartWorkspace(group, "SP500", chartNo, ""))
      throw std::runtime_error("cannot write " + workspace);
    out << "workspace " << workspace << '\n';
  }
  vx::IniFile ini(GetVXIniPath());
  // The mere presence of OpenLast counts as the user's choice, so a stored "off" survives.
  // DefaultWorkspace is judged by its content instead: an empty entry is filled like a missing
  // one.
  if (!ini.ValueExists("Open", "OpenLast")) ini.WriteBool("Open", "OpenLast", true);
  if (ini.ReadString("Open", "DefaultWorkspace", "").empty())
    ini.WriteString("Open", "DefaultWorkspace", StoredPath(workspace));
  ini.UpdateFile();
  // The symbols the demo quote server (data/quotes.dat) serves: the quote list shows them and
  // the live-data panel's symbol box offers them. A user's own list stays.
  const std::vector<std::string> liveSymbols{"ES", "SPX"};
  vx::TQuoteRecordList quotes(nullptr);
  // Only the file's existence is tested, so a list the user has emptied but saved is not filled
  // again.
  if (!std::filesystem::exists(quotes.FileName)) {
    for (const std::string& symbol : liveSymbols) quotes.Add(symbol, {});
    if (!quotes.Save()) throw std::runtime_error("cannot write " + quotes.FileName);
    out << "quote list " << quotes.FileName << '\n';
  }
  std::vector<std::string> history;
  bool sorted = false;
  ReadIniList("Symbols", history, sorted);
  // The sort flag that was read is written back, so filling an empty history does not change how
  // the list is ordered.
  if (history.empty()) WriteIniList("Symbols", liveSymbols, sorted);
  return 0;
}

}  // namespace vx
