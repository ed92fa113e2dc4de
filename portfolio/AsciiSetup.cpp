#include "portfolio/AsciiSetup.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "marketdata/include/TextFormats.h"
#include "marketdata/include/TextKeys.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "portfolio/PortfolioSettings.h"

namespace vx {

namespace {

std::string Replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool IsItem(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::string Line(const char* key, const std::string& value) {
  std::string k = key;
  k.resize(std::max<std::size_t>(k.size(), 8), ' ');
  // A value kept as read may end in a carriage return, which the end of a line would lose: a
  // blank after it ends the value there instead.
  return k + " = " + value + (!value.empty() && value.back() == '\r' ? " " : "");
}

std::string DelimiterValue(const std::string& name) {
  if (name == "Comma") return ",";
  if (name == "Semicolon") return ";";
  return "_";
}

std::string CfOf(const std::string& name) {
  for (const TPriceFormatRec& f : AsciiPriceFormats())
    if (name == f.Name) return f.Cf;
  return "4";
}

int NumberOf(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (...) {
    return 0;
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const std::vector<std::string>& AsciiDateFormats() {
  static const std::vector<std::string> list{"YYMMDD",     "CCYYMMDD", "MMDDYY",     "MMDDCCYY",
                                             "DDMMYY",     "DDMMCCYY", "YY/MM/DD",   "CCYY/MM/DD",
                                             "MM/DD/YY",   "MM/DD/CCYY", "DD/MM/YY", "DD/MM/CCYY"};
  return list;
}

const std::vector<std::string>& AsciiTimeFormats() {
  static const std::vector<std::string> list{"HHMM", "HH:MM", "HH:MM:SS", "HHMMSS"};
  return list;
}

const std::vector<std::string>& AsciiDelimiters() {
  static const std::vector<std::string> list{"Spaces", "Comma", "Semicolon"};
  return list;
}

const std::vector<TPriceFormatRec>& AsciiPriceFormats() {
  // Prices in steps of a thousand have the code 1000 of the chart data model, apart from the
  // hundreds' 100.
  static const std::vector<TPriceFormatRec> list{
      {"0.0000", "4"}, {"0.000", "3"},  {"0.00", "2"},   {"0.0", "1"},      {"0", "0"},
      {"1/2", "-1"},   {"1/4", "-2"},   {"1/8", "-3"},   {"1/16", "-4"},    {"1/32", "-5"},
      {"1/64", "-6"},  {"1/128", "-7"}, {"1/256", "-8"}, {"hundreds", "100"}, {"thousands", "1000"}};
  return list;
}

namespace {

// The key of each field's line, padded to the line's key width when written.
constexpr const char* kFieldKeys[afFieldCount] = {"delimit",  "skip",     "dt",  "ti",  "op",
                                                  "hi",       "lo",       "cl",  "vol", "oi",
                                                  "dtformat", "tiformat", "ext", "cf"};
constexpr const char* kFormatCodeKey = "FormatCode";  // a second name of "cf"

int TAsciiChoices::*const kNumberFields[] = {
    &TAsciiChoices::Skip,  &TAsciiChoices::Date,   &TAsciiChoices::Time,
    &TAsciiChoices::Open,  &TAsciiChoices::High,   &TAsciiChoices::Low,
    &TAsciiChoices::Close, &TAsciiChoices::Volume, &TAsciiChoices::OpenInt};

// The choice the dialog holds for a field, as a text to tell whether it changed.
std::string ChoiceOf(const TAsciiChoices& c, int field) {
  if (field >= afSkip && field <= afOpenInt)
    return std::to_string(c.*kNumberFields[field - afSkip]);
  switch (field) {
    case afDelimiter:
      return Trimmed(c.Delimiter);
    case afDateFormat:
      return Trimmed(c.DateFormat);
    case afTimeFormat:
      return Trimmed(c.TimeFormat);
    case afExtension:
      return c.Extension;
    default:
      return Trimmed(c.PriceFormat);
  }
}

// The value a field's choice writes.
std::string ValueOf(const TAsciiChoices& c, int field) {
  switch (field) {
    case afDelimiter:
      return DelimiterValue(Trimmed(c.Delimiter));
    case afDateFormat: {
      std::string date = Trimmed(c.DateFormat);
      if (!IsItem(AsciiDateFormats(), date)) date = kDefaultAsciiDateFormat;
      return Replaced(date, '/', '_');
    }
    case afTimeFormat: {
      std::string time = Trimmed(c.TimeFormat);
      if (!IsItem(AsciiTimeFormats(), time)) time.clear();
      return Replaced(time, ':', '_');
    }
    case afExtension:
      return c.Extension;
    case afPriceFormat:
      return CfOf(Trimmed(c.PriceFormat));
    default:
      return ChoiceOf(c, field);
  }
}

bool IsFormatCodeLine(const std::string& line) {
  std::string_view key, value;
  return mkt::SplitKeyLine(line, key, value) && SameTextAscii(key, kFormatCodeKey);
}

// A kept line the reader takes a value from: a key with no field of the dialog before the
// reader stops. The other kept lines change nothing the reader reads.
bool TakenByReader(const std::vector<std::string>& lines, std::size_t i) {
  if (i >= mkt::AppliedLineCount(lines)) return false;
  std::string_view key, value;
  mkt::SplitKeyLine(lines[i], key, value);
  return SameTextAscii(key, "min") || SameTextAscii(key, "ticks") ||
         SameTextAscii(key, kFormatCodeKey);
}

// Kept lines without the "FormatCode" lines the reader applies: a price format chosen replaces
// the code they give.
std::vector<std::string> WithoutFormatCode(const std::vector<std::string>& lines) {
  std::vector<std::string> left;
  const std::size_t applied = mkt::AppliedLineCount(lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i >= applied || !IsFormatCodeLine(lines[i])) left.push_back(lines[i]);
  return left;
}

}  // namespace

bool TAsciiKept::Empty() const {
  return Lines.empty() && std::none_of(std::begin(Values), std::end(Values),
                                       [](const auto& v) { return v.has_value(); });
}

std::vector<std::string> DescriptorLines(const TAsciiChoices& c, const TAsciiKept& Kept) {
  std::vector<std::string> lines;
  for (int f = 0; f < afFieldCount; ++f) {
    const bool asShown = ChoiceOf(c, f) == ChoiceOf(Kept.Shown, f);
    lines.push_back(
        Line(kFieldKeys[f], Kept.Values[f] && asShown ? Kept.Values[f]->Value : ValueOf(c, f)));
  }
  const bool priceAsShown = ChoiceOf(c, afPriceFormat) == ChoiceOf(Kept.Shown, afPriceFormat);
  for (const std::string& line : priceAsShown ? Kept.Lines : WithoutFormatCode(Kept.Lines))
    lines.push_back(line);
  return lines;
}

std::string DescriptorText(const TAsciiChoices& Choices, const TAsciiKept& Kept) {
  std::string text;
  for (const std::string& line : DescriptorLines(Choices, Kept)) text += line + "\r\n";
  return text;
}

void SetField(TAsciiKept& Kept, TAsciiField Field) {
  if (Field < 0 || Field >= afFieldCount) return;
  Kept.Values[Field].reset();
  if (Field == afPriceFormat) Kept.Lines = WithoutFormatCode(Kept.Lines);
}

namespace {

// Where the dialog would show a field's value, for the message that says it cannot.
std::string NoChoiceOf(int field) {
  switch (field) {
    case afDelimiter:
      return "not a choice of 8. Delimiter";
    case afSkip:
      return "7. Skip shows 0 to " + std::to_string(kAsciiNumberMax);
    case afDateFormat:
      return "not a choice of 4. Date Format";
    case afTimeFormat:
      return "not a choice of 5. Time Format";
    case afExtension:
      return "3. Extension cannot show it";
    case afPriceFormat:
      return "not a choice of 6. Price Display Format";
    default:
      return "9. Column position shows 0 to " + std::to_string(kAsciiNumberMax);
  }
}

std::string KeyValue(const std::string& line) {
  std::string_view key, value;
  mkt::SplitKeyLine(line, key, value);
  return std::string(key) + " = " + std::string(value);
}

// Each key and value kept, with why it is.
std::vector<std::string> KeptItems(const TAsciiKept& k, bool withReasons) {
  std::vector<std::string> items;
  for (int f = 0; f < afFieldCount; ++f) {
    if (!k.Values[f]) continue;
    const TAsciiKeptValue& v = *k.Values[f];
    if (SameTextAscii(v.Key, kFormatCodeKey)) continue;  // its own line is listed below
    std::string item =
        v.Key.empty() ? std::string(kFieldKeys[f]) + " not given" : v.Key + " = " + v.Value;
    if (withReasons) {
      std::string reason = NoChoiceOf(f);
      // The lists show an item all the same: say which, lest it be taken for what is written.
      if (f == afDelimiter) reason += ", which shows " + k.Shown.Delimiter;
      if (f == afPriceFormat) reason += ", which shows " + k.Shown.PriceFormat;
      if (v.Key.empty() && f == afPriceFormat) reason = "the prices set the format; " + reason;
      item += "  (" + reason + ")";
    }
    items.push_back(item);
  }
  std::size_t others = 0;
  for (std::size_t i = 0; i < k.Lines.size(); ++i) {
    if (!TakenByReader(k.Lines, i)) {
      ++others;
      continue;
    }
    std::string item = KeyValue(k.Lines[i]);
    if (withReasons)
      item += IsFormatCodeLine(k.Lines[i]) ? "  (a second name of cf: 6. Price Display Format)"
                                           : "  (no field)";
    items.push_back(item);
  }
  // The lines the reader takes nothing from go unnamed where the reasons are given: they change
  // nothing it reads. A list of what a file holds counts them.
  if (!withReasons && others > 0)
    items.push_back(std::to_string(others) + (others == 1 ? " other line" : " other lines"));
  return items;
}

// What Kept keeps, on one line.
std::string KeptList(const TAsciiKept& k) {
  std::string items;
  for (const std::string& item : KeptItems(k, false)) items += (items.empty() ? "" : ", ") + item;
  return items;
}

}  // namespace

std::string KeptMessage(const TAsciiKept& Kept) {
  const std::vector<std::string> items = KeptItems(Kept, true);
  if (items.empty()) return {};
  std::string text = Kept.Path + " holds what ASCII Setup cannot show:";
  for (const std::string& item : items) text += MessageLineBreak + item;
  return text + MessageLineBreak +
         "Save keeps these as written; a field you set writes its own value.";
}

std::string DescriptorFileName(bool SingleFile, const std::string& BaseName) {
  return SingleFile && !BaseName.empty() ? BaseName + ".inf" : "txtinfo.inf";
}

std::string DescriptorPath(const std::string& Folder, const std::string& FileName) {
  return (std::filesystem::path(Folder) / FileName).string();
}

std::string MissingColumns(const TAsciiChoices& Choices) {
  std::string missing;
  if (Choices.Date <= 0) missing = "the Date";
  if (Choices.Close <= 0) missing += std::string(missing.empty() ? "" : " and ") + "the Close";
  if (missing.empty()) return {};
  return "The ASCII setup is not saved: give the column of " + missing +
         " (9. Column position).";
}

bool SameDescriptor(const std::string& A, const std::string& B) {
  namespace fs = std::filesystem;
  if (A.empty() || B.empty()) return false;
  std::error_code ec;
  return fs::equivalent(A, B, ec) ||
         fs::path(A).lexically_normal() == fs::path(B).lexically_normal();
}

bool KeptGoesTo(const TAsciiKept& Kept, const std::string& Path) {
  if (SameDescriptor(Kept.Path, Path)) return true;
  // One file's descriptor takes over the folder's, by which that file was read until now.
  const std::string folders = DescriptorPath(std::filesystem::path(Path).parent_path().string(),
                                             DescriptorFileName(false, ""));
  return SameDescriptor(Kept.Path, folders);
}

std::string SaveDescriptor(const std::string& Path, const TAsciiChoices& Choices,
                           const TAsciiKept& Kept) {
  if (const std::string missing = MissingColumns(Choices); !missing.empty())
    throw std::invalid_argument(missing);
  const bool own = KeptGoesTo(Kept, Path);
  const std::string text = own ? DescriptorText(Choices, Kept) : DescriptorText(Choices);
  WriteFileAtomically(Path, text);
  std::string said;
  const auto say = [&said](const std::string& line) {
    said += (said.empty() ? "" : MessageLineBreak) + line;
  };
  if (!own && !Kept.Empty())
    say(Path + " is written with the values shown: what " + Kept.Path +
        " holds as written stays there (" + KeptList(Kept) + ").");
  const std::string root = RootPath("txtinfo.inf");
  if (SameDescriptor(Path, root)) return said;
  if (text != DescriptorText(Choices)) {
    say(root + " is left as it was: what " + Path + " holds as written belongs to it alone (" +
        KeptList(Kept) + ").");
    return said;
  }
  if (Exists(root)) {
    TAsciiChoices shown;
    TAsciiKept rootKept;
    if (!LoadDescriptor(root, shown, &rootKept)) {
      say(root + " is left as it was: it could not be read.");
      return said;
    }
    if (!rootKept.Empty()) {
      say(root + " is left as it was: it holds what ASCII Setup cannot show (" +
          KeptList(rootKept) + ").");
      return said;
    }
  }
  WriteFileAtomically(root, text);
  return said;
}

void SavedTo(TAsciiKept& Kept, const std::string& Path, const TAsciiChoices& Choices) {
  if (KeptGoesTo(Kept, Path)) {
    Kept.Path = Path;
    return;
  }
  Kept = TAsciiKept();
  Kept.Path = Path;
  Kept.Shown = Choices;
}

std::string UnshownDescriptor(const std::string& Path, const std::string& Shown) {
  if (!Exists(Path) || SameDescriptor(Path, Shown)) return {};
  return Path +
         " is not written over: ASCII Setup did not show it. Choose its place again to see it.";
}

std::string OwnDescriptor(const std::string& Folder, bool SingleFile, const std::string& BaseName) {
  if (Folder.empty()) return {};
  std::vector<std::string> candidates;
  if (SingleFile && !BaseName.empty())
    candidates.push_back(DescriptorPath(Folder, BaseName + ".inf"));
  candidates.push_back(DescriptorPath(Folder, "txtinfo.inf"));
  for (const std::string& c : candidates)
    if (Exists(c)) return c;
  return {};
}

std::string FindDescriptor(const std::string& Folder, bool SingleFile,
                           const std::string& BaseName) {
  namespace fs = std::filesystem;
  if (std::string own = OwnDescriptor(Folder, SingleFile, BaseName); !own.empty()) return own;
  std::vector<std::string> candidates;
  const fs::path parent = fs::path(Folder).lexically_normal().parent_path();
  if (!parent.empty()) candidates.push_back((parent / "txtinfo.inf").string());
  candidates.push_back(RootPath("txtinfo.inf"));
  for (const std::string& c : candidates)
    if (Exists(c)) return c;
  return {};
}

namespace {

// What the reader makes of descriptor lines.
mkt::TextKeys KeysOf(const std::vector<std::string>& lines) {
  mkt::TextKeys keys;
  std::string mask;
  mkt::ApplyDescriptorLines(lines, keys, mask);
  return keys;
}

// The delimiter as the reader splits by it: a set of characters (the end of a line never is one).
std::set<char> DelimiterSet(const std::string& delimit) {
  std::set<char> set(delimit.begin(), delimit.end());
  set.erase('\0');
  return set;
}

bool SameForReader(const mkt::TextKeys& a, const mkt::TextKeys& b, int field) {
  switch (field) {
    case afDelimiter:
      return DelimiterSet(a.Delimit) == DelimiterSet(b.Delimit);
    case afSkip:
      return a.Skip == b.Skip;
    case afDateFormat:
      return a.DtFormat == b.DtFormat;
    case afTimeFormat:
      return a.TiFormat == b.TiFormat;
    case afExtension:
      return a.Ext == b.Ext;
    case afPriceFormat:
      return a.Cf == b.Cf;
    default:
      return a.Column[field - afDate] == b.Column[field - afDate];
  }
}

bool SetsField(std::string_view key, int field) {
  return SameTextAscii(key, kFieldKeys[field]) ||
         (field == afPriceFormat && SameTextAscii(key, kFormatCodeKey));
}

// The value the reader took for a field: that of its last line, or none given ("cf" then writes
// the reader's own "not given", so that the format still follows the prices).
TAsciiKeptValue ReadValue(const std::vector<std::string>& lines, int field) {
  TAsciiKeptValue read;
  if (field == afPriceFormat) read.Value = std::to_string(mkt::kFormatNotGiven);
  for (const std::string& line : lines) {
    std::string_view key, value;
    if (!mkt::SplitKeyLine(line, key, value) || !SetsField(key, field)) continue;
    // An extension with a path in it is not taken.
    if (field == afExtension && value.find_first_of("/\\") != std::string_view::npos) continue;
    read = {std::string(key), std::string(value)};
  }
  return read;
}

// A line the 14 lines stand for: one of a field's key, a "FormatCode" only when no "cf" after it
// replaced it.
bool WrittenByField(const std::vector<std::string>& lines, std::size_t i) {
  std::string_view key, value;
  mkt::SplitKeyLine(lines[i], key, value);
  if (SameTextAscii(key, kFormatCodeKey))
    return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end(),
                       [](const std::string& later) {
                         std::string_view k, v;
                         return mkt::SplitKeyLine(later, k, v) &&
                                SameTextAscii(k, kFieldKeys[afPriceFormat]);
                       });
  for (int f = 0; f < afFieldCount; ++f)
    if (SetsField(key, f)) return true;
  return false;
}

// `all` the descriptor's lines, of which the reader applies the first `applied`.
TAsciiKept KeptOf(const std::string& path, const std::vector<std::string>& all, std::size_t applied,
                  const mkt::TextKeys& read, const TAsciiChoices& shown) {
  TAsciiKept kept;
  kept.Path = path;
  kept.Shown = shown;
  const std::vector<std::string> lines(all.begin(),
                                       all.begin() + static_cast<std::ptrdiff_t>(applied));
  const mkt::TextKeys written = KeysOf(DescriptorLines(shown));
  for (int f = 0; f < afFieldCount; ++f)
    if (!SameForReader(read, written, f)) kept.Values[f] = ReadValue(lines, f);
  // Every other line as it stands, in its order: written after the 14 lines, the reader still
  // takes what it took of them and stops where it stopped.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i >= applied || !WrittenByField(lines, i)) kept.Lines.push_back(all[i]);
  return kept;
}

}  // namespace

bool LoadDescriptor(const std::string& Path, TAsciiChoices& Choices, TAsciiKept* Kept) {
  namespace fs = std::filesystem;
  const fs::path path(Path);
  std::vector<std::string> all;
  if (!Exists(Path) ||
      !mkt::ReadAllDescriptorLines(path.parent_path().string(), path.filename().string(), all))
    return false;
  const std::size_t applied = mkt::AppliedLineCount(all);
  const mkt::TextKeys keys = KeysOf(
      std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(applied)));
  TAsciiChoices c = Choices;
  const char delimiter = keys.Delimit.empty() ? ' ' : keys.Delimit[0];
  c.Delimiter = delimiter == ',' ? "Comma" : delimiter == ';' ? "Semicolon" : "Spaces";
  // The numeric fields show what their range holds.
  c.Skip = std::clamp(keys.Skip, 0, kAsciiNumberMax);
  for (int i = 0; i < mkt::tcCount; ++i)
    c.*kNumberFields[afDate - afSkip + i] = std::clamp(keys.Column[i], 0, kAsciiNumberMax);
  const std::string date = Replaced(mkt::DateFormatName(keys.DtFormat), '_', '/');
  c.DateFormat = IsItem(AsciiDateFormats(), date) ? date : std::string();
  const std::string time = Replaced(mkt::TimeFormatName(keys.TiFormat), '_', ':');
  c.TimeFormat = IsItem(AsciiTimeFormats(), time) ? time : std::string();
  c.Extension = keys.Ext;
  c.PriceFormat = "0.0000";
  for (const TPriceFormatRec& f : AsciiPriceFormats())
    if (keys.Cf == NumberOf(f.Cf)) c.PriceFormat = f.Name;
  if (Kept) *Kept = KeptOf(Path, all, applied, keys, c);
  Choices = c;
  return true;
}

TAsciiMove ReadOnMove(const std::string& Own, TAsciiChoices& Choices, TAsciiKept& Kept) {
  if (Own.empty() || SameDescriptor(Own, Kept.Path)) return TAsciiMove::Stays;
  return LoadDescriptor(Own, Choices, &Kept) ? TAsciiMove::Read : TAsciiMove::Unreadable;
}

namespace {

// The remembered choices: each key with the field of the dialog it holds.
struct TNumberKey {
  const TSPar* Key;
  int TAsciiChoices::*Field;
};
struct TTextKey {
  const TSPar* Key;
  std::string TAsciiChoices::*Field;
};
const TNumberKey kNumberKeys[] = {
    {&kASCIISkip, &TAsciiChoices::Skip},     {&kASCIIDate, &TAsciiChoices::Date},
    {&kASCIITime, &TAsciiChoices::Time},     {&kASCIIOpen, &TAsciiChoices::Open},
    {&kASCIIHigh, &TAsciiChoices::High},     {&kASCIILow, &TAsciiChoices::Low},
    {&kASCIIClose, &TAsciiChoices::Close},   {&kASCIIVolume, &TAsciiChoices::Volume},
    {&kASCIIOpenInt, &TAsciiChoices::OpenInt}};
const TTextKey kTextKeys[] = {{&kASCIIDelimiter, &TAsciiChoices::Delimiter},
                              {&kASCIIExtension, &TAsciiChoices::Extension},
                              {&kASCIIDateFormat, &TAsciiChoices::DateFormat},
                              {&kASCIITimeFormat, &TAsciiChoices::TimeFormat},
                              {&kASCIIPriceFormat, &TAsciiChoices::PriceFormat}};

}  // namespace

TAsciiChoices ReadRememberedChoices() {
  TVxIniFile ini(kPortfolioSection, VxIniFileName());
  ini.Open();
  TAsciiChoices c;
  for (const TNumberKey& k : kNumberKeys) c.*k.Field = NumberOf(ini.ReadString(*k.Key));
  for (const TTextKey& k : kTextKeys) c.*k.Field = ini.ReadString(*k.Key);
  ini.Close();
  return c;
}

void WriteRememberedChoices(const TAsciiChoices& c) {
  TVxIniFile ini(kPortfolioSection, VxIniFileName());
  ini.Open();
  for (const TNumberKey& k : kNumberKeys) ini.WriteString(*k.Key, std::to_string(c.*k.Field));
  for (const TTextKey& k : kTextKeys) ini.WriteString(*k.Key, c.*k.Field);
  ini.Close();
}

}  // namespace vx
