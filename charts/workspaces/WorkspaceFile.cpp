#include "charts/workspaces/WorkspaceFile.h"

#include <exception>
#include <vector>

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

const std::string CrLf = "\r\n";

std::string Attr(const std::string& Name, const std::string& Value) {
  return " " + Name + "=\"" + XmlAttributeText(Value) + "\"";
}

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
    at = end + (Text.compare(end, 2, CrLf) == 0 ? 2 : 1);
  }
  return lines;
}

std::string ChartStart() { return "    <chart windowType=\"0\" windowStatus=\"2\">" + CrLf; }
std::string ChartEnd() { return "    </chart>" + CrLf; }

std::string LiveChartElement(const std::string& Symbol, int BarCount, bool AllSessions,
                             const std::string& Interval, const std::string& TemplateBody) {
  const std::string chartType = ChartTypeOfInterval(Interval);
  std::string e = ChartStart();
  e += "      <chartbox" + Attr("live", "1") + Attr("chartNumber", "0") +
       Attr("chartType", chartType) + Attr("symbol", Symbol) +
       Attr("barCount", std::to_string(BarCount)) + Attr("interval", Interval) +
       Attr("allSessions", AllSessions ? "1" : "0") + ">" + CrLf;
  e += "      </chartbox>" + CrLf;
  if (TemplateBody.empty()) {
    e += "      <state" + Attr("barType", std::to_string(BarTypeOfChartType(chartType))) +
         Attr("showBars", "1") + Attr("showSwings", "0") + Attr("showMarker", "0") +
         Attr("thickBars", "0") + Attr("cd", "0") + "/>" + CrLf;
  } else {
    e += "      " + TemplateBody + CrLf;
  }
  return e + ChartEnd();
}

}  // namespace

std::string XmlAttributeText(const std::string& Value) {
  std::string out;
  out.reserve(Value.size());
  for (char c : Value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool SaveWorkspaceFile(const std::string& Folder, const std::string& Name, const std::string& Body,
                       vx::AtomicBatch* Batch) {
  if (Name.empty() || Name.find_first_of(std::string("/\0", 2)) != std::string::npos) return false;
  std::string path = Folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += Name + ".vxw";
  const std::string text = "<?xml version=\"1.0\"?> " + CrLf + "<VX4 version=\"4.01\"> " + CrLf +
                           "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\"> " + CrLf + Body +
                           "  </Workspace> " + CrLf + "</VX4>" + CrLf;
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
  if (vx::IniFile::ParseInteger(Interval, minutes) && minutes >= 0) return "I";
  if (Interval.empty()) return {};
  // The first character, whole when it takes several bytes.
  size_t len = 1;
  while (len < Interval.size() && (static_cast<unsigned char>(Interval[len]) & 0xC0) == 0x80) ++len;
  return Interval.substr(0, len);
}

int BarTypeOfChartType(const std::string& ChartType) { return ChartType == "I" ? 4 : 2; }

std::string ChartWorkspaceName(const std::string& ChartName) {
  std::string name = ChartName;
  for (char& c : name)
    if (c == ':' || c == '/' || c == '\\') c = '_';
  return name;
}

std::string LiveWorkspaceName(const std::string& Symbol) {
  const size_t colon = Symbol.find(':');
  return colon == std::string::npos ? Symbol : Symbol.substr(colon + 1);
}

bool BuildChartWorkspace(const std::string& Folder, const std::string& ChartName, int ChartNumber,
                         const std::string& TemplateFile, vx::AtomicBatch* Batch) {
  const std::string templateBody = LoadTemplateBody(TemplateFile);
  std::string body = ChartStart();
  body += "      <chartbox" + Attr("live", "0") + Attr("chartNumber", std::to_string(ChartNumber)) +
          ">" + CrLf;
  body += "      </chartbox>" + CrLf;
  body += "      " + templateBody + CrLf;
  if (!templateBody.empty()) body += CrLf;
  body += ChartEnd();
  return SaveWorkspaceFile(Folder, ChartWorkspaceName(ChartName), body, Batch);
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
  std::string body;
  for (const std::string* interval : {&Interval1, &Interval2, &Interval3, &Interval4})
    if (!interval->empty())
      body += LiveChartElement(Symbol, BarCount, AllSessions, *interval, templateBody);
  return SaveWorkspaceFile(Folder, LiveWorkspaceName(Symbol), body, Batch);
}

}  // namespace vx
