/*
 * Turns the user's picks into workspace files in one group folder and words the questions and
 * messages around that. Two models hold the picks, one as charts of stored portfolios, the other
 * as rows of symbols with intervals, and both hand them to BuildAll, which builds each item into a
 * shared batch, commits it once and sorts the results into new, replaced, skipped and failed. A
 * caller sets Destination, passes ExistingWorkspaces to AskAboutExistingWorkspaces, gives the
 * answer to Build, and then reads Outcome, which BuildClosingText puts into words. The picks are
 * cleared only when nothing failed.
 */
#include "charts/workspaces/WorkspaceBuilders.h"

#include <algorithm>
#include <filesystem>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/text/TextHelpers.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "platform/ini/IniFile.h"
#include "charts/workspaces/WorkspaceDialogRules.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace fs = std::filesystem;

const char* const BuildFailedMessage = "An error occurred in one or more workspaces.";
const char* const BuildDoneMessage = "Your workspaces have been saved.";

// The line break goes before the first name only, so an empty list gives the bare message. Unlike
// QuotedNames this names every failure, however many there are.
std::string BuildFailedText(const std::vector<std::string>& Failed) {
  std::string text = BuildFailedMessage;
  for (size_t i = 0; i < Failed.size(); ++i)
    text += (i == 0 ? MessageLineBreak : std::string(", ")) + "\"" + Failed[i] + "\"";
  return text;
}

namespace {

// Names quoted and joined by ", ": a rebuilt portfolio may name hundreds, so the first few and
// how many more.
std::string QuotedNames(const std::vector<std::string>& Names) {
  constexpr size_t kShown = 10;
  std::string text;
  for (size_t i = 0; i < Names.size() && i < kShown; ++i)
    text += (i == 0 ? "\"" : ", \"") + Names[i] + "\"";
  // With 12 names the loop stops after 10 and this adds " and 2 more"; with exactly 10 nothing is
  // added.
  if (Names.size() > kShown) text += " and " + std::to_string(Names.size() - kShown) + " more";
  return text;
}

}  // namespace

// Expects at least one name: the wording is for one file or for several, and
// AskAboutExistingWorkspaces returns before calling this with an empty list.
std::string ReplaceExistingQuestion(const std::string& Folder,
                                    const std::vector<std::string>& Existing) {
  const std::string group = "the group \"" + FolderDisplayName(Folder) + "\"";
  if (Existing.size() == 1)
    return QuotedNames(Existing) + " already exists in " + group + "." + MessageLineBreak +
           "Do you want to replace it?" + MessageLineBreak +
           "Yes replaces it, No keeps it as it is and builds only the new ones, Cancel builds "
           "nothing.";
  return std::to_string(Existing.size()) + " of these workspaces already exist in " + group + ":" +
         MessageLineBreak + QuotedNames(Existing) + MessageLineBreak +
         "Do you want to replace them?" + MessageLineBreak +
         "Yes replaces them, No keeps them as they are and builds only the new ones, Cancel "
         "builds nothing.";
}

bool AskAboutExistingWorkspaces(const std::string& Folder, const std::vector<std::string>& Existing,
                                TExistingWorkspaces& Answer) {
  // Set before anything is asked, so No, a cancel and an empty list all leave Skip in Answer, and
  // only an explicit Yes can lead to files being replaced.
  Answer = TExistingWorkspaces::Skip;
  if (Existing.empty()) return true;
  switch (ShowMessageDialog(ReplaceExistingQuestion(Folder, Existing), mtConfirmation,
                            mbYes | mbNo | mbCancel | mbSafeDefault)) {
    case mrYes:
      Answer = TExistingWorkspaces::Replace;
      return true;
    case mrNo:
      return true;
    // Cancel and any other way out of the dialog end here and stop the build.
    default:
      return false;
  }
}

std::string BuildClosingText(const TBuildOutcome& Outcome) {
  std::string text;
  if (!Outcome.Failed.empty())
    text = BuildFailedText(Outcome.Failed);
  else if (Outcome.Written == 0 && Outcome.Replaced.empty())
    text = "No workspace was built.";
  else
    text = BuildDoneMessage;
  // The counts matter only when the group already held some of the files. A build of new files
  // alone ends with the one-line message.
  if (Outcome.Replaced.empty() && Outcome.Skipped.empty()) return text;
  if (Outcome.Written > 0)
    text +=
        MessageLineBreak + std::to_string(Outcome.Written) +
        (Outcome.Written == 1 ? " new workspace was written." : " new workspaces were written.");
  if (!Outcome.Replaced.empty())
    text += MessageLineBreak + "Replaced: " + QuotedNames(Outcome.Replaced);
  if (!Outcome.Skipped.empty())
    text += MessageLineBreak +
            (Outcome.Skipped.size() == 1 ? "Kept as it was, not built: "
                                         : "Kept as they were, not built: ") +
            QuotedNames(Outcome.Skipped);
  return text;
}

