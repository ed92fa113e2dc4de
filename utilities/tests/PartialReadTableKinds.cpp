// Tests: the tables (portfolios, charts, swings, histograms, a table in the table editor) and the
// settings files, each holding something its reader cannot take, read and saved as the program
// does. A table is refused as damage and stays as it is; a settings file keeps its lines, or is
// kept beside itself when it is no settings file.
#include <functional>
#include <stdexcept>
#include <string>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxdesk.h"
#include "core/settings/Vxini.h"
#include "tools/reports/StoredHistograms.h"
#include "utilities/cdsedit/TableEditModel.h"
#include "utilities/tests/PartialReadKinds.h"

namespace vx {

namespace {

// A command as a window runs it: its error is shown in a message box.
void AsAWindowDoes(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
}

// A table file as the engine writes it, its fields ("<FIELD .../>" each) and rows ("<ROW .../>"
// each) given, with what else it holds after its row set; its row set under the name RowSet.
std::string Table(const std::string& Fields, const std::string& Rows,
                  const std::string& RowSet = "ROWDATA", const std::string& After = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<DATAPACKET Version=\"2.0\">\n<METADATA>\n<FIELDS>\n" +
         Fields + "</FIELDS>\n<PARAMS/>\n</METADATA>\n<" + RowSet + ">\n" + Rows + "</" + RowSet +
         ">\n" + After + "</DATAPACKET>\n";
}

std::string Int(const char* Name) {
  return "<FIELD attrname=\"" + std::string(Name) + "\" fieldtype=\"i4\"/>\n";
}
std::string Text(const char* Name, int Width) {
  return "<FIELD attrname=\"" + std::string(Name) + "\" fieldtype=\"string\" WIDTH=\"" +
         std::to_string(Width) + "\"/>\n";
}

}  // namespace

std::vector<TPartialReadKind> TableAndSettingsKinds() {
  std::vector<TPartialReadKind> kinds = {
      {"PortfolioTableWithItsRowSetRenamed", "db/Portfols.cds",
       Table(Int("PortfolioNo") + Text("Name", 24),
             "<ROW PortfolioNo=\"1\" Name=\"Demo\"/>\n<ROW PortfolioNo=\"2\" Name=\"Bonds\"/>\n",
             "rowdata"),
       "Name=\"Demo\"",
       [](const TempDir& Root, const std::string&) {
         // A portfolio's row deleted, as the portfolio manager's delete ends.
         TPartialReadRoot root(Root);
         AsAWindowDoes([] { DeleteTableRowsByKey("Portfols", "PortfolioNo", 2); });
       },
       true},
      {"ChartTableWithANameFieldRenamed", "db/Charts.cds",
       Table(Int("ChartNo") + Text("ChartName", 45) + Text("Type", 1) + Int("PortfolioNo") +
                 Text("Vendor", 16) + Text("Dir", 1024) + Text("File", 1024),
             "<ROW ChartNo=\"1\" Name=\"S&amp;P 500\" Type=\"D\" PortfolioNo=\"1\" Vendor=\"TXT\" "
             "Dir=\"data\" File=\"SP500\"/>\n"),
       "Name=\"S&amp;P 500\"",
       [](const TempDir& Root, const std::string&) {
         // A chart added to the table.
         TPartialReadRoot root(Root);
         TChartRec chart;
         chart.Name = "ES";
         chart.Type = 'I';
         chart.Vendor = "TXT";
         chart.Dir = "data";
         chart.File = "ES5";
         AsAWindowDoes([&] { chart.Append(); });
       },
       true},
      {"SwingTableWithAnElementBesideItsRows", "db/Swings.cds",
       Table(Int("SwingsNo") + Text("Name", 45) + Int("ChartNo") + Text("Type", 1),
             "<ROW SwingsNo=\"1\" Name=\"major\" ChartNo=\"1\" Type=\"M\"/>\n", "ROWDATA",
             "<NOTES>the swings of 2020</NOTES>\n"),
       "<NOTES>the swings of 2020</NOTES>",
       [](const TempDir& Root, const std::string&) {
         // A swing file saved as new.
         TPartialReadRoot root(Root);
         TSwingsRec swings;
         swings.Name = "minor";
         swings.ChartNo = 1;
         swings.Type = 'M';
         AsAWindowDoes([&] { swings.Append(); });
       },
       true},
      {"HistogramTableWithItsRowSetRenamed", "db/HISTGRMS.cds",
       Table(Int("HistogramNumber") + Text("Name", 24) + Int("ChartNo") + Int("ReportType"),
             "<ROW HistogramNumber=\"1\" Name=\"week\" ChartNo=\"1\" ReportType=\"1\"/>\n",
             "RowData"),
       "Name=\"week\"",
       [](const TempDir& Root, const std::string&) {
         // A time report's histogram saved.
         TPartialReadRoot root(Root);
         AsAWindowDoes([] { SaveHistogram(1, 1, "month", {{43938.0, 5}}); });
       },
       true},
      {"TableInTheTableEditorWithCellsOfNoField", "db/Pivots.cds",
       Table(Int("SwingsNo") + Int("BarNo"),
             "<ROW SwingsNo=\"1\" BarNo=\"10\" Note=\"the low of March\"/>\n"),
       "Note=\"the low of March\"",
       [](const TempDir&, const std::string& Path) {
         // Opened in the table editor, a cell changed, saved.
         TTableEditModel table;
         AsAWindowDoes([&] {
           table.Load(Path);
           table.SetCellText(0, 1, "11");
           std::string message;
           if (table.Save(message) != TTableEditModel::TSaveResult::Saved)
             throw std::runtime_error(message);
         });
       },
       true},
      {"MainSettingsWithASectionHeaderCutShort", "VX.INI",
       "[Window]\nleft=1\n[options\nUseSnap=0\n", "[options\nUseSnap=0\n",
       [](const TempDir& Root, const std::string&) {
         // The program's start, and a setting saved.
         TPartialReadRoot root(Root);
         ReadVXIniBool("options", "UseSnap", true);
         ReportSettingsNotices();
         WriteVXIniBool("options", "UseSnap", false);
       }},
      {"DeskSettingsWithAKeyBeforeTheFirstSection", "VxDesk.Ini",
       "Extension=Left\n[TrendOptions]\nExtension=Right\n", "Extension=Left\n",
       [](const TempDir& Root, const std::string&) {
         // A drawing tool's options read (their message tells what was not read) and saved.
         TPartialReadRoot root(Root);
         TTrendOptions options;
         options.Extension = "Both";
         options.Save();
       }},
      {"MainSettingsWithNulBytes", "VX.INI",
       std::string("[Open]\nOpenLast=1\n\0\0\0\nDefaultWorkspace=kept\n", 44),
       "DefaultWorkspace=kept",
       [](const TempDir& Root, const std::string&) {
         TPartialReadRoot root(Root);
         ReadVXIniBool("Open", "OpenLast", false);
         ReportSettingsNotices();
         WriteVXIniInteger("Window", "left", 5);
       }},
  };
  return kinds;
}

}  // namespace vx
