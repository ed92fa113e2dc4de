#include "core/settings/Vxdesk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "core/text/ComUtils.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"
#include "platform/ini/IniFile.h"

namespace vx {

const char* const kTime2Section = "Time2Ratios";
const char* const kTime3Section = "Time3Ratios";
const char* const kFibPriceAppSection = "FibPriceAppRatios";
const char* const kFibPriceRetSection = "FibPriceRetRatios";
const char* const kFibPriceExpSection = "FibPriceExpRatios";
const char* const kAutoFibPriceAppSection = "AUTOFibPriceAppRatios";
const char* const kAutoFibPriceRetSection = "AUTOFibPriceRetRatios";

namespace {

constexpr size_t kNameLength = 31;
constexpr int kCountRows = 36;

std::string RowKey(const char* prefix, int n) { return prefix + std::to_string(n); }

// The value part of a row text: characters 3 to 12.
std::string ValueText(const std::string& text) {
  return text.size() > 2 ? text.substr(2, 10) : std::string();
}

std::vector<std::string> Rows(std::initializer_list<const char*> values, int total,
                              const char* rest) {
  std::vector<std::string> rows;
  for (const char* v : values) rows.push_back(std::string("0,") + v);
  while (static_cast<int>(rows.size()) < total) rows.push_back(std::string("0,") + rest);
  return rows;
}

std::string ThreeDecimals(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
  std::string s(buf, r.ptr);
  return s == "-0.000" ? "0.000" : s;
}

}  // namespace

// ---- Rows ----

TRatio::TRatio(std::string name, int32_t color, int32_t width)
    : Name(CutText(name, kNameLength)), Width(width), Color(color) {}

bool TRatio::SetFromText(const std::string& text) {
  double v;
  if (!TryStrToFloatAnySep(ValueText(text), v) || !std::isfinite(static_cast<float>(v)))
    return false;
  Enabled = !text.empty() && text[0] == '1';
  Value = static_cast<float>(v);
  return true;
}

bool TGannRatio::SetFromText(const std::string& text) {
  Enabled = !text.empty() && text[0] == '1';
  Value = 1;
  const size_t comma = text.find(','), x = text.find('x');
  if (comma == std::string::npos || x == std::string::npos || x < comma) return true;
  double price, time;
  if (!TryStrToFloatAnySep(text.substr(comma + 1, x - comma - 1), price) ||
      !TryStrToFloatAnySep(text.substr(x + 1, 10), time) || time == 0)
    return true;
  const float v = static_cast<float>(price / time);
  if (std::isfinite(v)) Value = v;
  return true;
}

TCount::TCount(std::string name, int32_t color, int32_t width)
    : Name(CutText(name, kNameLength)), Width(width), Color(color) {}

bool TCount::SetFromText(const std::string& text) {
  int32_t v;
  if (!vx::IniFile::ParseInteger(ValueText(text), v)) return false;
  Enabled = !text.empty() && text[0] == '1';
  Count = v;
  return true;
}

// ---- Default tables ----

std::string StandardRatioRow(int n) {
  static const char* const kValues[] = {"0.382", "0.500", "0.618", "1.000", "1.618",
                                        "2.000", "2.618", "3.000", "4.236"};
  return std::string("0,") + kValues[std::clamp(n, 1, 9) - 1];
}

const std::vector<std::string>& FibPriceDefaultRows() {
  static const auto rows = Rows({"0.382", "0.500", "0.618", "0.786", "1.000", "1.272", "1.618",
                                 "2.000", "2.618", "3.000", "4.236"},
                                16, "0.000");
  return rows;
}

const std::vector<std::string>& FibPriceFrom0236DefaultRows() {
  static const auto rows = Rows({"0.236", "0.382", "0.500", "0.618", "0.786", "1.000", "1.272",
                                 "1.618", "2.000", "2.618", "3.000", "4.236"},
                                16, "0.000");
  return rows;
}

const std::vector<std::string>& GannDefaultRows() {
  static const auto rows =
      Rows({"4x1", "3x1", "2x1", "3x2", "1x1", "2x3", "1x2", "1x3", "1x4"}, 18, "1x0");
  return rows;
}

const std::vector<std::string>& PricePercentDefaultRows() {
  static const auto rows =
      Rows({" 17.5", " 25.0", " 35.0", " 50.0", " 75.0", "100.0"}, 12, "  0.0");
  return rows;
}

const std::vector<std::string>& RangeAngleDefaultRows() {
  static const auto rows = Rows({"0.125", "0.250", "0.375", "0.382", "0.500", "0.618", "0.625",
                                 "0.750", "0.875"},
                                12, "0.000");
  return rows;
}

const std::vector<std::string>& TimeCountDefaultRows() {
  static const auto rows = Rows({"13", "21", "30", "34", "52", "55", "60", "72", "89", "144",
                                 "183", "233", "365", "377", "610", "987", "1597", "2584", "4181",
                                 "6765"},
                                kCountRows, "0");
  return rows;
}

const std::vector<std::string>& PriceCountDefaultRows() {
  static const auto rows = Rows({"13", "21", "34", "55", "89", "144", "377", "610", "987", "1597",
                                 "15", "24", "45", "60", "90", "120", "150", "180", "225", "360"},
                                kCountRows, "0");
  return rows;
}

// ---- The file ----

TVxDeskIni::TVxDeskIni() : ini_(std::make_unique<vx::IniFile>(RootPath(GetDeskIniName()))) {}

TVxDeskIni::~TVxDeskIni() = default;

bool TVxDeskIni::ReadTrueFalse(const std::string& section, const std::string& key, bool def) {
  return ini_->ReadString(section, key, def ? "True" : "False") == "True";
}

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
  if (!ini_->ValueExists(section, key)) return def;
  const std::string text = ini_->ReadString(section, key, "");
  double v;
  if (TryStrToFloatAnySep(text, v) && std::isfinite(v)) return v;
  warnings_.push_back("[" + section + "] " + key + "=" + text);
  return def;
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

bool TVxDeskIni::Commit() {
  try {
    ini_->UpdateFile();
    return true;
  } catch (const std::exception& e) {
    ShowMessageBox("Cannot save the tool settings in " + ini_->FileName() + ": " + e.what());
    return false;
  }
}

void TVxDeskIni::ReportWarnings() {
  if (warnings_.empty()) return;
  std::string text = "These settings in " + GetDeskIniName() +
                     " are not numbers; their defaults are used:";
  for (const std::string& w : warnings_) text += MessageLineBreak + w;
  warnings_.clear();
  ShowMessageBox(text);
}

void TVxDeskIni::ReadRatioRows(TRatioList& list, const std::string& section,
                               const std::vector<std::string>* defaults, int rowCount) {
  list.Clear();
  for (int n = 1; n <= rowCount; ++n) {
    const int32_t color = ini_->ReadInteger(section, RowKey("Color", n), 0);
    const int32_t width = ini_->ReadInteger(section, RowKey("Width", n), 1);
    const std::string def = defaults && n <= static_cast<int>(defaults->size())
                                ? (*defaults)[static_cast<size_t>(n - 1)]
                                : StandardRatioRow(n);
    const std::string key = RowKey("R", n);
    const std::string text = ini_->ReadString(section, key, def);
    auto row = std::make_unique<TRatio>(key, color, width);
    if (!row->SetFromText(text)) {
      warnings_.push_back("[" + section + "] " + key + "=" + text);
      row->SetFromText(def);
    }
    list.Add(std::move(row));
  }
}

void TVxDeskIni::ReadGannRows(TRatioList& list, const std::string& section, int rowCount) {
  list.Clear();
  const auto& defaults = GannDefaultRows();
  for (int n = 1; n <= rowCount; ++n) {
    const int32_t color = ini_->ReadInteger(section, RowKey("Color", n), 0);
    const int32_t width = ini_->ReadInteger(section, RowKey("Width", n), 1);
    const std::string key = RowKey("R", n);
    const std::string def =
        n <= static_cast<int>(defaults.size()) ? defaults[static_cast<size_t>(n - 1)] : "0,1x0";
    auto row = std::make_unique<TGannRatio>(key, color, width);
    row->SetFromText(ini_->ReadString(section, key, def));
    list.Add(std::move(row));
  }
}

void TVxDeskIni::ReadCountRows(TCountsList& list, const std::string& section,
                               const std::vector<std::string>& defaults) {
  list.Clear();
  for (int n = 1; n <= static_cast<int>(defaults.size()); ++n) {
    const int32_t color = ini_->ReadInteger(section, RowKey("Color", n), 0);
    const int32_t width = ini_->ReadInteger(section, RowKey("Width", n), 1);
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
  ReadRatioRows(list, section, nullptr, 5);
  list.ShowLabels = ReadTrueFalse(section, "ShowLabels", true);
  list.LineColor = ReadInteger(section, "Line Color", 0);
}

void TVxDeskIni::ReadFibPriceRatios(TRatioList& list, const std::string& section,
                                    const std::vector<std::string>* defaults, int rowCount) {
  ReadRatioRows(list, section, defaults, rowCount);
  list.UsePercent = ReadString(section, "Option", "Range") == "Percent";
  list.UseCloses = ReadString(section, "Prices", "HiLo") == "Close";
  list.CurrentSet = CutText(ReadString(section, "CurrentSet", ""), kNameLength);
  list.ShowLabels = ReadOneZero(section, "ShowLabels", true);
  list.ShowReferenceLines = ReadOneZero(section, "ShowReferenceLines", true);
  list.ShowAllProjections = ReadOneZero(section, "ShowAllProjections", true);
}

void TVxDeskIni::ReadTime2Ratios(TRatioList& list) {
  const std::string s = kTime2Section;
  ReadRatioRows(list, s, nullptr, 18);
  list.UseInternal = ReadTrueFalse(s, "UseInternal", false);
  list.UseLongLines = ReadTrueFalse(s, "UseLongLines", false);
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
  list.ShowLabels = ReadTrueFalse(s, "ShowLabels", true);
  list.LineColor = ReadInteger(s, "Line Color", 0);
}

void TVxDeskIni::ReadTime3Ratios(TRatioList& list) {
  const std::string s = kTime3Section;
  ReadRatioRows(list, s, nullptr, 18);
  list.UseLongLines = ReadTrueFalse(s, "UseLongLines", false);
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
  list.ShowLabels = ReadTrueFalse(s, "ShowLabels", true);
  list.LineColor = ReadInteger(s, "Line Color", 0);
}

void TVxDeskIni::ReadCT2Ratios(TRatioList& list) {
  const std::string s = "CT2Ratios";
  ReadRatioRows(list, s, nullptr, 18);
  list.UseInternal = ReadTrueFalse(s, "UseInternal", false);
  list.UseLongLines = ReadTrueFalse(s, "UseLongLines", false);
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
  list.ShowLabels = ReadTrueFalse(s, "ShowLabels", true);
}

void TVxDeskIni::ReadGannOptions(TRatioList& list) {
  const std::string s = "GannOptions";
  ReadGannRows(list, s, 18);
  list.DrawUp = ReadString(s, "DrawDir", "Up") == "Up";
  list.UseTics = ReadString(s, "Define1x1", "Draw") == "UseTics";
  list.Extend = ReadOneZero(s, "Extend", false);
  list.TicsPerBar = ReadInteger(s, "TicsPerBar", 10);
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
}

void TVxDeskIni::ReadPTSquareOptions(TRatioList& list) {
  const std::string s = "PTSquareOptions";
  list.Clear();
  list.ShowLabels = ReadOneZero(s, "ShowLabels", true);
  const std::string define = ReadString(s, "Define1x1", "Draw");
  list.SpecifiedRatio = define == "Spec";
  list.PricePerBar = define == "PricePerBar";
  list.Price = ReadInteger(s, "Price", 100);
  list.Time = ReadInteger(s, "Time", 100);
  list.UseTics = ReadString(s, "Units", "Whole") == "Tics";
  list.PricePerTick = ReadInteger(s, "PricePerTick", 1);
  list.DrawDirectionUp = ReadString(s, "DrawDirection", "Up") == "Up";
  list.Reflect = ReadOneZero(s, "Reflect", false);
  list.Snap = ReadOneZero(s, "Snap", false);
  list.Repeat = ReadOneZero(s, "Repeat", false);
  list.BoxOnly = ReadOneZero(s, "BoxOnly", false);
  list.DrawBorder = ReadOneZero(s, "DrawBorder", true);
  list.BoxColor = ReadInteger(s, "BoxColor", 8421504);
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
}

void TVxDeskIni::ReadPricePctRatios(TRatioList& list) {
  ReadRatioRows(list, "PricePctRatios", &PricePercentDefaultRows(), 12);
  list.LineColor = ReadInteger("PricePctRatios", "Line Color", 16711935);
}

void TVxDeskIni::ReadRetAngleRatios(TRatioList& list) {
  const std::string s = "RetAngleRatios";
  ReadRatioRows(list, s, &RangeAngleDefaultRows(), 12);
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
  list.LineColor = ReadInteger(s, "Line Color", 32768);
  list.UseCloses = ReadInteger(s, "Use Closes", 0) != 0;
  list.Automatic = ReadInteger(s, "Automatic", 0) != 0;
  list.Snap = ReadOneZero(s, "Snap", false);
}

namespace {

void ReadTimeCounts(TVxDeskIni& ini, TCountsList& list, const std::string& s, int32_t color) {
  ini.ReadCountRows(list, s, TimeCountDefaultRows());
  list.RepeatEnabled = ini.ReadTrueFalse(s, "RepeatEnabled", false);
  list.UseLongLines = ini.ReadTrueFalse(s, "UseLongLines", false);
  list.CurrentSet = CutText(ini.ReadString(s, "CurrentSet", ""), kNameLength);
  list.ShowLabels = ini.ReadTrueFalse(s, "ShowLabels", true);
  list.LineColor = ini.ReadInteger(s, "Line Color", color);
}

void WriteCountRows(TVxDeskIni& ini, const TCountsList& list, const std::string& s) {
  for (int i = 0; i < list.Count(); ++i)
    ini.WriteString(s, list.Names(i), FormatCountItem(list.Items(i)));
}

void WriteTimeCounts(TVxDeskIni& ini, const TCountsList& list, const std::string& s) {
  WriteCountRows(ini, list, s);
  ini.WriteTrueFalse(s, "RepeatEnabled", list.RepeatEnabled);
  ini.WriteTrueFalse(s, "UseLongLines", list.UseLongLines);
  ini.WriteString(s, "CurrentSet", list.CurrentSet);
  ini.WriteTrueFalse(s, "ShowLabels", list.ShowLabels);
  ini.WriteInteger(s, "Line Color", list.LineColor);
}

}  // namespace

void TVxDeskIni::ReadCDTimeCounts(TCountsList& list) {
  ReadTimeCounts(*this, list, "CDTimeCounts", 32768);
}

void TVxDeskIni::ReadTDTimeCounts(TCountsList& list) {
  ReadTimeCounts(*this, list, "TDTimeCounts", 16711680);
}

void TVxDeskIni::ReadPriceCounts(TCountsList& list) {
  const std::string s = "PriceCounts";
  ReadCountRows(list, s, PriceCountDefaultRows());
  list.RepeatEnabled = ReadTrueFalse(s, "RepeatEnabled", false);
  list.UseTics = ReadString(s, "Units", "Whole") == "Tics";
  list.CurrentSet = CutText(ReadString(s, "CurrentSet", ""), kNameLength);
  list.ShowLabels = ReadTrueFalse(s, "ShowLabels", true);
  list.StartAtZero = ReadOneZero(s, "Start at zero", false);
  list.LineColor = ReadInteger(s, "Line Color", 16711680);
}

void TVxDeskIni::WriteRatioRows(const TRatioList& list, const std::string& section) {
  for (int i = 0; i < list.Count(); ++i)
    WriteString(section, list.Names(i), FormatRatioItem(list.Items(i)));
}

void TVxDeskIni::WriteCDTimeCounts(const TCountsList& list) {
  WriteTimeCounts(*this, list, "CDTimeCounts");
}

void TVxDeskIni::WriteTDTimeCounts(const TCountsList& list) {
  WriteTimeCounts(*this, list, "TDTimeCounts");
}

void TVxDeskIni::WritePriceCounts(const TCountsList& list) {
  const std::string s = "PriceCounts";
  WriteCountRows(*this, list, s);
  WriteTrueFalse(s, "RepeatEnabled", list.RepeatEnabled);
  WriteString(s, "Units", list.UseTics ? "Tics" : "Whole");
  WriteString(s, "CurrentSet", list.CurrentSet);
  WriteTrueFalse(s, "ShowLabels", list.ShowLabels);
  WriteOneZero(s, "Start at zero", list.StartAtZero);
  WriteInteger(s, "Line Color", list.LineColor);
}

void TVxDeskIni::WriteFibPriceRatios(const TRatioList& list, const std::string& s) {
  WriteString(s, "Option", list.UsePercent ? "Percent" : "Range");
  WriteString(s, "Prices", list.UseCloses ? "Close" : "HiLo");
  WriteString(s, "CurrentSet", list.CurrentSet);
  WriteOneZero(s, "ShowLabels", list.ShowLabels);
  WriteOneZero(s, "ShowReferenceLines", list.ShowReferenceLines);
  WriteOneZero(s, "ShowAllProjections", list.ShowAllProjections);
}

void TVxDeskIni::WriteTime2Ratios(const TRatioList& list) {
  const std::string s = kTime2Section;
  WriteRatioRows(list, s);
  WriteTrueFalse(s, "UseInternal", list.UseInternal);
  WriteTrueFalse(s, "UseLongLines", list.UseLongLines);
  WriteString(s, "CurrentSet", list.CurrentSet);
  WriteTrueFalse(s, "ShowLabels", list.ShowLabels);
  WriteInteger(s, "Line Color", list.LineColor);
}

void TVxDeskIni::WriteTime3Ratios(const TRatioList& list) {
  const std::string s = kTime3Section;
  WriteRatioRows(list, s);
  WriteTrueFalse(s, "UseLongLines", list.UseLongLines);
  WriteString(s, "CurrentSet", list.CurrentSet);
  WriteTrueFalse(s, "ShowLabels", list.ShowLabels);
  WriteInteger(s, "Line Color", list.LineColor);
}

void TVxDeskIni::WriteGannOptions(const TRatioList& list) {
  const std::string s = "GannOptions";
  WriteString(s, "DrawDir", list.DrawUp ? "Up" : "Down");
  WriteString(s, "Define1x1", list.UseTics ? "UseTics" : "Draw");
  WriteOneZero(s, "Extend", list.Extend);
  WriteInteger(s, "TicsPerBar", list.TicsPerBar);
  WriteString(s, "CurrentSet", list.CurrentSet);
}

void TVxDeskIni::WritePricePctRatios(const TRatioList& list) {
  WriteRatioRows(list, "PricePctRatios");
  WriteInteger("PricePctRatios", "Line Color", list.LineColor);
}

void TVxDeskIni::WritePTSquareOptions(const TRatioList& list) {
  const std::string s = "PTSquareOptions";
  WriteOneZero(s, "ShowLabels", list.ShowLabels);
  WriteString(s, "Define1x1",
              list.PricePerBar ? "PricePerBar" : list.SpecifiedRatio ? "Spec" : "Draw");
  WriteInteger(s, "Price", list.Price);
  WriteInteger(s, "Time", list.Time);
  WriteString(s, "Units", list.UseTics ? "Tics" : "Whole");
  WriteInteger(s, "PricePerTick", list.PricePerTick);
  WriteString(s, "DrawDirection", list.DrawDirectionUp ? "Up" : "Down");
  WriteOneZero(s, "Reflect", list.Reflect);
  WriteOneZero(s, "Snap", list.Snap);
  WriteOneZero(s, "Repeat", list.Repeat);
  WriteOneZero(s, "BoxOnly", list.BoxOnly);
  WriteOneZero(s, "DrawBorder", list.DrawBorder);
  WriteInteger(s, "BoxColor", list.BoxColor);
  WriteString(s, "CurrentSet", list.CurrentSet);
}

void TVxDeskIni::WriteRetAngleRatios(const TRatioList& list) {
  const std::string s = "RetAngleRatios";
  WriteRatioRows(list, s);
  WriteInteger(s, "Line Color", list.LineColor);
  WriteInteger(s, "Use Closes", list.UseCloses ? 1 : 0);
  WriteInteger(s, "Automatic", list.Automatic ? 1 : 0);
  WriteString(s, "CurrentSet", list.CurrentSet);
  WriteOneZero(s, "Snap", list.Snap);
}

// ---- Lists: constructors and saves ----

namespace {

// Reads a list with one reader on a fresh file and reports what did not read.
template <class List, class Read>
List ReadList(Read read) {
  List list;
  TVxDeskIni ini;
  read(ini, list);
  ini.ReportWarnings();
  return list;
}

template <class Write>
bool Save(Write write) {
  TVxDeskIni ini;
  write(ini);
  return ini.Commit();
}

}  // namespace

TRatioList::~TRatioList() = default;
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

TRatioList TRatioList::CreateFibPrice(const std::string& section) {
  return ReadList<TRatioList>([&](TVxDeskIni& i, TRatioList& l) {
    i.ReadFibPriceRatios(l, section, &FibPriceDefaultRows(), 16);
  });
}

TRatioList TRatioList::CreateFibPriceFrom0236(const std::string& section) {
  return ReadList<TRatioList>([&](TVxDeskIni& i, TRatioList& l) {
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

TRatioList TRatioList::CreateRows(const std::string& section, int rowCount) {
  return ReadList<TRatioList>(
      [&](TVxDeskIni& i, TRatioList& l) { i.ReadRatioRows(l, section, nullptr, rowCount); });
}

TRatioList TRatioList::CreatePTSquareAngles() { return CreateRows("PTSquareAngleRatios", 12); }

bool TRatioList::SaveTime2() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteTime2Ratios(*this); });
}

bool TRatioList::SaveTime3() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteTime3Ratios(*this); });
}

