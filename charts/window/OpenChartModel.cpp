/*
 * Keeps the state of the open-chart dialog: the portfolio and chart rows, the templates, the
 * conversion and the two series of a spread. Load reads the tables into sorted rows, and Show then
 * resets the choices and restores the remembered ones. Picking a portfolio rebuilds the chart list
 * and picks its first chart, which in turn decides whether conversions are offered. Accept writes
 * the choice back to the ini file for the next Show.
 */
#include "charts/window/OpenChartModel.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"

namespace vx {

const char* const kNoChartsMessage = "There are no charts in this portfolio";
const char* const kNoDataFileMessage = "The list of data files.";

namespace {

bool NameLess(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// A column the table lacks reads as empty text, and as 0 in Integer below, so a row is still
// built.
std::string Text(DataSet& ds, const char* field) {
  Field* f = ds.FindField(field);
  return f ? f->AsString() : std::string();
}

int Integer(DataSet& ds, const char* field) {
  Field* f = ds.FindField(field);
  return f ? f->AsInteger() : 0;
}

}  // namespace

void TOpenChartModel::Load() {
  Portfolios.clear();
  // Charts holds pointers into this vector, so refilling it makes them stale until SelectPortfolio
  // builds that list anew.
  AllCharts.clear();
  DataSet portfolios = OpenTable("Portfols.cds");
  for (portfolios.First(); !portfolios.Eof(); portfolios.Next())
    Portfolios.push_back({Integer(portfolios, "PortfolioNo"), Text(portfolios, "Name")});
  DataSet charts = OpenTable("Charts.cds");
  for (charts.First(); !charts.Eof(); charts.Next())
    AllCharts.push_back({Integer(charts, "ChartNo"), Text(charts, "Name"), Text(charts, "Type"),
                         Integer(charts, "PortfolioNo"), Text(charts, "Vendor"),
                         ResolvedPath(Text(charts, "Dir")), Text(charts, "File")});
  // Names that differ only in case compare equal, and the stable sort keeps those in table order.
  std::stable_sort(Portfolios.begin(), Portfolios.end(),
                   [](const auto& a, const auto& b) { return NameLess(a.Name, b.Name); });
  std::stable_sort(AllCharts.begin(), AllCharts.end(),
                   [](const auto& a, const auto& b) { return NameLess(a.Name, b.Name); });
  DefaultPortfolioText.clear();
  DefaultChartText.clear();
}

void TOpenChartModel::Show() {
  Series1 = {};
  Series2 = {};
  // The templates folder's "*.tpl" files (the extension in any case), the first one chosen.
  TemplatesFolder = GetTemplatesFolder();
  Templates.clear();
  std::error_code ec;
  // With the error code passed, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(TemplatesFolder, ec)) {
    const std::string name = e.path().filename().string();
    // The length test keeps out a file named just ".tpl", which has no name before the extension.
    if (e.is_regular_file(ec) && name.size() > 4 &&
        strcasecmp(name.c_str() + name.size() - 4, ".tpl") == 0)
      Templates.push_back(name);
  }
  std::sort(Templates.begin(), Templates.end(), NameLess);
  UseTemplateEnabled = !Templates.empty();
  TemplateIndex = Templates.empty() ? -1 : 0;
  // Spread mode goes off before the rows are chosen below, since SelectChart leaves
  // ConversionsEnabled alone while it is on.
  SetMakeSpread(false);

  const IniFile ini(GetVXIniPath());
  DefaultPortfolioText = ini.ReadString("Open", "DefaultPortfolioNumber", "");
  DefaultChartText = ini.ReadString("Open", "DefaultChartNumber", "");
  UseTemplate = ini.ReadBool("Open", "UseTemplate", false);

