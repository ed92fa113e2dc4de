#include "tools/ratiosets/RatioSetFile.h"

#include <pugixml.hpp>

#include <cctype>
#include <filesystem>

#include "core/text/XmlUtils.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

std::string ValueName(int i) { return i == 0 ? "value" : "value" + std::to_string(i); }

bool IntAttr(const pugi::xml_node& e, const char* name, int32_t& out) {
  const pugi::xml_attribute a = e.attribute(name);
  return a && IniFile::ParseInteger(a.value(), out);
}

}  // namespace

void WriteRatioSetFile(const std::string& path, const std::vector<TRatioSetRow>& rows,
                       bool withWidth, bool withColor) {
  auto doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("VX4");
  root.append_attribute("version") = "4.01";
  pugi::xml_node set = root.append_child("set");
  for (const TRatioSetRow& r : rows) {
    pugi::xml_node row = set.append_child("row");
    row.append_attribute("selected") = r.Selected ? "1" : "0";
    for (size_t i = 0; i < r.Values.size(); ++i)
      row.append_attribute(ValueName(static_cast<int>(i)).c_str()) = r.Values[i].c_str();
    if (withWidth) row.append_attribute("width") = r.Width == 3 ? "3" : "1";
    if (withColor) row.append_attribute("color") = std::to_string(r.Color).c_str();
  }
  SaveXmlDocument(*doc, path);
}

TRatioSetRead ReadRatioSetFile(const std::string& path, int editCount, TRatioSetFile& out,
                               std::string* why) {
  out.Rows.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return TRatioSetRead::Missing;
  pugi::xml_document doc;
  std::string reason;
  if (!LoadXmlFile(doc, path, reason)) {
    if (why) *why = reason;
    return TRatioSetRead::Unreadable;
  }
  const pugi::xml_node set = doc.document_element().child("set");
  if (!set) {
    if (why) *why = "it holds no \"set\" element";
    return TRatioSetRead::NoSet;
  }
  for (pugi::xml_node e = set.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    TRatioSetRow row;
    int32_t selected = 0;
    row.Selected = IntAttr(e, "selected", selected) && selected != 0;
    for (int i = 0; editCount < 0 || i < std::max(editCount, 1); ++i) {
      const pugi::xml_attribute a = e.attribute(ValueName(i).c_str());
      if (!a && editCount < 0 && i > 0) break;
      row.Values.push_back(a ? a.value() : " 0");
    }
    row.HasWidth = IntAttr(e, "width", row.Width);
    if (!row.HasWidth) row.Width = 1;
    row.HasColor = IntAttr(e, "color", row.Color);
    if (!row.HasColor) row.Color = 0;
    out.Rows.push_back(std::move(row));
  }
  return TRatioSetRead::Read;
}

std::string UnableToOpenText(const std::string& path, const std::string& why) {
  return "Unable to open \"" + path + "\"" + (why.empty() ? std::string() : ": " + why);
}

}  // namespace vx

namespace vx {

std::string SiblingSetFile(const std::string& chosen, const std::string& extension) {
  namespace fs = std::filesystem;
  fs::path path(chosen);
  path.replace_extension("." + extension);
  std::error_code ec;
  if (fs::exists(path, ec)) return path.string();
  const std::string wanted = path.filename().string();
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (lower(it->path().filename().string()) == lower(wanted)) return it->path().string();
  return path.string();
}

}  // namespace vx