namespace {

constexpr const char* QuoteComSection = "QuoteComBuild";

bool EndsWithNoCase(const std::string& Text, const std::string& End) {
  // The size test comes first because the subtraction is unsigned: for a text shorter than End it
  // would wrap round to a huge position and substr would throw.
  return Text.size() >= End.size() && vx::SameTextAscii(Text.substr(Text.size() - End.size()), End);
}

// The rows of a table ordered by name.
template <class F>
void ForEachByName(const std::string& Table, F&& Each) {
  // Each is handed the data set itself, standing on the current row, so a callback should read
  // fields and leave the moving to this loop.
  vx::DataSet ds = OpenTable(Table);
  ds.SetIndexFieldName("Name");
  for (ds.First(); !ds.Eof(); ds.Next()) Each(ds);
}

void AddOnce(std::vector<std::string>& Names, const std::string& Name) {
  if (std::find(Names.begin(), Names.end(), Name) == Names.end()) Names.push_back(Name);
}

// Whether a workspace of that name stands in Folder (a folder of its name is none: its build
// fails and says so).
bool WorkspaceExists(const std::string& Folder, const std::string& Name) {
  // An empty path counts as not existing, so such an item is not skipped and goes on to its build.
  // The link itself is looked at first, so a link whose target is gone still counts as a
  // workspace, while a link to a folder does not.
  const std::string path = WorkspaceFilePath(Folder, Name);
  std::error_code ec;
  return !path.empty() && fs::exists(fs::symlink_status(path, ec)) && !fs::is_directory(path, ec);
}

// The file names of the workspaces of Items (named by NameOf) that stand in Folder, once each.
template <class Items, class W>
std::vector<std::string> ExistingOf(const Items& List, const std::string& Folder, W&& NameOf) {
  // The ".vxw" names made here have the same form as those BuildAll reports, so the question and
  // the closing message name a file alike.
  std::vector<std::string> existing;
  for (const auto& item : List)
    if (const std::string name = NameOf(item); WorkspaceExists(Folder, name))
      AddOnce(existing, name + ".vxw");
  return existing;
}

// Builds each item into one batch of files put in place together, a workspace that exists in
// Folder only when Existing says to replace it. Outcome's Failed gets the name of each item not
// built (ItemName) and of each file not put in place.
template <class Items, class N, class W, class F>
TBuildOutcome BuildAll(const Items& List, const std::string& Folder, TExistingWorkspaces Existing,
                       N&& ItemName, W&& WorkspaceName, F&& BuildOne) {
  TBuildOutcome outcome;
  // New files are gathered by name, not counted, so that two items leading to the same file count
  // once and a file that fails at the commit can be taken out again.
  std::vector<std::string> added;
  vx::AtomicBatch batch;
  for (const auto& item : List) {
    const std::string name = WorkspaceName(item);
    const std::string file = name + ".vxw";
    // Asked before the item is built and while the batch is still uncommitted, so the answer tells
    // what the user had in the folder, not what this build adds to it.
    const bool exists = WorkspaceExists(Folder, name);
    if (exists && Existing == TExistingWorkspaces::Skip) {
      AddOnce(outcome.Skipped, file);
      continue;
    }
    // A failed item is noted and the loop goes on, so one bad chart or symbol does not hold back
    // the others.
    if (!BuildOne(item, &batch)) {
      outcome.Failed.push_back(ItemName(item));
      continue;
    }
    // Only provisional: the file is in the batch but not yet in the folder, and the commit below
    // may still take it off the list.
    AddOnce(exists ? outcome.Replaced : added, file);
  }
  // Commit gives back the targets that were not put in place. Each moves from the written lists to
  // Failed, so a file is never reported as both. With three new files and one refused here, added
  // keeps two names, Written is 2 and Failed gains one.
  for (const std::string& target : batch.Commit()) {
    const std::string file = fs::path(target).filename().string();
    outcome.Failed.push_back(file);
    for (std::vector<std::string>* written : {&outcome.Replaced, &added})
      written->erase(std::remove(written->begin(), written->end(), file), written->end());
  }
  outcome.Written = added.size();
  return outcome;
}

}  // namespace

std::vector<std::string> ListTemplateFiles(const std::string& TemplatesFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error code overloads keep a missing or unreadable folder from throwing: the loop does not
  // start and the list is empty.
  for (fs::directory_iterator it(TemplatesFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWithNoCase(name, ".tpl") && it->is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // The cast is needed because tolower is undefined for negative values, which a plain char
      // can hold for bytes above 0x7F.
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  });
  return names;
}

