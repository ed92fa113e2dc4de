/*
 * Describes the kinds of set files and does their storage: remembered choices in the ini file, the
 * search for a stored set, and the reading, shaping, checking and writing of grids. A kind number
 * leads through SetKindInfo to the extension, ini key, grid size and ratio flag. A grid goes from
 * ReadSetFile through ShapeSetGrid to the editor and back through CheckRanges to WriteSetFile;
 * reading and writing neither shape nor check by themselves, so the caller keeps that order.
 * Remembered choices are not cached: each read or write opens an IniFile of its own.
 */
#include "tools/reports/Setscomn.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/text/ComUtils.h"
#include "core/text/FileValues.h"
#include "platform/fs/PathCase.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// SetKindInfo indexes this table by kind number, so the entries must stand in the order of the
// kind constants. Changing an extension or an ini key, LastTRCFile included, would leave existing
// sets or remembered choices unfound.
const std::array<TSetKindInfo, kSetKindCount> kKinds = {{
    {skTCR, "TCR", "tcr", "LastTRCFile", 12, 19, true},
    {skCD, "CD", "cd", "LastCDFile", 10, 31, false},
    {skTD, "TD", "td", "LastTDFile", 10, 31, false},
    {skBLR, "BLR", "blr", "LastBLRFile", 6, 19, true},
    {skBLC, "BLC", "blc", "LastBLCFile", 15, 31, false},
    {skBLT, "BLT", "blt", "LastBLTFile", 15, 31, false},
    {skCT2, "CT2", "ct2", "LastCT2File", 4, 19, true},
    {skCT3, "CT3", "ct3", "LastCT3File", 4, 19, true},
    {skCTC, "CTC", "ctc", "LastCTCFile", 4, 31, false},
    {skCTT, "CTT", "ctt", "LastCTTFile", 4, 31, false},
}};

const char* const kSets = "Sets";

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name after the last '/' or '\' (paths written on other machines use either).
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string DeskIniPath() { return RootPath(GetDeskIniName()); }

}  // namespace

const TSetKindInfo& SetKindInfo(int kind) {
  // A kind outside the table gets the nearest entry instead of reading past the array: -1 gives
  // the first, a too large number the last.
  return kKinds[static_cast<size_t>(std::clamp(kind, 0, kSetKindCount - 1))];
}

const std::array<TSetKindInfo, kSetKindCount>& SetKindTable() { return kKinds; }

const std::array<TPivotCombination, 9>& TcrCombinations() {
  static const std::array<TPivotCombination, 9> combos = {{{2, 1, 1, "TR.1"},
                                                           {4, 1, 1, "TR.3"},
                                                           {6, 1, 1, "TR.5"},
                                                           {3, 2, 1, "ATP.1"},
                                                           {5, 4, 1, "ATP.2"},
                                                           {3, 1, 2, "C:C"},
                                                           {4, 2, 2, "C"},
                                                           {6, 2, 2, "C:DC"},
                                                           {6, 4, 4, "DC:C"}}};
  return combos;
}

const std::vector<std::string>& SetGroupNames() {
  static const std::vector<std::string> groups = {"Default",       "End Of Wave 1",
                                                  "End Of Wave 2", "End Of Wave 3",
                                                  "End Of Wave 4", "End Of Wave 5",
                                                  "End Of Wave C"};
  return groups;
}

std::string SetGroupFile(const std::string& group, int kind) {
  return GetSetsFolder() + group + "." + SetKindInfo(kind).Extension;
}

// ---- Remembered choices ----

std::string ReadLastSetFile(int kind) {
  const TSetKindInfo& k = SetKindInfo(kind);
  IniFile ini(GetVXIniPath());
  return ini.ReadString(kSets, k.IniKey, std::string("default.") + k.Extension);
}

// Also makes this kind the remembered one, so the editor next opens on it.
void WriteLastSetFile(int kind, const std::string& file) {
  IniFile ini(GetVXIniPath());
  ini.WriteInteger(kSets, "LastSet", kind);
  ini.WriteString(kSets, SetKindInfo(kind).IniKey, file);
  ini.UpdateFile();
}

int ReadLastSetKind() {
  IniFile ini(GetVXIniPath());
  return std::clamp(ini.ReadInteger(kSets, "LastSet", 0), 0, kSetKindCount - 1);
}

void WriteLastSetKind(int kind) {
  IniFile ini(GetVXIniPath());
  ini.WriteInteger(kSets, "LastSet", kind);
  ini.UpdateFile();
}

int ReadLastReportType() {
  IniFile ini(GetVXIniPath());
  const int kind = ini.ReadInteger(kSets, "LastReport", 0);
  // An unknown number falls back to 0 here, so 7 gives 0, while ReadLastSetKind takes the nearest
  // kind.
  return kind >= 0 && kind <= 3 ? kind : 0;
}

void WriteLastReportType(int kind) {
  IniFile ini(GetVXIniPath());
  ini.WriteInteger(kSets, "LastReport", kind);
  ini.UpdateFile();
}

// A bare name is looked for in the sets folder. A path is used as it stands while its file exists;
// otherwise only its last part is looked for in the sets folder, so D:\Old\wave.tcr from another
// machine leads to wave.tcr there.
std::string ResolveSetPath(const std::string& stored) {
  const std::string folder = GetSetsFolder();
  if (stored.find_first_of("/\\") == std::string::npos)
    return ResolvePathCase(folder, stored);
  if (Exists(stored)) return stored;
  return ResolvePathCase(folder, BaseName(stored));
}

