#include "portfolio/AsciiSetup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "marketdata/include/TextFormats.h"
#include "marketdata/include/TextKeys.h"
#include "platform/fs/AtomicFile.h"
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
  return k + " = " + value;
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

std::vector<std::string> DescriptorLines(const TAsciiChoices& c) {
  std::string date = Trimmed(c.DateFormat);
  if (!IsItem(AsciiDateFormats(), date)) date = kDefaultAsciiDateFormat;
  std::string time = Trimmed(c.TimeFormat);
  if (!IsItem(AsciiTimeFormats(), time)) time.clear();
  return {Line("delimit", DelimiterValue(Trimmed(c.Delimiter))),
          Line("skip", std::to_string(c.Skip)),
          Line("dt", std::to_string(c.Date)),
          Line("ti", std::to_string(c.Time)),
          Line("op", std::to_string(c.Open)),
          Line("hi", std::to_string(c.High)),
          Line("lo", std::to_string(c.Low)),
          Line("cl", std::to_string(c.Close)),
          Line("vol", std::to_string(c.Volume)),
          Line("oi", std::to_string(c.OpenInt)),
          Line("dtformat", Replaced(date, '/', '_')),
          Line("tiformat", Replaced(time, ':', '_')),
          Line("ext", c.Extension),
          Line("cf", CfOf(Trimmed(c.PriceFormat)))};
}

std::string DescriptorText(const TAsciiChoices& Choices) {
  std::string text;
  for (const std::string& line : DescriptorLines(Choices)) text += line + "\r\n";
  return text;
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

void SaveDescriptor(const std::string& Path, const TAsciiChoices& Choices) {
  if (const std::string missing = MissingColumns(Choices); !missing.empty())
    throw std::invalid_argument(missing);
  const std::string text = DescriptorText(Choices);
  WriteFileAtomically(Path, text);
  const std::string root = RootPath("txtinfo.inf");
  std::error_code ec;
  const bool same = Exists(root) && std::filesystem::equivalent(Path, root, ec);
  if (!same) WriteFileAtomically(root, text);
}

std::string FindDescriptor(const std::string& Folder, bool SingleFile,
                           const std::string& BaseName) {
  namespace fs = std::filesystem;
  std::vector<std::string> candidates;
  if (SingleFile && !BaseName.empty()) candidates.push_back(DescriptorPath(Folder, BaseName + ".inf"));
  candidates.push_back(DescriptorPath(Folder, "txtinfo.inf"));
  const fs::path parent = fs::path(Folder).lexically_normal().parent_path();
  if (!parent.empty()) candidates.push_back((parent / "txtinfo.inf").string());
  candidates.push_back(RootPath("txtinfo.inf"));
  for (const std::string& c : candidates)
    if (Exists(c)) return c;
  return {};
}

bool LoadDescriptor(const std::string& Path, TAsciiChoices& Choices) {
  namespace fs = std::filesystem;
  const fs::path path(Path);
  mkt::TextKeys keys;
  std::string mask;
  if (!Exists(Path) || !std::ifstream(Path)) return false;
  mkt::ReadDescriptorFile(path.parent_path().string(), path.filename().string(), keys, mask);
  TAsciiChoices c = Choices;
  const char delimiter = keys.Delimit.empty() ? ' ' : keys.Delimit[0];
  c.Delimiter = delimiter == ',' ? "Comma" : delimiter == ';' ? "Semicolon" : "Spaces";
  c.Skip = keys.Skip;
  int* columns[] = {&c.Date, &c.Time, &c.Open, &c.High, &c.Low, &c.Close, &c.Volume, &c.OpenInt};
  for (int i = 0; i < mkt::tcCount; ++i) *columns[i] = keys.Column[i];
  const std::string date = Replaced(mkt::DateFormatName(keys.DtFormat), '_', '/');
  c.DateFormat = IsItem(AsciiDateFormats(), date) ? date : std::string();
  const std::string time = Replaced(mkt::TimeFormatName(keys.TiFormat), '_', ':');
  c.TimeFormat = IsItem(AsciiTimeFormats(), time) ? time : std::string();
  c.Extension = keys.Ext;
  c.PriceFormat = "0.0000";
  for (const TPriceFormatRec& f : AsciiPriceFormats())
    if (keys.Cf == NumberOf(f.Cf)) c.PriceFormat = f.Name;
  Choices = c;
  return true;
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