bool TRatioList::SaveFibPriceApp() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteFibPriceRatios(*this, kFibPriceAppSection); });
}

bool TRatioList::SaveAutoFibPriceApp() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteFibPriceRatios(*this, kAutoFibPriceAppSection); });
}

bool TRatioList::SaveFibPriceExp() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteFibPriceRatios(*this, kFibPriceExpSection); });
}

bool TRatioList::SaveFibPriceRet() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteFibPriceRatios(*this, kFibPriceRetSection); });
}

bool TRatioList::SaveAutoFibPriceRet() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteFibPriceRatios(*this, kAutoFibPriceRetSection); });
}

bool TRatioList::SaveToSection(const std::string& section) const {
  return vx::Save([&](TVxDeskIni& i) {
    i.WriteFibPriceRatios(*this, section);
    i.WriteRatioRows(*this, section);
  });
}

bool TRatioList::SaveGann() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteGannOptions(*this); });
}

bool TRatioList::SavePTSquare() const {
  return vx::Save([&](TVxDeskIni& i) { i.WritePTSquareOptions(*this); });
}

bool TRatioList::SavePricePct() const {
  return vx::Save([&](TVxDeskIni& i) { i.WritePricePctRatios(*this); });
}

bool TRatioList::SaveRetAngle() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteRetAngleRatios(*this); });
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
  return vx::Save([&](TVxDeskIni& i) { i.WriteCDTimeCounts(*this); });
}

