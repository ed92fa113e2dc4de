/*
 * Reads and writes typed attribute values and loads and saves whole XML documents through pugixml.
 * The getters fetch their text through TakeAttribute, which marks it as read, then parse it; a
 * text that does not convert is noted with NoteNotConverted so that the owner of the read can
 * report it. Loading takes the whole file into memory before parsing, with one set of parse
 * options for files and texts alike. Saving turns the document into bytes first and hands them to
 * an atomic write.
 */
#include "core/text/XmlUtils.h"

#include "core/text/ComUtils.h"
#include "core/text/FileValues.h"
#include "core/text/XmlRead.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/WholeRead.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

namespace vx {

namespace {

// The attribute's text, or false when the element or attribute is missing or the text is empty.
// The attribute is taken whether or not it is there: the element was read.
bool AttrText(const pugi::xml_node& Element, const std::string& Name, std::string& Text) {
  const pugi::xml_attribute a = TakeAttribute(Element, Name.c_str());
  if (!a) return false;
  Text = a.value();
  return !Text.empty();
}

// The attribute's text when it is there, empty or not; false when it is missing. The attribute
// is taken whether or not it is there: the element was read.
bool NumberText(const pugi::xml_node& Element, const std::string& Name, std::string& Text) {
  const pugi::xml_attribute a = TakeAttribute(Element, Name.c_str());
  if (!a) return false;
  Text = a.value();
  return true;
}

// A bound as a message says it: "5", "3.4e+38".
std::string BoundText(double Bound) {
  // Three significant digits in the shorter notation, so 5 gives "5" and the largest double
  // "1.8e+308"; 32 bytes hold the longest such text.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, Bound, std::chars_format::general, 3);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string GetAttrString(const pugi::xml_node& Element, const std::string& Name,
                          const std::string& Default) {
  std::string t;
  return AttrText(Element, Name, t) ? t : Default;
}

int32_t GetAttrInt(const pugi::xml_node& Element, const std::string& Name, int32_t Default) {
  return GetAttrInt(Element, Name, Default, INT32_MIN, INT32_MAX);
}

int32_t GetAttrInt(const pugi::xml_node& Element, const std::string& Name, int32_t Default,
                   int32_t Low, int32_t High) {
  std::string t;
  if (!NumberText(Element, Name, t)) return Default;
  int32_t v;
  const bool read = vx::IniFile::ParseInteger(t, v);
  // v has no value until the parse succeeds, so read must be tested first. Default is returned as
  // given, without a check against Low and High.
  if (read && v >= Low && v <= High) return v;
  const std::string as =
      read ? "whole number from " + std::to_string(Low) + " to " + std::to_string(High)
           : std::string("whole number");
  NoteNotConverted(Element, Name.c_str(), as.c_str());
  return Default;
}

double GetAttrFloat(const pugi::xml_node& Element, const std::string& Name, double Default) {
  return GetAttrFloat(Element, Name, Default, -std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::max());
}

double GetAttrFloat(const pugi::xml_node& Element, const std::string& Name, double Default,
                    double Low, double High) {
  std::string t;
  if (!NumberText(Element, Name, t)) return Default;
  double v;
  const bool read = TryStrToFloatAnySep(t, v);
  // The comparisons also refuse a NaN and, with the full range of the shorter overload, an
  // infinity.
  if (read && v >= Low && v <= High) return v;
  const std::string as =
      read ? "number from " + BoundText(Low) + " to " + BoundText(High) : std::string("number");
  NoteNotConverted(Element, Name.c_str(), as.c_str());
  return Default;
}

float GetAttrSingle(const pugi::xml_node& Element, const std::string& Name, float Default) {
  // From half a step past the largest single on, a number rounds to infinity: the largest
  // single, written with its 15 digits, lies just past kSingleMax and still reads as itself.
  constexpr double kPastSingle = kSingleMax + 0x1p103;
  std::string t;
  if (!NumberText(Element, Name, t)) return Default;
  double v;
  std::string as;
  // The range is tested before the casts, which keeps them to values a single can take. The
  // negated comparison also catches a NaN. A tiny number such as 1e-50 would turn into 0 and is
  // refused, while a written 0 passes.
  if (!TryStrToFloatAnySep(t, v))
    as = "number";
  else if (!(std::fabs(v) < kPastSingle))
    as = "number from " + BoundText(-kSingleMax) + " to " + BoundText(kSingleMax);
  else if (v != 0 && static_cast<float>(v) == 0)
    as = "number a single holds (it would be 0)";
  else
    return static_cast<float>(v);
  NoteNotConverted(Element, Name.c_str(), as.c_str());
  return Default;
}

bool GetAttrBool(const pugi::xml_node& Element, const std::string& Name, bool Default) {
  std::string t;
  if (!AttrText(Element, Name, t)) return Default;
  int32_t v;
  // Any whole number but 0 is on, so "2" reads as true.
  if (vx::IniFile::ParseInteger(t, v)) return v != 0;
  NoteNotConverted(Element, Name.c_str(), "switch (0 or 1)");
  return false;
}

char GetAttrChar(const pugi::xml_node& Element, const std::string& Name, char Default) {
  std::string t;
  // t[0] exists, as AttrText is true only for a text that is not empty.
  return AttrText(Element, Name, t) ? t[0] : Default;
}

double GetAttrDateTime(const pugi::xml_node& Element, const std::string& Name, double Default) {
  std::string t;
  // An empty text gives the default here without a note; a caller that must tell it from a missing
  // attribute has to check before.
  if (!AttrText(Element, Name, t)) return Default;
  if (const std::optional<double> v = ParseFileDateTime(t)) return *v;
  NoteNotConverted(Element, Name.c_str(), "date");
  return Default;
}

namespace {
// Reuses an attribute that is there, so writing a value twice does not leave two of the same name.
void SetAttrText(pugi::xml_node Element, const char* Name, const std::string& Text) {
  pugi::xml_attribute a = Element.attribute(Name);
  if (!a) a = Element.append_attribute(Name);
  a.set_value(Text.c_str());
}
}  // namespace

void SetAttrFloat(pugi::xml_node Element, const char* Name, double Value) {
  SetAttrText(Element, Name, vx::FloatToFileText(Value));
}

void SetAttrDateTime(pugi::xml_node Element, const char* Name, double Value) {
  SetAttrText(Element, Name, vx::DateTimeToFileText(Value));
}

// Comments and processing instructions are parsed too: a read that passed over them in silence
// would lose them at the next save.
unsigned XmlParseOptions() {
  // Without parse_wconv_attribute, tabs and line breaks inside an attribute value stay as they are
  // instead of becoming blanks.
  return (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_comments |
         pugi::parse_pi | pugi::parse_doctype;
}

bool LoadXmlFile(pugi::xml_document& Doc, const std::string& Path) {
  // Read as every file is (never half written by another program's save), then parsed.
  std::string text;
  try {
    text = ReadWholeFile(Path);
  } catch (const std::exception&) {
    return false;
  }
  return static_cast<bool>(Doc.load_buffer(text.data(), text.size(), XmlParseOptions()));
}

bool LoadXmlText(pugi::xml_document& Doc, const std::string& Text) {
  return static_cast<bool>(Doc.load_string(Text.c_str(), XmlParseOptions()));
}

bool LoadXmlFile(pugi::xml_document& Doc, const std::string& Path, std::string& Why,
                 std::string* Text) {
  Why.clear();
  std::string own;
  std::string& text = Text ? *Text : own;
  // Cleared before the read, so a file that cannot be read leaves Text empty. When only the parse
  // fails, Text holds the bytes that were read.
  text.clear();
  try {
    text = ReadWholeFile(Path);
  } catch (const std::system_error& e) {
    Why = e.code().message();
    return false;
  } catch (const TCutFileError& e) {
    Why = e.Reason();
    return false;
  }
  const pugi::xml_parse_result r = Doc.load_buffer(text.data(), text.size(), XmlParseOptions());
  if (r) return true;
  const size_t at = std::min(text.size(), size_t(std::max<ptrdiff_t>(r.offset, 0)));
  const int line = 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n'));
  Why = "line " + std::to_string(line) + ": " + r.description();
  return false;
}

pugi::xml_node LoadXmlList(TXmlRead& Read, const std::string& Path, const char* Name,
                           std::string& Why) {
  if (!Read.LoadFile(Path, Why)) return {};
  const pugi::xml_node top = Read.Doc().document_element();
  // Taken for its mark alone, so that LeftOut does not report the version as unread.
  TakeAttribute(top, "version");
  const pugi::xml_node list = TakeChild(top, Name);
  // A null node always comes with a reason in Why, either this one or the one from LoadFile.
  if (!list) Why = std::string("it holds no \"") + Name + "\" element";
  return list;
}

std::string OverlongAttribute(const pugi::xml_node& Element, size_t Limit) {
  for (const pugi::xml_attribute a : Element.attributes())
    if (std::strlen(a.value()) > Limit) return a.name();
  return {};
}

// Nodes are handles into the document, so the caller must keep it alive while using them.
std::unique_ptr<pugi::xml_document> NewXmlDocument() {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_node decl = doc->append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  return doc;
}

std::string XmlDocumentBytes(const pugi::xml_document& Doc) {
  std::ostringstream out;
  Doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

void SaveXmlDocument(const pugi::xml_document& Doc, const std::string& Path) {
  vx::WriteFileAtomically(Path, XmlDocumentBytes(Doc));
}

std::string ElementText(const pugi::xml_node& Element) {
  std::ostringstream out;
  // Raw format adds no indents or line breaks, so the text can go back through AppendElementText
  // without gaining blanks.
  Element.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

void AppendElementText(pugi::xml_node Parent, const std::string& Text) {
  pugi::xml_document fragment;
  if (!LoadXmlText(fragment, Text)) return;
  // append_copy makes a deep copy, so Parent holds nothing of the fragment, which goes at the
  // return. A text with several top elements gives its first, and one that does not parse adds
  // nothing.
  if (const pugi::xml_node e = fragment.document_element()) Parent.append_copy(e);
}

}  // namespace vx
