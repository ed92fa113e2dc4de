#include "TimeStudyPanes.h"

#include <pugixml.hpp>

#include <cmath>

#include "Vxini.h"
#include "XmlUtils.h"

int TimeStudyPaneHeight(int sizeIndex, int screenHeight) {
  static const char* const keys[] = {"Tiny", "Small", "Medium", "Large", "XLarge"};
  static const int defaults[] = {20, 40, 50, 65, 75};
  const int units = sizeIndex >= 0 && sizeIndex <= 4
                        ? ReadVXIniInteger("Time Window Size", keys[sizeIndex], defaults[sizeIndex])
                        : 50;
  return static_cast<int>(std::nearbyint(units * (screenHeight / 600.0)));
}

void WriteTimeBandXml(const TTimeBand& band, pugi::xml_node element) {
  pugi::xml_node node = element.append_child("timeBand");
  SetAttrDateTime(node, "time", band.Time);
  SetAttrDateTime(node, "prevTime", band.PrevTime);
  node.append_attribute("isHigh") = band.IsHigh ? "1" : "0";
  node.append_attribute("topLeft") = band.TopLeft;
  node.append_attribute("topRight") = band.TopRight;
  node.append_attribute("bottomLeft") = band.BottomLeft;
  node.append_attribute("bottomRight") = band.BottomRight;
  node.append_attribute("name") = band.Name.c_str();
}

bool ReadTimeBandXml(const pugi::xml_node& element, TTimeBand& band) {
  pugi::xml_node node = element.first_child();
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  if (!node || std::string(node.name()) != "timeBand") return false;
  constexpr double kFirstOf2000 = 36526;  // 1/1/2000
  band.Name = GetAttrString(node, "name", "");
  band.Time = GetAttrDateTime(node, "time", kFirstOf2000);
  band.PrevTime = GetAttrDateTime(node, "prevTime", kFirstOf2000);
  band.IsHigh = GetAttrBool(node, "isHigh", false);
  band.TopLeft = GetAttrInt(node, "topLeft", 0);
  band.TopRight = GetAttrInt(node, "topRight", 0);
  band.BottomLeft = GetAttrInt(node, "bottomLeft", 0);
  band.BottomRight = GetAttrInt(node, "bottomRight", 0);
  return true;
}
