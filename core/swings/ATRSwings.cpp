/*
 * Keeps a table of degree settings and, beside it, one swing file per degree computed from the
 * chart's bars. Settings arrive from the ini file, an XML element or a scenario row, and all three
 * take the same path: SetDegreeTable sizes the table, FillDegree fills it, BuildAllDegrees makes
 * the files, and only then are the primary and reference degrees set. The table is indexed by
 * degree with element 0 unused, while the files start at element 0 for degree 1. Queries about
 * pivots go to the files, and the number of files decides which degree is the last.
 */
#include "core/swings/ATRSwings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/studies/SwingParams.h"
#include "core/text/ComUtils.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

namespace vx {

namespace {

const char* const kSection = "AutoATR";

// Keeps counts from outside within the fields there are; a negative count becomes 0, which leaves
// a manager without degrees.
int32_t ClampDegreeCount(int32_t count) { return std::clamp(count, 0, kMaxATRDegrees); }

// |Value| of a degree read from a file (the most negative number has no positive twin).
int32_t AbsDegree(int32_t value) {
  // Negating the smallest int32_t would overflow, which is undefined, so it maps to the largest
  // value instead.
  if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return value < 0 ? -value : value;
}

// Makes the numbered keys of the degrees: "minBars" and 3 give "minBars3".
std::string N(const char* key, int32_t n) { return key + std::to_string(n); }

// Up to 15 significant digits with '.', whatever the locale.
std::string GeneralText(double value) {
  // Ample for 15 digits with sign, point and exponent. to_chars writes no terminating zero, hence
  // the string is made from the range up to r.ptr.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

}  // namespace

TATRSwings::TATRSwings(TSwingsPane* pane, vx::TVxState* state, const TServices& services)
    : TSwingsManager(pane, state, services) {
  ShowAllDegrees = true;
}

TATRSwings::~TATRSwings() { ClearDegreeSwings(); }

// Frees the files from the highest degree down. The degree table stays, so BuildAllDegrees can
// make them again.
void TATRSwings::ClearDegreeSwings() {
  while (!DegreeSwings.empty()) DegreeSwings.pop_back();
}

// Computes one degree anew from its table entry and replaces the file it had, so pointers from
// GetDegreeSwings to the old file become invalid.
void TATRSwings::BuildDegree(int32_t degree) {
  if (degree < 1 || degree >= DegreeCount()) return;
  const TDegreeInfo& info = Degrees[std::size_t(degree)];
  TSwingParams params;
  params.MinBars = info.MinBars;
  params.UseCloses = false;
  params.isATR = true;
  params.ATRLength = info.ATRLength;
  params.ATRFactor = info.ATRFactor;
  auto file = TSwings::CreateFromTool(Chart, Chart ? Chart->ChartNo : 0,
                                      Chart ? Chart->GetPeriodicity() : ' ', params,
                                      Services().ATRSeries);
  // Only grows the list: building degree 3 with one file present makes three elements, and degree
  // 2 stays null until it is built. The users of the list therefore test for null.
  if (int32_t(DegreeSwings.size()) < degree) DegreeSwings.resize(std::size_t(degree));
  DegreeSwings[std::size_t(degree - 1)] = std::move(file);
}

void TATRSwings::BuildAllDegrees() {
  const int32_t count = std::max(DegreeCount() - 1, 0);
  for (int32_t d = 1; d <= count; ++d) BuildDegree(d);
  // Drops the files of degrees the table no longer has: after a change from 6 degrees to 4,
  // elements 4 and 5 go. Without this GetLastDegree would still report 6.
  DegreeSwings.resize(std::size_t(count));
}

// The range comes from the files, not the table, so a degree that is set up but not yet built
// gives nullptr. The -1 of an absent primary or reference ends here too.
TSwings* TATRSwings::GetDegreeSwings(int32_t degree) {
  if (degree < 1 || degree > GetLastDegree()) return nullptr;
  return DegreeSwings[std::size_t(degree - 1)].get();
}

int32_t TATRSwings::SaveDegreeAs(int32_t degree, const std::string& name, bool replaceExisting) {
  TSwings* file = GetDegreeSwings(degree);
  if (!file) return -1;
  return file->SaveAs(Chart ? Chart->ChartNo : file->Row().ChartNo, name, replaceExisting);
}

bool TATRSwings::DegreeHasPivots(int32_t degree) {
  const TSwings* file = GetDegreeSwings(degree);
  return file && file->GetPivotCount() > 0;
}

// ---- overrides ----

std::string TATRSwings::GetDegreeName(int32_t degree) { return "SW" + std::to_string(degree); }

// The value goes both to the manager and to the built file, so the present file follows without a
// rebuild.
void TATRSwings::SetUpdateMinBars(int32_t degree, int32_t value) {
  TSwingsManager::SetUpdateMinBars(degree, value);
  if (TSwings* file = GetDegreeSwings(degree)) file->SetUpdateMinBars(value);
}

void TATRSwings::SetUpdatePercent(int32_t degree, double value) {
  TSwingsManager::SetUpdatePercent(degree, value);
  if (TSwings* file = GetDegreeSwings(degree)) file->SetUpdatePercent(static_cast<float>(value));
}

// Read from the built file, unlike the ATR length and factor below, which come from the table; 1
// stands in when there is no file.
int32_t TATRSwings::GetMinBars(int32_t degree) {
  const TSwings* file = GetDegreeSwings(degree);
  return file ? file->GetMinBars() : 1;
}

int32_t TATRSwings::GetATRLength(int32_t degree) {
  return degree >= 1 && degree < DegreeCount() ? Degrees[std::size_t(degree)].ATRLength : 1;
}

double TATRSwings::GetATRFactor(int32_t degree) {
  return degree >= 1 && degree < DegreeCount() ? Degrees[std::size_t(degree)].ATRFactor : 1.0;
}

// The pivots depend on this setting, so the degree is rebuilt at once; the other degrees keep
// their files. Element 0 and degrees beyond the table are refused.
void TATRSwings::SetMinBars(int32_t degree, int32_t value) {
  if (degree < 1 || degree >= DegreeCount()) return;
  Degrees[std::size_t(degree)].MinBars = value;
  BuildDegree(degree);
}

void TATRSwings::SetATRLength(int32_t degree, int32_t value) {
  if (degree < 1 || degree >= DegreeCount()) return;
  Degrees[std::size_t(degree)].ATRLength = value;
  BuildDegree(degree);
}

void TATRSwings::SetATRFactor(int32_t degree, double value) {
  if (degree < 1 || degree >= DegreeCount()) return;
  Degrees[std::size_t(degree)].ATRFactor = value;
  BuildDegree(degree);
}

// Starts the table afresh, dropping all earlier settings. A count of 4 gives 5 elements, because
// element 0 only makes the index equal the degree. The swing files stay as they were until
// BuildAllDegrees runs.
void TATRSwings::SetDegreeTable(int32_t count, int32_t atrLength) {
  Degrees.assign(std::size_t(ClampDegreeCount(count) + 1), TDegreeInfo{});
  for (int32_t n = 1; n < DegreeCount(); ++n) {
    TDegreeInfo& d = Degrees[std::size_t(n)];
    d.Enabled = true;
    d.Name = "Auto ATR " + std::to_string(n);
    d.UpdateMinBars = 1;
    d.UpdatePercent = 1.0;
    d.ATRLength = atrLength;
  }
}

// Does not check the degree: callers must have sized the table with SetDegreeTable and stay within
// 1 to its count.
void TATRSwings::FillDegree(int32_t degree, bool selected, int32_t minBars, double factor) {
  TDegreeInfo& d = Degrees[std::size_t(degree)];
  d.Selected = selected;
  d.MinBars = minBars;
  d.ATRFactor = factor;
}

void TATRSwings::WriteXml(pugi::xml_node& node) {
  const int32_t count = GetLastDegree();
  node.append_attribute("degreeCount") = std::to_string(count).c_str();
  node.append_attribute("length") = std::to_string(GetATRLength(1)).c_str();
  for (int32_t n = 1; n <= count; ++n) {
    node.append_attribute(N("visible", n).c_str()) = IsDegreeSelected(n) ? "1" : "0";
    node.append_attribute(N("minBars", n).c_str()) = std::to_string(GetMinBars(n)).c_str();
    node.append_attribute(N("factor", n).c_str()) = GeneralText(GetATRFactor(n)).c_str();
  }
  TSwingsManager::WriteXml(node);
}

void TATRSwings::ReadXml(const pugi::xml_node& element) {
  // A missing count reads as 4 degrees; the clamped value also bounds the loop below, so
  // FillDegree stays inside the table.
  const int32_t count = ClampDegreeCount(GetAttrInt(element, "degreeCount", 4));
  SetDegreeTable(count, GetAttrInt(element, "length", 10));
  for (int32_t n = 1; n <= count; ++n)
    FillDegree(n, GetAttrBool(element, N("visible", n), false),
               GetAttrInt(element, N("minBars", n), 2), GetAttrFloat(element, N("factor", n), 10));
  // Must come before SetPrimary below, which compares with GetLastDegree, and that counts the
  // built files.
  BuildAllDegrees();
  TSwingsManager::ReadXml(element);
  // Automatic degrees have no swing files: the numbers written for them (-1) name none.
  TakeAttribute(element, "primaryId");
  TakeAttribute(element, "referenceId");
  // -1 is how a chart without a primary degree was written (a missing attribute reads the
  // same): it comes back without one, where the absolute value would make it degree 1.
  if (PrimaryDegree != -1) SetPrimary(PrimaryDegree);
  // Needs no test for -1: its absolute value is 1, which SetReference ignores as the first degree.
  SetReference(ReferenceDegree);
}

// Takes the degree by its absolute value and moves the reference out of the way. With 4 degrees
// and reference 2, setting primary 3 makes the reference 4; setting primary 4 leaves no degree
// above it, so the reference is cleared.
void TATRSwings::SetPrimary(int32_t value) {
  PrimaryDegree = AbsDegree(value);
  if (ReferenceDegree != -1 && ReferenceDegree <= PrimaryDegree) {
    if (PrimaryDegree >= GetLastDegree())
      ClearReference();
    else
      ReferenceDegree = PrimaryDegree + 1;
  }
}

// Here the primary gives way: with primary 3, setting reference 2 makes the primary 1. As the
// reference is at least 2, the primary cannot fall below 1 this way.
void TATRSwings::SetReference(int32_t value) {
  if (AbsDegree(value) <= GetFirstDegree()) return;  // degree 1 is never the reference
  ReferenceDegree = AbsDegree(value);
  if (PrimaryDegree != -1 && PrimaryDegree >= ReferenceDegree) PrimaryDegree = ReferenceDegree - 1;
}

void TATRSwings::SetSwings(int32_t which, int32_t value) {
  if (which == 1)
    SetPrimary(value);
  else if (which == 2)
    SetReference(value);
}

void TATRSwings::TrimPivots(double fromDate, double toDate) {
  for (auto& file : DegreeSwings)
    if (file) file->TrimPivots(fromDate, toDate);
}

char TATRSwings::GetPeriodicity(int32_t degree) {
  const TSwings* file = GetDegreeSwings(degree);
  return file ? file->GetPeriodicity() : ' ';
}

// The pivot count serves as the last index because pivots are numbered from 1; -1 says there is no
// file, which differs from 0 for a file without pivots.
int32_t TATRSwings::GetLastPivotIndex(int32_t degree) {
  const TSwings* file = GetDegreeSwings(degree);
  return file ? file->GetPivotCount() : -1;
}

// Without a file ref keeps what the caller put in it.
void TATRSwings::GetPivot(int32_t degree, int32_t index, TPivotRef& ref) {
  const TSwings* file = GetDegreeSwings(degree);
  if (!file) return;
  FillPivotRefOf(*file, index, ref);
}

void TATRSwings::SaveScenario(int32_t scenarioNo) {
  // Held from reading the table to writing it back, since the whole table is rewritten. Declared
  // before the data set, it is released after it.
  vx::TableFolderLock lock(GetDbFolder());
  vx::DataSet ds = OpenTable("AutoSwings.cds");
  // One row per scenario number: a scenario saved again replaces its row.
  DeleteFilteredRows(ds, "scenarioNo", scenarioNo);
  ds.Append();
  const int32_t count = GetLastDegree();
  ds.FieldByName("scenarioNo").SetAsInteger(scenarioNo);
  ds.FieldByName("DegreeCount").SetAsInteger(count);
  ds.FieldByName("ATRLength").SetAsInteger(GetATRLength(1));
  for (int32_t n = 1; n <= count; ++n) {
    ds.FieldByName(N("MinBars", n)).SetAsInteger(GetMinBars(n));
    ds.FieldByName(N("Factor", n)).SetAsFloat(GetATRFactor(n));
    ds.FieldByName(N("Visible", n)).SetAsBoolean(IsDegreeSelected(n));
  }
  ds.FieldByName("PrimaryDegree").SetAsInteger(PrimaryDegree);
  ds.FieldByName("ReferenceDegree").SetAsInteger(ReferenceDegree);
  ds.Post();
  SaveTable(ds, "AutoSwings.cds");
}

// The two file numbers have no use here, as the degrees are computed. An unknown scenario leaves
// the manager unchanged.
void TATRSwings::LoadScenario(int32_t scenarioNo, int32_t, int32_t) {
  struct DegreeRow {
    bool visible;
    int32_t minBars;
    double factor;
  };
  // Everything goes into locals first, so a field that fails to read leaves the present degrees
  // whole.
  int32_t count, length, primary, reference;
  std::vector<DegreeRow> rows;
  {
    vx::DataSet ds = OpenTable("AutoSwings.cds");
    if (!ds.Locate("scenarioNo", scenarioNo)) return;
    count = ClampDegreeCount(ds.FieldByName("DegreeCount").AsInteger());
    length = ds.FieldByName("ATRLength").AsInteger();
    for (int32_t n = 1; n <= count; ++n)
      rows.push_back({ds.FieldByName(N("Visible", n)).AsBoolean(),
                      ds.FieldByName(N("MinBars", n)).AsInteger(),
                      ds.FieldByName(N("Factor", n)).AsFloat()});
    primary = ds.FieldByName("PrimaryDegree").AsInteger();
    reference = ds.FieldByName("ReferenceDegree").AsInteger();
  }
  // Everything was read: only now does the manager change.
  SetDegreeTable(count, length);
  for (int32_t n = 1; n <= count; ++n) {
    const DegreeRow& r = rows[std::size_t(n - 1)];
    FillDegree(n, r.visible, r.minBars, r.factor);
  }
  BuildAllDegrees();
  // Assigned directly, not through SetPrimary, which would turn the -1 of an absent primary into
  // degree 1.
  PrimaryDegree = primary;
  ReferenceDegree = reference;
  // A damaged row: the reference always lies above the primary.
  if (ReferenceDegree != -1 && ReferenceDegree <= PrimaryDegree) ClearReference();
}

int32_t TATRSwings::SaveAsPlainFile(int32_t degree, const std::string& name, bool replaceExisting) {
  TSwings* file = GetDegreeSwings(degree);
  if (!file) return -1;
  // Stored as an ordinary swing file: extended later with the percent rule, not rebuilt.
  file->SetIsATR(false);
  // Declared outside the try block so that the number survives until the flag is set back.
  int32_t id;
  try {
    id = SaveDegreeAs(degree, name, replaceExisting);
  } catch (const std::exception& e) {
    // The flag goes back on the failing path as well; otherwise the degree in memory would pass
    // for a plain swing file.
    file->SetIsATR(true);
    ShowMessageBox(e.what());
    return -1;
  }
  file->SetIsATR(true);
  return id;
}

// With no primary the degree is -1, no file is found and the result is -1; the reference below
// works alike.
int32_t TATRSwings::SavePrimaryAs(const std::string& name) {
  return SaveAsPlainFile(PrimaryDegree, name);
}

int32_t TATRSwings::SaveReferenceAs(const std::string& name) {
  return SaveAsPlainFile(ReferenceDegree, name);
}

// Passes false for replaceExisting, unlike the two methods above, which use the default true.
int32_t TATRSwings::SaveTemporaryFile(bool isPrimary, const std::string& name) {
  return SaveAsPlainFile(isPrimary ? PrimaryDegree : ReferenceDegree, name, false);
}

void TATRSwings::SaveSettings() {
  vx::IniFile ini(GetVXIniPath());
  const int32_t count = GetLastDegree();
  ini.WriteInteger(kSection, "DegreeCount", count);
  ini.WriteInteger(kSection, "ATRlength", GetCommonATRLength());
  ini.WriteInteger(kSection, "Primary", PrimaryDegree);
  ini.WriteInteger(kSection, "Reference", ReferenceDegree);
  for (int32_t n = 1; n <= count; ++n) {
    ini.WriteBool(kSection, N("visible", n), IsDegreeSelected(n));
    ini.WriteInteger(kSection, N("MinBars", n), GetMinBars(n));
    WriteFloatToIni(ini, kSection, N("ATRfactor", n), GetATRFactor(n));
  }
  ini.UpdateFile();
}

// Without stored settings this gives 4 visible degrees of 5 minimum bars and ATR length 10, with
// factors 2, 4, 6 and 8, and neither primary nor reference.
void TATRSwings::LoadSettings() {
  int32_t primary, reference;
  {
    vx::IniFile ini(GetVXIniPath());
    const int32_t count = ClampDegreeCount(ini.ReadInteger(kSection, "DegreeCount", 4));
    SetDegreeTable(count, ini.ReadInteger(kSection, "ATRlength", 10));
    primary = ini.ReadInteger(kSection, "Primary", -1);
    reference = ini.ReadInteger(kSection, "Reference", -1);
    for (int32_t n = 1; n <= count; ++n)
      FillDegree(n, ini.ReadBool(kSection, N("visible", n), true),
                 ini.ReadInteger(kSection, N("MinBars", n), 5),
                 ReadFloatFromIni(ini, kSection, N("ATRfactor", n), 2.0 * n));
  }
  // Runs after the block above has closed the ini file.
  BuildAllDegrees();
  // Set directly so that -1 stays -1; SetPrimary would take its absolute value.
  PrimaryDegree = primary;
  ReferenceDegree = reference;
  // A damaged row: the reference always lies above the primary.
  if (ReferenceDegree != -1 && ReferenceDegree <= PrimaryDegree) ClearReference();
}

}  // namespace vx