bool TCountsList::SavePriceCounts() const {
  return vx::Save([&](TVxDeskIni& i) { i.WritePriceCounts(*this); });
}

bool TCountsList::SaveTDTimeCounts() const {
  return vx::Save([&](TVxDeskIni& i) { i.WriteTDTimeCounts(*this); });
}

// ---- Andrews and Babson ----

TAndrewsOptions::TAndrewsOptions() {
  TVxDeskIni ini;
  const std::string s = "AndrewsOptions";
  ini.ReadRatioRows(*this, s, nullptr, 10);
  CurrentSet = CutText(ini.ReadString(s, "CurrentSet", ""), kNameLength);
  UpperLineCount = std::max(0, ini.ReadInteger(s, "UpperLineCnt", 0));
  LowerLineCount = std::max(0, ini.ReadInteger(s, "LowerLineCnt", 0));
  AutoSchiff = ini.ReadYesNo(s, "AutoSchiff", false);
  LineColor = ini.ReadInteger(s, "Line Color", 16711935);
  Extend = ini.ReadOneZero(s, "Extend", false);
  ini.ReportWarnings();
}

bool TAndrewsOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    const std::string s = "AndrewsOptions";
    i.WriteString(s, "CurrentSet", CurrentSet);
    i.WriteInteger(s, "UpperLineCnt", UpperLineCount);
    i.WriteInteger(s, "LowerLineCnt", LowerLineCount);
    i.WriteYesNo(s, "AutoSchiff", AutoSchiff);
    i.WriteOneZero(s, "Extend", Extend);
    i.WriteInteger(s, "Line Color", LineColor);
  });
}