  // The remembered rows; a number no longer in the tables leaves the first row.
  int p = Portfolios.empty() ? -1 : 0;
  // Numbers are compared as text, so a stored "07" does not match portfolio 7. The loop runs on
  // after a match, so of two rows with the same number the later one is taken.
  for (size_t i = 0; i < Portfolios.size(); ++i)
    if (!DefaultPortfolioText.empty() &&
        std::to_string(Portfolios[i].PortfolioNo) == DefaultPortfolioText)
      p = static_cast<int>(i);
  // This fills Charts, so it must come before the search below; a remembered chart is looked for
  // in this portfolio only.
  SelectPortfolio(p);
  for (size_t i = 0; i < Charts.size(); ++i)
    if (!DefaultChartText.empty() && std::to_string(Charts[i]->ChartNo) == DefaultChartText)
      SelectChart(static_cast<int>(i));
}

bool TOpenChartModel::SelectPortfolio(int index) {
  // An index out of range becomes -1, which leaves the chart list empty and makes the call return
  // false.
  PortfolioIndex = index >= 0 && index < static_cast<int>(Portfolios.size()) ? index : -1;
  Charts.clear();
  if (PortfolioIndex >= 0) {
    const int no = Portfolios[PortfolioIndex].PortfolioNo;
    for (const TOpenChartRow& r : AllCharts)
      if (r.PortfolioNo == no) Charts.push_back(&r);
  }
  return SelectChart(Charts.empty() ? -1 : 0);
}

bool TOpenChartModel::SelectChart(int index) {
  // The result tells whether the list has charts, not whether the index was good: index 9 in a
  // list of 3 sets ChartIndex to -1 and still returns true.
  ChartIndex = index >= 0 && index < static_cast<int>(Charts.size()) ? index : -1;
  if (Charts.empty()) return false;
  // Conversions apply to daily charts only, and never to a spread.
  if (ChartIndex >= 0 && !MakeSpread) {
    const std::string& type = Charts[ChartIndex]->Type;
    ConversionsEnabled = !type.empty() && type[0] == 'D';
  }
  return true;
}

// Finds the first chart in name order that starts with the prefix, in any case: "co" finds "Cocoa"
// before "Corn". An empty prefix would match every name, so it is turned away first.
int TOpenChartModel::FindChart(const std::string& prefix) const {
  if (prefix.empty()) return -1;
  for (size_t i = 0; i < Charts.size(); ++i)
    if (Charts[i]->Name.size() >= prefix.size() &&
        strncasecmp(Charts[i]->Name.c_str(), prefix.c_str(), prefix.size()) == 0)
      return static_cast<int>(i);
  return -1;
}

void TOpenChartModel::SetMakeSpread(bool on) {
  MakeSpread = on;
  if (on) {
    // The conversion is dropped, not set aside: leaving spread mode does not bring a weekly choice
    // back.
    Conversion = cvNone;
    ConversionsEnabled = false;
  } else {
    // Set first because SelectChart changes it only when a chart is selected; a selected chart
    // that is not daily turns it off again.
    ConversionsEnabled = true;
    SelectChart(ChartIndex);
  }
}

// Copies the current chart's details into series 1, or into series 2 for any other number. The
// copy holds its own values, so the user can move to another portfolio for the second series. With
// no chart selected the series stays as it was.
void TOpenChartModel::TakeSeries(int which) {
  const TOpenChartRow* r = CurrentChart();
  if (!r) return;
  TSpreadSeries& s = which == 1 ? Series1 : Series2;
  s = {r->ChartNo, r->Name, r->Vendor, r->Dir, r->File};
}

bool TOpenChartModel::OkEnabled() const {
  // A series counts as taken once it has a name; both must be taken before OK is enabled.
  if (MakeSpread) return !Series1.Name.empty() && !Series2.Name.empty();
  return !Charts.empty();
}

// Refuses before the ini file is touched, so a failed attempt leaves the remembered choice as it
// was. A current chart and portfolio are needed in spread mode too, as their numbers are what is
// remembered. An empty result means accepted.
std::optional<TRefusal> TOpenChartModel::Accept() {
  const TOpenChartRow* chart = CurrentChart();
  const TPortfolioRow* portfolio = CurrentPortfolio();
  if (!chart || !portfolio) return TRefusal{kNoDataFileMessage};
  IniFile ini(GetVXIniPath());
  ini.WriteString("Open", "DefaultPortfolioNumber", std::to_string(portfolio->PortfolioNo));
  ini.WriteString("Open", "DefaultChartNumber", std::to_string(chart->ChartNo));
  ini.WriteBool("Open", "UseTemplate", UseTemplate);
  ini.UpdateFile();
  return std::nullopt;
}

const TOpenChartRow* TOpenChartModel::CurrentChart() const {
  return ChartIndex >= 0 && ChartIndex < static_cast<int>(Charts.size()) ? Charts[ChartIndex]
                                                                          : nullptr;
}

const TPortfolioRow* TOpenChartModel::CurrentPortfolio() const {
  return PortfolioIndex >= 0 ? &Portfolios[PortfolioIndex] : nullptr;
}

int TOpenChartModel::SelectedChartNumber() const {
  const TOpenChartRow* r = CurrentChart();
  return r ? r->ChartNo : 0;
}

std::string TOpenChartModel::SelectedName() const {
  const TOpenChartRow* r = CurrentChart();
  return r ? r->Name : std::string();
}

std::string TOpenChartModel::SelectedVendor() const {
  const TOpenChartRow* r = CurrentChart();
  return r ? r->Vendor : std::string();
}

// A conversion counts only while it is enabled: a type starting with 'D' gives 'W' under cvWeekly,
// while one starting with 'T' stays 'T' even if cvWeekly is still set. With no chart, or an empty
// type, the base is 'D'.
char TOpenChartModel::SelectedPeriodicity() const {
  const TOpenChartRow* r = CurrentChart();
  const char type = r && !r->Type.empty() ? r->Type[0] : 'D';
  if (ConversionsEnabled && Conversion == cvWeekly) return 'W';
  if (ConversionsEnabled && Conversion == cvMonthly) return 'M';
  return type;
}

char TOpenChartModel::SpreadOperator() const {
  if (SpreadKind == skSpread) return '-';
  if (SpreadKind == skProduct) return '*';
  // Any kind other than a spread or a product is taken as a ratio.
  return '/';
}

std::string TOpenChartModel::SelectedTemplateFile() const {
  // TemplateIndex is -1 when the folder held no templates; the result is then empty. UseTemplate
  // is not looked at here, so the caller has to check it.
  if (TemplateIndex < 0 || TemplateIndex >= static_cast<int>(Templates.size())) return {};
  return (std::filesystem::path(TemplatesFolder) / Templates[TemplateIndex]).string();
}

}  // namespace vx
