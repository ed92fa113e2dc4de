// The price pane's "chartbox" element and the chart window's "chart" element, one of the two an
// input (by its length): a pane given any element of the document that reads it (loading chart 1
// of the run's root) writes an element that reads back, and after that first round its writing
// no longer changes; a chart window rebuilds itself from a "chart" element or refuses it (as it
// refuses any other top element), and writes what it holds; its indicator panes and overlays
// ("timeStudies", "indicators", made by the real indicators) read back and after the first
// round write the same.
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "core/services/Services.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ShellFuzzSupport.h"
#include "fuzz/TakenWhole.h"
#include "tools/LineTool.h"

namespace vx {

namespace {

std::string Written(vx::TVxChartBox& box) {
  pugi::xml_document doc;
  box.WriteXml(doc);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

// The window's element, and the texts of its "timeStudies" and "indicators".
std::string WrittenWindow(vx::TChartChildWindow& window, std::string& indicatorPart) {
  pugi::xml_document out;
  pugi::xml_node parent = out.append_child("Workspace");
  window.WriteXml(parent);
  const pugi::xml_node chart = parent.child("chart");
  if (!chart.child("chartbox")) std::abort();
  std::ostringstream part;
  chart.child("timeStudies").print(part, "", pugi::format_raw);
  chart.child("indicators").print(part, "", pugi::format_raw);
  indicatorPart = part.str();
  std::ostringstream whole;
  chart.print(whole, "", pugi::format_raw);
  return whole.str();
}

// A new window rebuilt from a written "chart" element; its indicator part.
std::string Reread(const std::string& chartText, bool allowLive) {
  vx::TXmlRead doc;
  if (!doc.LoadText(chartText)) std::abort();  // what was written is not XML
  vx::TChartChildWindow window(&vxfuzz::ShellHost());
  window.resize(500, 300);
  std::string symbol, part;
  if (!window.LoadChartFromXml(doc.Doc().child("chart"), allowLive, symbol)) std::abort();
  vx::vxfuzz::AbortUnlessTakenWhole(doc);
  WrittenWindow(window, part);
  return part;
}

bool ReadInto(vx::TVxChartBox& box, const std::string& text, bool allowLive) {
  pugi::xml_document doc;
  if (!doc.load_string(text.c_str())) std::abort();  // what was written is not XML
  std::string symbol;
  return box.ReadXml(doc.child("chartbox"), allowLive, symbol);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::ShellRoot();
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  const bool allowLive = size > 0 && (data[0] & 1);
  // One of the two readers an input, picked by its length: the price pane over every element,
  // or the chart window over the chart elements. The two share nothing, so neither needs the
  // other beside it, and across the corpus both read every kind of element.
  const bool pane = size % 2 == 0;
  int elements = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
    if (++elements > 12) break;
    const pugi::xml_node element = found.node();
    if (pane) {
      vx::TVxChartBox box;
      box.SetServices(vxfuzz::ShellServices());
      box.resize(400, 200);
      std::string symbol;
      if (box.ReadXml(element, allowLive, symbol)) {
        if (!box.Chart || box.Chart->RealBarCount() < 1) std::abort();  // read, but no bars
        const std::string once = Written(box);
        vx::TVxChartBox again;
        again.SetServices(vxfuzz::ShellServices());
        again.resize(400, 200);
        if (!ReadInto(again, once, allowLive)) std::abort();  // its own writing does not read
        const std::string twice = Written(again);
        vx::TVxChartBox third;
        third.SetServices(vxfuzz::ShellServices());
        third.resize(400, 200);
        if (!ReadInto(third, twice, allowLive) || Written(third) != twice) std::abort();
      }
    } else if (element == doc.document_element() ||
               std::strcmp(element.name(), kChartElement) == 0) {
      // A window takes only its placement and title from an element other than "chart" and
      // refuses it: the document's top element shows that whatever its name, and the other
      // windows go to the chart elements.
      vx::TChartChildWindow window(&vxfuzz::ShellHost());
      window.resize(500, 300);
      std::string symbol;
      if (window.LoadChartFromXml(element, allowLive, symbol)) {
        std::string part;
        const std::string once = WrittenWindow(window, part);
        if (!allowLive) {  // a live chart needs the quote server to be read again
          pugi::xml_document again;
          again.load_string(once.c_str());
          vx::TChartChildWindow second(&vxfuzz::ShellHost());
          second.resize(500, 300);
          std::string twice, secondPart;
          if (second.LoadChartFromXml(again.child("chart"), false, symbol)) {
            twice = WrittenWindow(second, secondPart);
            if (Reread(twice, false) != secondPart) std::abort();  // the panes' writing moved
          }
        }
      }
    }
    CurrentLineTool().reset();
  }
  return 0;
}
