/*
 * Turns sections of the desk ini file into lists of ratio and count rows and into option records,
 * and writes them back. A Create function of a list runs one TVxDeskIni reader through ReadList,
 * which shows the values that did not parse and leaves in the list both the file as read and the
 * reader. The matching Save function passes a writer to TDeskListSaves::Save, which holds the file
 * lock while it compares the list with what was read and what is stored now. Option records go
 * through ReadDeskRecord and SaveDeskRecord with their field tables. Writes stay pending in the
 * ini object until Commit.
 */
#include "core/settings/Vxdesk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "core/text/ComUtils.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/settings/Vxini.h"
#include "platform/ini/IniFile.h"

namespace vx {

// Section names used by readers and writers alike. They are the stored format: with another text
// here, settings already in the file would no longer be found.
const char* const kTime2Section = "Time2Ratios";
const char* const kTime3Section = "Time3Ratios";
const char* const kFibPriceAppSection = "FibPriceAppRatios";
const char* const kFibPriceRetSection = "FibPriceRetRatios";
const char* const kFibPriceExpSection = "FibPriceExpRatios";
const char* const kAutoFibPriceAppSection = "AUTOFibPriceAppRatios";
const char* const kAutoFibPriceRetSection = "AUTOFibPriceRetRatios";

namespace {

// Length handed to CutText for the names of ratio and count rows.
constexpr size_t kNameLength = 31;
// Rows in each count table: the 20 listed values and 16 filler rows of "0,0".
constexpr int kCountRows = 36;

// Key of a numbered row, counted from 1: RowKey("Width", 3) gives "Width3".
std::string RowKey(const char* prefix, int n) { return prefix + std::to_string(n); }

// The value part of a row text: characters 3 to 12.
std::string ValueText(const std::string& text) {
  // Position 0 is the on/off flag and position 1 the comma, so "1,0.618" gives "0.618". A text of
  // two characters or fewer has no value part and gives an empty string, which the guard needs
  // because substr throws when it starts past the end.
  return text.size() > 2 ? text.substr(2, 10) : std::string();
}

// Builds default row texts: one per listed value, then filler rows with rest until there are total
// rows. A list longer than total is not cut.
std::vector<std::string> Rows(std::initializer_list<const char*> values, int total,
                              const char* rest) {
  std::vector<std::string> rows;
  // The leading "0," is the flag of a row that is switched off, so a row the file does not hold
  // starts disabled.
  for (const char* v : values) rows.push_back(std::string("0,") + v);
  while (static_cast<int>(rows.size()) < total) rows.push_back(std::string("0,") + rest);
  return rows;
}

// Text with exactly three decimals, rounded: 0.38249 gives "0.382". to_chars ignores the locale,
// so the separator is a point whatever the system settings are.
std::string ThreeDecimals(double value) {
  // Room for the largest float in fixed notation: 39 digits, the point, three decimals and a sign
  // make 44 characters.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
  std::string s(buf, r.ptr);
  // A tiny negative value such as -0.0001 rounds to "-0.000"; it is stored as plain zero.
  return s == "-0.000" ? "0.000" : s;
}

}  // namespace

// ---- Rows ----

TRatio::TRatio(std::string name, int32_t color, int32_t width)
    : Name(CutText(name, kNameLength)), Width(width), Color(color) {}

// Parses a row such as "1,0.618" into Enabled and Value. The value is checked first, so on false
// the row keeps what it had and the caller can apply a default text instead.
bool TRatio::SetFromText(const std::string& text) {
  double v;
  // The check is made after narrowing to float: a number a double can hold but a float cannot
  // would become infinite, and is refused here.
  if (!TryStrToFloatAnySep(ValueText(text), v) || !std::isfinite(static_cast<float>(v)))
    return false;
  // Just the digit 1 in first place switches a row on; any other first character means off.
  Enabled = !text.empty() && text[0] == '1';
  Value = static_cast<float>(v);
  return true;
}

// Parses a "price x time" row and stores the quotient: "1,2x1" gives 2 and "0,1x2" gives 0.5. It
// returns true in every case, so a malformed text raises no warning and leaves Value at 1.
bool TGannRatio::SetFromText(const std::string& text) {
  Enabled = !text.empty() && text[0] == '1';
  // Set before parsing, because each early return below relies on it as the result. The filler row
  // "0,1x0" ends here too, since a time of 0 cannot be divided by.
  Value = 1;
  const size_t comma = text.find(','), x = text.find('x');
  // The x must stand after the comma; otherwise the length x - comma - 1 below would wrap around,
  // both being unsigned.
  if (comma == std::string::npos || x == std::string::npos || x < comma) return true;
  double price, time;
  if (!TryStrToFloatAnySep(text.substr(comma + 1, x - comma - 1), price) ||
      !TryStrToFloatAnySep(text.substr(x + 1, 10), time) || time == 0)
    return true;
  // The quotient can still overflow a float when time is very small; Value then stays 1.
  const float v = static_cast<float>(price / time);
  if (std::isfinite(v)) Value = v;
  return true;
}

TCount::TCount(std::string name, int32_t color, int32_t width)
    : Name(CutText(name, kNameLength)), Width(width), Color(color) {}

// Like TRatio::SetFromText but for whole numbers: "1,144" gives an enabled count of 144. Nothing
// is assigned unless the number parses.
bool TCount::SetFromText(const std::string& text) {
  int32_t v;
  if (!vx::IniFile::ParseInteger(ValueText(text), v)) return false;
  Enabled = !text.empty() && text[0] == '1';
  Count = v;
  return true;
}

// ---- Default tables ----

std::string StandardRatioRow(int n) {
  // Serves sections without a default table of their own. The row number is clamped to the nine
  // values, so rows 9 to 18 of an 18-row list all start as "0,4.236".
  static const char* const kValues[] = {"0.382", "0.500", "0.618", "1.000", "1.618",
                                        "2.000", "2.618", "3.000", "4.236"};
  return std::string("0,") + kValues[std::clamp(n, 1, 9) - 1];
}

// Eleven values and five fillers. The table is built on the first call and lives until the program
// ends, which lets a list's reader keep a pointer to it for later saves.
const std::vector<std::string>& FibPriceDefaultRows() {
  static const auto rows = Rows({"0.382", "0.500", "0.618", "0.786", "1.000", "1.272", "1.618",
                                 "2.000", "2.618", "3.000", "4.236"},
                                16, "0.000");
  return rows;
}

// The same values with 0.236 in front, so each one sits a row lower: 0.382 is row 1 in
// FibPriceDefaultRows and row 2 here. The two tables are not interchangeable for one section.
const std::vector<std::string>& FibPriceFrom0236DefaultRows() {
  static const auto rows = Rows({"0.236", "0.382", "0.500", "0.618", "0.786", "1.000", "1.272",
                                 "1.618", "2.000", "2.618", "3.000", "4.236"},
                                16, "0.000");
  return rows;
}

// Nine price-by-time pairs and nine "1x0" fillers, which TGannRatio::SetFromText reads as 1.
const std::vector<std::string>& GannDefaultRows() {
  static const auto rows =
      Rows({"4x1", "3x1", "2x1", "3x2", "1x1", "2x3", "1x2", "1x3", "1x4"}, 18, "1x0");
  return rows;
}

// Percentages, not fractions: 50.0 stands for a half here, where the other ratio tables hold
// 0.500. Six values and six fillers.
const std::vector<std::string>& PricePercentDefaultRows() {
  static const auto rows =
      Rows({" 17.5", " 25.0", " 35.0", " 50.0", " 75.0", "100.0"}, 12, "  0.0");
  return rows;
}

// Nine fractions of a range in rising order and three zero fillers.
const std::vector<std::string>& RangeAngleDefaultRows() {
  static const auto rows = Rows({"0.125", "0.250", "0.375", "0.382", "0.500", "0.618", "0.625",
                                 "0.750", "0.875"},
                                12, "0.000");
  return rows;
}

// The size of this table also sets how many rows ReadCountRows reads, so a shorter table would
// leave stored rows unread.
const std::vector<std::string>& TimeCountDefaultRows() {
  static const auto rows = Rows({"13", "21", "30", "34", "52", "55", "60", "72", "89", "144",
                                 "183", "233", "365", "377", "610", "987", "1597", "2584", "4181",
                                 "6765"},
                                kCountRows, "0");
  return rows;
}

// Two rising series of ten one after the other, so the table as a whole is not sorted: 1597 in row
// 10 is followed by 15 in row 11.
const std::vector<std::string>& PriceCountDefaultRows() {
  static const auto rows = Rows({"13", "21", "34", "55", "89", "144", "377", "610", "987", "1597",
                                 "15", "24", "45", "60", "90", "120", "150", "180", "225", "360"},
                                kCountRows, "0");
  return rows;
}

// ---- The file ----

TVxDeskIni::TVxDeskIni() : ini_(std::make_shared<vx::IniFile>(Path())) {}

// The one place that forms the path. The lock is derived from it as well, so the lock and the file
// it guards stay together.
std::string TVxDeskIni::Path() { return RootPath(GetDeskIniName()); }

// Takes the lock that belongs to the desk file for as long as this object lives.
// TDeskListSaves::Save holds it from its first read to its commit.
TDeskFileLock::TDeskFileLock() : lock_(vx::IniFile::LockPath(TVxDeskIni::Path())) {}

// Works on a file object someone else also holds instead of opening a new one, so reads see that
// object's state and writes change it for both holders.
TVxDeskIni::TVxDeskIni(std::shared_ptr<vx::IniFile> file) : ini_(std::move(file)) {}

TVxDeskIni::~TVxDeskIni() = default;

// The comparison is exact: a stored "true" or "1" reads as false, even when def is true. def
// counts only where ReadString falls back to it.
bool TVxDeskIni::ReadTrueFalse(const std::string& section, const std::string& key, bool def) {
  return ini_->ReadString(section, key, def ? "True" : "False") == "True";
}

// Same rule as ReadTrueFalse with the words "Yes" and "No".
bool TVxDeskIni::ReadYesNo(const std::string& section, const std::string& key, bool def) {
  return ini_->ReadString(section, key, def ? "Yes" : "No") == "Yes";
}

bool TVxDeskIni::ReadOneZero(const std::string& section, const std::string& key, bool def) {
  return ini_->ReadBool(section, key, def);
}

int32_t TVxDeskIni::ReadInteger(const std::string& section, const std::string& key, int32_t def) {
  return ini_->ReadInteger(section, key, def);
}

std::string TVxDeskIni::ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) {
  return ini_->ReadString(section, key, def);
}