TBabsonOptions::TBabsonOptions() {
  TVxDeskIni ini;
  const std::string s = "BabsonOptions";
  ini.ReadRatioRows(*this, s, nullptr, 10);
  CurrentSet = CutText(ini.ReadString(s, "CurrentSet", ""), kNameLength);
  UpperLineCount = std::max(0, ini.ReadInteger(s, "UpperLineCnt", 0));
  LowerLineCount = std::max(0, ini.ReadInteger(s, "LowerLineCnt", 0));
  DivisionLineCount = std::max(0, ini.ReadInteger(s, "DivisionLineCnt", 0));
  FibDivisions = ini.ReadYesNo(s, "FibDivisions", false);
  Extend = ini.ReadOneZero(s, "Extend", false);
  LineColor = ini.ReadInteger(s, "Line Color", 32768);
  ini.ReportWarnings();
}

bool TBabsonOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    const std::string s = "BabsonOptions";
    i.WriteString(s, "CurrentSet", CurrentSet);
    i.WriteInteger(s, "UpperLineCnt", UpperLineCount);
    i.WriteInteger(s, "LowerLineCnt", LowerLineCount);
    i.WriteInteger(s, "DivisionLineCnt", DivisionLineCount);
    i.WriteYesNo(s, "FibDivisions", FibDivisions);
    i.WriteOneZero(s, "Extend", Extend);
    i.WriteInteger(s, "Line Color", LineColor);
  });
}

