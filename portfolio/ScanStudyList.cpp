/*
 * Turns a fixed table of groups into one flat list of headings and studies, and keeps the check
 * marks and scan settings in an ini file. The constructor makes the studies through one shared
 * options accessor and then reads their checks. Changed checks stay in memory until WriteChecks
 * merges them with the stored ones; readChecks_, index for index with items_, tells which were
 * changed here. StudyLookBack needs no list, only one study's option table.
 */
#include "portfolio/ScanStudyList.h"

#include <algorithm>
#include <cmath>

#include "core/settings/Folders.h"
#include "core/text/FileValues.h"
#include "core/studies/Studies.h"
#include "platform/fs/FileLock.h"
#include "platform/ini/IniFile.h"
#include "studies/setups/DayStudies.h"
#include "studies/setups/SetupStudy.h"

namespace vx {

// A group's position here is the Group number its items carry, and CategoryOf indexes this table
// with it.
const std::vector<TScanGroupDef>& ScanGroups() {
  static const std::vector<TScanGroupDef> groups{
      {"TREND CONTINUATION OR SHORT-TERM BREAKOUT SET-UPS",
       "STB",
       {"TBOOMERSStudy", "THVRStudy", "THVRIBNRStudy", "THVRWRStudy", "TIBNRStudy", "TNRStudy"}},
      {"TREND REVERSAL SET-UPS",
       "TR",
       {"TWRRStudy", "TGIStudy", "TLIZStudy", "TSOUPStudy", "TRDStudy", "TKRDStudy", "TOSRDStudy",
        "TOSKRDStudy", "TSDStudy", "TSBRDStudy", "TRCDStudy"}},
      {"TREND CONTINUATION SET-UPS",
       "TC",
       {"TGPStudy", "T180sStudy", "TIBNRTCStudy", "TOSDTCStudy", "TSlingStudy", "TEBStudy",
        "TEPStudy", "THVRTBOStudy"}},
  };
  return groups;
}

TScanStudyList::TScanStudyList(const TStudyOptionForms& Forms)
    : options_(std::make_unique<TVxIniFile>(kScanOptionsSection, RootPath(GetDeskIniName()))) {
  // The file is read once for all the studies' options.
  options_->Open();
  const auto& groups = ScanGroups();
  for (int g = 0; g < int(groups.size()); ++g) {
    TScanItem heading;
    heading.Text = groups[std::size_t(g)].Heading;
    heading.Group = g;
    items_.push_back(std::move(heading));
    for (const char* className : groups[std::size_t(g)].Classes) {
      TScanItem item;
      // The study gets a raw pointer to options_, which is declared before items_ and so is
      // destroyed after the studies.
      item.Study = CreateSetupStudy(className, options_.get(), 0, Forms);
      if (!item.Study) continue;
      // Charts without swings are no hit; the scanner says nothing about it per chart.
      if (auto* day = dynamic_cast<TDayStudy*>(item.Study.get())) day->SayNoManager = false;
      item.Text = "    " + item.Study->Code + " - " + item.Study->Description;
      item.Group = g;
      items_.push_back(std::move(item));
    }
  }
  options_->Close();
  ReadChecks();
}

TScanStudyList::~TScanStudyList() = default;

void TScanStudyList::SetChecked(int Index, bool Checked) {
  if (Index < 0 || Index >= Count()) return;
  TScanItem& item = items_[std::size_t(Index)];
  item.Checked = Checked && !item.IsHeading();
}

void TScanStudyList::CheckAll(bool Checked) {
  for (TScanItem& item : items_) item.Checked = Checked && !item.IsHeading();
}

int TScanStudyList::CheckedCount() const {
  return int(std::count_if(items_.begin(), items_.end(),
                           [](const TScanItem& i) { return i.Checked && !i.IsHeading(); }));
}

int TScanStudyList::IndexOfCode(const std::string& Code) const {
  for (int i = 0; i < Count(); ++i)
    if (!items_[std::size_t(i)].IsHeading() && items_[std::size_t(i)].Study->Code == Code)
      return i;
  return -1;
}

std::string TScanStudyList::CategoryOf(const TStudy* Study) const {
  // Headings hold a null study, so without the test of Study a null argument would match the first
  // heading and return "STB".
  for (const TScanItem& item : items_)
    if (Study && item.Study.get() == Study) return ScanGroups()[std::size_t(item.Group)].Category;
  return {};
}

void TScanStudyList::SetStudy(int Index, std::unique_ptr<TStudy> Study) {
  // A null study is refused because it would turn the item into a heading.
  if (Index < 0 || Index >= Count() || items_[std::size_t(Index)].IsHeading() || !Study) return;
  items_[std::size_t(Index)].Study = std::move(Study);
}

void TScanStudyList::ReadChecks() {
  TVxIniFile set(kScanSetSection, options_->FileName());
  set.Open();
  readChecks_.clear();
  for (TScanItem& item : items_) {
    item.Checked = !item.IsHeading() && set.ReadBool(item.Study->Code);
    // Headings get an entry too, always false, which keeps the indexes equal to those of items_.
    readChecks_.push_back(item.Checked);
  }
  set.Close();
}

void TScanStudyList::WriteChecks() {
  const std::string& path = options_->FileName();
  // Read and written under one hold of the file's lock: what the stored checks are decides what
  // is written.
  FileLock lock(IniFile::LockPath(path));
  IniFile ini(path);
  for (size_t i = 0; i < items_.size(); ++i) {
    const TScanItem& item = items_[i];
    if (item.IsHeading()) continue;
    // An item read as true and untouched here writes false if the file now holds false; one
    // switched here from false to true writes true whatever is stored.
    const bool changed = i >= readChecks_.size() || item.Checked != readChecks_[i];
    const std::string& code = item.Study->Code;
    ini.WriteBool(kScanSetSection, code,
                  changed ? item.Checked : ini.ReadBool(kScanSetSection, code, false));
  }
  ini.UpdateFile();
  // The list's own checks are kept, not the values written, so a mark that differs from the file
  // still counts as unchanged next time. A throw from UpdateFile skips this, and the changes stay
  // pending.
  readChecks_.clear();
  for (const TScanItem& item : items_) readChecks_.push_back(item.Checked);
}

int32_t TScanStudyList::ReadBarsUsed() { return options_->ReadInteger(kBarsUsedKey); }

void TScanStudyList::WriteBarsUsed(int32_t Bars) { options_->WriteInteger(kBarsUsedKey, Bars); }

double TScanStudyList::ReadScanDate() {
  return std::floor(FileTextToDateTime(options_->ReadString(kScanDateKey), 0));
}

void TScanStudyList::WriteScanDate(double Day) {
  // The time of day is dropped, so 45000.75 is kept as 45000.
  options_->WriteString(kScanDateKey, DateTimeToFileText(std::floor(Day)));
}

int32_t StudyLookBack(const TStudy& Study) {
  const auto* setup = dynamic_cast<const TSetupStudy*>(&Study);
  if (!setup) return 0;
  const auto& table = setup->Options.Table();
  int32_t longest = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string key = table[i].Key;
    // Lengths are recognised by case-sensitive parts of the key, so a length option named
    // otherwise is not counted.
    const bool length = key.find("Length") != std::string::npos ||
                        key.find("Long") != std::string::npos ||
                        key.find("Short") != std::string::npos;
    if (table[i].Kind == okInteger && length)
      longest = std::max(longest, setup->Options.Integer(int(i)));
  }
  // Lengths of 10 and 20 give 2 * 20 + 1 = 41, and TScanner::BarsToLoad then asks for at least 42
  // bars.
  return longest > 0 ? 2 * longest + 1 : 0;
}

}  // namespace vx
