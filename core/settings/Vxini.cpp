#include "core/settings/Vxini.h"

#include "core/text/ComUtils.h"
#include "core/text/ListMerge.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "platform/fs/FileLock.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vx {

TVxIniFile::TVxIniFile(std::string Section, std::string FileName)
    : FSection(std::move(Section)), FFileName(std::move(FileName)) {}

TVxIniFile::~TVxIniFile() = default;

void TVxIniFile::Open() {
  if (!Ini) Ini = std::make_unique<vx::IniFile>(FFileName);
}

void TVxIniFile::Close() {
  if (!Ini) return;
  std::unique_ptr<vx::IniFile> ini = std::move(Ini);
  ini->UpdateFile();
}

template <class F>
auto TVxIniFile::With(F&& f) {
  if (Ini) return f(*Ini);
  vx::IniFile once(FFileName);
  if constexpr (std::is_void_v<decltype(f(once))>) {
    f(once);
    once.UpdateFile();
  } else {
    auto r = f(once);
    once.UpdateFile();
    return r;
  }
}

std::string DefaultValueText(const TStudyOptionRec& Key) {
  if (Key.Kind != okTenths) return std::to_string(Key.Default);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, Key.Default / 10.0, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

std::string CheckBoxValueText(bool Checked) { return Checked ? "1" : "0"; }

int32_t TVxIniFile::ReadInteger(const TStudyOptionRec& Key) {
  return With([&](vx::IniFile& i) { return i.ReadInteger(FSection, Key.Key, Key.Default); });
}

float TVxIniFile::ReadFloat(const TStudyOptionRec& Key) {
  std::string text = With([&](vx::IniFile& i) { return i.ReadString(FSection, Key.Key, ""); });
  double v;
  if (!text.empty() && TryStrToFloatAnySep(text, v)) return static_cast<float>(v);
  return static_cast<float>(Key.Default / 10.0);
}

std::string TVxIniFile::ReadValueText(const TStudyOptionRec& Key) {
  return With(
      [&](vx::IniFile& i) { return i.ReadString(FSection, Key.Key, DefaultValueText(Key)); });
}

bool TVxIniFile::ReadChecked(const TStudyOptionRec& Key) { return ReadValueText(Key) == "1"; }

void TVxIniFile::WriteValueText(const TStudyOptionRec& Key, const std::string& Text) {
  std::string t = Key.Kind == okPercent ? RemoveChar(RemoveChar(Text, '%'), ' ') : Text;
  With([&](vx::IniFile& i) { i.WriteString(FSection, Key.Key, t); });
}

void TVxIniFile::WriteInteger(const TStudyOptionRec& Key, int32_t Value) {
  With([&](vx::IniFile& i) { i.WriteString(FSection, Key.Key, std::to_string(Value)); });
}

void TVxIniFile::WriteCheckBox(const TStudyOptionRec& Key, bool Checked) {
  WriteValueText(Key, CheckBoxValueText(Checked));
}

void TVxIniFile::WriteControl(const TStudyOptionRec& Key, const TControlValue& Control) {
  if (!Ini) return;
  switch (Control.Kind) {
    case TControlValue::Picture:
      Ini->WriteString(FSection, Key.Key, std::to_string(Control.Integer));
      break;
    case TControlValue::Numeric:
      Ini->WriteString(FSection, Key.Key, Control.Text);
      break;
    case TControlValue::CheckBox:
      Ini->WriteString(FSection, Key.Key, CheckBoxValueText(Control.Checked));
      break;
    case TControlValue::Other:
      Ini->WriteString(FSection, Key.Key, " ");
      break;
  }
}

bool TVxIniFile::ReadBool(const std::string& KeyName) {
  return With([&](vx::IniFile& i) { return i.ReadBool(FSection, KeyName, false); });
}

void TVxIniFile::WriteBool(const std::string& KeyName, bool Value) {
  With([&](vx::IniFile& i) { i.WriteBool(FSection, KeyName, Value); });
}

std::string TVxIniFile::ReadString(const TSPar& Key) {
  return With([&](vx::IniFile& i) {
    return i.ReadString(FSection, Key.Key, Key.Default ? Key.Default : "");
  });
}

void TVxIniFile::WriteString(const TSPar& Key, const std::string& Text) {
  With([&](vx::IniFile& i) { i.WriteString(FSection, Key.Key, Text); });
}

// ---- one-call access ----

bool ReadIniBool(const std::string& FileName, const std::string& Section, const std::string& Key,
                 bool Default) {
  return vx::IniFile(RootPath(FileName)).ReadBool(Section, Key, Default);
}

void WriteIniBool(const std::string& FileName, const std::string& Section, const std::string& Key,
                  bool Value) {
  vx::IniFile ini(RootPath(FileName));
  ini.WriteBool(Section, Key, Value);
  ini.UpdateFile();
}

int32_t ReadIniInteger(const std::string& FileName, const std::string& Section,
                       const std::string& Key, int32_t Default) {
  return vx::IniFile(RootPath(FileName)).ReadInteger(Section, Key, Default);
}

void WriteIniInteger(const std::string& FileName, const std::string& Section,
                     const std::string& Key, int32_t Value) {
  vx::IniFile ini(RootPath(FileName));
  ini.WriteInteger(Section, Key, Value);
  ini.UpdateFile();
}

std::string ReadIniString(const std::string& FileName, const std::string& Section,
                          const std::string& Key, const std::string& Default) {
  return vx::IniFile(RootPath(FileName)).ReadString(Section, Key, Default);
}

void WriteIniString(const std::string& FileName, const std::string& Section, const std::string& Key,
                    const std::string& Value) {
  vx::IniFile ini(RootPath(FileName));
  ini.WriteString(Section, Key, Value);
  ini.UpdateFile();
}

int32_t ReadVXIniInteger(const std::string& Section, const std::string& Key, int32_t Default) {
  return ReadIniInteger(GetVXIniName(), Section, Key, Default);
}
bool ReadVXIniBool(const std::string& Section, const std::string& Key, bool Default) {
  return ReadIniBool(GetVXIniName(), Section, Key, Default);
}
void WriteVXIniInteger(const std::string& Section, const std::string& Key, int32_t Value) {
  WriteIniInteger(GetVXIniName(), Section, Key, Value);
}
void WriteVXIniBool(const std::string& Section, const std::string& Key, bool Value) {
  WriteIniBool(GetVXIniName(), Section, Key, Value);
}

// ---- lists ----

namespace {
bool SameText(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

std::string LowerCase(std::string S) {
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

const std::string kLastItem = "last item";

// "last item" as the section holds it (-1 when missing); false when it is there and no number,
// an empty value included.
bool ReadLastItem(const vx::IniFile& ini, const std::string& Section, int32_t& Last) {
  Last = -1;
  if (!ini.ValueExists(Section, kLastItem)) return true;
  return vx::IniFile::ParseInteger(ini.ReadString(Section, kLastItem, ""), Last);
}

// The index of an item key ("0", "1", ... as the lists write them); -1 for any other key.
int32_t ItemIndex(const std::string& Key) {
  int32_t i = -1;
  const char* end = Key.data() + Key.size();
  auto r = std::from_chars(Key.data(), end, i);
  if (r.ec != std::errc() || r.ptr != end || i < 0 || std::to_string(i) != Key) return -1;
  return i;
}

// The item keys of a list section with the value each reads, and how many of them from "0" on
// are the list's items: "last item" plus one, or, when "last item" is no number, as many keys
// as follow on from "0" without a gap, so that the items there are shown and kept instead of
// lost (the start names the count).
struct TListKeys {
  std::unordered_map<std::string, std::string> Items;
  int32_t Count = 0;
};

TListKeys ReadListKeys(const vx::IniFile& ini, const std::string& Section) {
  TListKeys keys;
  // One pass over the section: the first value of each key, as ReadString would find it.
  for (auto& [key, value] : ini.ReadSectionValues(Section))
    if (ItemIndex(key) >= 0) keys.Items.emplace(key, std::move(value));
  int32_t last;
  if (ReadLastItem(ini, Section, last)) {
    // A damaged "last item" must not make the list huge: items beyond this are never shown.
    keys.Count = std::max(std::min(last, MaxIniListItems - 1), -1) + 1;
  } else {
    while (keys.Count < MaxIniListItems && keys.Items.count(std::to_string(keys.Count)))
      ++keys.Count;
  }
  return keys;
}

// The items the keys hold, in order; an item whose key is missing reads empty.
std::vector<std::string> ListItems(const TListKeys& Keys) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(Keys.Count));
  for (int32_t i = 0; i < Keys.Count; ++i) {
    auto it = Keys.Items.find(std::to_string(i));
    items.push_back(it == Keys.Items.end() ? std::string() : it->second);
  }
  return items;
}

// The one writer of the lists: Strings over the keys the list was read from (Read), "last item",
// and "Sorted" when given (a recent list leaves it as it stands). Every other key of the section
// (a note of the user's, keys past the count) keeps the value it reads, and so its line, and so
// stay the comments and a second section of the name (named at start). A list longer than the
// one read moves the numbered keys it did not read up by as many items as it grew, in their
// order, so that its new items take none of them.
void WriteListKeys(vx::IniFile& Ini, const std::string& Section, const TListKeys& Read,
                   const std::vector<std::string>& Strings, std::optional<bool> Sorted) {
  const auto count = static_cast<int32_t>(Strings.size());
  const int64_t growth = std::max<int64_t>(int64_t{count} - Read.Count, 0);
  std::vector<std::pair<std::string, std::string>> values, others;
  values.reserve(Strings.size());
  for (int32_t i = 0; i < count; ++i)
    values.emplace_back(std::to_string(i), Strings[static_cast<size_t>(i)]);
  others.emplace_back(kLastItem, std::to_string(count - 1));
  if (Sorted) others.emplace_back("Sorted", BoolToIntStr(*Sorted));
  std::unordered_set<std::string> kept;
  for (auto& [key, value] : Ini.ReadSectionValues(Section)) {
    if (SameText(key, kLastItem) || (Sorted && SameText(key, "Sorted"))) continue;
    const int32_t item = ItemIndex(key);
    if (item >= 0 && item < Read.Count) continue;
    if (!kept.insert(LowerCase(key)).second) continue;
    // A moved key that is new to the section follows the items.
    if (item >= 0)
      values.emplace_back(std::to_string(item + growth), value);
    else
      others.emplace_back(key, value);
  }
  values.insert(values.end(), others.begin(), others.end());
  Ini.WriteSectionValues(Section, values);
  Ini.UpdateFile();
}
}  // namespace

void ReadIniList(const std::string& Section, std::vector<std::string>& Strings, bool& Sorted) {
  vx::IniFile ini(GetVXIniPath());
  Sorted = ini.ReadBool(Section, "Sorted", false);
  Strings = ListItems(ReadListKeys(ini, Section));
}

void AppendIniList(const std::string& Section, std::vector<std::string>& Strings, bool& Sorted) {
  std::vector<std::string> items;
  ReadIniList(Section, items, Sorted);
  Strings.insert(Strings.end(), items.begin(), items.end());
}

void WriteIniList(const std::string& Section, const std::vector<std::string>& Strings,
                  bool Sorted) {
  const std::string path = GetVXIniPath();
  // The keys kept are those of the section as it is written over: no other program writes in
  // between.
  vx::FileLock lock(vx::IniFile::LockPath(path));
  vx::IniFile ini(path);
  WriteListKeys(ini, Section, ReadListKeys(ini, Section), Strings, Sorted);
}

void AddRecentListItem(const std::string& Section, const std::string& Item) {
  const std::string path = GetVXIniPath();
  // The list is read and written back: the other program must not add an item in between.
  vx::FileLock lock(vx::IniFile::LockPath(path));
  vx::IniFile ini(path);
  const TListKeys read = ReadListKeys(ini, Section);
  std::vector<std::string> items = ListItems(read);
  for (auto it = items.begin(); it != items.end(); ++it)
    if (SameText(*it, Item)) {
      items.erase(it);
      break;
    }
  items.insert(items.begin(), Item);
  WriteListKeys(ini, Section, read, items, std::nullopt);
}

void SortSymbolList(std::vector<std::string>& Items) {
  std::stable_sort(Items.begin(), Items.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  });
}

