/*
 * Workspace files are made here from parameters alone, without a window. The two build functions
 * load a template body, fill a TWorkspaceDocument with chart windows and hand it to
 * SaveWorkspaceFile. That one turns the document into text, parses the text as a check, and then
 * either queues it in a batch or writes it at once. Failures of any step come back as false or as
 * an empty string, and an empty path or name from the helpers is what makes the save refuse.
 */
#include "charts/workspaces/WorkspaceFile.h"

#include <exception>
#include <vector>

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"

namespace vx {

namespace {

const std::string CrLf = "\r\n";

// The lines of a text as a list of lines reads them: CR LF, LF or CR end a line, and a line end
// at the very end adds no empty line.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < Text.size()) {
    size_t end = Text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(Text.substr(at));
      break;
    }
    lines.push_back(Text.substr(at, end - at));
    // Steps over the line end just found. In "a\r\nb" it lies at 1 and both characters match, so
    // reading goes on at 3. A CR as the last character compares as one character and steps by 1.
    at = end + (Text.compare(end, 2, CrLf) == 0 ? 2 : 1);
  }
  return lines;
}

// A maximised chart window of the builders, loading what Box says.
TWorkspaceWindow BuiltChart(const TWorkspaceChartBox& Box, const std::string& TemplateBody) {
  TWorkspaceWindow w;
  w.Tag = kChartElement;
  w.WindowType = 0;
  w.WindowStatus = 2;
  w.Chart.emplace();
  w.Chart->ChartBox = Box;
  w.Chart->TemplateBody = TemplateBody;
  return w;
}

TWorkspaceWindow LiveChart(const std::string& Symbol, int BarCount, bool AllSessions,
                           const std::string& Interval, const std::string& TemplateBody) {
  TWorkspaceChartBox box;
  box.Live = true;
  box.ChartNumber = 0;
  box.ChartType = ChartTypeOfInterval(Interval);
  box.Symbol = Symbol;
  box.BarCount = BarCount;
  box.Interval = Interval;
  box.AllSessions = AllSessions;
  TWorkspaceWindow w = BuiltChart(box, TemplateBody);
  // Without a template the chart shows its bars alone.
  if (TemplateBody.empty()) {
    // The writer puts out this state only when the template body is empty; with a template, the
    // body takes its place.
    TVxStateElement state;
    state.BarType = BarTypeOfChartType(box.ChartType);
    state.ShowBars = true;
    state.ShowSwings = state.ShowMarker = false;
    w.Chart->State = state;
  }
  return w;
}

}  // namespace

std::string WorkspaceFilePath(const std::string& Folder, const std::string& Name) {
  // The length 2 keeps the NUL in the search set; as a plain C string the set would end after '/'.
  if (Name.empty() || Name.find_first_of(std::string("/\0", 2)) != std::string::npos) return {};
  std::string path = Folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + Name + ".vxw";
}

bool SaveWorkspaceFile(const std::string& Folder, const std::string& Name,
                       const TWorkspaceDocument& Doc, vx::AtomicBatch* Batch) {
  const std::string path = WorkspaceFilePath(Folder, Name);
  if (path.empty()) return false;
  const std::string text = WorkspaceText(Doc, TWorkspaceLayout::Built);
  // A template's body that is not XML would give a file that no workspace opens from.
  TWorkspaceDocument check;
  // The body goes into the text unescaped, so only parsing the result shows whether it is well
  // formed. The check runs before the batch or the disk is touched, and its document is then
  // dropped.
  if (!ReadWorkspaceText(text, check)) return false;
  if (Batch) return Batch->Add(path, text);
  try {
    vx::WriteFileAtomically(path, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string LoadTemplateBody(const std::string& TemplateFile) {
  if (TemplateFile.empty()) return {};
  std::string text;
  try {
    text = vx::ReadWholeFile(TemplateFile);
  } catch (const std::exception&) {
    return {};
  }
  const std::vector<std::string> lines = Lines(text);
  std::string body;
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    if (i > 2) body += CrLf;
    body += lines[i];
  }
  return body;
}

std::string ChartTypeOfInterval(const std::string& Interval) {
  int32_t minutes = 0;
  // "60" gives "I". A negative number falls through to its first character, so "-5" gives "-".
  if (vx::IniFile::ParseInteger(Interval, minutes) && minutes >= 0) return "I";
  if (Interval.empty()) return {};
  // The first character, whole when it takes several bytes.
  size_t len = 1;
  while (len < Interval.size() && (static_cast<unsigned char>(Interval[len]) & 0xC0) == 0x80) ++len;
  return Interval.substr(0, len);
}

int BarTypeOfChartType(const std::string& ChartType) { return ChartType == "I" ? 4 : 2; }

std::string ChartWorkspaceName(const std::string& ChartName) {
  // Different chart names can give one workspace name: "A:1" and "A/1" both become "A_1".
  std::string name = ChartName;
  for (char& c : name)
    if (c == ':' || c == '/' || c == '\\') c = '_';
  return name;
}

std::string LiveWorkspaceName(const std::string& Symbol) {
  // "X:AB:C" gives "AB:C". Unlike a chart name, the rest is not changed: when it is empty, as for
  // "X:", or holds a '/', SaveWorkspaceFile refuses it.
  const size_t colon = Symbol.find(':');
  return colon == std::string::npos ? Symbol : Symbol.substr(colon + 1);
}

bool BuildChartWorkspace(const std::string& Folder, const std::string& ChartName, int ChartNumber,
                         const std::string& TemplateFile, vx::AtomicBatch* Batch) {
  // A template that cannot be read gives an empty body, so the workspace is still built, just
  // without one.
  const std::string templateBody = LoadTemplateBody(TemplateFile);
  // The XML calls take C strings and would cut the body at a NUL. The rest might still parse, so
  // the check in SaveWorkspaceFile could miss the loss.
  if (templateBody.find('\0') != std::string::npos) return false;
  TWorkspaceChartBox box;
  box.Live = false;
  box.ChartNumber = ChartNumber;
  TWorkspaceDocument doc;
  doc.Windows.push_back(BuiltChart(box, templateBody));
  return SaveWorkspaceFile(Folder, ChartWorkspaceName(ChartName), doc, Batch);
}

bool BuildLiveChartWorkspace(const std::string& Folder, const std::string& Symbol, int BarCount,
                             bool AllSessions, const std::string& Interval1,
                             const std::string& Interval2, const std::string& Interval3,
                             const std::string& Interval4, const std::string& TemplateFile,
                             vx::AtomicBatch* Batch) {
  // A chart needs a chart type, which an empty interval does not give; XML holds no NUL.
  if (Interval1.empty()) return false;
  for (const std::string* text : {&Symbol, &Interval1, &Interval2, &Interval3, &Interval4})
    if (text->find('\0') != std::string::npos) return false;
  const std::string templateBody = LoadTemplateBody(TemplateFile);
  if (templateBody.find('\0') != std::string::npos) return false;
  // Windows follow the order of the intervals. "15", "", "Daily", "" gives two windows, of chart
  // types "I" and "D", which share the symbol, bar count and template body.
  TWorkspaceDocument doc;
  for (const std::string* interval : {&Interval1, &Interval2, &Interval3, &Interval4})
    if (!interval->empty())
      doc.Windows.push_back(LiveChart(Symbol, BarCount, AllSessions, *interval, templateBody));
  return SaveWorkspaceFile(Folder, LiveWorkspaceName(Symbol), doc, Batch);
}

}  // namespace vx
