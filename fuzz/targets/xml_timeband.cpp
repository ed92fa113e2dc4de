// The "timeBand" child of a time-study pane's element, over every element of a document: what
// reads writes an element that, once written, reads and writes back the same text; the legend of
// any band, at any bars, is made without harm.
#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

#include "core/chart/TimeBand.h"
#include "fuzz/TakenWhole.h"

namespace vx {

namespace {

std::string Written(const vx::TTimeBand& band) {
  pugi::xml_document doc;
  vx::WriteTimeBandXml(band, doc.append_child("pane"));
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  int elements = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
    if (++elements > 200) break;
    vx::TTimeBand band;
    if (!vx::ReadTimeBandXml(found.node(), band)) continue;
    const std::string once = Written(band);
    vx::TXmlRead again;
    if (!again.LoadText(once)) std::abort();
    vx::TTimeBand back;
    if (!vx::ReadTimeBandXml(again.Doc().child("pane"), back)) std::abort();
    vx::vxfuzz::AbortUnlessTakenWhole(again);
    if (back.Name != band.Name || back.IsHigh != band.IsHigh || back.TopLeft != band.TopLeft ||
        back.BottomRight != band.BottomRight)
      std::abort();
    if (Written(back) != once) std::abort();
    for (int t : {1, -2147483647, 2147483647})
      vx::TimeBandLegend(band, t, t / 2, [](int bar) { return std::to_string(bar); });
  }
  return 0;
}