// ---- Option records ----

TDateFileOptions::TDateFileOptions() {
  TVxDeskIni ini;
  const std::string s = "DateFileOptions";
  LineColor = ini.ReadInteger(s, "Line Color", 16711935);
  ShowLabels = ini.ReadOneZero(s, "ShowLabels", false);
  LongLines = ini.ReadOneZero(s, "Long Lines", true);
  DataFileName = ini.ReadString(s, "Datafilename", "");
}

bool TDateFileOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    const std::string s = "DateFileOptions";
    i.WriteInteger(s, "Line Color", LineColor);
    i.WriteOneZero(s, "ShowLabels", ShowLabels);
    i.WriteOneZero(s, "Long Lines", LongLines);
    i.WriteString(s, "Datafilename", DataFileName);
  });
}

namespace {
const char* const kBarLabelKeys[] = {"Date",    "Price",   "PriceChange", "PercentChange", "ROC",
                                     "DeltaTD", "DeltaCD", "ShowClose",   "SwingRatios"};
}

TBarLabelOptions::TBarLabelOptions() {
  TVxDeskIni ini;
  bool* fields[] = {&Date,    &Price,   &PriceChange, &PercentChange, &ROC,
                    &DeltaTD, &DeltaCD, &ShowClose,   &SwingRatios};
  for (size_t k = 0; k < std::size(fields); ++k)
    *fields[k] = ini.ReadYesNo("BarLabelOptions", kBarLabelKeys[k], false);
}

