/*
 * Lists the set files of one extension and copies a chosen one into the desk file. Choose records
 * the name and calls the virtual LoadSelectedSet, which fills one section, or three for the Fib
 * time kind. Both ways end in LoadSetIntoSection, which reads the set file before it opens the
 * desk file and commits the rows together with the set's name.
 */
#include "tools/ratiosets/SelectSetModel.h"

#include <algorithm>
#include <filesystem>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "core/text/ComUtils.h"
#include "platform/fs/PathCase.h"
#include "tools/ratiosets/RatioSetFile.h"
#include "tools/ratiosets/RatiosPanelModel.h"

namespace vx {

// Both ends count: at a width of 24, x from 16 to 23 is inside.
bool InSetCorner(int width, int height, int x, int y) {
  return x >= width - 8 && x <= width - 1 && y >= height - 8 && y <= height - 1;
}

TSelectSetModel::TSelectSetModel(std::string extension, std::string iniSection)
    : extension_(std::move(extension)), section_(std::move(iniSection)) {
  RefreshCurrentSet();
}

void TSelectSetModel::SetIniSection(const std::string& section) {
  section_ = section;
  RefreshCurrentSet();
}

void TSelectSetModel::RefreshCurrentSet() {
  // Without a section the name held so far stays.
  if (!section_.empty()) current_ = ReadCurrentSetName(section_);
}

std::vector<TSetChoice> TSelectSetModel::Choices() const {
  std::vector<TSetChoice> choices;
  if (extension_.empty()) return choices;
  const std::string suffix = "." + extension_;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(GetVXSetsFolder(), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    // A name must be longer than the suffix, so a file called just ".ga" is not listed.
    if (name.size() <= suffix.size() ||
        !SameTextAscii(name.substr(name.size() - suffix.size()), suffix))
      continue;
    TSetChoice c;
    c.Name = FileNameWithoutExt(name);
    c.Path = entry.path().string();
    c.Current = c.Name == current_;
    choices.push_back(std::move(c));
  }
  // Directory order is unspecified, hence the sort. It compares character codes, so "Zeta" comes
  // before "alpha".
  std::sort(choices.begin(), choices.end(),
            [](const TSetChoice& a, const TSetChoice& b) { return a.Name < b.Name; });
  return choices;
}

void TSelectSetModel::Choose(const TSetChoice& choice) {
  // Set before the load, because LoadSelectedSet writes current_ as the section's CurrentSet.
  current_ = choice.Name;
  LoadSelectedSet(choice);
}

void TSelectSetModel::LoadSelectedSet(const TSetChoice& choice) {
  LoadSetIntoSection(choice.Path, section_, section_, current_);
}

void TSelectFibTimeSetModel::LoadSelectedSet(const TSetChoice& choice) {
  static const char* const kParts[][2] = {{"fft", "FibTimeAutoHHLLRatios"},
                                          {"ffr", "FibTimeAutoRETRatios"},
                                          {"ffa", "FibTimeAutoAPPRatios"}};
  // A missing part is passed over and its section keeps its rows. CurrentSet goes into the
  // button's own section with each part that loads, so it is not written when none does.
  for (const auto& [extension, section] : kParts)
    LoadSetIntoSection(ResolvePathCase(GetVXSetsFolder(), choice.Name + "." + extension), section,
                       IniSection(), current_);
}

bool LoadSetIntoSection(const std::string& file, const std::string& section,
                        const std::string& currentSetSection, const std::string& setName) {
  if (section.empty()) return false;
  TRatioSetFile set;
  std::string why;
  switch (ReadRatioSetFile(file, -1, set, &why)) {
    case TRatioSetRead::Missing:
      return false;
    case TRatioSetRead::Unreadable:
    case TRatioSetRead::NoSet:
      ShowMessageBox(UnableToOpenText(file, why));
      return false;
    case TRatioSetRead::Read:
      break;
  }
  if (const std::string left = LeftOutOfSetText(file, set); !left.empty()) ShowMessageBox(left);
  TVxDeskIni ini;
  int n = 0;
  for (const TRatioSetRow& row : set.Rows) {
    const std::string suffix = std::to_string(++n);
    ini.WriteString(section, "R" + suffix, RatioRowText(row.Selected, row.Values));
    // When the file gives no width or colour above 0, a key the section already has stays in force
    // for the new row.
    if (row.HasWidth && row.Width > 0) ini.WriteInteger(section, "Width" + suffix, row.Width);
    if (row.HasColor && row.Color > 0) ini.WriteInteger(section, "Color" + suffix, row.Color);
  }
  if (!currentSetSection.empty()) ini.WriteString(currentSetSection, "CurrentSet", setName);
  return DoneOrTold(ini.Commit());
}

}  // namespace vx