// ---- portfolio builder ----

void TBuildWorkspacesModel::Load() {
  // Only the table data is reread; the chosen charts in List stay, so a reload does not lose the
  // user's picks. SetPortfolio must come last, as it fills Shown from both tables.
  PortfolioList.clear();
  AllCharts.clear();
  ForEachByName("Portfols.cds", [&](vx::DataSet& ds) {
    PortfolioList.push_back(
        {ds.FieldByName("PortfolioNo").AsInteger(), ds.FieldByName("Name").AsString()});
  });
  ForEachByName("Charts.cds", [&](vx::DataSet& ds) {
    AllCharts.push_back({{ds.FieldByName("ChartNo").AsInteger(), ds.FieldByName("Name").AsString()},
                         ds.FieldByName("PortfolioNo").AsInteger()});
  });
  SetPortfolio(PortfolioList.empty() ? -1 : 0);
}

void TBuildWorkspacesModel::SetPortfolio(int Index) {
  // An index out of range, such as the -1 of an empty selection, becomes -1 and leaves no charts
  // shown.
  Current = Index >= 0 && Index < int(PortfolioList.size()) ? Index : -1;
  Shown.clear();
  if (Current < 0) return;
  // AllCharts is already ordered by name, so the filtered charts keep that order without a sort.
  for (const TStoredChart& c : AllCharts)
    if (c.PortfolioNo == PortfolioList[size_t(Current)].Number) Shown.push_back(c.Chart);
}

std::string TBuildWorkspacesModel::ChartsCountText() const {
  return std::to_string(Shown.size()) + " charts in portfolio";
}

bool TBuildWorkspacesModel::IsChartListed(const std::string& Name) const {
  return std::any_of(List.begin(), List.end(),
                     [&](const TChart& c) { return vx::SameTextAscii(c.Name, Name); });
}

void TBuildWorkspacesModel::CopyOne(int ChartIndex) {
  if (ChartIndex < 0 || ChartIndex >= int(Shown.size())) return;
  const TChart& chart = Shown[size_t(ChartIndex)];
  // Compared by name, not by number, because the workspace file is named after the chart: two
  // charts of one name from different portfolios would go to the same file.
  if (!IsChartListed(chart.Name)) List.push_back(chart);
}

void TBuildWorkspacesModel::CopyAll() {
  if (List.empty()) {
    List = Shown;
    return;
  }
  for (const TChart& chart : Shown)
    if (!IsChartListed(chart.Name)) List.push_back(chart);
}

// Returns the index to select next. Removing index 2 of three entries leaves two and gives 1;
// removing index 0 gives 0 again, now the entry that followed. An index out of range changes
// nothing and comes back as it was.
int TBuildWorkspacesModel::RemoveOne(int Selected) {
  if (Selected < 0 || Selected >= int(List.size())) return Selected;
  List.erase(List.begin() + Selected);
  if (List.empty()) return -1;
  return std::min(Selected, int(List.size()) - 1);
}

void TBuildWorkspacesModel::RemoveAll() { List.clear(); }

std::string TBuildWorkspacesModel::SelectedCountText() const {
  return std::to_string(List.size()) + " charts selected.";
}

std::vector<std::string> TBuildWorkspacesModel::ExistingWorkspaces() const {
  return ExistingOf(List, Destination, [](const TChart& c) { return ChartWorkspaceName(c.Name); });
}

bool TBuildWorkspacesModel::Build(const std::string& TemplateFile, TExistingWorkspaces Existing) {
  Outcome = BuildAll(
      List, Destination, Existing, [](const TChart& c) { return c.Name; },
      [](const TChart& c) { return ChartWorkspaceName(c.Name); },
      [&](const TChart& c, vx::AtomicBatch* Batch) {
        return BuildChartWorkspace(Destination, c.Name, c.Number, TemplateFile, Batch);
      });
  const bool ok = Outcome.Failed.empty();
  // After any failure the whole list stays, including the charts that were written. On a second
  // try those stand in the folder already and fall under Existing.
  if (ok) List.clear();
  return ok;
}

// ---- symbol-list builder ----

std::vector<std::string> TQuoteComBuildModel::IntervalItems() {
  std::vector<std::string> items{"1", "5", "10", "15", "30", "60", "Daily", "Weekly", "Monthly"};
  bool sorted = false;
  AppendIniList("Intervals", items, sorted);
  return vx::SortIntervalNames(std::move(items));
}