std::string LastSetPath(int kind) { return ResolveSetPath(ReadLastSetFile(kind)); }

bool IsDefaultSetName(const std::string& pathOrName) {
  return SameTextAscii(FileNameWithoutExt(BaseName(pathOrName)), "default");
}

std::vector<std::string> ListSetFiles(int kind) { return ListSetFiles(GetSetsFolder(), kind); }

std::vector<std::string> ListSetFiles(const std::string& folder, int kind) {
  const std::string ext = std::string(".") + SetKindInfo(kind).Extension;
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw, so a missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // The size test keeps out a file named by the extension alone.
    if (name.size() > ext.size() && SameTextAscii(name.substr(name.size() - ext.size()), ext))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    // Names that differ only in case compare by their exact text, which keeps their order the same
    // on each listing.
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// ---- Files ----

TGridRows ReadSetFile(const std::string& path) {
  try {
    return LoadGridCsv(path);
  } catch (const GridFileError&) {
    throw ESetFileError("Cannot open file " + path);
  }
}

// Pads a grid without cutting it, and an empty one becomes a blank grid of the kind's size. For a
// kind of 10 columns, a grid counted at 12 keeps 12, and a row of 8 cells gains four empty ones.
TGridRows ShapeSetGrid(int kind, TGridRows rows) {
  const TSetKindInfo& k = SetKindInfo(kind);
  if (rows.size() < static_cast<size_t>(k.Rows)) rows.resize(static_cast<size_t>(k.Rows));
  const size_t columns = std::max(GridColumnCount(rows), static_cast<size_t>(k.Columns));
  for (TGridRow& r : rows) r.resize(columns);
  return rows;
}

void WriteSetFile(const std::string& path, const TGridRows& rows) {
  try {
    SaveGridCsv(path, rows);
  } catch (const GridFileError& e) {
    throw ESetFileError(e.what());
  }
}

std::optional<int> SetCellInteger(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return 0;
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  int value = 0;
  const auto [p, ec] = std::from_chars(b, e, value);
  // Text left over, as in 3x, and numbers too large for an int are both refused.
  if (ec != std::errc() || p != e) return std::nullopt;
  return value;
}

// Gives the first bad cell in row order, skipping row 0 and column 0. Column 1 takes a number from
// 0 up, with fractions only for kinds with ratios (0.618 passes there and fails elsewhere); column
// 2 takes 0 to 4, later ones 0 to 3. An empty cell is bad, although SetCellInteger alone would
// read it as 0, so a blank grid stops at row 1, column 1.
std::optional<TGridCell> CheckRanges(int kind, const TGridRows& rows) {
  const bool ratios = SetKindInfo(kind).Ratios;
  const size_t columns = GridColumnCount(rows);
  for (size_t r = 1; r < rows.size(); ++r) {
    for (size_t c = 1; c < columns; ++c) {
      const std::string cell = c < rows[r].size() ? Trimmed(rows[r][c]) : std::string();
      bool ok = false;
      if (!cell.empty()) {
        if (c == 1 && ratios) {
          double v = 0;
          ok = TryStrToFloatAnySep(cell, v) && v >= 0;
        } else {
          const std::optional<int> v = SetCellInteger(cell);
          const int high = c == 1 ? INT32_MAX : c == 2 ? 4 : 3;
          ok = v && *v >= 0 && *v <= high;
        }
      }
      if (!ok) return TGridCell{static_cast<int>(r), static_cast<int>(c)};
    }
  }
  return std::nullopt;
}

std::string RangeMessage() {
  return "Distributions must be between 0 and 4." + MessageLineBreak +
         "Weights must be between 0 and 3." + MessageLineBreak + "Grid not saved.";
}

bool CopyCT2RatiosToDesk(const TGridRows& rows, bool useInternal) {
  std::vector<std::pair<std::string, std::string>> values;
  for (size_t r = 1; r < rows.size(); ++r) {
    std::string text = rows[r].size() > 1 ? Trimmed(rows[r][1]) : std::string();
    double v = 0;
    const bool number = TryStrToFloatAnySep(text, v);
    // The ratio rows of the desk file read '.' only: "0,618" would split at its comma.
    if (number) std::replace(text.begin(), text.end(), ',', '.');
    // Each row becomes a flag and its text: 0,618 in row 1 is written as R1=1,0.618, while an
    // empty, zero or non-numeric cell gets the flag 0.
    values.emplace_back("R" + std::to_string(r), std::string(number && v > 0 ? "1" : "0") + "," +
                                                      text);
  }
  values.emplace_back("UseInternal", useInternal ? "True" : "False");
  values.emplace_back("UseLongLines", "False");
  values.emplace_back("ShowLabels", "True");
  try {
    IniFile ini(DeskIniPath());
    ini.WriteStrings("CT2Ratios", values);
    ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    // The message is shown here; a failure does not undo the set file, which Save has already
    // written.
    ShowMessageBox(e.what());
    return false;
  }
}

bool ReadCT2UseInternal() {
  IniFile ini(DeskIniPath());
  return SameTextAscii(Trimmed(ini.ReadString("CT2Ratios", "UseInternal", "False")), "TRUE");
}

}  // namespace vx