double TVxDeskIni::ReadNumber(const std::string& section, const std::string& key, double def) {
  // The key record holds a bare pointer into key, which is fine here because it is used only while
  // key is alive. Complaints about the value are collected in warnings_ for ReportWarnings.
  const TIniKey number{key.c_str(), TIniCoding::Number, def};
  return std::get<double>(ReadIniValue(*ini_, section, number, &warnings_));
}

// Reads a number that must also pass the test takes. A missing key gives def silently; a text that
// is no number, or a number that is refused, gives def and a warning. The reason why is added only
// for a refused number, as in "[GannOptions] Width3=2 (a width is 1 or 3)".
int32_t TVxDeskIni::ReadRowInteger(const std::string& section, const std::string& key,
                                   int32_t def, bool (*takes)(int32_t), const char* why) {
  if (!ini_->ValueExists(section, key)) return def;
  const std::string text = ini_->ReadString(section, key, "");
  int32_t v;
  const bool read = vx::IniFile::ParseInteger(text, v);
  // v is meaningful only when the parse succeeded, so read has to be tested first.
  if (read && takes(v)) return v;
  warnings_.push_back("[" + section + "] " + key + "=" + text + (read ? why : ""));
  return def;
}

int32_t TVxDeskIni::ReadRowWidth(const std::string& section, int n, int32_t def) {
  return ReadRowInteger(section, RowKey("Width", n), def,
                        [](int32_t v) { return v == 1 || v == 3; }, " (a width is 1 or 3)");
}

