#include "portfolio/PortEditModel.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/NewNameRules.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/text/ComUtils.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"
#include "portfolio/BusyNote.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/DataSources.h"
#include "portfolio/MarketItems.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioSettings.h"

namespace vx {

namespace {

constexpr std::size_t kFailureLineWidth = 66;
constexpr std::size_t kDataSourceNameWidth = 25;

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool SameNameNoCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

void AddFailureOnce(std::vector<std::string>& failures, const std::string& line) {
  const std::string cut = CutText(line, kFailureLineWidth);
  if (std::find(failures.begin(), failures.end(), cut) == failures.end()) failures.push_back(cut);
}

// The selection rule of the lists after an add or remove: -1 becomes 0, past the end the last.
int ClampItem(int index, int count) {
  if (count <= 0) return -1;
  return std::clamp(index, 0, count - 1);
}

std::string SaveNoteText() {
  return "Saving all charts in your portfolio.\r\nThis may take a few minutes for large "
         "portfolios.";
}

// The text with its blanks around it dropped and each run of blanks inside made one.
std::string OneBlankApart(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The message for charts an Add found in the list already: each named as the list shows it.
std::string AlreadyListedMessage(const std::vector<std::string>& Captions) {
  constexpr std::size_t kNamed = 10;
  if (Captions.size() == 1) return "\"" + Captions[0] + "\" is in the portfolio already.";
  std::string text = "These charts are in the portfolio already:";
  for (std::size_t i = 0; i < Captions.size() && i < kNamed; ++i)
    text += MessageLineBreak + "\"" + Captions[i] + "\"";
  if (Captions.size() > kNamed)
    text += MessageLineBreak + "and " + std::to_string(Captions.size() - kNamed) + " more.";
  return text;
}

}  // namespace

std::string SecurityKey(const TChartRec& Chart) {
  std::string dir = std::filesystem::path(Chart.Dir).lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return Upper(Chart.Vendor) + '\n' + dir + '\n' + Chart.File;
}

std::vector<std::string> ChartCaptions(const std::vector<TChartRec>& Charts) {
  std::unordered_map<std::string, int> named;
  for (const TChartRec& c : Charts) ++named[Upper(OneBlankApart(c.Name))];
  std::vector<std::string> captions;
  captions.reserve(Charts.size());
  for (const TChartRec& c : Charts) {
    std::string caption = c.Name;
    if (named[Upper(OneBlankApart(c.Name))] > 1) caption += " (" + OneBlankApart(c.File) + ")";
    captions.push_back(std::move(caption));
  }
  return captions;
}

std::string ReadableFolder(const std::string& Path) {
  if (Path.empty()) return {};
  std::error_code ec;
  if (!std::filesystem::is_directory(Path, ec)) return {};
  if (::access(Path.c_str(), R_OK | X_OK) != 0) return {};
  std::string folder = Path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

TPortEditModel::TPortEditModel(int32_t PortfolioNo, IBusyNotes* Notes) : notes_(Notes) {
  IsNew = PortfolioNo <= 0;
  if (IsNew) {
    Caption = "New Portfolio";
  } else {
    portfolio_ = TPortfolio::Create(PortfolioNo);
    Caption = "Edit " + PortfolioCaption(portfolio_.GetName());
  }
  {
    TVxIniFile ini(kPortfolioSection, VxIniFileName());
    ini.Open();
    const std::string folder = ini.ReadString(DefaultDirKey(0));
    const std::string type = CutText(ini.ReadString(DefaultTypeKey(0)), kDataSourceNameWidth);
    for (int n = 1; n <= 3; ++n) ConfigPanels[n - 1] = ini.ReadString(DefaultTypeKey(n));
    ini.Close();
    OpenWhereMade(folder, type);
  }
  for (int i = 0; i < portfolio_.Count(); ++i)
    listed_.push_back(TChartRec::CreateCopy(portfolio_.GetChart(i)));
  SortList(listed_);
  InitAvailCharts();
}

void TPortEditModel::OpenWhereMade(const std::string& IniFolder, const std::string& IniType) {
  // The portfolio's own data source and folder: where its charts were added from.
  for (int i = 0; i < portfolio_.Count(); ++i) {
    const TChartRec& chart = portfolio_.GetChart(i);
    const int source = DataSourceIndexOfCode(chart.Vendor);
    if (source < 0) continue;
    if (source == kTC2000v4Source) {
      OpenFolder(IniFolder);
    } else if (!SetFolder(chart.Dir)) {
      continue;
    }
    DataSourceIndex = source;
    return;
  }
  OpenFolder(IniFolder);
  SelectDataSource(IniType);
}

void TPortEditModel::SortList(std::vector<TChartRec>& list) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) keys.emplace_back(Upper(list[i].Name), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TChartRec> sorted;
  sorted.reserve(list.size());
  for (const auto& k : keys) sorted.push_back(std::move(list[k.second]));
  list = std::move(sorted);
}

std::string TPortEditModel::DataSourceName() const {
  return DataSources()[std::size_t(DataSourceIndex)].Name;
}

std::string TPortEditModel::AvailableLabel() const {
  if (TC2000Mode && available_.empty()) return "C&harts available to add:";
  return "Charts available to add: " + std::to_string(available_.size());
}

std::string TPortEditModel::PortfolioLabel() const {
  return "Charts in &Portfolio: " + std::to_string(listed_.size());
}

std::string TPortEditModel::DriveLabel() const {
  return TC2000Mode ? "2. Choose a list below" : "2. Drive";
}

TPortEditButtons TPortEditModel::Buttons() const {
  TPortEditButtons b;
  const bool hasCharts = !listed_.empty();
  b.Add = b.AddAll = !available_.empty();
  b.Remove = b.RemoveAll = hasCharts;
  b.Save = hasCharts && !IsNew;
  b.SaveAs = hasCharts;
  return b;
}

bool TPortEditModel::SetFolder(const std::string& Path) {
  const std::string folder = ReadableFolder(Path);
  if (folder.empty()) return false;
  Folder = folder;
  return true;
}

void TPortEditModel::OpenFolder(const std::string& Path) {
  if (SetFolder(Path)) return;
  ShowMessageBox("Path doesn't exist or is not accessible");
  if (!SetFolder(GetHomeFolder())) Folder = "/";
}

void TPortEditModel::SelectDataSource(const std::string& Name) {
  DataSourceIndex = vx::DataSourceIndex(Name);
}

void TPortEditModel::InitAvailCharts() {
  available_.clear();
  TC2000Mode = DataSourceIndex == kTC2000v4Source;
  if (TC2000Mode) {
    TC2000Lists.clear();
    if (OpenTC2000()) TC2000Lists = GetTC2000ChartLists();
    return;
  }
  FillAvailableCharts();
}

void TPortEditModel::ChooseTC2000List(int Index) {
  if (Index < 0 || Index >= int(TC2000Lists.size())) return;
  TC2000ListNumber = Index + 1;
  SetTC2000ListNumber(TC2000ListNumber);
  FillAvailableCharts();
}

void TPortEditModel::FillAvailableCharts() {
  available_ = GetMarketItemList(DataSources()[std::size_t(DataSourceIndex)].Code, Folder);
  SortList(available_);
}

int TPortEditModel::Add(std::vector<int> Indexes) { return AddItems(std::move(Indexes), true); }

int TPortEditModel::AddItems(std::vector<int> Indexes, bool NameListed) {
  std::sort(Indexes.begin(), Indexes.end());
  Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
  const int first = Indexes.empty() ? -1 : Indexes.front();
  // The securities are looked up, not searched: a long list adds in one pass.
  std::unordered_set<std::string> listed;
  for (const TChartRec& c : listed_) listed.insert(SecurityKey(c));
  std::vector<int> already;
  for (int index : Indexes) {
    if (index < 0 || index >= int(available_.size())) continue;
    const TChartRec& item = available_[std::size_t(index)];
    if (!listed.insert(SecurityKey(item)).second) {
      already.push_back(index);
      continue;
    }
    listed_.push_back(TChartRec::CreateCopy(item));
    Changed = true;
  }
  SortList(listed_);
  if (NameListed && !already.empty()) {
    const std::vector<std::string> captions = ChartCaptions(available_);
    std::vector<std::string> named;
    for (int index : already) named.push_back(captions[std::size_t(index)]);
    ShowMessageBox(AlreadyListedMessage(named));
  }
  return ClampItem(first, int(available_.size()));
}

int TPortEditModel::AddAll() {
  std::vector<int> all(available_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  AddItems(all, false);
  return ClampItem(0, int(available_.size()));
}

int TPortEditModel::Remove(std::vector<int> Indexes) {
  std::sort(Indexes.begin(), Indexes.end());
  Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
  const int first = Indexes.empty() ? -1 : Indexes.front();
  for (auto it = Indexes.rbegin(); it != Indexes.rend(); ++it) {
    if (*it < 0 || *it >= int(listed_.size())) continue;
    listed_.erase(listed_.begin() + *it);
    Changed = true;
  }
  return ClampItem(first, int(listed_.size()));
}

int TPortEditModel::RemoveAll() {
  if (!listed_.empty()) Changed = true;
  listed_.clear();
  return -1;
}

namespace {

std::string PortfolioNamed(const std::string& Name) {
  return "The portfolio \"" + OneBlankApart(Name) + "\"";
}

// Copies of the charts of the list to store as new rows, each with the periodicity of its data
// file. The files are read before the tables are locked, so the other programs wait only for the
// tables' own load and save; a chart whose file cannot be opened is a failure, named as the list
// shows it (two of one name told apart), and left out.
std::vector<TChartRec> ReadNewRows(const std::vector<TChartRec>& Listed,
                                   const std::vector<const TChartRec*>& Charts,
                                   std::vector<std::string>& failures) {
  const std::vector<std::string> captions = ChartCaptions(Listed);
  std::vector<TChartRec> rows;
  for (const TChartRec* listed : Charts) {
    TChartRec chart = TChartRec::CreateCopy(*listed);
    chart.Key = 0;
    chart.Type = GetChartPeriodicity(chart);
    if (chart.Type == 0)
      AddFailureOnce(failures, "Unable to add chart: " + captions[std::size_t(listed - Listed.data())]);
    else
      rows.push_back(std::move(chart));
  }
  return rows;
}

// The chart rows of a portfolio in the open chart table, in table order.
std::vector<TChartRec> RowsOf(DataSet& charts, int32_t portfolioNo) {
  std::vector<TChartRec> rows;
  Field& portfolio = charts.FieldByName("PortfolioNo");
  for (charts.First(); !charts.Eof(); charts.Next())
    if (!portfolio.IsNull() && portfolio.AsInteger() == portfolioNo) rows.emplace_back(charts);
  return rows;
}

std::vector<int32_t> SortedNumbers(const std::vector<TChartRec>& charts) {
  std::vector<int32_t> numbers;
  for (const TChartRec& c : charts) numbers.push_back(c.Key);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<int32_t> SortedNumbers(const TPortfolio& portfolio) {
  std::vector<int32_t> numbers;
  for (int i = 0; i < portfolio.Count(); ++i) numbers.push_back(portfolio.GetChart(i).Key);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Appends the rows, numbered, to the open chart table under the portfolio's number; each row
// takes its number as its key.
void AppendRows(DataSet& charts, std::vector<TChartRec>& rows, int32_t portfolioNo) {
  std::vector<TChartRec*> appended;
  for (TChartRec& row : rows) {
    row.PortfolioNo = portfolioNo;
    appended.push_back(&row);
  }
  const std::vector<int32_t> numbers = AppendNumberedRows(charts, appended);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Key = numbers[i];
}

}  // namespace

void TPortEditModel::Stored(TPortfolio Portfolio) {
  // The list's charts that are stored now take their rows (with their numbers); those that could
  // not be stored stay listed as they are.
  portfolio_ = std::move(Portfolio);
  std::unordered_map<std::string, int> stored;
  for (int i = 0; i < portfolio_.Count(); ++i) stored.emplace(SecurityKey(portfolio_.GetChart(i)), i);
  for (TChartRec& item : listed_)
    if (const auto it = stored.find(SecurityKey(item)); it != stored.end())
      item = TChartRec::CreateCopy(portfolio_.GetChart(it->second));
  Changed = false;
}

std::vector<std::string> TPortEditModel::Save() {
  if (IsNew) return {};
  TBusyNote note(notes_, SaveNoteText());
  // What is to change is worked out on what the editor read; the tables must still hold that
  // when the change is made, else another program changed the portfolio meanwhile. A chart of
  // the list is its stored row when it has its number, or, added again, the stored row of its
  // security; any other is a new row, and a security is stored once.
  std::unordered_map<std::string, const TChartRec*> storedBySecurity;
  for (int i = 0; i < portfolio_.Count(); ++i)
    storedBySecurity.emplace(SecurityKey(portfolio_.GetChart(i)), &portfolio_.GetChart(i));
  std::unordered_set<int32_t> kept;
  for (const TChartRec& c : listed_)
    if (c.Key > 0) kept.insert(c.Key);
  std::unordered_set<std::string> held;
  std::vector<const TChartRec*> added;
  for (const TChartRec& c : listed_) {
    if (c.Key > 0) continue;
    const std::string security = SecurityKey(c);
    if (const auto it = storedBySecurity.find(security); it != storedBySecurity.end()) {
      kept.insert(it->second->Key);
      continue;
    }
    if (held.insert(security).second) added.push_back(&c);
  }
  std::unordered_set<int32_t> gone;
  for (int i = 0; i < portfolio_.Count(); ++i)
    if (!kept.count(portfolio_.GetChart(i).Key)) gone.insert(portfolio_.GetChart(i).Key);
  std::vector<std::string> failures;
  std::vector<TChartRec> rows = ReadNewRows(listed_, added, failures);

  enum class TFound { Read, Changed, Deleted } found = TFound::Read;
  {
    TableFolderLock lock(GetDbFolder());
    DataSet portfolios = OpenTable("Portfols.cds");
    DataSet charts = OpenTable("Charts.cds");
    if (!portfolios.Locate("PortfolioNo", portfolio_.GetKey())) {
      found = TFound::Deleted;
    } else if (std::vector<TChartRec> stored = RowsOf(charts, portfolio_.GetKey());
               SortedNumbers(stored) != SortedNumbers(portfolio_)) {
      found = TFound::Changed;
    } else {
      // One save of the chart table removes and adds: killed at any moment, the portfolio is
      // its old list or its new one.
      Field& number = charts.FieldByName("ChartNo");
      const bool removed = charts.DeleteWhere([&](DataSet&) {
                             return !number.IsNull() && gone.count(number.AsInteger()) > 0;
                           }) > 0;
      AppendRows(charts, rows, portfolio_.GetKey());
      if (removed || !rows.empty()) SaveTable(charts, "Charts.cds");
      TPortfolio now;
      now.Record.ReadRow(portfolios);
      for (TChartRec& c : stored)
        if (!gone.count(c.Key)) now.Add(c.Name, std::move(c));
      for (TChartRec& c : rows) now.Add(c.Name, std::move(c));
      Stored(std::move(now));
      // The removed charts' swing files, pivots and histograms: rows of charts that no longer
      // exist, whose loss no list shows.
      DeleteChartsWithFiles(std::vector<int32_t>(gone.begin(), gone.end()));
    }
  }
  if (found == TFound::Changed) {
    ShowMessageBox(ChangedElsewhereText(PortfolioNamed(portfolio_.GetName())));
    return {};
  }
  if (found == TFound::Deleted) {
    ShowMessageBox(DeletedElsewhereText(PortfolioNamed(portfolio_.GetName()),
                                        "\"Save Portfolio As...\" stores this list as a new "
                                        "portfolio."));
    portfolio_ = TPortfolio::CreateEmpty();
    IsNew = true;
    Caption = "New Portfolio";
    Changed = true;
    return {};
  }
  return failures;
}

std::vector<std::string> TPortEditModel::PortfolioNames() {
  std::vector<std::string> names;
  DataSet ds = OpenTable("Portfols.cds");
  ds.SetIndexFieldName("Name");
  for (ds.First(); !ds.Eof(); ds.Next()) names.push_back(ds.FieldByName("Name").AsString());
  return names;
}

std::vector<std::string> TPortEditModel::SaveAs(const std::string& Name, bool ReplaceConfirmed) {
  if (Name.empty()) return {};
  TPortfolioRec record;
  record.SetName(Name);
  // Save As onto the portfolio's own name is a save.
  if (!IsNew && SameNameNoCase(StoredName(record.Name), StoredName(portfolio_.GetName())))
    return Save();
  TBusyNote note(notes_, SaveNoteText());
  // Every chart of the list becomes a new row, each security once.
  std::unordered_set<std::string> held;
  std::vector<const TChartRec*> listed;
  for (const TChartRec& c : listed_)
    if (held.insert(SecurityKey(c)).second) listed.push_back(&c);
  std::vector<std::string> failures;
  std::vector<TChartRec> rows = ReadNewRows(listed_, listed, failures);
  bool refused = false;
  {
    TableFolderLock lock(GetDbFolder());
    DataSet portfolios = OpenTable("Portfols.cds");
    Field& name = portfolios.FieldByName("Name");
    int32_t other = 0;
    for (portfolios.First(); !portfolios.Eof(); portfolios.Next())
      if (SameNameNoCase(name.AsString(), StoredName(record.Name)))
        other = portfolios.FieldByName("PortfolioNo").AsInteger();
    refused = other > 0 && !ReplaceConfirmed;
    if (!refused) {
      // The rows go in first under a number no portfolio has yet, then the portfolio's row (in
      // place of the one of that name, in one save), then the replaced portfolio's charts with
      // their files: killed at any moment, the name holds its old list or the new one.
      DataSet charts = OpenTable("Charts.cds");
      std::vector<int32_t> replaced;
      for (const TChartRec& c : RowsOf(charts, other)) replaced.push_back(c.Key);
      record.Key = NextRecordNumber("portfols", "PortfolioNo");
      AppendRows(charts, rows, record.Key);
      if (!rows.empty()) SaveTable(charts, "Charts.cds");
      if (other > 0 && portfolios.Locate("PortfolioNo", other)) portfolios.Delete();
      portfolios.Append();
      portfolios.FieldByName("PortfolioNo").SetAsInteger(record.Key);
      record.WriteRow(portfolios);
      portfolios.Post();
      SaveTable(portfolios, "Portfols.cds");
      TPortfolio now;
      now.Record = record;
      for (TChartRec& c : rows) now.Add(c.Name, std::move(c));
      Stored(std::move(now));
      IsNew = false;
      Caption = "Edit " + PortfolioCaption(portfolio_.GetName());
      if (other > 0) DeleteChartsWithFiles(replaced);
    }
  }
  if (refused) {
    ShowMessageBox("A Portfolio with the name \"" + Name + "\" already exists.");
    return {};
  }
  return failures;
}

void TPortEditModel::Config(int N, bool Load) {
  if (N < 1 || N > 3) return;
  TVxIniFile ini(kPortfolioSection, VxIniFileName());
  ini.Open();
  std::string folder, type;
  if (Load) {
    folder = ini.ReadString(DefaultDirKey(N));
    type = CutText(ini.ReadString(DefaultTypeKey(N)), kDataSourceNameWidth);
    if (!SetFolder(folder)) {
      ini.Close();
      ShowMessageBox("Path doesn't exist or is not accessible");
      return;
    }
    SelectDataSource(type);
    InitAvailCharts();
  } else {
    folder = Folder;
    type = CutText(DataSourceName(), kDataSourceNameWidth);
    ini.WriteString(DefaultDirKey(N), folder);
    ini.WriteString(DefaultTypeKey(N), type);
    ConfigPanels[N - 1] = type;
  }
  ini.WriteString(DefaultTypeKey(0), type);
  ini.WriteString(DefaultDirKey(0), folder);
  ini.Close();
}

bool TPortEditModel::MayClose() const {
  if (!Changed) return true;
  return ShowMessageDialog("Portfolio has changed.\r\nDo you still want to quit?", mtConfirmation,
                           mbYes | mbNo | mbSafeDefault) == mrYes;
}

}  // namespace vx
