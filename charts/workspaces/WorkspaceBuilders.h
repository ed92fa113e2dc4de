#pragma once
// The two batch builders' state and rules: one workspace per chosen chart of a portfolio, or one
// per symbol of a symbol list with live charts at up to four intervals, all written into one
// group folder, optionally with a chart template's body in every chart.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// What the builders ask of the workspace manager: a group folder chosen in the workspace dialog
// (groups mode); empty when the user chose none.
class TWorkspaceGroupChooser {
 public:
  virtual ~TWorkspaceGroupChooser() = default;
  virtual std::string ChooseGroupFolder() = 0;
};

// The names of the chart templates ("*.tpl" in any case) of the templates folder, sorted.
std::vector<std::string> ListTemplateFiles(const std::string& TemplatesFolder);

// The final messages of both builders.
extern const char* const BuildFailedMessage;  // "An error occurred in one or more workspaces."
// The failure message followed by the quoted names of what was not written, so the user knows
// which workspaces to look at.
std::string BuildFailedText(const std::vector<std::string>& Failed);
extern const char* const BuildDoneMessage;    // "Your workspaces have been saved."

// What a build does with a workspace that stands in the group already: a user's workspace is
// written over only on the user's word.
enum class TExistingWorkspaces { Replace, Skip };

// What a build did: how many workspaces it wrote new, the files it replaced and those it left
// as they were (their names), and what it could not write (the charts or symbols not built, the
// files not put in place).
struct TBuildOutcome {
  size_t Written = 0;
  std::vector<std::string> Replaced, Skipped, Failed;
};

// The one question of a build over workspaces of the group Folder that exist already (their
// file names): Yes replaces them, No builds the others and leaves them, Cancel builds nothing.
std::string ReplaceExistingQuestion(const std::string& Folder,
                                    const std::vector<std::string>& Existing);
// Asks it (nothing when none exists); false when the user cancels, else Answer says what to do.
// The default button keeps them.
bool AskAboutExistingWorkspaces(const std::string& Folder, const std::vector<std::string>& Existing,
                                TExistingWorkspaces& Answer);
// The closing message of a build: the done or failed message, then, when workspaces of the group
// existed, how many were written new, which were replaced and which were left as they were.
std::string BuildClosingText(const TBuildOutcome& Outcome);

class TBuildWorkspacesModel {
 public:
  struct TPortfolio {
    int32_t Number = 0;
    std::string Name;
  };
  struct TChart {
    int32_t Number = 0;
    std::string Name;
  };

  // Reads the portfolio and chart tables (ordered by name) and shows the first portfolio.
  // Throws vx::TableError when a table cannot be read.
  void Load();
  const std::vector<TPortfolio>& Portfolios() const { return PortfolioList; }
  void SetPortfolio(int Index);
  int Portfolio() const { return Current; }
  // The charts of the current portfolio.
  const std::vector<TChart>& PortfolioCharts() const { return Shown; }
  std::string ChartsCountText() const;  // "%d charts in portfolio"

  const std::vector<TChart>& Chosen() const { return List; }
  bool IsChartListed(const std::string& Name) const;  // without regard to case
  void CopyOne(int ChartIndex);                       // ">": unless its name is listed
  void CopyAll();                                     // ">>": every name not listed yet
  int RemoveOne(int Selected);  // "<": the entry now at that place, or the last; -1 when none
  void RemoveAll();             // "<<"
  std::string SelectedCountText() const;  // "%d charts selected."

  bool CanCopy() const { return !Shown.empty(); }
  bool CanRemoveAll() const { return !List.empty(); }
  bool CanBuild() const { return !Destination.empty() && !List.empty(); }

  // The workspace files of the listed charts that stand in Destination already, in list order.
  std::vector<std::string> ExistingWorkspaces() const;
  // One workspace per listed chart into Destination, those that exist already replaced or left
  // as they are; the list is cleared when nothing failed. True on success (the final message is
  // the caller's, after the hourglass).
  bool Build(const std::string& TemplateFile,
             TExistingWorkspaces Existing = TExistingWorkspaces::Skip);
  // After Build: what it wrote, replaced and left, and the charts whose workspace was not
  // written (their names) or the workspace files that could not be put in place.
  TBuildOutcome Outcome;

  std::string Destination;

 private:
  struct TStoredChart {
    TChart Chart;
    int32_t PortfolioNo = 0;
  };
  std::vector<TPortfolio> PortfolioList;
  std::vector<TStoredChart> AllCharts;
  std::vector<TChart> Shown;
  std::vector<TChart> List;
  int Current = -1;
};

class TQuoteComBuildModel {
 public:
  // Symbol, bar count, all sessions ("x" or empty), intervals 1 to 4.
  using TRow = std::array<std::string, 7>;

  // The interval items: the standard ones and the VX.INI recent list "Intervals", sorted by
  // interval. The second to fourth boxes have "None" before them.
  static std::vector<std::string> IntervalItems();
  // VX.INI [QuoteComBuild] "interval1" to "interval4" (empty when not set) and their writing.
  static std::array<std::string, 4> SavedIntervalChoices();
  static void SaveIntervalChoices(const std::array<std::string, 4>& Texts);
  // Where the symbol list dialog opens: [QuoteComBuild] "dir", else the home folder.
  static std::string SymbolFolder();

  // Reads a symbol list file (one symbol a line, one leading '=' dropped) and remembers its
  // folder in [QuoteComBuild] "dir". False when it cannot be read.
  bool LoadSymbolList(const std::string& File);
  std::vector<std::string> Symbols;

  void AddSymbolRow(const std::string& Symbol, const std::string& Bars, bool AllSessions,
                    const std::array<std::string, 4>& Intervals);
  void RemoveRow(int Row);
  void RemoveAll() { Rows.clear(); }
  std::string SelectedCountText() const;  // "%d symbols selected."

  bool CanBuild() const { return !Destination.empty() && !Rows.empty(); }
  // The workspace files of the rows that stand in Destination already, in row order.
  std::vector<std::string> ExistingWorkspaces() const;
  // One workspace per row with a symbol, those that exist already replaced or left as they are;
  // a row whose bar count is not a whole number, whose first interval is empty or whose file
  // cannot be written fails alone. The rows are cleared when nothing failed. True on success.
  bool Build(const std::string& TemplateFile,
             TExistingWorkspaces Existing = TExistingWorkspaces::Skip);
  // After Build: what it wrote, replaced and left, and the symbols whose workspace was not
  // written or the workspace files that could not be put in place.
  TBuildOutcome Outcome;

  std::vector<TRow> Rows;
  std::string Destination;
};

}  // namespace vx
