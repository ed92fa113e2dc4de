// The scanner's list of set-up studies: three groups, each a heading followed by its studies,
// every study made with the scanner's own options (VxDesk.Ini section "ScanOptions"), and which
// of them are checked (section "Scan Set", a key per study Code).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/settings/Vxini.h"
#include "studies/setups/SetupStudyClasses.h"

namespace vx {

class TStudy;

inline constexpr const char* kScanOptionsSection = "ScanOptions";
inline constexpr const char* kScanSetSection = "Scan Set";
// Bars loaded at the end of each chart.
inline constexpr TStudyOptionRec kBarsUsedKey{okInteger, "BarsUsed", 100};
// The day of the last scan, in the files' date form; the scanner opens on it.
inline constexpr TSPar kScanDateKey{okText, "ScanDate", ""};

struct TScanGroupDef {
  const char* Heading;
  const char* Category;
  std::vector<const char*> Classes;
};
// The three groups in their order, their studies in list order.
const std::vector<TScanGroupDef>& ScanGroups();

struct TScanItem {
  std::string Text;  // the heading, or four blanks + Code + " - " + Description
  int Group = 0;
  std::unique_ptr<TStudy> Study;  // none for a heading
  bool Checked = false;
  bool IsHeading() const { return !Study; }
};

class TScanStudyList {
 public:
  // The studies, made with the options accessor of the root's desk file; the dialogs' makers
  // for their options dialogs (none in tests). The check marks are read from "Scan Set".
  explicit TScanStudyList(const TStudyOptionForms& Forms = {});
  ~TScanStudyList();

  const std::vector<TScanItem>& Items() const { return items_; }
  int Count() const { return int(items_.size()); }
  const TScanItem& Item(int Index) const { return items_.at(std::size_t(Index)); }
  // A heading stays unchecked.
  void SetChecked(int Index, bool Checked);
  void CheckAll(bool Checked);
  int CheckedCount() const;
  // The index of the item whose study has the Code; -1 when none.
  int IndexOfCode(const std::string& Code) const;
  // The category text of the group of a study of the list ("" for another).
  std::string CategoryOf(const TStudy* Study) const;

  // Puts a study made elsewhere in the place of the item's study (its text and group stay).
  void SetStudy(int Index, std::unique_ptr<TStudy> Study);

  void ReadChecks();
  // Writes the checks changed here since they were read or last written, and the stored ones of
  // the others: another scanner's choices saved meanwhile stay (the list keeps showing its own).
  // Throws std::runtime_error when the file cannot be written.
  void WriteChecks();
  int32_t ReadBarsUsed();
  void WriteBarsUsed(int32_t Bars);
  // The day of the last scan; 0 when none is kept (or the text is no date).
  double ReadScanDate();
  void WriteScanDate(double Day);

  // The accessor the studies read their options through.
  TVxIniFile& Options() { return *options_; }

 private:
  std::unique_ptr<TVxIniFile> options_;
  std::vector<TScanItem> items_;
  // Each item's check as last read or written.
  std::vector<bool> readChecks_;
};

// The bars a study looks back from the bar it tests: twice its longest length and one (the
// smoothed indicators settle within twice their length; a volatility ratio reads one bar before
// its longest length); 0 for a study without lengths.
int32_t StudyLookBack(const TStudy& Study);

}  // namespace vx