std::array<std::string, 4> TQuoteComBuildModel::SavedIntervalChoices() {
  std::array<std::string, 4> texts;
  for (size_t i = 0; i < texts.size(); ++i)
    texts[i] =
        ReadIniString(GetVXIniName(), QuoteComSection, "interval" + std::to_string(i + 1), "");
  return texts;
}

void TQuoteComBuildModel::SaveIntervalChoices(const std::array<std::string, 4>& Texts) {
  // All four values are set on one IniFile and written out by the single UpdateFile, without which
  // they would not be saved.
  vx::IniFile ini(GetVXIniPath());
  for (size_t i = 0; i < Texts.size(); ++i)
    ini.WriteString(QuoteComSection, "interval" + std::to_string(i + 1), Texts[i]);
  ini.UpdateFile();
}

std::string TQuoteComBuildModel::SymbolFolder() {
  // The folder is stored through StoredPath in LoadSymbolList and must be read back through
  // ResolvedPath. One that has since gone gives way to the home folder.
  const std::string dir = ResolvedPath(ReadIniString(GetVXIniName(), QuoteComSection, "dir", ""));
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec) ? dir : GetHomeFolder();
}

bool TQuoteComBuildModel::LoadSymbolList(const std::string& File) {
  std::string text;
  try {
    text = vx::ReadWholeFile(File);
  } catch (const std::exception&) {
    // Returns before anything is changed, so a file that cannot be read leaves the earlier symbols
    // and the remembered folder in place.
    return false;
  }
  WriteIniString(GetVXIniName(), QuoteComSection, "dir",
                 StoredPath(fs::path(File).parent_path().string()));
  Symbols.clear();
  size_t at = 0;
  while (at < text.size()) {
    // Splits at "\r\n", "\n" or a lone "\r". For "=IBM\r\nMSFT" the first end is 4, giving "IBM",
    // and at moves by 2 to 6; the second end is the text size 10, and at becomes 11, which ends
    // the loop. Blank lines are kept as empty symbols, but a line break at the very end adds none.
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.front() == '=') line.erase(0, 1);
    Symbols.push_back(std::move(line));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
}

void TQuoteComBuildModel::AddSymbolRow(const std::string& Symbol, const std::string& Bars,
                                       bool AllSessions,
                                       const std::array<std::string, 4>& Intervals) {
  // The order here is the row's layout, which Build reads by index: 0 symbol, 1 bars, 2 sessions
  // mark, 3 to 6 intervals. Nothing is checked yet; a bad bar count shows up only in Build.
  Rows.push_back({Symbol, Bars, AllSessions ? "x" : "", Intervals[0], Intervals[1], Intervals[2],
                  Intervals[3]});
}

void TQuoteComBuildModel::RemoveRow(int Row) {
  if (Row >= 0 && Row < int(Rows.size())) Rows.erase(Rows.begin() + Row);
}

std::string TQuoteComBuildModel::SelectedCountText() const {
  return std::to_string(Rows.size()) + " symbols selected.";
}

namespace {
// Used by both ExistingWorkspaces and Build, so the user is asked about exactly the rows that will
// be built.
std::vector<TQuoteComBuildModel::TRow> RowsWithSymbol(
    const std::vector<TQuoteComBuildModel::TRow>& Rows) {
  std::vector<TQuoteComBuildModel::TRow> rows;
  for (const TQuoteComBuildModel::TRow& r : Rows)
    if (!r[0].empty()) rows.push_back(r);
  return rows;
}
}  // namespace

std::vector<std::string> TQuoteComBuildModel::ExistingWorkspaces() const {
  return ExistingOf(RowsWithSymbol(Rows), Destination,
                    [](const TRow& r) { return LiveWorkspaceName(r[0]); });
}

bool TQuoteComBuildModel::Build(const std::string& TemplateFile, TExistingWorkspaces Existing) {
  Outcome = BuildAll(
      RowsWithSymbol(Rows), Destination, Existing, [](const TRow& r) { return r[0]; },
      [](const TRow& r) { return LiveWorkspaceName(r[0]); },
      [&](const TRow& r, vx::AtomicBatch* Batch) {
        int32_t bars = 0;
        // Bars is kept as typed, so it is parsed only here; returning false puts the symbol into
        // Failed and the other rows still build.
        if (!vx::IniFile::ParseInteger(r[1], bars)) return false;
        return BuildLiveChartWorkspace(Destination, r[0], bars, r[2] == "x", r[3], r[4], r[5],
                                       r[6], TemplateFile, Batch);
      });
  const bool ok = Outcome.Failed.empty();
  // Rows without a symbol go too, though they were neither built nor reported.
  if (ok) Rows.clear();
  return ok;
}

}  // namespace vx
