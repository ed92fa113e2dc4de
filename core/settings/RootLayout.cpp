/*
 * Fills a root folder with the folders, empty settings files, generated sounds and empty tables
 * that belong in it, and reports the paths it made. LayOutRoot goes from the root down, since
 * folders must exist before the files in them. What already exists is kept, so a repeated run adds
 * just what is missing. The table layouts come from ShippedTables, and the sounds are computed by
 * WaveTone rather than copied from anywhere.
 */
#include "core/settings/RootLayout.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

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
                Text("Symbol", 64), Text("Interval", 32), Bool("AllSessions")},
               "ChartNo"});
  t.push_back(
      {"Swings.cds",
       {Int("SwingsNo"), Text("Name", 45), Int("ChartNo"), Text("Type", 1), Int("TriggerBars"),
        Int("MinBars"), Float("SwingPct"), Float("UpdatePct"), Int("UpdateMinBars"),
        Bool("UseCloses"), Bool("isATR"), Int("ATRLength"), Float("ATRFactor")},
       "SwingsNo"});
  t.push_back({"Pivots.cds",
               {Int("SwingsNo"), Int("BarNo"), Date("Date"), Float("Price"), Text("Type", 1),
                Text("PriceType", 1), Float("High"), Float("Low"), Float("Open"), Float("Close")}});
  t.push_back({"HISTGRMS.cds",
               {Int("HistogramNumber"), Text("Name", 24), Int("ChartNo"), Int("ReportType"),
                Float("CPPBinWidth")},
               "HistogramNumber"});
  t.push_back({"HstScors.cds", {Int("HistogramNumber"), Date("Date"), Int("Score")}});
  // Apart from the number, the columns of this table are all text of width 40, dates and prices
  // included, unlike the typed fields of Pivots.cds.
  TTableLayout cpp{"CPPLines.cds", {Int("HistogramNumber")}};
  for (const char* n :
       {"PRICE", "RAW_PRICE", "TYPE", "RATIO", "PROJECT_DATE", "PROJECT_PRICE", "PROJECT_HL",
        "FIRST_DATE", "FIRST_PRICE", "FIRST_HL", "SECOND_DATE", "SECOND_PRICE", "SECOND_HL"})
    cpp.Fields.push_back(Text(n, 40));
  t.push_back(std::move(cpp));
  t.push_back({"Portfols.cds", {Int("PortfolioNo"), Text("Name", 24)}, "PortfolioNo"});
  TTableLayout autoSwings{
      "AutoSwings.cds", {Int("scenarioNo"), Int("DegreeCount"), Int("ATRLength")}, "scenarioNo"};
  // Each degree adds three columns numbered from 1, so degree 2 gives MinBars2, Factor2 and
  // Visible2. Changing AutoSwingsMaxDegrees changes the layout of newly made tables only, as
  // LayOutRoot skips a table file that exists.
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

// A short sound as a wave file (16-bit mono PCM at 22,050 Hz): the partials sounded together,
// dying away over the length.
std::string WaveTone(std::initializer_list<double> partials, double seconds) {
  constexpr int rate = 22050;
  // Half a second gives 11025 samples, or 22050 bytes of sound at two bytes each.
  const int samples = int(seconds * rate);
  std::string data;
  // Wave files hold numbers low byte first; shifting the bytes out gives that order on any
  // machine.
  auto put16 = [&data](int v) {
    data.push_back(char(v & 0xFF));
    data.push_back(char((v >> 8) & 0xFF));
  };
  auto put32 = [&data](uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(char((v >> (8 * i)) & 0xFF));
  };
  data += "RIFF";
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's header, then the samples. Half a second gives 36 + 22050 = 22086.
  put32(uint32_t(36 + samples * 2));
  data += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(rate);
  // Bytes per second, 44100, followed by the 2 bytes of one sample frame and its 16 bits; the
  // three must agree with the rate and the mono format.
  put32(rate * 2);
  put16(2);
  put16(16);
  data += "data";
  put32(uint32_t(samples * 2));
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < samples; ++i) {
    const double t = double(i) / rate;
    double v = 0;
    for (double f : partials) v += std::sin(2 * pi * f * t);
    // Dividing by the number of partials keeps the sum within -1 to 1, so the peak of 12000 below
    // stays inside 16 bits; the list must not be empty. The decay reaches exp(-5), about 0.007, at
    // the end, so the sound stops at no more than about 81 and does not break off loudly.
    v *= std::exp(-5.0 * t / seconds) / double(partials.size());
    put16(int(std::lround(v * 12000)));
  }
  return data;
}