// Accepts any 32-bit number as a color; only a text that does not parse brings a warning.
int32_t TVxDeskIni::ReadRowColor(const std::string& section, int n, int32_t def) {
  return ReadRowInteger(section, RowKey("Color", n), def, [](int32_t) { return true; }, "");
}

void TVxDeskIni::WriteTrueFalse(const std::string& section, const std::string& key, bool value) {
  ini_->WriteString(section, key, value ? "True" : "False");
}

void TVxDeskIni::WriteYesNo(const std::string& section, const std::string& key, bool value) {
  ini_->WriteString(section, key, value ? "Yes" : "No");
}

void TVxDeskIni::WriteOneZero(const std::string& section, const std::string& key, bool value) {
  ini_->WriteBool(section, key, value);
}

void TVxDeskIni::WriteInteger(const std::string& section, const std::string& key,
                              int32_t value) {
  ini_->WriteInteger(section, key, value);
}

void TVxDeskIni::WriteString(const std::string& section, const std::string& key,
                             const std::string& value) {
  ini_->WriteString(section, key, value);
}

void TVxDeskIni::WriteNumber(const std::string& section, const std::string& key, double value) {
  WriteFloatToIni(*ini_, section, key, value);
}

// Saves the pending writes. An empty result means success; an exception from the file becomes a
// refusal with its reason, so callers handle a failed save as a value, usually through DoneOrTold.
std::optional<TRefusal> TVxDeskIni::Commit() {
  try {
    ini_->UpdateFile();
    return std::nullopt;
  } catch (const std::exception& e) {
    return TRefusal{"Cannot save the tool settings in " + ini_->FileName() + ": " + e.what()};
  }
}

// Shows all warnings gathered since the last call in one message. The readers only collect, so a
// section with several bad rows brings up one box and not one per row.
void TVxDeskIni::ReportWarnings() {
  ReportIniNotices(ini_->FileName());
  if (warnings_.empty()) return;
  std::string text = "These settings in " + GetDeskIniName() +
                     " hold no number they take; their defaults are used:";
  for (const std::string& w : warnings_) text += MessageLineBreak + w;
  // Cleared once the text is built, so that a second call on the same object does not repeat them.
  warnings_.clear();
  ShowMessageBox(text);
}

// Fills the list with rows 1 to rowCount from the keys Rn, Colorn and Widthn. Where defaults is
// null or too short for row n, StandardRatioRow supplies the default text.
void TVxDeskIni::ReadRatioRows(TRatioList& list, const std::string& section,
                               const std::vector<std::string>* defaults, int rowCount) {
  list.Clear();
  for (int n = 1; n <= rowCount; ++n) {
    const int32_t color = ReadRowColor(section, n, 0);
    const int32_t width = ReadRowWidth(section, n, 1);
    const std::string def = defaults && n <= static_cast<int>(defaults->size())
                                ? (*defaults)[static_cast<size_t>(n - 1)]
                                : StandardRatioRow(n);
    // The key is also the row's name, and WriteRatioRows writes each row under its name; this is
    // what takes row "R4" back to the key it came from.
    const std::string key = RowKey("R", n);
    const std::string text = ini_->ReadString(section, key, def);
    auto row = std::make_unique<TRatio>(key, color, width);
    // A text that does not parse is reported and the row takes its default, so the list still has
    // rowCount rows in their fixed positions.
    if (!row->SetFromText(text)) {
      warnings_.push_back("[" + section + "] " + key + "=" + text);
      row->SetFromText(def);
    }
    list.Add(std::move(row));
  }
}

// The counterpart of ReadRatioRows for price-by-time rows. The result of SetFromText is not looked
// at because it is true in every case; a bad text becomes 1 without a warning.
void TVxDeskIni::ReadGannRows(TRatioList& list, const std::string& section, int rowCount) {
  list.Clear();
  const auto& defaults = GannDefaultRows();
  for (int n = 1; n <= rowCount; ++n) {
    const int32_t color = ReadRowColor(section, n, 0);
    const int32_t width = ReadRowWidth(section, n, 1);
    const std::string key = RowKey("R", n);
    const std::string def =
        n <= static_cast<int>(defaults.size()) ? defaults[static_cast<size_t>(n - 1)] : "0,1x0";
    auto row = std::make_unique<TGannRatio>(key, color, width);
    row->SetFromText(ini_->ReadString(section, key, def));
    list.Add(std::move(row));
  }
}

