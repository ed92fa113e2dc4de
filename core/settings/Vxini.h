#pragma once
// The settings files of the root folder: the main file VX.INI and the desk file VxDesk.Ini.
// Three ways in: TVxIniFile (one section through key descriptors, held from Open to Close), the
// one-call readers and writers (a write reaches the file within the call), and the lists,
// remembered paths and font settings kept in VX.INI. Every read is served from the file's text
// read once and kept until the file changes (platform/ini/IniStore.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {
class IniFile;
}

namespace vx {

enum TStudyOptionKind : uint8_t {
  okInteger = 0,   // decimal text
  okCheckBox = 1,  // "1" checked, "0" not
  okText = 2,      // text (TSPar)
  okPercent = 3,   // written without '%' and blanks
  okTenths = 4,    // default shown as Default / 10 with one decimal
};

// Key descriptors, kept as constants beside the code that uses them (key: at most 26 characters).
struct TStudyOptionRec {
  TStudyOptionKind Kind;
  const char* Key;
  int32_t Default;
};

struct TSPar {
  TStudyOptionKind Kind;
  const char* Key;
  const char* Default;
};

// The value of an entry control, as WriteControl stores it.
struct TControlValue {
  enum Kinds { Picture, Numeric, CheckBox, Other } Kind = Other;
  int32_t Integer = 0;   // Picture
  std::string Text;      // Numeric
  bool Checked = false;  // CheckBox
};

class TVxIniFile {
 public:
  TVxIniFile(std::string Section, std::string FileName);
  ~TVxIniFile();
  TVxIniFile(const TVxIniFile&) = delete;
  TVxIniFile& operator=(const TVxIniFile&) = delete;

  // Between Open and Close the object holds the file's text and the changes are written at
  // Close, merged with what another program wrote meanwhile (Close throws std::runtime_error
  // when they cannot be; an object that goes without Close writes nothing). Reads outside
  // Open..Close see the file as it is at that call, writes reach the file within it.
  void Open();
  void Close();
  bool IsOpen() const { return Ini != nullptr; }
  const std::string& Section() const { return FSection; }
  const std::string& FileName() const { return FFileName; }

  int32_t ReadInteger(const TStudyOptionRec& Key);
  // The text read as a number with '.' (a ',' is accepted too); unreadable text gives the
  // default, Default / 10.
  float ReadFloat(const TStudyOptionRec& Key);
  std::string ReadValueText(const TStudyOptionRec& Key);
  bool ReadChecked(const TStudyOptionRec& Key);
  void WriteValueText(const TStudyOptionRec& Key, const std::string& Text);
  void WriteInteger(const TStudyOptionRec& Key, int32_t Value);
  void WriteCheckBox(const TStudyOptionRec& Key, bool Checked);
  // Nothing is written when the file is not open.
  void WriteControl(const TStudyOptionRec& Key, const TControlValue& Control);

  bool ReadBool(const std::string& KeyName);
  void WriteBool(const std::string& KeyName, bool Value);
  std::string ReadString(const TSPar& Key);
  void WriteString(const TSPar& Key, const std::string& Text);

 private:
  template <class F>
  auto With(F&& f);
  std::string FSection;
  std::string FFileName;
  std::unique_ptr<vx::IniFile> Ini;
};

// The default text of a descriptor: Default / 10 with one decimal for tenths, else decimal.
std::string DefaultValueText(const TStudyOptionRec& Key);
// "1" for a checked control, else "0".
std::string CheckBoxValueText(bool Checked);

// One key of an ini file of the root folder (FileName relative to the root).
bool ReadIniBool(const std::string& FileName, const std::string& Section, const std::string& Key,
                 bool Default);
void WriteIniBool(const std::string& FileName, const std::string& Section, const std::string& Key,
                  bool Value);
int32_t ReadIniInteger(const std::string& FileName, const std::string& Section,
                       const std::string& Key, int32_t Default);
void WriteIniInteger(const std::string& FileName, const std::string& Section,
                     const std::string& Key, int32_t Value);
std::string ReadIniString(const std::string& FileName, const std::string& Section,
                          const std::string& Key, const std::string& Default);
void WriteIniString(const std::string& FileName, const std::string& Section, const std::string& Key,
                    const std::string& Value);

// The same on VX.INI.
int32_t ReadVXIniInteger(const std::string& Section, const std::string& Key, int32_t Default);
bool ReadVXIniBool(const std::string& Section, const std::string& Key, bool Default);
void WriteVXIniInteger(const std::string& Section, const std::string& Key, int32_t Value);
void WriteVXIniBool(const std::string& Section, const std::string& Key, bool Value);

// Lists in VX.INI: item i under the key i, "last item" the index of the last item, "Sorted"
// whether the control showing it sorts.
// At most MaxIniListItems items are read. A "last item" that is no number (named at start by
// ReportSettingsNotices) reads the items from key 0 up to the first key missing.
constexpr int32_t MaxIniListItems = 65536;
void ReadIniList(const std::string& Section, std::vector<std::string>& Strings, bool& Sorted);
void AppendIniList(const std::string& Section, std::vector<std::string>& Strings, bool& Sorted);
// Replaces the keys the list's section (the first of its name) is read from with the list's;
// every other key of the section (past the count, or of another name), its other lines and a
// later section of the name stay as they stand. A list longer than the one read moves the
// numbered keys past the count it read up by as many items as it grew, in their order: its new
// items take no key it did not read.
void WriteIniList(const std::string& Section, const std::vector<std::string>& Strings, bool Sorted);
// Moves or adds Item to the front of a most-recent-first list; the list never shrinks. Written
// back as WriteIniList writes, with "Sorted" left as it stands.
void AddRecentListItem(const std::string& Section, const std::string& Item);
// The order of a sorted list: without regard to case, as the list boxes sort; equal texts keep
// their order.
void SortSymbolList(std::vector<std::string>& Items);
// An edit of a list (Read and ReadSorted: the list and its "Sorted" as the edit began with
// them) written against the section as stored now, as WriteIniList writes: the items the edit
// deleted go, its order holds for the items it kept where it moved any, and what another program
// added or removed meanwhile stays so (ListMerge.h). "Sorted" is the edit's where it changed it,
// else as stored, and a list that is sorted then is written sorted.
void WriteIniListEdit(const std::string& Section, const std::vector<std::string>& Read,
                      bool ReadSorted, const std::vector<std::string>& Edited, bool Sorted);

// Remembered folders, VX.INI [paths].
void WritePathSetting(const std::string& Key, const std::string& Path);
std::string ReadPathSetting(const std::string& Key);

// Tells in one message what no message told yet of the settings file Path: that it is damaged
// (named with why, and kept aside at once, what could be read of it written in its place, so
// that the next start reads it whole), that it cannot be read at all (no setting is saved in it
// then) and the lines not read; nothing when all is well.
void ReportIniNotices(const std::string& Path);
// The same for VX.INI and VxDesk.Ini, both in one message, with the counts of VX.INI's lists that
// are no number (at each start until the list is written back): a program calls it once its
// message windows are in place.
void ReportSettingsNotices();

struct TFontSettings {
  std::string Name = "Tahoma";
  int32_t Size = 7;
  bool Italic = false;
  bool Bold = false;
};
// "fontName", "fontsize", "italic" and "bold" of a VX.INI section.
TFontSettings ReadFontSettings(const std::string& Section);

}  // namespace vx