// False on any stat failure, not just a missing entry; a link whose target is gone also counts as
// missing.
bool Exists(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0;
}

}  // namespace

const std::vector<TTableLayout>& ShippedTables() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<TTableLayout> tables = MakeTables();
  return tables;
}

std::vector<std::string> LayOutRoot(const std::string& RootIn) {
  std::string root = RootIn;
  if (!root.empty() && root.back() != '/') root += '/';
  std::vector<std::string> made;
  auto folder = [&](const std::string& Rel) {
    std::string p = vx::ResolvePathCase(root, Rel);
    // Only a folder this call made is reported; if another program makes it after the test, mkdir
    // fails and the path is left out.
    if (!Exists(p) && ::mkdir(p.c_str(), 0777) == 0) made.push_back(p);
  };
  // Makes one level only, so the parent must exist, and the root is not listed among the made
  // paths. An empty root means the current folder, which is neither created nor swept of
  // leftovers.
  if (!root.empty()) ::mkdir(root.c_str(), 0777);
  // What saves killed half-way left in the root goes before anything is written.
  if (!root.empty()) vx::RemoveStaleSaveTemporariesUnder(root);
  // A parent stands before its child ("bin" before "bin/SOUNDS"), because mkdir makes a single
  // level.
  for (const char* f : {"bin", "bin/SOUNDS", "db", "data", "sets", "VXSets", "templates", "Groups",
                        "Dates", "alerts", "Export", "Formulas"})
    folder(f);
  // The settings files, and the holiday list (one yyyymmdd a line; empty: no holidays).
  for (const char* f : {"VX.INI", "VxDesk.Ini", "Holidays.Vx"}) {
    // Created only when missing, in one step, so a file another program makes meanwhile stays.
    std::string p = vx::ResolvePathCase(root, f);
    if (vx::FileDescriptor(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)))
      made.push_back(p);
  }
  // The sounds an alert can play.
  const std::pair<const char*, std::string> sounds[] = {
      {"bin/SOUNDS/ding.wav", WaveTone({1318.5}, 0.5)},
      {"bin/SOUNDS/chime.wav", WaveTone({659.3, 987.8, 1318.5}, 1.0)}};
  for (const auto& [name, bytes] : sounds) {
    std::string p = vx::ResolvePathCase(root, name);
    // Spares the write when the sound is there; CommitIfAbsent still decides at the end, since the
    // file may appear in between.
    if (Exists(p)) continue;
    vx::AtomicSave save(p, false);  // made again when lost
    save.Write(bytes);
    if (save.CommitIfAbsent()) made.push_back(p);
  }
  // Resolved after the folders are made, so an existing folder spelled "DB" is used for the
  // tables.
  std::string db = vx::ResolvePathCase(root, "db/");
  for (const auto& t : ShippedTables()) {
    std::string p = vx::ResolvePathCase(db, t.FileName);
    if (Exists(p)) continue;
    // Written aside, then linked into place: a table made meanwhile by another program is never
    // replaced.
    vx::AtomicSave save(p);
    // The data set gets fields but no rows, so the new table is empty; its bytes go to the save
    // piece by piece.
    vx::DataSet(t.Fields).WritePacket([&save](std::string_view piece) { save.Write(piece); });
    if (save.CommitIfAbsent()) made.push_back(p);
  }
  return made;
}

}  // namespace vx