bool TBarLabelOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    const bool fields[] = {Date, Price, PriceChange, PercentChange, ROC,
                           DeltaTD, DeltaCD, ShowClose, SwingRatios};
    for (size_t k = 0; k < std::size(fields); ++k)
      i.WriteYesNo("BarLabelOptions", kBarLabelKeys[k], fields[k]);
  });
}

TParallelOptions::TParallelOptions() {
  TVxDeskIni ini;
  NewLine = ini.ReadString("ParallelOptions", "Mode", "New") == "New";
  LineColor = ini.ReadInteger("ParallelOptions", "Line Color", 16711680);
}

bool TParallelOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    i.WriteString("ParallelOptions", "Mode", NewLine ? "New" : "Copy");
    i.WriteInteger("ParallelOptions", "Line Color", LineColor);
  });
}

TRegressionOptions::TRegressionOptions() {
  TVxDeskIni ini;
  const std::string s = "RegressionOptions";
  ShowTrendLine = ini.ReadOneZero(s, "ShowTrendLine", true);
  ShowSDBands = ini.ReadOneZero(s, "ShowSDBands", true);
  AutoUpdate = ini.ReadOneZero(s, "AutoUpdate", false);
  PriceType = static_cast<uint8_t>(ini.ReadInteger(s, "PriceType", 1));
  UpperSDs = static_cast<float>(ini.ReadNumber(s, "UpperSDs", 1.0));
  LowerSDs = static_cast<float>(ini.ReadNumber(s, "LowerSDs", 1.0));
  LineColor = ini.ReadInteger(s, "Line Color", 8421376);
  ini.ReportWarnings();
}

