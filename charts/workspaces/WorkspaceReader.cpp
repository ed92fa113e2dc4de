#include "charts/workspaces/WorkspaceReader.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "core/text/TextHelpers.h"
#include "core/text/XmlFields.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/PartialRead.h"

namespace vx {

namespace {

using Owner = std::shared_ptr<const pugi::xml_document>;

// The attribute's whole number; none when it is missing, empty or not a whole number.
std::optional<int> FoundInt(const pugi::xml_node& e, const char* name) {
  const int32_t v = GetAttrInt(e, name, INT32_MIN);
  if (v != INT32_MIN || GetAttrInt(e, name, INT32_MAX) == INT32_MIN) return v;
  return std::nullopt;
}

TXmlElement Child(const pugi::xml_node& e, const char* name, const Owner& owner) {
  const pugi::xml_node c = TakeChild(e, name);
  return c ? TXmlElement(owner, c) : TXmlElement();
}

TWorkspaceChartBox ReadChartBox(const pugi::xml_node& e, const Owner& owner) {
  const TXmlFields fields(e);
  TWorkspaceChartBox b;
  b.FirstVisibleBar = GetAttrInt(e, "firstVisibleBar", 0);
  b.LastVisibleBar = GetAttrInt(e, "lastVisibleBar", 0);
  b.TopMargin = GetAttrInt(e, "topMargin", 7);
  b.BottomMargin = GetAttrInt(e, "bottomMargin", 4);
  b.Grid = GetAttrBool(e, "grid", false);
  b.FreezeScale = GetAttrBool(e, "freezeScale", false);
  // A bound the scale cannot hold (past a single, or one a single holds as 0) is named; frozen
  // at it the chart would show nothing, so the scale follows the bars, and so does the next save.
  bool boundsHeld = true;
  auto bound = [&](const char* name) {
    const float v = fields.Single(name, std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(v)) return v;
    if (e.attribute(name)) boundsHeld = false;
    return 0.0f;
  };
  b.FreezeScaleMin = bound("freezeScaleMin");
  b.FreezeScaleMax = bound("freezeScaleMax");
  b.FreezeScale = b.FreezeScale && boundsHeld;
  b.Live = GetAttrBool(e, "live", false);
  b.Symbol = GetAttrString(e, "symbol", "");
  b.Interval = GetAttrString(e, "interval", "");
  b.AllSessions = GetAttrBool(e, "allSessions", false);
  b.ChartNumber = GetAttrInt(e, "chartNumber", 0);
  b.ChartNumberText = e.attribute("chartNumber").value();
  b.ChartType = GetAttrString(e, "chartType", "");
  b.FirstBar = fields.Date("firstBar", 0);
  b.BarCount = GetAttrInt(e, "barCount", -1);
  b.IsTraining = GetAttrBool(e, "isTraining", false);
  b.TrainingLastBar = GetAttrInt(e, "trainingLastBar", 0);
  b.LogScale = GetAttrBool(e, "logScale", false);
  b.Spread.IsSpread = GetAttrBool(e, "isSpread", false);
  b.Spread.Dir = GetAttrString(e, "spreadDir", "");
  b.Spread.File = GetAttrString(e, "spreadFile", "");
  b.Spread.ChartName = GetAttrString(e, "spreadChartName", "");
  b.Spread.Vendor = GetAttrString(e, "spreadVendor", "");
  b.Spread.Operation = GetAttrChar(e, "spreadOperation", ' ');
  b.Spread.Factor1 = GetAttrFloat(e, "spreadFactor1", 1);
  b.Spread.Factor2 = GetAttrFloat(e, "spreadFactor2", 1);
  b.Spread.Factor3 = GetAttrFloat(e, "spreadFactor3", 1);
  b.SwingsKind = GetAttrString(e, "swings", "atr");
  if (const pugi::xml_node tick = TakeChild(e, "gentick")) {
    TTickBarOptions t;
    t.IsDay = GetAttrBool(tick, "isDay", true);
    t.IsEvening = GetAttrBool(tick, "isEvening", false);
    t.IsBarsPerDay = GetAttrBool(tick, "isBarsPerDay", false);
    t.BarsPerDay = GetAttrInt(tick, "bars", 1);
    t.ExtendPct = GetAttrInt(tick, "extendPct", 90);
    b.GenTick = t;
  }
  b.WaveBands = Child(e, "waveBands", owner);
  b.Swings = Child(e, "swings", owner);
  b.LineSet = Child(e, "lineSet", owner);
  return b;
}

// Where a document came from, for the messages about what its reading changed.
struct TSource {
  const TXmlRead* Read = nullptr;  // the bytes parsed, for the lines
  std::vector<std::string>* NotTaken = nullptr;

