/*
 * Maps chart, swing and pivot records to rows of the .cds tables in the db folder, and removes
 * dependent rows along with a chart, swing file or histogram. An operation loads a whole table
 * into a DataSet, changes it in memory and saves the whole file again. A change therefore holds
 * the folder lock from before the load until after the save, or it would overwrite what another
 * program saved in between. New charts and swing files get their numbers from NextRecordNumber,
 * which weighs the [sequence] entry in VX.INI against the highest key in the table.
 */
#include "core/settings/Vxdb.h"

#include <limits>
#include <stdexcept>

#include "core/text/ComUtils.h"
#include "core/settings/Folders.h"
#include "core/studies/SwingParams.h"
#include "core/settings/Vxini.h"
#include "platform/fs/PathCase.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

#include <algorithm>

namespace vx {

using vx::DataSet;

namespace {

// An empty text reads as '\0', which SetChar writes back as an empty text. Of a longer text only
// the first character is kept.
char CharOf(DataSet& Ds, const char* Field) {
  std::string s = Ds.FieldByName(Field).AsString();
  return s.empty() ? '\0' : s[0];
}

void SetChar(DataSet& Ds, const char* Field, char C) {
  Ds.FieldByName(Field).SetAsString(C ? std::string(1, C) : std::string());
}

// Replaces the extension or adds one: "Swings" and "Swings.db" both give "Swings.cds". A dot
// counts only after the last slash, so "a.b/Swings" becomes "a.b/Swings.cds" and not "a.cds".
std::string WithCdsExt(const std::string& Name) {
  size_t slash = Name.rfind('/');
  size_t dot = Name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return Name.substr(0, dot) + ".cds";
  return Name + ".cds";
}

// Every change to the tables runs under this lock, nested operations included.
vx::TableFolderLock DbLock() { return vx::TableFolderLock(GetDbFolder()); }

}  // namespace

// ---- tables ----

std::string GetTablePath(const std::string& TableFileName) {
  return vx::ResolvePathCase(GetDbFolder(), TableFileName);
}
std::string GetChartsTablePath() { return GetTablePath("Charts.cds"); }
std::string GetSwingsTablePath() { return GetTablePath("Swings.cds"); }
std::string GetPortfolsTablePath() { return GetTablePath("Portfols.cds"); }

DataSet OpenTable(const std::string& TableFileName) {
  DataSet ds;
  ds.LoadFromFile(GetTablePath(TableFileName));
  return ds;
}

// Takes no lock itself: a caller that changes a table must hold the folder lock from before it
// loaded the data.
void SaveTable(const DataSet& DataSet, const std::string& TableFileName) {
  DataSet.SaveToFile(GetTablePath(TableFileName));
}

// ---- TVxTabRec ----

void TVxTabRec::LoadFromTable(int32_t AKey, const std::string& TableFileName) {
  DataSet ds = OpenTable(CutText(TableFileName, 24));
  // A missing key is an error here, and CreateByKey passes it on to its caller; the Update methods
  // and LocateAndDelete do nothing in that case.
  if (!ds.Locate(GetKeyFieldName(), AKey)) throw ERecordNotFound();
  ReadRow(ds);
}

// Changes only the caller's DataSet and leaves the saving to it, so that several rows can go in
// one save.
void TVxTabRec::LocateAndDelete(int32_t AKey, DataSet& DataSet) const {
  if (DataSet.Locate(GetKeyFieldName(), AKey)) DataSet.Delete();
}

void TVxTabRec::DeleteFromTable(int32_t AKey, const std::string& TableFileName) {
  auto lock = DbLock();
  std::string file = WithCdsExt(TableFileName);
  DataSet ds = OpenTable(file);
  LocateAndDelete(AKey, ds);
  SaveTable(ds, file);
}

void TVxTabRec::SetName(const std::string& Text) { Name = CutText(Text, MaxTabRecNameLength); }

// ---- TChartRec ----

TChartRec TChartRec::CreateByKey(int32_t ChartNo) {
  TChartRec r;
  r.LoadFromTable(ChartNo, "Charts.cds");
  return r;
}

TChartRec TChartRec::CreateLive(const std::string& Name, char Type, const std::string& Symbol,
                                const std::string& Interval, bool AllSessions) {
  TChartRec r;
  r.Key = 0;
  r.SetName(Name);
  r.Type = Type;
  r.PortfolioNo = 0;
  r.Vendor = "QCOM";
  r.Dir = "X";
  r.File = "X";
  r.Symbol = Symbol;
  r.Interval = Interval;
  r.AllSessions = AllSessions;
  return r;
}

TChartRec TChartRec::CreateFromItem(const std::string& Name, const std::string& Dir,
                                    const std::string& Vendor, const std::string& File) {
  TChartRec r;
  r.SetName(Name);
  r.Type = '?';
  r.Vendor = CutText(Vendor, 16);
  r.Dir = Dir;
  r.File = File;
  return r;
}

TChartRec TChartRec::CreateCopy(const TChartRec& Chart) {
  TChartRec r;
  r.Key = Chart.Key;
  r.Name = Chart.Name;
  r.Type = Chart.Type;
  r.PortfolioNo = Chart.PortfolioNo;
  r.Vendor = Chart.Vendor;
  r.Dir = Chart.Dir;
  r.File = Chart.File;
  return r;
}

void TChartRec::ReadRow(DataSet& Ds) {
  Key = Ds.FieldByName("ChartNo").AsInteger();
  Name = Ds.FieldByName("Name").AsString();
  Type = CharOf(Ds, "Type");
  PortfolioNo = Ds.FieldByName("PortfolioNo").AsInteger();
  Vendor = Ds.FieldByName("Vendor").AsString();
  Dir = ResolvedPath(Ds.FieldByName("Dir").AsString());  // kept relative to the root
  File = Ds.FieldByName("File").AsString();
  Symbol = Ds.FieldByName("Symbol").AsString();
  Interval = Ds.FieldByName("Interval").AsString();
  AllSessions = Ds.FieldByName("AllSessions").AsBoolean();
}

// Leaves out ChartNo: Append sets it on the new row, and Update finds the row by it. The caller
// puts the row into append or edit state first and posts it afterwards.
void TChartRec::WriteRow(DataSet& Ds) {
  Ds.FieldByName("Name").SetAsString(Name);
  SetChar(Ds, "Type", Type);
  Ds.FieldByName("PortfolioNo").SetAsInteger(PortfolioNo);
  Ds.FieldByName("Vendor").SetAsString(CutText(Vendor, 16));
  // The counterpart of ResolvedPath in ReadRow: Dir is held resolved in memory and goes back to
  // its stored form here.
  Ds.FieldByName("Dir").SetAsString(StoredPath(Dir));
  Ds.FieldByName("File").SetAsString(File);
  Ds.FieldByName("Symbol").SetAsString(Symbol);
  Ds.FieldByName("Interval").SetAsString(Interval);
  Ds.FieldByName("AllSessions").SetAsBoolean(AllSessions);
}

void TChartRec::Append() {
  auto lock = DbLock();
  // The number is recorded in VX.INI before the row is saved. If a later step throws, that number
  // stays used up and the table has a gap.
  Key = NextRecordNumber("charts", "chartNo");
  DataSet ds = OpenTable("Charts.cds");
  ds.Append();
  ds.FieldByName("ChartNo").SetAsInteger(Key);
  WriteRow(ds);
  ds.Post();
  SaveTable(ds, "Charts.cds");
}

void TChartRec::Update() {
  auto lock = DbLock();
  DataSet ds = OpenTable("Charts.cds");
  if (!ds.Locate("ChartNo", Key)) return;
  ds.Edit();
  WriteRow(ds);
  ds.Post();
  SaveTable(ds, "Charts.cds");
}

// Each step loads and saves its own table, and the outer lock keeps other programs out between the
// steps. An error part-way leaves the earlier steps done.
void TChartRec::Delete() {
  auto lock = DbLock();
  DeleteSwingFiles();
  DeleteFromTable(Key, "Charts.cds");
  DeleteTableRowsByKey("HISTGRMS", "ChartNo", Key);
}

std::vector<TSwingsRec> TChartRec::GetSwingFiles(int32_t ChartNo) {
  std::vector<TSwingsRec> out;
  DataSet ds = OpenTable("Swings.cds");
  // The reference is fetched once and follows the cursor, so AsInteger reads the row the loop
  // stands on.
  vx::Field& chart = ds.FieldByName("ChartNo");
  for (ds.First(); !ds.Eof(); ds.Next())
    if (chart.AsInteger() == ChartNo) out.emplace_back(ds);
  return out;
}

// The rows leave one shared copy of Swings.cds, which is saved once at the end, while the pivots
// are deleted and saved file by file. For three swing files Pivots.cds is saved three times and
// Swings.cds once.
void TChartRec::DeleteSwingFiles() {
  auto lock = DbLock();
  std::vector<TSwingsRec> files = GetSwingFiles(Key);
  if (files.empty()) return;
  DataSet ds = OpenTable("Swings.cds");
  for (auto it = files.rbegin(); it != files.rend(); ++it) DeleteSwingFileRow(*it, ds);
  SaveTable(ds, "Swings.cds");
}

// ---- TSwingsRec ----

TSwingsRec TSwingsRec::CreateByKey(int32_t SwingsNo) {
  TSwingsRec r;
  r.LoadFromTable(SwingsNo, "Swings.cds");
  return r;
}

// Sets neither Key nor Name: Append issues the key, and a name is for the caller to set.
TSwingsRec TSwingsRec::CreateFromParams(int32_t ChartNo, char Type, const TSwingParams& P) {
  TSwingsRec r;
  r.ChartNo = ChartNo;
  r.Type = Type;
  r.TriggerBars = P.TriggerBars;
  r.MinBars = P.MinBars;
  r.SwingPct = P.SwingPct;
  r.UpdatePct = P.UpdatePct;
  r.UpdateMinBars = P.UpdateMinBars;
  r.UseCloses = P.UseCloses;
  r.isATR = P.isATR;
  r.ATRLength = P.ATRLength;
  r.ATRFactor = P.ATRFactor;
  return r;
}

void TSwingsRec::ReadRow(DataSet& Ds) {
  Key = Ds.FieldByName("SwingsNo").AsInteger();
  Name = Ds.FieldByName("Name").AsString();
  ChartNo = Ds.FieldByName("ChartNo").AsInteger();
  Type = CharOf(Ds, "Type");
  TriggerBars = Ds.FieldByName("TriggerBars").AsInteger();
  MinBars = Ds.FieldByName("MinBars").AsInteger();
  // Narrowed to float: 0.1 is then held as about 0.1000000015, so an exact comparison with a
  // double of 0.1 fails.
  SwingPct = static_cast<float>(Ds.FieldByName("SwingPct").AsFloat());
  UpdatePct = static_cast<float>(Ds.FieldByName("UpdatePct").AsFloat());
  UpdateMinBars = Ds.FieldByName("UpdateMinBars").AsInteger();
  UseCloses = Ds.FieldByName("UseCloses").AsBoolean();
  isATR = Ds.FieldByName("isATR").AsBoolean();
  ATRLength = Ds.FieldByName("ATRLength").AsInteger();
  ATRFactor = Ds.FieldByName("ATRFactor").AsFloat();
}

void TSwingsRec::WriteRow(DataSet& Ds) {
  Ds.FieldByName("Name").SetAsString(Name);
  Ds.FieldByName("ChartNo").SetAsInteger(ChartNo);
  SetChar(Ds, "Type", Type);
  Ds.FieldByName("TriggerBars").SetAsInteger(TriggerBars);
  Ds.FieldByName("MinBars").SetAsInteger(MinBars);
  Ds.FieldByName("SwingPct").SetAsFloat(SwingPct);
  Ds.FieldByName("UpdatePct").SetAsFloat(UpdatePct);
  Ds.FieldByName("UpdateMinBars").SetAsInteger(UpdateMinBars);
  Ds.FieldByName("UseCloses").SetAsBoolean(UseCloses);
  Ds.FieldByName("isATR").SetAsBoolean(isATR);
  Ds.FieldByName("ATRLength").SetAsInteger(ATRLength);
  Ds.FieldByName("ATRFactor").SetAsFloat(ATRFactor);
}

void TSwingsRec::Append() {
  auto lock = DbLock();
  int32_t number = NextRecordNumber("swings", "SwingsNo");
  DataSet ds = OpenTable("Swings.cds");
  ds.Append();
  ds.FieldByName("SwingsNo").SetAsInteger(number);
  WriteRow(ds);
  ds.Post();
  // Taken over only after the row is posted: if an earlier step throws, the record keeps its old
  // key.
  Key = ds.FieldByName("SwingsNo").AsInteger();
  SaveTable(ds, "Swings.cds");
}

void TSwingsRec::Update() {
  auto lock = DbLock();
  DataSet ds = OpenTable("Swings.cds");
  if (!ds.Locate("SwingsNo", Key)) return;
  ds.Edit();
  WriteRow(ds);
  ds.Post();
  SaveTable(ds, "Swings.cds");
}

// The pivots go first, so an error between the steps leaves a swing file without pivots rather
// than pivots whose swing file is gone.
void TSwingsRec::Delete() {
  auto lock = DbLock();
  DeleteSwingFilePivots(Key);
  DeleteFromTable(Key, "Swings.cds");
}

// Resets only the key and the name; the chart number and the swing parameters keep their values.
void TSwingsRec::Clear() {
  Key = 0;
  Name.clear();
}

// ---- TPivotsRec ----

void TPivotsRec::ReadRow(DataSet& Ds) {
  SwingsNo = Ds.FieldByName("SwingsNo").AsInteger();
  BarNo = Ds.FieldByName("BarNo").AsInteger();
  Date = Ds.FieldByName("Date").AsDateTime();
  Price = static_cast<float>(Ds.FieldByName("Price").AsFloat());
  Type = CharOf(Ds, "Type");
  PriceType = CharOf(Ds, "PriceType");
  High = static_cast<float>(Ds.FieldByName("High").AsFloat());
  Low = static_cast<float>(Ds.FieldByName("Low").AsFloat());
  Open = static_cast<float>(Ds.FieldByName("Open").AsFloat());
  Close = static_cast<float>(Ds.FieldByName("Close").AsFloat());
}

// SwingsNo is written here, unlike the keys of the other records, because it names the swing file
// the pivot belongs to and not the pivot itself.
void TPivotsRec::WriteRow(DataSet& Ds) {
  Ds.FieldByName("SwingsNo").SetAsInteger(SwingsNo);
  Ds.FieldByName("BarNo").SetAsInteger(BarNo);
  Ds.FieldByName("Date").SetAsDateTime(Date);
  Ds.FieldByName("Price").SetAsFloat(Price);
  SetChar(Ds, "Type", Type);
  SetChar(Ds, "PriceType", PriceType);
  Ds.FieldByName("High").SetAsFloat(High);
  Ds.FieldByName("Low").SetAsFloat(Low);
  Ds.FieldByName("Open").SetAsFloat(Open);
  Ds.FieldByName("Close").SetAsFloat(Close);
}

// ---- table routines ----

namespace {

// The first key found is taken as it is, so keys of -5 and -2 give -2 and not 0. Null keys are
// passed over, and 0 comes back when there is no key at all.
int32_t LastKeyOf(DataSet& Ds, const std::string& KeyField) {
  vx::Field& key = Ds.FieldByName(KeyField);
  int32_t last = 0;
  bool any = false;
  for (Ds.First(); !Ds.Eof(); Ds.Next()) {
    if (key.IsNull()) continue;
    last = any ? std::max(last, key.AsInteger()) : key.AsInteger();
    any = true;
  }
  return last;
}

}  // namespace

int32_t GetLastTableKey(const std::string& Table, const std::string& KeyField) {
  DataSet ds = OpenTable(Table + ".cds");
  return LastKeyOf(ds, KeyField);
}

int32_t NextRecordNumber(const std::string& Table, const std::string& KeyField) {
  // The table's lock covers the numbering too: two programs never issue the same number.
  auto lock = DbLock();
  vx::IniFile ini(GetVXIniPath());
  // The entry holds the last number issued. With 7 here and 9 as the table's highest key the
  // result is 10; with 12 and 9 it is 13. With no entry and an empty table, -1 gives way to 0 and
  // the first number is 1.
  int32_t n = ini.ReadInteger("sequence", Table, -1);
  // The settings file can lag behind the table (a restored or copied VX.INI): a number the table
  // already holds is never issued again.
  n = std::max(n, GetLastTableKey(Table, KeyField));
  // A hand-edited [sequence] at the largest number leaves no number to give.
  if (n == std::numeric_limits<int32_t>::max())
    throw std::runtime_error("No record number is left for the table \"" + Table + "\".");
  ini.WriteInteger("sequence", Table, n + 1);
  ini.UpdateFile();
  return n + 1;
}

// Works in memory only, so the caller saves. A null cell does not match, even when Value is 0.
void DeleteFilteredRows(DataSet& Ds, const std::string& Field, int32_t Value) {
  vx::Field& f = Ds.FieldByName(Field);
  Ds.DeleteWhere([&f, Value](DataSet&) { return !f.IsNull() && f.AsInteger() == Value; });
}

void DeleteTableRowsByKey(const std::string& Table, const std::string& KeyField, int32_t Value) {
  auto lock = DbLock();
  DataSet ds = OpenTable(Table + ".cds");
  DeleteFilteredRows(ds, KeyField, Value);
  SaveTable(ds, Table + ".cds");
}

void DeleteSwingFilePivots(int32_t SwingsNo) {
  DeleteTableRowsByKey("Pivots", "SwingsNo", SwingsNo);
}

// The pivots are gone from disk when this returns, but the swing row only from SwingsDataSet,
// until the caller saves that.
void DeleteSwingFileRow(const TSwingsRec& Rec, DataSet& SwingsDataSet) {
  DeleteSwingFilePivots(Rec.Key);
  Rec.LocateAndDelete(Rec.Key, SwingsDataSet);
}

// Returns 0 when the chart has no swing file of that name.
int32_t FindSwingsNo(int32_t ChartNo, const std::string& Name) {
  DataSet ds = OpenTable("Swings.cds");
  vx::Field& chart = ds.FieldByName("ChartNo");
  vx::Field& name = ds.FieldByName("Name");
  if (ds.Locate([&](DataSet&) { return chart.AsInteger() == ChartNo && name.AsString() == Name; }))
    return ds.FieldByName("SwingsNo").AsInteger();
  return 0;
}

int32_t CountSwingFiles(int32_t ChartNo) {
  DataSet ds = OpenTable("Swings.cds");
  vx::Field& chart = ds.FieldByName("ChartNo");
  int32_t n = 0;
  for (ds.First(); !ds.Eof(); ds.Next())
    if (chart.AsInteger() == ChartNo) ++n;
  return n;
}

int32_t GetHistogramReportType(int32_t HistogramNumber) {
  DataSet ds = OpenTable("HISTGRMS.cds");
  if (!ds.Locate("HistogramNumber", HistogramNumber)) return 0;
  return ds.FieldByName("ReportType").AsInteger();
}

void DeleteHistogram(int32_t HistogramNumber) {
  auto lock = DbLock();
  // The type has to be read while the HISTGRMS row still exists, as it decides which table holds
  // the detail rows: 3 means CPPLines, anything else HstScors, including the 0 returned for an
  // unknown number.
  DeleteTableRowsByKey(GetHistogramReportType(HistogramNumber) == 3 ? "CPPLines" : "HstScors",
                       "HistogramNumber", HistogramNumber);
  DeleteTableRowsByKey("HISTGRMS", "HistogramNumber", HistogramNumber);
}

// An empty Name matches every name and a ReportType of 4 every type, so chart 7 with "" and 4
// takes any histogram of that chart. Only the first match is deleted, and finding none is no
// error.
void DeleteChartHistogram(const std::string& Name, int32_t ChartNo, int32_t ReportType) {
  auto lock = DbLock();
  int32_t number;
  {
    // The block ends the life of this copy, and of the filter bound to its fields, before
    // DeleteHistogram loads and saves the same table.
    DataSet ds = OpenTable("HISTGRMS.cds");
    vx::Field& chart = ds.FieldByName("ChartNo");
    vx::Field& name = ds.FieldByName("Name");
    vx::Field& type = ds.FieldByName("ReportType");
    // The name is compared as a whole text: quotes in it are plain characters.
    ds.SetFilter([&](DataSet&) {
      return chart.AsInteger() == ChartNo && (Name.empty() || name.AsString() == Name) &&
             (ReportType == 4 || type.AsInteger() == ReportType);
    });
    if (ds.IsEmpty()) return;
    ds.First();
    number = ds.FieldByName("HistogramNumber").AsInteger();
  }
  DeleteHistogram(number);
}

}  // namespace vx