// Reads as many rows as defaults has, 36 for both count tables, and treats bad texts as
// ReadRatioRows does.
void TVxDeskIni::ReadCountRows(TCountsList& list, const std::string& section,
                               const std::vector<std::string>& defaults) {
  list.Clear();
  for (int n = 1; n <= static_cast<int>(defaults.size()); ++n) {
    const int32_t color = ReadRowColor(section, n, 0);
    const int32_t width = ReadRowWidth(section, n, 1);
    const std::string key = RowKey("R", n);
    const std::string& def = defaults[static_cast<size_t>(n - 1)];
    const std::string text = ini_->ReadString(section, key, def);
    TCount row(key, color, width);
    if (!row.SetFromText(text)) {
      warnings_.push_back("[" + section + "] " + key + "=" + text);
      row.SetFromText(def);
    }
    list.Add(std::move(row));
  }
}

void TVxDeskIni::ReadRatioList(TRatioList& list, const std::string& section) {
  // Five rows, whose defaults run from 0.382 to 1.618.
  ReadRatioRows(list, section, nullptr, 5);
  ReadFields(section, list, RatioListFields());
}

void TVxDeskIni::ReadFibPriceRatios(TRatioList& list, const std::string& section,
                                    const std::vector<std::string>* defaults, int rowCount) {
  // Rows first, then fields: ReadRatioRows clears the list before it fills it. The other readers
  // keep the same order.
  ReadRatioRows(list, section, defaults, rowCount);
  ReadFields(section, list, FibPriceFields());
}

void TVxDeskIni::ReadTime2Ratios(TRatioList& list) {
  ReadRatioRows(list, kTime2Section, nullptr, 18);
  ReadFields(kTime2Section, list, Time2Fields());
}

void TVxDeskIni::ReadTime3Ratios(TRatioList& list) {
  ReadRatioRows(list, kTime3Section, nullptr, 18);
  ReadFields(kTime3Section, list, Time3Fields());
}

void TVxDeskIni::ReadCT2Ratios(TRatioList& list) {
  ReadRatioRows(list, "CT2Ratios", nullptr, 18);
  ReadFields("CT2Ratios", list, CT2Fields());
}

void TVxDeskIni::ReadGannOptions(TRatioList& list) {
  ReadGannRows(list, "GannOptions", 18);
  ReadFields("GannOptions", list, GannFields());
}

void TVxDeskIni::ReadPTSquareOptions(TRatioList& list) {
  // This section is read for its fields alone, so the list ends up without rows.
  list.Clear();
  ReadFields("PTSquareOptions", list, PTSquareFields());
}

void TVxDeskIni::ReadPricePctRatios(TRatioList& list) {
  ReadRatioRows(list, "PricePctRatios", &PricePercentDefaultRows(), 12);
  ReadFields("PricePctRatios", list, PricePctFields());
}

void TVxDeskIni::ReadRetAngleRatios(TRatioList& list) {
  ReadRatioRows(list, "RetAngleRatios", &RangeAngleDefaultRows(), 12);
  ReadFields("RetAngleRatios", list, RetAngleFields());
}

namespace {

// Writes the flag and number of each row under its name, such as R1=1,13. Colors and widths are
// not part of the row text and are not written here.
void WriteCountRows(TVxDeskIni& ini, const TCountsList& list, const std::string& s) {
  for (int i = 0; i < list.Count(); ++i)
    ini.WriteString(s, list.Names(i), FormatCountItem(list.Items(i)));
}

}  // namespace

void TVxDeskIni::ReadCDTimeCounts(TCountsList& list) {
  ReadCountRows(list, "CDTimeCounts", TimeCountDefaultRows());
  ReadFields("CDTimeCounts", list, CDTimeCountFields());
}

void TVxDeskIni::ReadTDTimeCounts(TCountsList& list) {
  ReadCountRows(list, "TDTimeCounts", TimeCountDefaultRows());
  ReadFields("TDTimeCounts", list, TDTimeCountFields());
}

void TVxDeskIni::ReadPriceCounts(TCountsList& list) {
  ReadCountRows(list, "PriceCounts", PriceCountDefaultRows());
  ReadFields("PriceCounts", list, PriceCountFields());
}

// Stores flag and value of each row with three decimals; finer digits held in memory do not reach
// the file.
void TVxDeskIni::WriteRatioRows(const TRatioList& list, const std::string& section) {
  for (int i = 0; i < list.Count(); ++i)
    WriteString(section, list.Names(i), FormatRatioItem(list.Items(i)));
}

void TVxDeskIni::WriteCDTimeCounts(const TCountsList& list) {
  WriteCountRows(*this, list, "CDTimeCounts");
  WriteFields("CDTimeCounts", list, CDTimeCountFields());
}

void TVxDeskIni::WriteTDTimeCounts(const TCountsList& list) {
  WriteCountRows(*this, list, "TDTimeCounts");
  WriteFields("TDTimeCounts", list, TDTimeCountFields());
}

