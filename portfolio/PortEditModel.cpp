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

// The charts of the portfolio to store (those without a number, or all): each takes the
// periodicity of its data file, read before the tables are locked so the other program waits
// only for the tables' own load and save. A chart whose file cannot be opened is a failure.
std::vector<TChartRec*> ChartsToStore(TPortfolio& portfolio, bool all,
                                      std::vector<std::string>& failures) {
  std::vector<TChartRec> charts;
  for (int i = 0; i < portfolio.Count(); ++i)
    charts.push_back(TChartRec::CreateCopy(portfolio.GetChart(i)));
  const std::vector<std::string> captions = ChartCaptions(charts);  // two of one name told apart
  std::vector<TChartRec*> rows;
  for (int i = 0; i < portfolio.Count(); ++i) {
    TChartRec& chart = portfolio.GetChart(i);
    if (chart.Key != 0 && !all) continue;
    chart.Key = 0;
    chart.Type = GetChartPeriodicity(chart);
    if (chart.Type == 0)
      AddFailureOnce(failures, "Unable to add chart: " + captions[std::size_t(i)]);
    else
      rows.push_back(&chart);
  }
  return rows;
}

// Appends the rows under the portfolio's number; when the table cannot be saved none of them is
// stored and each is a failure before the error goes on.
void StoreRows(const std::vector<TChartRec*>& rows, int32_t portfolioNo,
               std::vector<std::string>& failures) {
  for (TChartRec* chart : rows) chart->PortfolioNo = portfolioNo;
  try {
    AppendChartRows(rows);
  } catch (const std::exception&) {
    for (TChartRec* chart : rows) {
      chart->Key = 0;
      AddFailureOnce(failures, "Unable to add chart: " + chart->Name);
    }
    throw;
  }
}

}  // namespace

std::vector<std::string> TPortEditModel::Save() {
  if (IsNew) return {};
  TBusyNote note(notes_, SaveNoteText());
  // The stored charts and the list are compared by security: two of one name are two charts.
  std::unordered_set<std::string> listedKeys;
  for (const TChartRec& c : listed_) listedKeys.insert(SecurityKey(c));
  std::vector<int32_t> gone;
  for (int i = portfolio_.Count() - 1; i >= 0; --i)
    if (!listedKeys.count(SecurityKey(portfolio_.GetChart(i)))) {
      if (portfolio_.GetChart(i).Key > 0) gone.push_back(portfolio_.GetChart(i).Key);
      portfolio_.Delete(i);
    }
  DeleteChartsWithFiles(gone);
  std::unordered_set<std::string> stored;
  for (int i = 0; i < portfolio_.Count(); ++i) stored.insert(SecurityKey(portfolio_.GetChart(i)));
  for (const TChartRec& c : listed_)
    if (stored.insert(SecurityKey(c)).second)
      portfolio_.Add(StoredName(c.Name), TChartRec::CreateCopy(c));
  std::vector<std::string> failures;
  StoreRows(ChartsToStore(portfolio_, false, failures), portfolio_.GetKey(), failures);
  Changed = false;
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
  TPortfolio target;
  target.Record = record;
  for (const TChartRec& c : listed_) target.Add(c.Name, TChartRec::CreateCopy(c));
  std::vector<std::string> failures;
  const std::vector<TChartRec*> rows = ChartsToStore(target, true, failures);
  {
    TableFolderLock lock(GetDbFolder());
    DataSet table = OpenTable("Portfols.cds");
    Field& name = table.FieldByName("Name");
    int32_t other = 0;
    for (table.First(); !table.Eof(); table.Next())
      if (SameNameNoCase(name.AsString(), StoredName(record.Name)))
        other = table.FieldByName("PortfolioNo").AsInteger();
    if (other > 0) {
      if (!ReplaceConfirmed) {
        ShowMessageBox("A Portfolio with the name \"" + Name + "\" already exists.");
        return {};
      }
      TPortfolioRec::CreateByKey(other).Delete();
    }
    target.Record.Append();
    IsNew = false;
    try {
      StoreRows(rows, target.GetKey(), failures);
    } catch (...) {
      Reload(target.GetKey());
      throw;
    }
  }
  Reload(target.GetKey());
  Caption = "Edit " + PortfolioCaption(portfolio_.GetName());
  Changed = false;
  IsNew = false;
  return failures;
}

void TPortEditModel::Reload(int32_t PortfolioNo) {
  // The list's charts become those now stored (with their numbers); charts that could not be
  // stored stay listed.
  portfolio_ = TPortfolio::Create(PortfolioNo);
  std::unordered_map<std::string, int> stored;
  for (int i = 0; i < portfolio_.Count(); ++i) stored.emplace(SecurityKey(portfolio_.GetChart(i)), i);
  for (TChartRec& item : listed_)
    if (const auto it = stored.find(SecurityKey(item)); it != stored.end())
      item = TChartRec::CreateCopy(portfolio_.GetChart(it->second));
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