bool TRegressionOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    const std::string s = "RegressionOptions";
    i.WriteOneZero(s, "ShowTrendLine", ShowTrendLine);
    i.WriteOneZero(s, "ShowSDBands", ShowSDBands);
    i.WriteOneZero(s, "AutoUpdate", AutoUpdate);
    i.WriteInteger(s, "PriceType", PriceType);
    i.WriteNumber(s, "UpperSDs", UpperSDs);
    i.WriteNumber(s, "LowerSDs", LowerSDs);
    i.WriteInteger(s, "Line Color", LineColor);
  });
}

TTrendOptions::TTrendOptions() {
  TVxDeskIni ini;
  Extension = ini.ReadString("TrendOptions", "Extension", "None");
  LineColor = ini.ReadInteger("TrendOptions", "Line Color", 255);
}

bool TTrendOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    i.WriteString("TrendOptions", "Extension", Extension);
    i.WriteInteger("TrendOptions", "Line Color", LineColor);
  });
}

TCycleAccordionOptions::TCycleAccordionOptions() {
  TVxDeskIni ini;
  const std::string s = "CycleAccordion";
  LineCount = ini.ReadInteger(s, "LineCount", 4);
  ToEndOfScreen = ini.ReadOneZero(s, "ToEndOfScreen", false);
  LongLines = ini.ReadOneZero(s, "Long Lines", true);
  LineColor = ini.ReadInteger(s, "Linecolor", 16711680);
  ShowLabels = ini.ReadOneZero(s, "ShowLabels", false);
}

bool TCycleAccordionOptions::Save() const {
  return vx::Save([&](TVxDeskIni& i) {
    const std::string s = "CycleAccordion";
    i.WriteInteger(s, "LineCount", LineCount);
    i.WriteOneZero(s, "ToEndOfScreen", ToEndOfScreen);
    i.WriteOneZero(s, "Long Lines", LongLines);
    i.WriteInteger(s, "Linecolor", LineColor);
    i.WriteOneZero(s, "ShowLabels", ShowLabels);
  });
}

// ---- Free functions ----

std::string FormatRatioItem(const TRatio& ratio) {
  return std::string(ratio.Enabled ? "1," : "0,") + ThreeDecimals(ratio.Value);
}

std::string FormatCountItem(const TCount& count) {
  return std::string(count.Enabled ? "1," : "0,") + std::to_string(count.Count);
}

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
    box.Checked = false;
    double v;
    if (!TryStrToFloatAnySep(box.Caption, v)) continue;
    for (float r : ratios)
      if (std::fabs(static_cast<double>(r) - v) < 0.001) box.Checked = true;
  }
}

}  // namespace vx