void TVxDeskIni::WritePriceCounts(const TCountsList& list) {
  WriteCountRows(*this, list, "PriceCounts");
  WriteFields("PriceCounts", list, PriceCountFields());
}

// Writes the fields only. SaveToSection calls WriteRatioRows as well when the rows are to be
// stored too.
void TVxDeskIni::WriteFibPriceRatios(const TRatioList& list, const std::string& s) {
  WriteFields(s, list, FibPriceFields());
}

void TVxDeskIni::WriteTime2Ratios(const TRatioList& list) {
  WriteRatioRows(list, kTime2Section);
  WriteFields(kTime2Section, list, Time2Fields());
}

void TVxDeskIni::WriteTime3Ratios(const TRatioList& list) {
  WriteRatioRows(list, kTime3Section);
  WriteFields(kTime3Section, list, Time3Fields());
}

void TVxDeskIni::WriteGannOptions(const TRatioList& list) {
  WriteFields("GannOptions", list, GannFields());
}

void TVxDeskIni::WritePricePctRatios(const TRatioList& list) {
  WriteRatioRows(list, "PricePctRatios");
  WriteFields("PricePctRatios", list, PricePctFields());
}

void TVxDeskIni::WritePTSquareOptions(const TRatioList& list) {
  WriteFields("PTSquareOptions", list, PTSquareFields());
}

void TVxDeskIni::WriteRetAngleRatios(const TRatioList& list) {
  WriteRatioRows(list, "RetAngleRatios");
  WriteFields("RetAngleRatios", list, RetAngleFields());
}

// ---- Lists: constructors and saves ----

// The saves of the lists a constructor read (Vxdesk.h): against what the file holds then.
struct TDeskListSaves {
  static void Keep(TRatioList& list, std::shared_ptr<vx::IniFile> file,
                   std::function<void(TVxDeskIni&, TRatioList&)> read);
  static void Keep(TCountsList& list, std::shared_ptr<vx::IniFile> file,
                   std::function<void(TVxDeskIni&, TCountsList&)> read);
  // Write writes the list's keys: (TVxDeskIni&, const List&).
  template <class List, class Write>
  static bool Save(const List& list, Write write);
};

namespace {

// Reads a list with one reader on a fresh file and reports what did not read; the list keeps
// the file as read and the reader for its saves.
template <class List>
List ReadList(std::function<void(TVxDeskIni&, List&)> read) {
  // The file object is opened here and handed on to the list, so the list's picture of the file
  // dates from this moment, and later saves measure changes against it.
  List list;
  TVxDeskIni ini;
  read(ini, list);
  ini.ReportWarnings();
  // Comes last because it moves the reader away; the call to read above still needs it.
  TDeskListSaves::Keep(list, ini.File(), std::move(read));
  return list;
}

// Opens the file, lets write set its keys and commits, without comparing against what others
// stored meanwhile. The result is false when the commit was refused.
template <class Write>
bool Save(Write write) {
  TVxDeskIni ini;
  write(ini);
  return DoneOrTold(ini.Commit());
}

// A key of the file as a writer wrote it.
struct TWrittenKey {
  std::string Section, Key, Value;
};

// The keys a writer writes, in order, the last value of each.
std::vector<TWrittenKey> WrittenKeys(const std::function<void(TVxDeskIni&)>& write) {
  // Lets the writer run on an object of its own and takes the result from its pending changes.
  // This gives the exact texts a save would store without touching the file.
  TVxDeskIni scratch;  // never committed
  write(scratch);
  std::vector<TWrittenKey> keys;
  // Replaces the value of a key written twice but keeps its first position, so each key appears
  // once in the result.
  auto put = [&keys](const std::string& section, const std::string& key, const std::string& v) {
    for (TWrittenKey& k : keys)
      if (k.Section == section && k.Key == key) {
        k.Value = v;
        return;
      }
    keys.push_back({section, key, v});
  };
  // Writers may set keys singly or many at once; both forms are flattened into the same list, and
  // other kinds of change are passed over.
  for (const vx::IniFile::Change& c : scratch.Ini().PendingChanges()) {
    if (c.What == vx::IniFile::Change::Set) put(c.Section, c.Key, c.Value);
    if (c.What == vx::IniFile::Change::SetMany)
      for (const auto& [key, value] : c.Values) put(c.Section, key, value);
  }
  return keys;
}

// An empty result means that side did not write the key at all. It compares unequal to any text,
// so such a key counts as changed.
std::optional<std::string> ValueOf(const std::vector<TWrittenKey>& keys, const TWrittenKey& k) {
  for (const TWrittenKey& w : keys)
    if (w.Section == k.Section && w.Key == k.Key) return w.Value;
  return std::nullopt;
}

}  // namespace

void TDeskListSaves::Keep(TRatioList& list, std::shared_ptr<vx::IniFile> file,
                          std::function<void(TVxDeskIni&, TRatioList&)> read) {
  list.read_ = std::move(file);
  list.reader_ = std::move(read);
}

void TDeskListSaves::Keep(TCountsList& list, std::shared_ptr<vx::IniFile> file,
                          std::function<void(TVxDeskIni&, TCountsList&)> read) {
  list.read_ = std::move(file);
  list.reader_ = std::move(read);
}

