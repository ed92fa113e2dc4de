#include "core/settings/Vxini.h"

#include "core/text/ComUtils.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "platform/fs/FileLock.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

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

void ReadIniList(const std::string& Section, std::vector<std::string>& Strings, bool& Sorted) {
  Strings.clear();
  vx::IniFile ini(GetVXIniPath());
  Sorted = ini.ReadBool(Section, "Sorted", false);
  // A damaged "last item" must not make the list huge: items beyond this are never shown.
  int32_t last = std::min(ini.ReadInteger(Section, "last item", -1), MaxIniListItems - 1);
  if (last < 0) return;
  // One pass over the section: the first value of each key, as ReadString would find it.
  std::unordered_map<std::string, std::string> values;
  for (auto& [key, value] : ini.ReadSectionValues(Section)) values.emplace(key, std::move(value));
  for (int32_t i = 0; i <= last; ++i) {
    auto it = values.find(std::to_string(i));
    Strings.push_back(it == values.end() ? std::string() : it->second);
  }
}

void AppendIniList(const std::string& Section, std::vector<std::string>& Strings, bool& Sorted) {
  std::vector<std::string> items;
  ReadIniList(Section, items, Sorted);
  Strings.insert(Strings.end(), items.begin(), items.end());
}

void WriteIniList(const std::string& Section, const std::vector<std::string>& Strings,
                  bool Sorted) {
  vx::IniFile ini(GetVXIniPath());
  std::vector<std::pair<std::string, std::string>> values;
  for (size_t i = 0; i < Strings.size(); ++i) values.emplace_back(std::to_string(i), Strings[i]);
  values.emplace_back("last item", std::to_string(static_cast<int32_t>(Strings.size()) - 1));
  values.emplace_back("Sorted", BoolToIntStr(Sorted));
  // The keys the list was read from, and no more: what the user keeps in the section beside
  // them (comments, a second section of the name, named at start) stays as it stands.
  ini.WriteSectionValues(Section, values);
  ini.UpdateFile();
}

namespace {
bool SameText(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}
}  // namespace

void AddRecentListItem(const std::string& Section, const std::string& Item) {
  // The list is read and written back: the other program must not add an item in between.
  vx::FileLock lock(vx::IniFile::LockPath(GetVXIniPath()));
  std::vector<std::string> items;
  bool sorted;
  ReadIniList(Section, items, sorted);
  for (auto it = items.begin(); it != items.end(); ++it)
    if (SameText(*it, Item)) {
      items.erase(it);
      break;
    }
  items.insert(items.begin(), Item);
  vx::IniFile ini(GetVXIniPath());
  std::vector<std::pair<std::string, std::string>> values;
  for (size_t i = 0; i < items.size(); ++i) values.emplace_back(std::to_string(i), items[i]);
  values.emplace_back("last item", std::to_string(static_cast<int32_t>(items.size()) - 1));
  ini.WriteStrings(Section, values);
  ini.UpdateFile();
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

}  // namespace

void ReportIniNotices(const std::string& Path) {
  const std::string text = IniNoticesText(Path);
  if (!text.empty()) ShowMessageBox(text);
}

void ReportSettingsNotices() {
  std::string text = IniNoticesText(GetVXIniPath());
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
