/*
 * Writes and reads the XML files that hold a ratio panel's rows, and finds a set's counterpart
 * with another extension. Reading turns each element under "set" into a row, replaces missing or
 * unusable attributes with defaults, and reports the outcome as a status. What was not taken is
 * collected in LeftOut, from which a message can be made.
 */
#include "tools/ratiosets/RatioSetFile.h"

#include <pugixml.hpp>

#include <cctype>
#include <filesystem>

#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/PartialRead.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// Index 0 has no number: 0 gives "value", 1 gives "value1". Writer and reader both use this, so
// the names stay in step.
std::string ValueName(int i) { return i == 0 ? "value" : "value" + std::to_string(i); }

// False means either missing or not an integer; only the second is noted. Callers set their
// default after a false result instead of relying on out.
bool IntAttr(const pugi::xml_node& e, const char* name, int32_t& out) {
  const pugi::xml_attribute a = TakeAttribute(e, name);
  if (!a) return false;
  if (IniFile::ParseInteger(a.value(), out)) return true;
  NoteNotConverted(e, name, "whole number");
  return false;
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
    // pugixml copies the string it is given, so the temporary name and text may end with the
    // statement.
    for (size_t i = 0; i < r.Values.size(); ++i)
      row.append_attribute(ValueName(static_cast<int>(i)).c_str()) = r.Values[i].c_str();
    // Only two widths are stored: 3 stays 3, and anything else, such as 2, becomes 1.
    if (withWidth) row.append_attribute("width") = r.Width == 3 ? "3" : "1";
    if (withColor) row.append_attribute("color") = std::to_string(r.Color).c_str();
  }
  SaveXmlDocument(*doc, path);
}

TRatioSetRead ReadRatioSetFile(const std::string& path, int editCount, TRatioSetFile& out,
                               std::string* why) {
  out.Rows.clear();
  std::error_code ec;
  // The error_code form returns false instead of throwing, so a folder or an unreachable path also
  // counts as Missing.
  if (!std::filesystem::is_regular_file(path, ec)) return TRatioSetRead::Missing;
  TXmlRead read;
  std::string reason;
  const pugi::xml_node set = LoadXmlList(read, path, "set", reason);
  if (!set) {
    if (why) *why = reason;
    // A root element shows that the document was parsed and only the set is lacking.
    return read.Doc().document_element() ? TRatioSetRead::NoSet : TRatioSetRead::Unreadable;
  }
  for (pugi::xml_node e = set.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    TRatioSetRow row;
    int32_t selected = 0;
    row.Selected = IntAttr(e, "selected", selected) && selected != 0;
    // An editCount of 2 reads "value" and "value1", and 0 still reads one. Below 0 the loop ends
    // at the first gap after index 0: with "value", "value1" and "value3" it stops at "value2",
    // giving two values.
    for (int i = 0; editCount < 0 || i < std::max(editCount, 1); ++i) {
      const pugi::xml_attribute a = TakeAttribute(e, ValueName(i).c_str());
      if (!a && editCount < 0 && i > 0) break;
      row.Values.push_back(a ? a.value() : " 0");
    }
    row.HasWidth = IntAttr(e, "width", row.Width);
    if (!row.HasWidth) row.Width = 1;
    row.HasColor = IntAttr(e, "color", row.Color);
    if (!row.HasColor) row.Color = 0;
    out.Rows.push_back(std::move(row));
  }
  // Fetched after the loop, when the rows have taken their attributes.
  out.LeftOut = read.LeftOut();
  return TRatioSetRead::Read;
}

std::string UnableToOpenText(const std::string& path, const std::string& why) {
  return "Unable to open \"" + path + "\"" + (why.empty() ? std::string() : ": " + why);
}

std::string LeftOutOfSetText(const std::string& path, const TRatioSetFile& set) {
  TPartialRead partial(path);
  for (const std::string& left : set.LeftOut) partial.LeftOut(left);
  return partial.Describe();
}

}  // namespace vx

namespace vx {

// Only the last extension is replaced: "my.set.F2R" with "F3R" becomes "my.set.F3R". The folder is
// searched only when that exact name does not exist.
std::string SiblingSetFile(const std::string& chosen, const std::string& extension) {
  namespace fs = std::filesystem;
  fs::path path(chosen);
  path.replace_extension("." + extension);
  std::error_code ec;
  if (fs::exists(path, ec)) return path.string();
  const std::string wanted = path.filename().string();
  auto lower = [](std::string s) {
    // tolower needs a value in the unsigned char range, hence the inner cast for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // A bare file name has an empty parent path, which cannot be listed, so the current folder is
  // used.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // An error while listing ends the search quietly, and the name as made is returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (lower(it->path().filename().string()) == lower(wanted)) return it->path().string();
  return path.string();
}

}  // namespace vx