// Saves a list by comparing three states key by key: what it read, what it holds now, and what the
// file holds now. Keys changed only by the list are written, keys changed only by another program
// are left alone, and a key both changed to different values stops the whole save.
template <class List, class Write>
bool TDeskListSaves::Save(const List& list, Write write) {
  // A list that was not built by ReadList has nothing to compare with and is written as it is. The
  // vx:: is needed because plain Save would find this member function first.
  if (!list.read_ || !list.reader_) return vx::Save([&](TVxDeskIni& i) { write(i, list); });
  // Read, compared and written under the file's lock, as what is stored at that moment.
  TDeskFileLock lock;
  // Opened after the lock is taken, so it holds the state no other holder of the lock can change
  // until this function returns.
  TVxDeskIni now;
  List base, stored;
  {
    // Reads the list's starting state again from the file object it kept. Its warnings are not
    // shown, as ReadList already reported them.
    TVxDeskIni was(list.read_);
    list.reader_(was, base);
  }
  list.reader_(now, stored);
  // Each side as the list's own writer writes it, so a value only written another way is no
  // change.
  const auto keysOf = [&write](const List& l) {
    // The same writer produces all three key lists, so formatting cannot look like a change: a
    // stored "1,0.6180" and the list's "1,0.618" both come out as "1,0.618".
    return WrittenKeys([&](TVxDeskIni& i) { write(i, l); });
  };
  const std::vector<TWrittenKey> was = keysOf(base), ours = keysOf(list), is = keysOf(stored);
  for (const TWrittenKey& k : ours) {
    const std::optional<std::string> read = ValueOf(was, k), value = ValueOf(is, k);
    // Example with "0,0.618" as read: the user switches the row on, so ours is "1,0.618" and mine
    // is true. If the file still holds "0,0.618", theirs is false and the key is written. If the
    // file holds "0,0.620" instead, both are true and the values differ, which is a conflict.
    const bool mine = k.Value != read, theirs = value != read;
    // Equal changes on both sides are no conflict. The return leaves now uncommitted, so keys
    // already set in earlier rounds are dropped and the file stays as it was.
    if (mine && theirs && k.Value != value)
      return DoneOrTold(
          TRefusal{ChangedElsewhereText("The section [" + k.Section + "] of " + GetDeskIniName())});
    // A key another program changed that the list did not stays as that program left it.
    if (mine || !theirs) now.WriteString(k.Section, k.Key, k.Value);
  }
  // On failure the list's kept state is not moved forward, so a second try compares against the
  // same starting point and still sees the user's changes.
  if (!DoneOrTold(now.Commit())) return false;
  // What this save left is what the list reads as its own from now on; a key another program
  // changed that the list did not is still not the list's.
  for (const TWrittenKey& k : ours) list.read_->WriteString(k.Section, k.Key, k.Value);
  return true;
}

TRatioList::~TRatioList() = default;
// The move takes the kept file and reader along with the rows, so a list returned or moved
// elsewhere can still compare when it is saved.
TRatioList::TRatioList(TRatioList&&) noexcept = default;
TRatioList& TRatioList::operator=(TRatioList&&) noexcept = default;

TRatioList TRatioList::CreateFibTimeAutoHHLL() {
  return ReadList<TRatioList>(
      [](TVxDeskIni& i, TRatioList& l) { i.ReadRatioList(l, "FibTimeAutoHHLLRatios"); });
}

TRatioList TRatioList::CreateFibTimeAutoRET() {
  return ReadList<TRatioList>(
      [](TVxDeskIni& i, TRatioList& l) { i.ReadRatioList(l, "FibTimeAutoRETRatios"); });
}

TRatioList TRatioList::CreateFibTimeAutoAPP() {
  return ReadList<TRatioList>(
      [](TVxDeskIni& i, TRatioList& l) { i.ReadRatioList(l, "FibTimeAutoAPPRatios"); });
}

TRatioList TRatioList::CreateTime2() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadTime2Ratios(l); });
}

TRatioList TRatioList::CreateTime3() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadTime3Ratios(l); });
}

TRatioList TRatioList::CreateCT2() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadCT2Ratios(l); });
}

// The section is captured by value because the reader outlives this call: it is stored in the list
// and runs twice more in each save.
TRatioList TRatioList::CreateFibPrice(const std::string& section) {
  return ReadList<TRatioList>([section](TVxDeskIni& i, TRatioList& l) {
    i.ReadFibPriceRatios(l, section, &FibPriceDefaultRows(), 16);
  });
}

TRatioList TRatioList::CreateFibPriceFrom0236(const std::string& section) {
  return ReadList<TRatioList>([section](TVxDeskIni& i, TRatioList& l) {
    i.ReadFibPriceRatios(l, section, &FibPriceFrom0236DefaultRows(), 16);
  });
}

TRatioList TRatioList::CreateGann() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadGannOptions(l); });
}

TRatioList TRatioList::CreatePTSquare() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadPTSquareOptions(l); });
}

TRatioList TRatioList::CreatePricePct() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadPricePctRatios(l); });
}

TRatioList TRatioList::CreateRetAngle() {
  return ReadList<TRatioList>([](TVxDeskIni& i, TRatioList& l) { i.ReadRetAngleRatios(l); });
}

// Reads rows alone, with StandardRatioRow defaults and no fields.
TRatioList TRatioList::CreateRows(const std::string& section, int rowCount) {
  return ReadList<TRatioList>([section, rowCount](TVxDeskIni& i, TRatioList& l) {
    i.ReadRatioRows(l, section, nullptr, rowCount);
  });
}

