// The portfolio editor without its window: the data source and folder (or TC2000 chart list) the
// available charts come from, the charts of the portfolio being edited, the save into the tables,
// the three stored configurations and the question before closing with changes. A chart of either
// list is a security of a folder (its data type, folder and item key), not a name: two
// securities of one name are two charts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "portfolio/PortfolioRec.h"

namespace vx {

class IBusyNotes;

struct TPortEditButtons {
  bool Add = false, AddAll = false, Remove = false, RemoveAll = false, Save = false,
       SaveAs = false;
};

class TPortEditModel {
 public:
  // The portfolio of the number (a new one for 0 or less). A portfolio with charts opens on the
  // data source and folder of its first chart of a known data type, whose folder can be read;
  // otherwise on those of section [Portfolio]. A stored folder that is gone is reported ("Path
  // doesn't exist or is not accessible") and the home folder shown instead. An unknown number
  // fails with "Unable to find record".
  TPortEditModel(int32_t PortfolioNo, IBusyNotes* Notes = nullptr);

  bool IsNew = false;
  bool Changed = false;
  int DataSourceIndex = 0;
  int TC2000ListNumber = 0;
  std::string Caption;
  std::string Folder;
  // True while the data source is "TC2000 v4": the available charts come from a chart list.
  bool TC2000Mode = false;
  std::vector<std::string> TC2000Lists;
  // The data-source names shown beside configuration buttons 1..3.
  std::string ConfigPanels[3];

  // Both lists are in name order; their charts are the dialog's own copies.
  const std::vector<TChartRec>& Available() const { return available_; }
  const std::vector<TChartRec>& Listed() const { return listed_; }
  const TPortfolio& Portfolio() const { return portfolio_; }

  std::string DataSourceName() const;
  std::string AvailableLabel() const;  // "C&harts available to add:", then with the count
  std::string PortfolioLabel() const;  // "Charts in &Portfolio: " + count
  std::string DriveLabel() const;
  TPortEditButtons Buttons() const;

  // The folder as the folder list takes it; false (and nothing changed) when it cannot be read.
  bool SetFolder(const std::string& Path);
  // SetFolder, and on failure the message and the home folder.
  void OpenFolder(const std::string& Path);
  void SelectDataSource(const std::string& Name);
  // The available charts of the data source and folder, or the chart lists of TC2000 v4.
  void InitAvailCharts();
  // The charts of TC2000 chart list Index (0-based).
  void ChooseTC2000List(int Index);
  void FillAvailableCharts();

  // Copies of the available charts at the indexes go into the portfolio list; one the list has
  // already is named in a message and not added again (nothing changes for it). Returns the
  // available index to select afterwards.
  int Add(std::vector<int> Indexes);
  // Every available chart the list does not have yet.
  int AddAll();
  // Returns the listed index to select afterwards.
  int Remove(std::vector<int> Indexes);
  int RemoveAll();

  // Stores the list as the portfolio, in one change made under the tables' lock against the
  // portfolio as they hold it then: removed charts are deleted with their files, new ones
  // appended, no security twice. Returns the failures ("Unable to add chart: ..."), each once.
  // When another program changed the portfolio since the editor read it (or last saved it), or
  // deleted it, nothing is stored and the user is told; a deleted portfolio's editor becomes a
  // new portfolio's, its list kept for Save As. A save that fails (throws) leaves the tables'
  // list and the editor as they were, so that saving again does all of it.
  std::vector<std::string> Save();
  // The names of the stored portfolios, for the new-name dialog.
  static std::vector<std::string> PortfolioNames();
  // Stores the list as the portfolio Name (typed in the new-name dialog; ReplaceConfirmed when
  // the dialog asked about an existing portfolio of that name and was told to replace it). The
  // edited portfolio's own name is a plain Save; another portfolio of that name is deleted whole
  // first. Afterwards the portfolio of the name is the one being edited. Returns the failures.
  // Killed at any moment, the name holds its old list or the new one.
  std::vector<std::string> SaveAs(const std::string& Name, bool ReplaceConfirmed);

  // Configuration button n (1..3): Load selects its folder and data source, Save stores the
  // current ones under it; either way they become the ones the next opening starts with.
  void Config(int N, bool Load);

  // True when the dialog may close: at once without changes, else when the user answers Yes.
  bool MayClose() const;

 private:
  int AddItems(std::vector<int> Indexes, bool NameListed);
  void OpenWhereMade(const std::string& IniFolder, const std::string& IniType);
  void SortList(std::vector<TChartRec>& list);
  // The portfolio as just stored becomes the one the editor works on.
  void Stored(TPortfolio Portfolio);

  IBusyNotes* notes_;
  TPortfolio portfolio_;
  std::vector<TChartRec> available_;
  std::vector<TChartRec> listed_;
};

// The folder list's folder: Path when it is a readable folder (without a trailing '/'), else
// empty.
std::string ReadableFolder(const std::string& Path);

// The security a chart is: its data type, its folder and its item key, not its name.
std::string SecurityKey(const TChartRec& Chart);
// What a list shows for each of its charts: the name, and where another chart of the list has
// the same name, the item key after it in brackets with its runs of blanks made one
// ("INTESA SANPAOLO D (ISP D)").
std::vector<std::string> ChartCaptions(const std::vector<TChartRec>& Charts);

}  // namespace vx