  int LineOf(const pugi::xml_node& e) const { return Read ? Read->LineOf(e) : 0; }
  void NotTakenAt(const pugi::xml_node& e, const std::string& what) {
    if (!NotTaken) return;
    const int line = LineOf(e);
    NotTaken->push_back((line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what);
  }
};

bool IsChartChild(std::string_view name) {
  for (const char* known : {"chartbox", "timeStudies", "indicators", "cpp", "update", "state"})
    if (name == known) return true;
  return false;
}

TWorkspaceChart ReadChart(const pugi::xml_node& e, const Owner& owner, TSource* source) {
  TWorkspaceChart c;
  for (const pugi::xml_node n : e.children()) {
    if (n.type() != pugi::node_element || IsChartChild(n.name())) continue;
    c.Other.emplace_back(owner, n);
    TakeWhole(n);
    if (source)
      source->NotTakenAt(
          n, "the element <" + std::string(n.name()) + "> is nothing a chart window reads");
  }
  c.Notes = GetAttrString(e, "notes", "");
  if (std::string id = GetAttrString(e, "id", ""); !id.empty()) c.Id = std::move(id);
  if (const pugi::xml_node box = TakeChild(e, "chartbox")) c.ChartBox = ReadChartBox(box, owner);
  c.TimeStudies = Child(e, "timeStudies", owner);
  c.Indicators = Child(e, "indicators", owner);
  c.Cpp = Child(e, "cpp", owner);
  if (const pugi::xml_node update = TakeChild(e, "update")) {
    TWorkspaceUpdate u;
    u.AutoUpdate = GetAttrBool(update, "autoUpdate", false);
    u.Frequency = GetAttrInt(update, "frequency", 1);
    u.Interval = GetAttrInt(update, "interval", 1);
    c.Update = u;
  }
  if (const pugi::xml_node state = TakeChild(e, "state")) c.State = ReadStateElement(state);
  return c;
}

std::string ReadTitle(const pugi::xml_node& e) {
  // Measured where it lies: a title past the limit is never copied whole.
  const char* const raw = TakeAttribute(e, "userTitle").value();
  const size_t length = std::strlen(raw);
  if (length <= kMaxTitleLength) return GetAttrString(e, "userTitle", "");
  // Cut here, before any window lays it out; the next save writes the title as cut, so the read
  // is partial and the whole title stays in the copy of the file kept first.
  NoteTakenInPart(e, "the title of the " + std::string(e.name()) + " window is longer than " +
                         std::to_string(kMaxTitleLength) + " characters; it was cut.");
  return CutUtf8(std::string_view(raw, length), kMaxTitleLength);
}

// A second quote list or alert window would close the first as it opened (one of each is open
// at a time): it is carried as it stands.
bool IsSecondOfItsKind(const pugi::xml_node& e) {
  const std::string_view tag = e.name();
  if (tag != kQuoteListElement && tag != kAlertGridElement) return false;
  for (pugi::xml_node s = e.previous_sibling(); s; s = s.previous_sibling())
    if (s.type() == pugi::node_element && tag == s.name()) return true;
  return false;
}

TWorkspaceWindow ReadWindow(const pugi::xml_node& e, const Owner& owner,
                            TSource* source = nullptr) {
  TWorkspaceWindow w;
  w.Tag = e.name();
  if (source && IsSecondOfItsKind(e)) {
    w.Verbatim = TXmlElement(owner, e);
    TakeWhole(e);
    source->NotTakenAt(e, "a second <" + w.Tag + "> window is not opened");
    return w;
  }
  w.WindowType = GetAttrInt(e, "windowType", 0);
  w.WindowStatus = GetAttrInt(e, "windowStatus", 0);
  w.Left = FoundInt(e, "left");
  w.Top = FoundInt(e, "top");
  w.Width = FoundInt(e, "width");
  w.Height = FoundInt(e, "height");
  w.UserTitle = ReadTitle(e);
  w.AsRead = TXmlElement(owner, e);
  if (w.Tag == kChartElement) {
    w.Chart = ReadChart(e, owner, source);
  } else if (w.Tag != kQuoteListElement && w.Tag != kAlertGridElement) {
    w.Verbatim = TXmlElement(owner, e);
    TakeWhole(e);
    if (source) source->NotTakenAt(e, "the element <" + w.Tag + "> is no window of a workspace");
  }
  return w;
}

bool ReadParsed(const std::shared_ptr<TXmlRead>& read, bool loaded, TWorkspaceDocument& Doc,
                TSource source, std::string* why) {
  if (!loaded) return false;
  // The elements carried keep the read, and with it its marks, alive.
  const Owner parsed(read, &read->Doc());
  // Only the root's own children are looked at: elements nested however deep elsewhere are
  // left for the walk of what was not read.
  const pugi::xml_node root = parsed->document_element();
  TakeAttribute(root, "version");
  const pugi::xml_node ws = TakeChild(root, "Workspace");
  // Without one it is some other file: opened as an empty workspace, a save would write over it.
  if (!ws) {
    if (why) *why = "it holds no \"Workspace\" element";
    return false;
  }
  TWorkspaceDocument d;
  d.Source = read;
  source.NotTaken = &d.NotTaken;
  d.LastBars = GetAttrBool(ws, "lastBars", true);
  d.Pdl = GetAttrBool(ws, "pdl", false);
  d.Dpl = GetAttrBool(ws, "dpl", false);
  d.SelectedIndex = GetAttrInt(ws, "selectedIndex", -1);
  for (const pugi::xml_node n : ws.children()) {
    if (n.type() == pugi::node_element)
      d.Windows.push_back(ReadWindow(n, parsed, &source));
    else
      ++d.OtherNodes;
  }
  Doc = std::move(d);
  return true;
}

}  // namespace

bool ReadWorkspaceFile(const std::string& Path, TWorkspaceDocument& Doc, std::string* Why) {
  auto read = std::make_shared<TXmlRead>();
  std::string why;
  const bool loaded = read->LoadFile(Path, why);
  if (Why) *Why = why;
  return ReadParsed(read, loaded, Doc, {read.get()}, Why);
}

bool ReadWorkspaceText(const std::string& Text, TWorkspaceDocument& Doc) {
  auto read = std::make_shared<TXmlRead>();
  return ReadParsed(read, read->LoadText(Text), Doc, {read.get()}, nullptr);
}

bool ReadTemplateFile(const std::string& Path, TChartTemplate& Template, std::string* Why) {
  auto read = std::make_shared<TXmlRead>();
  std::string why;
  if (!read->LoadFile(Path, why)) {
    if (Why) *Why = why;
    return false;
  }
  const Owner parsed(read, &read->Doc());
  const pugi::xml_node root = parsed->document_element();
  // Any other file applied as one would change the chart by nothing it holds.
  if (std::string_view(root.name()) != "template") {
    if (Why) *Why = "its top element is <" + std::string(root.name()) + ">, not <template>";
    return false;
  }
  TChartTemplate t;
  t.Source = read;
  TakeElement(root);
  for (const pugi::xml_node n : root.children()) {
    const std::string_view name = n.name();
    if (n.type() == pugi::node_element && name != "timeStudies" && name != "indicators" &&
        name != "state")
      read->LeaveOut(n, "the element <" + std::string(name) + "> is nothing a template holds");
  }
  t.TimeStudies = Child(root, "timeStudies", parsed);
  t.Indicators = Child(root, "indicators", parsed);
  if (const pugi::xml_node state = TakeChild(root, "state")) t.State = ReadStateElement(state);
  Template = std::move(t);
  return true;
}

std::string NotTakenMessage(const std::string& Path, const std::vector<std::string>& NotTaken) {
  if (NotTaken.empty()) return {};
  return LeftOutList("\"" + Path +
                         "\" holds what this program does not read; it is kept as it stands "
                         "and written back when the workspace is saved:",
                     NotTaken, NotTaken.size());
}

std::string WorkspaceReadMessage(const std::string& Path, const std::vector<std::string>& NotTaken,
                                 const TPartialRead& LeftOut) {
  std::string message = NotTakenMessage(Path, NotTaken);
  if (LeftOut.Partial()) message += (message.empty() ? "" : "\r\n") + LeftOut.Describe();
  return message;
}

TWorkspaceWindow ReadWindowElement(const pugi::xml_node& Element) {
  return ReadWindow(Element, {});
}

TWorkspaceChartBox ReadChartBoxElement(const pugi::xml_node& Element) {
  return ReadChartBox(Element, {});
}

}  // namespace vx