TRatioList TRatioList::CreatePTSquareAngles() { return CreateRows("PTSquareAngleRatios", 12); }

// Belongs with CreateTime2. The comparison uses the reader the list was created with, so another
// program's change is noticed only if that reader reads the same section this writer writes.
bool TRatioList::SaveTime2() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TRatioList& l) { i.WriteTime2Ratios(l); });
}

bool TRatioList::SaveTime3() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TRatioList& l) { i.WriteTime3Ratios(l); });
}

// Stores the fields of the section and leaves the row texts untouched, as do the other FibPrice
// saves except SaveToSection.
bool TRatioList::SaveFibPriceApp() const {
  return TDeskListSaves::Save(*this, [](TVxDeskIni& i, const TRatioList& l) {
    i.WriteFibPriceRatios(l, kFibPriceAppSection);
  });
}

bool TRatioList::SaveAutoFibPriceApp() const {
  return TDeskListSaves::Save(*this, [](TVxDeskIni& i, const TRatioList& l) {
    i.WriteFibPriceRatios(l, kAutoFibPriceAppSection);
  });
}

bool TRatioList::SaveFibPriceExp() const {
  return TDeskListSaves::Save(*this, [](TVxDeskIni& i, const TRatioList& l) {
    i.WriteFibPriceRatios(l, kFibPriceExpSection);
  });
}

bool TRatioList::SaveFibPriceRet() const {
  return TDeskListSaves::Save(*this, [](TVxDeskIni& i, const TRatioList& l) {
    i.WriteFibPriceRatios(l, kFibPriceRetSection);
  });
}

bool TRatioList::SaveAutoFibPriceRet() const {
  return TDeskListSaves::Save(*this, [](TVxDeskIni& i, const TRatioList& l) {
    i.WriteFibPriceRatios(l, kAutoFibPriceRetSection);
  });
}

// Stores fields and rows together. The section should be the one the list was created from, since
// the check for foreign changes reads that one.
bool TRatioList::SaveToSection(const std::string& section) const {
  return TDeskListSaves::Save(*this, [section](TVxDeskIni& i, const TRatioList& l) {
    i.WriteFibPriceRatios(l, section);
    i.WriteRatioRows(l, section);
  });
}

bool TRatioList::SaveGann() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TRatioList& l) { i.WriteGannOptions(l); });
}

bool TRatioList::SavePTSquare() const {
  return TDeskListSaves::Save(
      *this, [](TVxDeskIni& i, const TRatioList& l) { i.WritePTSquareOptions(l); });
}

bool TRatioList::SavePricePct() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TRatioList& l) { i.WritePricePctRatios(l); });
}

bool TRatioList::SaveRetAngle() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TRatioList& l) { i.WriteRetAngleRatios(l); });
}

TCountsList TCountsList::CreateCDTimeCounts() {
  return ReadList<TCountsList>([](TVxDeskIni& i, TCountsList& l) { i.ReadCDTimeCounts(l); });
}

TCountsList TCountsList::CreatePriceCounts() {
  return ReadList<TCountsList>([](TVxDeskIni& i, TCountsList& l) { i.ReadPriceCounts(l); });
}

TCountsList TCountsList::CreateTDTimeCounts() {
  return ReadList<TCountsList>([](TVxDeskIni& i, TCountsList& l) { i.ReadTDTimeCounts(l); });
}

bool TCountsList::SaveCDTimeCounts() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TCountsList& l) { i.WriteCDTimeCounts(l); });
}

bool TCountsList::SavePriceCounts() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TCountsList& l) { i.WritePriceCounts(l); });
}

bool TCountsList::SaveTDTimeCounts() const {
  return TDeskListSaves::Save(*this,
                              [](TVxDeskIni& i, const TCountsList& l) { i.WriteTDTimeCounts(l); });
}

// ---- Andrews and Babson ----

TAndrewsOptions::TAndrewsOptions() {
  // One ini object serves rows and fields, so their warnings appear in a single message. Of the
  // ten rows, the last two both default to 4.236.
  TVxDeskIni ini;
  ini.ReadRatioRows(*this, "AndrewsOptions", nullptr, 10);
  ini.ReadFields("AndrewsOptions", *this, AndrewsFields());
  ini.ReportWarnings();
}

// Hands over the fields of AndrewsFields; the ratio rows are not part of this save.
bool TAndrewsOptions::Save() const {
  return SaveDeskRecord("AndrewsOptions", *this, AndrewsFields());
}

TBabsonOptions::TBabsonOptions() {
  TVxDeskIni ini;
  ini.ReadRatioRows(*this, "BabsonOptions", nullptr, 10);
  ini.ReadFields("BabsonOptions", *this, BabsonFields());
  ini.ReportWarnings();
}

bool TBabsonOptions::Save() const { return SaveDeskRecord("BabsonOptions", *this, BabsonFields()); }

// ---- Option records ----

TDateFileOptions::TDateFileOptions() { ReadDeskRecord("DateFileOptions", *this, Fields()); }
bool TDateFileOptions::Save() const { return SaveDeskRecord("DateFileOptions", *this, Fields()); }

TBarLabelOptions::TBarLabelOptions() { ReadDeskRecord("BarLabelOptions", *this, Fields()); }
bool TBarLabelOptions::Save() const { return SaveDeskRecord("BarLabelOptions", *this, Fields()); }

