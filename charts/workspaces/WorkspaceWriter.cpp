/*
 * Workspace documents and chart templates become XML text here, by two separate routes. The
 * ordinary route builds a pugixml tree in SavedDocument and lets the library indent and escape it;
 * the same tree, stripped of view attributes, gives the text of the content alone. The builders'
 * route makes its own whitespace and escapes, so helpers of one route do not fit the other.
 * Attributes and elements come out in the order of the append calls, so moving a call changes the
 * files. The save functions finish the whole text before they hand it to the atomic write.
 */
#include "charts/workspaces/WorkspaceWriter.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

#include "core/text/FileValues.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"

namespace vx {

namespace {

// The value ends at its first NUL, and the library escapes it when the tree is saved.
void Set(pugi::xml_node e, const char* name, const std::string& value) {
  e.append_attribute(name) = value.c_str();
}
void Set(pugi::xml_node e, const char* name, int value) {
  e.append_attribute(name) = std::to_string(value).c_str();
}
// A string literal passed as value would land in this overload, since a pointer converts to bool
// before it converts to std::string. Text must therefore arrive as std::string.
void Set(pugi::xml_node e, const char* name, bool value) {
  e.append_attribute(name) = value ? "1" : "0";
}

// A frozen scale's bound: three decimals as the file has always held, and as many more as it
// takes to read back the same single (a share priced 0.0002 would otherwise freeze at 0); '.'
// whatever the process locale says.
std::string ScaleBoundText(float value) {
  // Infinity and NaN have no decimal digits to write, so the bound falls back to zero.
  if (!std::isfinite(value)) return "0.000";
  // Room enough for the longest case: a sign, the 39 digits of the largest single, the point and
  // 160 decimals make 201 characters.
  char buf[256];
  std::string text;
  // Tries the shortest text first. 12.5 is done at "12.500"; 0.0002 reads back as 0 from "0.000"
  // and matches at "0.0002". No single needs more than 149 decimals to be exact, so the limit of
  // 160 cuts none short.
  for (int decimals = 3; decimals <= 160; ++decimals) {
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                 std::chars_format::fixed, decimals);
    text.assign(buf, r.ptr);
    const std::optional<double> back = ParseFileFloat(text);
    // Compared as singles, because the double parsed from "0.1" is not equal to the single 0.1
    // widened to a double.
    if (back && static_cast<float>(*back) == value) break;
  }
  return text;
}

// A NUL would end the attribute's value at once and leave it empty. The blank written instead is
// also what the reader takes for a missing spread operation.
std::string CharText(char c) { return std::string(1, c ? c : ' '); }

// Copies the element with all below it, so the new tree does not depend on the document it came
// from. An empty element adds nothing.
void AppendCopy(pugi::xml_node parent, const TXmlElement& element) {
  if (element) parent.append_copy(element.Node());
}

void AppendUpdate(pugi::xml_node parent, const TWorkspaceUpdate& u) {
  pugi::xml_node e = parent.append_child("update");
  Set(e, "autoUpdate", u.AutoUpdate);
  Set(e, "frequency", u.Frequency);
  Set(e, "interval", u.Interval);
}

// The library puts an XML declaration in front by itself when the document has none.
std::string Saved(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// ---- The builders' layout ----
//
// Every line break and indent is a text node of its own, the template's body one text node as
// it stands, and the document is saved raw without escapes: the attribute values are escaped
// here, '>' included.

const char* const CrLf = "\r\n";

// Goes through the value once, so the ampersands it adds are not escaped again. Tabs and line ends
// become character references because a parser turns bare ones in an attribute into blanks.
std::string Escaped(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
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

// The text is not escaped, so markup in it, such as a template's body, becomes real elements when
// the file is read.
void Text(pugi::xml_node parent, const std::string& text) {
  parent.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Only for a tree saved without escapes; an ordinary save would escape the ampersands a second
// time.
void BuiltSet(pugi::xml_node e, const char* name, const std::string& value) {
  e.append_attribute(name) = Escaped(value).c_str();
}

// The window must hold a chart. Its place, title, notes and id have no part in this layout and are
// not written.
void AppendBuiltChart(pugi::xml_node ws, const TWorkspaceWindow& w) {
  const TWorkspaceChart& c = *w.Chart;
  Text(ws, "    ");
  pugi::xml_node chart = ws.append_child(kChartElement);
  BuiltSet(chart, "windowType", std::to_string(w.WindowType));
  BuiltSet(chart, "windowStatus", std::to_string(w.WindowStatus));
  Text(chart, std::string(CrLf) + "      ");
  const TWorkspaceChartBox b = c.ChartBox.value_or(TWorkspaceChartBox{});
  pugi::xml_node box = chart.append_child("chartbox");
  BuiltSet(box, "live", b.Live ? "1" : "0");
  BuiltSet(box, "chartNumber", std::to_string(b.ChartNumber));
  if (b.Live) {
    BuiltSet(box, "chartType", b.ChartType);
    BuiltSet(box, "symbol", b.Symbol);
    BuiltSet(box, "barCount", std::to_string(b.BarCount));
    BuiltSet(box, "interval", b.Interval);
    BuiltSet(box, "allSessions", b.AllSessions ? "1" : "0");
  }
  // This text inside the otherwise empty element gives it an end tag on a line of its own instead
  // of a self-closed tag.
  Text(box, std::string(CrLf) + "      ");
  Text(chart, CrLf);
  // A template body wins over a state. With neither, the else branch leaves a line of six blanks.
  if (c.State && c.TemplateBody.empty()) {
    Text(chart, "      ");
    AppendStateElement(chart, *c.State);
    Text(chart, CrLf);
  } else {
    // A stored chart's template body ends in an empty line.
    Text(chart,
         "      " + c.TemplateBody + CrLf + (!b.Live && !c.TemplateBody.empty() ? CrLf : ""));
  }
  Text(chart, "    ");
  Text(ws, CrLf);
}

std::string BuiltText(const TWorkspaceDocument& d) {
  pugi::xml_document doc;
  doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
  // The raw save adds no whitespace, so even the blank before this line break has to be a node.
  Text(doc, std::string(" ") + CrLf);
  pugi::xml_node root = doc.append_child("VX4");
  root.append_attribute("version") = "4.01";
  Text(root, std::string(" ") + CrLf + "  ");
  pugi::xml_node ws = root.append_child("Workspace");
  BuiltSet(ws, "lastBars", d.LastBars ? "1" : "0");
  BuiltSet(ws, "pdl", d.Pdl ? "1" : "0");
  BuiltSet(ws, "dpl", d.Dpl ? "1" : "0");
  Text(ws, std::string(" ") + CrLf);
  // Windows without a chart are left out, and so is the selected index, which then reads back as
  // -1.
  for (const TWorkspaceWindow& w : d.Windows)
    if (w.Chart) AppendBuiltChart(ws, w);
  Text(ws, "  ");
  Text(root, std::string(" ") + CrLf);
  Text(doc, CrLf);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_escapes, pugi::encoding_utf8);
  return out.str();
}

}  // namespace

void AppendWindowAttributes(pugi::xml_node e, const TWorkspaceWindow& w) {
  Set(e, "windowType", w.WindowType);
  Set(e, "windowStatus", w.WindowStatus);
  // Each is written only when known: a 0 in its place would read back as a real position or size.
  if (w.Left) Set(e, "left", *w.Left);
  if (w.Top) Set(e, "top", *w.Top);
  if (w.Width) Set(e, "width", *w.Width);
  if (w.Height) Set(e, "height", *w.Height);
  Set(e, "userTitle", w.UserTitle);
  if (w.Chart) {
    Set(e, "notes", w.Chart->Notes);
    if (w.Chart->Id) Set(e, "id", *w.Chart->Id);
  }
}

void AppendChartBoxElement(pugi::xml_node parent, const TWorkspaceChartBox& b) {
  pugi::xml_node e = parent.append_child("chartbox");
  Set(e, "firstVisibleBar", b.FirstVisibleBar);
  Set(e, "lastVisibleBar", b.LastVisibleBar);
  Set(e, "topMargin", b.TopMargin);
  Set(e, "bottomMargin", b.BottomMargin);
  Set(e, "grid", b.Grid);
  Set(e, "freezeScale", b.FreezeScale);
  Set(e, "freezeScaleMin", ScaleBoundText(b.FreezeScaleMin));
  Set(e, "freezeScaleMax", ScaleBoundText(b.FreezeScaleMax));
  Set(e, "live", b.Live);
  Set(e, "chartNumber", b.ChartNumber);
  Set(e, "chartType", b.ChartType);
  // A stored chart leaves these three out, and they read back as empty or false.
  if (b.Live) {
    Set(e, "symbol", b.Symbol);
    Set(e, "interval", b.Interval);
    Set(e, "allSessions", b.AllSessions);
  }
  Set(e, "firstBar", DateTimeToFileText(b.FirstBar));
  Set(e, "barCount", b.BarCount);
  Set(e, "isTraining", b.IsTraining);
  Set(e, "trainingLastBar", b.TrainingLastBar);
  Set(e, "isSpread", b.Spread.IsSpread);
  Set(e, "spreadDir", b.Spread.Dir);
  Set(e, "spreadFile", b.Spread.File);
  Set(e, "spreadChartName", b.Spread.ChartName);
  Set(e, "spreadVendor", b.Spread.Vendor);
  Set(e, "spreadOperation", CharText(b.Spread.Operation));
  Set(e, "spreadFactor1", FloatToFileText(b.Spread.Factor1));
  Set(e, "spreadFactor2", FloatToFileText(b.Spread.Factor2));
  Set(e, "spreadFactor3", FloatToFileText(b.Spread.Factor3));
  // This attribute names the kind of swings; the child element of the same name, copied below, is
  // separate.
  Set(e, "swings", b.SwingsKind);
  Set(e, "logScale", b.LogScale);
  // The element's presence counts: the reader sets up tick bar options whenever it finds one, even
  // without attributes.
  if (b.GenTick) {
    pugi::xml_node tick = e.append_child("gentick");
    Set(tick, "isDay", b.GenTick->IsDay);
    Set(tick, "isEvening", b.GenTick->IsEvening);
    Set(tick, "isBarsPerDay", b.GenTick->IsBarsPerDay);
    Set(tick, "bars", b.GenTick->BarsPerDay);
    Set(tick, "extendPct", b.GenTick->ExtendPct);
  }
  AppendCopy(e, b.WaveBands);
  AppendCopy(e, b.Swings);
  AppendCopy(e, b.LineSet);
}

void AppendChartChildren(pugi::xml_node e, const TWorkspaceChart& c) {
  if (c.ChartBox) AppendChartBoxElement(e, *c.ChartBox);
  AppendCopy(e, c.TimeStudies);
  AppendCopy(e, c.Indicators);
  AppendCopy(e, c.Cpp);
  if (c.Update) AppendUpdate(e, *c.Update);
  if (c.State) AppendStateElement(e, *c.State);
  // Elements the reader did not know come last, wherever they stood among the known ones in the
  // file read.
  for (const TXmlElement& other : c.Other) AppendCopy(e, other);
}

void AppendWindowElement(pugi::xml_node parent, const TWorkspaceWindow& w) {
  // The element is copied with its own attributes, so changes to the window's other fields, such
  // as its status, do not reach the file.
  if (w.Verbatim) {
    AppendCopy(parent, w.Verbatim);
    return;
  }
  pugi::xml_node e = parent.append_child(w.Tag.c_str());
  AppendWindowAttributes(e, w);
  if (w.Chart) AppendChartChildren(e, *w.Chart);
}

namespace {

// Returns the tree rather than text so that WorkspaceContentText can strip it first. The names
// "VX4" and "Workspace" are looked up again there and must match.
std::unique_ptr<pugi::xml_document> SavedDocument(const TWorkspaceDocument& d) {
  auto doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("VX4");
  root.append_attribute("version") = "4.01";
  pugi::xml_node ws = root.append_child("Workspace");
  Set(ws, "lastBars", d.LastBars);
  Set(ws, "pdl", d.Pdl);
  Set(ws, "dpl", d.Dpl);
  Set(ws, "selectedIndex", d.SelectedIndex);
  for (const TWorkspaceWindow& w : d.Windows) AppendWindowElement(ws, w);
  return doc;
}

// What only shows the workspace, by the element that holds it: the window in front, each
// window's place and state, the bars in sight with the margins drawn around them and the bounds
// of a scale that follows them, the marker (a cursor put on a bar to read it), the indicator tab
// in front, and the bars a chart happens to hold (a growing file or feed adds to them; a
// stored chart is read again from its first day).
void DropViewAttributes(pugi::xml_node ws) {
  // Works on the finished tree, so the document itself stays unchanged and windows carried
  // verbatim are stripped too. Removing an attribute that is missing, or from a child that is
  // missing, does nothing.
  ws.remove_attribute("selectedIndex");
  for (pugi::xml_node window : ws.children()) {
    for (const char* name : {"left", "top", "width", "height", "windowStatus"})
      window.remove_attribute(name);
    if (pugi::xml_node box = window.child("chartbox")) {
      for (const char* name :
           {"firstVisibleBar", "lastVisibleBar", "topMargin", "bottomMargin", "barCount"})
        box.remove_attribute(name);
      // A scale that is not frozen follows the bars in sight.
      if (!box.attribute("freezeScale").as_bool())
        for (const char* name : {"freezeScaleMin", "freezeScaleMax"}) box.remove_attribute(name);
    }
    window.child("timeStudies").remove_attribute("selectedIndex");
    window.child("state").remove_attribute("showMarker");
  }
}

}  // namespace

std::string WorkspaceText(const TWorkspaceDocument& d, TWorkspaceLayout layout) {
  if (layout == TWorkspaceLayout::Built) return BuiltText(d);
  return Saved(*SavedDocument(d));
}

// Two documents that differ only in their view give the same text: scrolling a chart from bar 10
// to bar 50 changes nothing here, while another symbol in a live chart does.
std::string WorkspaceContentText(const TWorkspaceDocument& d) {
  const auto doc = SavedDocument(d);
  DropViewAttributes(doc->child("VX4").child("Workspace"));
  std::ostringstream out;
  doc->save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// A failed write is not caught here; its exception goes on to the caller, unlike in
// SaveWorkspaceFile.
void SaveWorkspaceDocument(const TWorkspaceDocument& Doc, const std::string& Path) {
  WriteFileAtomically(Path, WorkspaceText(Doc));
}

// ReadTemplateFile accepts no other root name. Only studies, indicators and the state are written,
// each only when the template holds it.
std::string TemplateText(const TChartTemplate& t) {
  const auto doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("template");
  AppendCopy(root, t.TimeStudies);
  AppendCopy(root, t.Indicators);
  if (t.State) AppendStateElement(root, *t.State);
  return Saved(*doc);
}

void SaveTemplateFile(const TChartTemplate& Template, const std::string& Path) {
  WriteFileAtomically(Path, TemplateText(Template));
}

}  // namespace vx
