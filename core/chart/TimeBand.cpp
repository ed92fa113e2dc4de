#include "core/chart/TimeBand.h"

#include <algorithm>
#include <pugixml.hpp>

#include "core/text/XmlFields.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"

namespace vx {

namespace {
constexpr double kFirstOf2000 = 36526;  // 1/1/2000
}

void WriteTimeBandXml(const TTimeBand& band, pugi::xml_node paneElement) {
  pugi::xml_node node = paneElement.append_child("timeBand");
  SetAttrDateTime(node, "time", band.Time);
  SetAttrDateTime(node, "prevTime", band.PrevTime);
  node.append_attribute("isHigh") = band.IsHigh ? "1" : "0";
  node.append_attribute("topLeft") = band.TopLeft;
  node.append_attribute("topRight") = band.TopRight;
  node.append_attribute("bottomLeft") = band.BottomLeft;
  node.append_attribute("bottomRight") = band.BottomRight;
  node.append_attribute("name") = band.Name.c_str();
}

bool ReadTimeBandXml(const pugi::xml_node& paneElement, TTimeBand& band) {
  pugi::xml_node node = paneElement.first_child();
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  if (!node || std::string(node.name()) != "timeBand") return false;
  const TXmlFields f(node);
  TTimeBand read;
  read.Name = f.Text("name", "");
  read.Time = f.Date("time", kFirstOf2000);
  read.PrevTime = f.Date("prevTime", kFirstOf2000);
  read.IsHigh = f.Switch("isHigh", false);
  read.TopLeft = f.Whole("topLeft", 0);
  read.TopRight = f.Whole("topRight", 0);
  read.BottomLeft = f.Whole("bottomLeft", 0);
  read.BottomRight = f.Whole("bottomRight", 0);
  // A band at a date or offset it does not hold (an empty date at 1/1/2000, outside the bars)
  // would be turned off and gone from the next save: as a drawing would, it is left out, named.
  if (LeaveOutIfNotConverted(node)) return false;
  band = read;
  return true;
}

TTimeBandLegend TimeBandLegend(const TTimeBand& band, int t, int p,
                               const std::function<std::string(int bar)>& dateText) {
  TTimeBandLegend l;
  // Offsets from a file may be anything: the sums are kept in range.
  auto add = [](int a, int b) {
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(a) + b, -1000000000LL, 1000000000LL));
  };
  l.R1 = add(t, band.TopLeft);
  l.R2 = add(t, band.TopRight);
  l.S1 = add(p, band.BottomLeft);
  l.S2 = add(p, band.BottomRight);
  l.O1 = std::max(l.R1, l.S1);
  l.O2 = std::min(l.R2, l.S2);
  if (band.TopLeft != 0 || band.TopRight != 0) l.Upper = dateText(l.R1) + "--" + dateText(l.R2);
  if (band.BottomLeft != 0 || band.BottomRight != 0)
    l.Lower = dateText(l.S1) + "--" + dateText(l.S2);
  if (l.O1 < l.O2) l.Overlap = dateText(l.O1) + "--" + dateText(l.O2);
  return l;
}

}  // namespace vx