TParallelOptions::TParallelOptions() { ReadDeskRecord("ParallelOptions", *this, Fields()); }
bool TParallelOptions::Save() const { return SaveDeskRecord("ParallelOptions", *this, Fields()); }

TRegressionOptions::TRegressionOptions() { ReadDeskRecord("RegressionOptions", *this, Fields()); }
bool TRegressionOptions::Save() const {
  return SaveDeskRecord("RegressionOptions", *this, Fields());
}

TTrendOptions::TTrendOptions() { ReadDeskRecord("TrendOptions", *this, Fields()); }
bool TTrendOptions::Save() const { return SaveDeskRecord("TrendOptions", *this, Fields()); }

TCycleAccordionOptions::TCycleAccordionOptions() {
  ReadDeskRecord("CycleAccordion", *this, Fields());
}
bool TCycleAccordionOptions::Save() const {
  return SaveDeskRecord("CycleAccordion", *this, Fields());
}

TLastDayProjectionOptions::TLastDayProjectionOptions() {
  ReadDeskRecord("Last Day Projection", *this, Fields());
}
// Reads from a file the caller already has open instead of the desk file, with the same section
// and fields as the default constructor.
TLastDayProjectionOptions::TLastDayProjectionOptions(const IniFile& ini) {
  ReadIniFields(ini, "Last Day Projection", *this, Fields());
}
bool TLastDayProjectionOptions::Save() const {
  return SaveDeskRecord("Last Day Projection", *this, Fields());
}

TDailyPivotLevelsOptions::TDailyPivotLevelsOptions() {
  ReadDeskRecord("Daily Pivot Levels", *this, Fields());
}
TDailyPivotLevelsOptions::TDailyPivotLevelsOptions(const IniFile& ini) {
  ReadIniFields(ini, "Daily Pivot Levels", *this, Fields());
}
bool TDailyPivotLevelsOptions::Save() const {
  return SaveDeskRecord("Daily Pivot Levels", *this, Fields());
}

TFastFibTimeOptions::TFastFibTimeOptions() {
  ReadDeskRecord("FibTimeAutoHHLLRatios", *this, Fields());
}
// The line color goes to two further sections besides the record's own, and all the writes leave
// in one commit.
bool TFastFibTimeOptions::Save() const {
  TVxDeskIni ini;
  ini.WriteFields("FibTimeAutoHHLLRatios", *this, Fields());
  for (const char* section : {"FibTimeAutoRetRatios", "FibTimeAutoAPPRatios"})
    ini.WriteInteger(section, "Line Color", LineColor);
  return DoneOrTold(ini.Commit());
}

// ---- Free functions ----

std::string FormatRatioItem(const TRatio& ratio) {
  // The inverse of TRatio::SetFromText: an enabled 0.618 gives "1,0.618". ValueText reads back ten
  // characters, which 999999.999 just fills.
  return std::string(ratio.Enabled ? "1," : "0,") + ThreeDecimals(ratio.Value);
}

std::string FormatCountItem(const TCount& count) {
  // The inverse of TCount::SetFromText. The largest count, 2147483647, exactly fills the ten
  // characters ValueText reads back.
  return std::string(count.Enabled ? "1," : "0,") + std::to_string(count.Count);
}

// Opens the file for this one value and shows a warning at once if the stored text is no number.
double ReadDeskFloat(const std::string& section, const std::string& key, double def) {
  TVxDeskIni ini;
  const double v = ini.ReadNumber(section, key, def);
  ini.ReportWarnings();
  return v;
}

bool WriteDeskFloat(const std::string& section, const std::string& key, double value) {
  return vx::Save([&](TVxDeskIni& i) { i.WriteNumber(section, key, value); });
}

std::string ReadCurrentSetName(const std::string& section) {
  return ReadIniString(GetDeskIniName(), section, "CurrentSet", "No Set");
}

// Opens the file once for all sections. An empty section name gives an empty entry, so result i
// still belongs to sections[i].
std::vector<std::string> ReadCurrentSetNames(const std::vector<std::string>& sections) {
  const vx::IniFile ini(RootPath(GetDeskIniName()));
  std::vector<std::string> names;
  names.reserve(sections.size());
  for (const std::string& section : sections)
    names.push_back(section.empty() ? std::string()
                                    : ini.ReadString(section, "CurrentSet", "No Set"));
  return names;
}

std::string ReadAutoAppSetName() { return ReadCurrentSetName("AUTOFibPriceAppRatios"); }
std::string ReadAutoRetSetName() { return ReadCurrentSetName("AutoFibPriceRetRatios"); }
std::string ReadAutoExpSetName() { return ReadCurrentSetName("AutoFibPriceExpRatios"); }

void CheckRatioBoxes(std::span<TRatioBox> boxes, std::span<const float> ratios) {
  for (TRatioBox& box : boxes) {
    // Cleared first, so a box left checked by an earlier call does not stay so when its ratio is
    // gone or its caption is no number.
    box.Checked = false;
    double v;
    if (!TryStrToFloatAnySep(box.Caption, v)) continue;
    // Compared with a tolerance because a float cannot hold most decimal fractions exactly: 0.618
    // is off by a tiny amount from the double parsed out of the caption. 0.6185 would still check
    // a "0.618" box, while 0.620 would not.
    for (float r : ratios)
      if (std::fabs(static_cast<double>(r) - v) < 0.001) box.Checked = true;
  }
}

}  // namespace vx