void WriteIniListEdit(const std::string& Section, const std::vector<std::string>& Read,
                      bool ReadSorted, const std::vector<std::string>& Edited, bool Sorted) {
  const std::string path = GetVXIniPath();
  // The list is read and written back: the other program must not add an item in between.
  vx::FileLock lock(vx::IniFile::LockPath(path));
  vx::IniFile ini(path);
  const TListKeys stored = ReadListKeys(ini, Section);
  std::vector<std::string> items =
      MergedTexts(MergeWithStored(Read, ItemsOfRead(Read, Edited), ListItems(stored)));
  const bool sorted = Sorted != ReadSorted ? Sorted : ini.ReadBool(Section, "Sorted", false);
  if (sorted) SortSymbolList(items);
  WriteListKeys(ini, Section, stored, items, sorted);
}

void WritePathSetting(const std::string& Key, const std::string& Path) {
  WriteIniString(GetVXIniName(), "paths", Key, StoredPath(Path));
}

std::string ReadPathSetting(const std::string& Key) {
  return ResolvedPath(ReadIniString(GetVXIniName(), "paths", Key, ""));
}

namespace {

// The message of what could not be read of one settings file; empty when all was read.
std::string IniNoticesText(const std::string& Path) {
  vx::IniFile ini(Path);  // the file as it is now, read when it changed
  // Kept aside before the user is told, so that the message can say where.
  std::string keepFailure;
  if (!ini.Damage().empty()) try {
      ini.SetDamagedFileAside();
    } catch (const std::exception& e) {
      keepFailure = e.what();
    }
  const IniNotices n = vx::IniFile::TakeNotices(Path);
  std::string text;
  if (!n.Unreadable.empty())
    text = "Unable to read \"" + n.FileName + "\": " + n.Unreadable +
           ". The defaults are used, and no setting is saved in it while it cannot be read.";
  if (!n.Damage.empty()) {
    text = "Unable to read \"" + n.FileName + "\": " + n.Damage +
           ". The settings that could be read are used, and the defaults for the rest.";
    if (!n.KeptAs.empty())
      text += MessageLineBreak + "The damaged file was kept as \"" + n.KeptAs + "\".";
    else if (!keepFailure.empty())
      text += MessageLineBreak + keepFailure + "; no setting is saved over it.";
  }
  if (!n.Lines.empty()) {
    if (!text.empty()) text += MessageLineBreak;
    text += "Settings lines that could not be read were left out; the rest is read:";
    for (const std::string& line : n.Lines) text += MessageLineBreak + line;
  }
  return text;
}

// The counts of the lists of VX.INI that are no number, one line each naming the file, the line
// and the line as written; empty when there are none.
std::string ListCountsText(const std::string& Path) {
  const vx::IniFile ini(Path);
  std::string text;
  std::unordered_set<std::string> seen;  // a later section of a name is never read
  for (const std::string& section : ini.ReadSections()) {
    int32_t last;
    if (!seen.insert(LowerCase(section)).second || ReadLastItem(ini, section, last)) continue;
    const vx::IniFile::KeyPlace place = ini.ValuePlace(section, kLastItem);
    if (!text.empty()) text += MessageLineBreak;
    text += Path + (place.Line ? ", line " + std::to_string(place.Line) : std::string()) + ": " +
            place.Text + " in [" + section +
            "] is no number; the list's items are read from key 0 up to the first key missing.";
  }
  return text;
}

}  // namespace

void ReportIniNotices(const std::string& Path) {
  const std::string text = IniNoticesText(Path);
  if (!text.empty()) ShowMessageBox(text);
}

void ReportSettingsNotices() {
  std::string text = IniNoticesText(GetVXIniPath());
  const std::string counts = ListCountsText(GetVXIniPath());
  if (!text.empty() && !counts.empty()) text += MessageLineBreak;
  text += counts;
  const std::string desk = IniNoticesText(RootPath(GetDeskIniName()));
  if (!text.empty() && !desk.empty()) text += MessageLineBreak + MessageLineBreak;
  text += desk;
  if (!text.empty()) ShowMessageBox(text);
}

TFontSettings ReadFontSettings(const std::string& Section) {
  vx::IniFile ini(GetVXIniPath());
  TFontSettings f;
  f.Name = ini.ReadString(Section, "fontName", "Tahoma");
  f.Size = ini.ReadInteger(Section, "fontsize", 7);
  f.Italic = ini.ReadBool(Section, "italic", false);
  f.Bold = ini.ReadBool(Section, "bold", false);
  return f;
}

}  // namespace vx
