#include "core/settings/RootLayout.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "platform/fs/StaleSaves.h"
#include "platform/table/DataSet.h"

#include <sys/stat.h>

namespace vx {

using vx::FieldDef;
using vx::FieldType;

namespace {

FieldDef Int(const char* N) { return {N, FieldType::Integer, 0}; }
FieldDef Text(const char* N, int W) { return {N, FieldType::String, W}; }
FieldDef Bool(const char* N) { return {N, FieldType::Boolean, 0}; }
FieldDef Float(const char* N) { return {N, FieldType::Float, 0}; }
FieldDef Date(const char* N) { return {N, FieldType::DateTime, 0}; }

// Folders and file names of data files are kept whole: long Linux paths fit.
constexpr int PathWidth = 1024;

std::vector<TTableLayout> MakeTables() {
  std::vector<TTableLayout> t;
  t.push_back({"Charts.cds",
               {Int("ChartNo"), Text("Name", 45), Text("Type", 1), Int("PortfolioNo"),
                Text("Vendor", 16), Text("Dir", PathWidth), Text("File", PathWidth),
                Text("Symbol", 64), Text("Interval", 32), Bool("AllSessions")}});
  t.push_back(
      {"Swings.cds",
       {Int("SwingsNo"), Text("Name", 45), Int("ChartNo"), Text("Type", 1), Int("TriggerBars"),
        Int("MinBars"), Float("SwingPct"), Float("UpdatePct"), Int("UpdateMinBars"),
        Bool("UseCloses"), Bool("isATR"), Int("ATRLength"), Float("ATRFactor")}});
  t.push_back({"Pivots.cds",
               {Int("SwingsNo"), Int("BarNo"), Date("Date"), Float("Price"), Text("Type", 1),
                Text("PriceType", 1), Float("High"), Float("Low"), Float("Open"), Float("Close")}});
  t.push_back({"HISTGRMS.cds",
               {Int("HistogramNumber"), Text("Name", 24), Int("ChartNo"), Int("ReportType"),
                Float("CPPBinWidth")}});
  t.push_back({"HstScors.cds", {Int("HistogramNumber"), Date("Date"), Int("Score")}});
  TTableLayout cpp{"CPPLines.cds", {Int("HistogramNumber")}};
  for (const char* n :
       {"PRICE", "RAW_PRICE", "TYPE", "RATIO", "PROJECT_DATE", "PROJECT_PRICE", "PROJECT_HL",
        "FIRST_DATE", "FIRST_PRICE", "FIRST_HL", "SECOND_DATE", "SECOND_PRICE", "SECOND_HL"})
    cpp.Fields.push_back(Text(n, 40));
  t.push_back(std::move(cpp));
  t.push_back({"Portfols.cds", {Int("PortfolioNo"), Text("Name", 24)}});
  TTableLayout autoSwings{"AutoSwings.cds",
                          {Int("scenarioNo"), Int("DegreeCount"), Int("ATRLength")}};
  for (int n = 1; n <= AutoSwingsMaxDegrees; ++n) {
    std::string s = std::to_string(n);
    autoSwings.Fields.push_back({"MinBars" + s, FieldType::Integer, 0});
    autoSwings.Fields.push_back({"Factor" + s, FieldType::Float, 0});
    autoSwings.Fields.push_back({"Visible" + s, FieldType::Boolean, 0});
  }
  autoSwings.Fields.push_back(Int("PrimaryDegree"));
  autoSwings.Fields.push_back(Int("ReferenceDegree"));
  t.push_back(std::move(autoSwings));
  return t;
}

bool Exists(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0;
}

}  // namespace

const std::vector<TTableLayout>& ShippedTables() {
  static const std::vector<TTableLayout> tables = MakeTables();
  return tables;
}

std::vector<std::string> LayOutRoot(const std::string& RootIn) {
  std::string root = RootIn;
  if (!root.empty() && root.back() != '/') root += '/';
  std::vector<std::string> made;
  auto folder = [&](const std::string& Rel) {
    std::string p = vx::ResolvePathCase(root, Rel);
    if (!Exists(p) && ::mkdir(p.c_str(), 0755) == 0) made.push_back(p);
  };
  if (!root.empty()) ::mkdir(root.c_str(), 0755);
  // What saves killed half-way left in the root goes before anything is written.
  if (!root.empty()) vx::RemoveStaleSaveTemporariesUnder(root);
  for (const char* f : {"bin", "bin/SOUNDS", "db", "data", "sets", "VXSets", "templates", "Groups",
                        "Dates", "alerts", "Export", "Formulas"})
    folder(f);
  // The settings files, and the holiday list (one yyyymmdd a line; empty: no holidays).
  for (const char* f : {"VX.INI", "VxDesk.Ini", "Holidays.Vx"}) {
    // Created only when missing, in one step, so a file another program makes meanwhile stays.
    std::string p = vx::ResolvePathCase(root, f);
    if (vx::FileDescriptor(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)))
      made.push_back(p);
  }
  std::string db = vx::ResolvePathCase(root, "db/");
  for (const auto& t : ShippedTables()) {
    std::string p = vx::ResolvePathCase(db, t.FileName);
    if (Exists(p)) continue;
    // Written aside, then linked into place: a table made meanwhile by another program is never
    // replaced.
    vx::AtomicSave save(p);
    vx::DataSet(t.Fields).WritePacket([&save](std::string_view piece) { save.Write(piece); });
    if (save.CommitIfAbsent()) made.push_back(p);
  }
  return made;
}

}  // namespace vx
