// Reading a data packet into a table: a plain scan of the rows as this engine writes them, and
// the full XML parser for anything else.
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "platform/bytes/Utf8.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/PathCase.h"
#include "platform/table/DataSetImpl.h"

namespace vx {

namespace table {

bool DecodeEntities(std::string_view In, std::string& Out) {
  Out.clear();
  for (size_t i = 0; i < In.size(); ++i) {
    if (In[i] != '&') {
      Out += In[i];
      continue;
    }
    size_t semi = In.find(';', i);
    if (semi == std::string_view::npos) return false;
    std::string_view ent = In.substr(i + 1, semi - i - 1);
    if (ent == "amp")
      Out += '&';
    else if (ent == "lt")
      Out += '<';
    else if (ent == "gt")
      Out += '>';
    else if (ent == "quot")
      Out += '"';
    else if (ent == "apos")
      Out += '\'';
    else if (ent.size() > 1 && ent[0] == '#') {
      uint32_t cp = 0;
      bool hex = ent[1] == 'x';
      auto r =
          std::from_chars(ent.data() + (hex ? 2 : 1), ent.data() + ent.size(), cp, hex ? 16 : 10);
      if (r.ec != std::errc() || r.ptr != ent.data() + ent.size() || cp > 0x10FFFF) return false;
      utf8::Append(Out, cp);
    } else {
      return false;
    }
    i = semi;
  }
  return true;
}

}  // namespace table

namespace {

using table::Column;
using table::DecodeEntities;
using table::npos;
using table::ParseBool;
using table::ParseFloat;
using table::ParseInt;

bool TypeOf(std::string_view Name, FieldType& T) {
  if (Name == "i4" || Name == "i2" || Name == "i1" || Name == "ui1" || Name == "ui2")
    T = FieldType::Integer;
  else if (Name == "string" || Name == "string.uni")
    T = FieldType::String;
  else if (Name == "boolean")
    T = FieldType::Boolean;
  else if (Name == "r8" || Name == "r8:Money" || Name == "fixed")
    T = FieldType::Float;
  else if (Name == "dateTime" || Name == "date")
    T = FieldType::DateTime;
  else
    return false;
  return true;
}

// CDATA sections are parsed to be seen: a table holds none, and one would be lost unseen.
constexpr unsigned kParse = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_cdata;

bool IsSpace(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t'; }

// A packet holds what this engine writes: one DATAPACKET of a METADATA (its FIELDS and at most
// one PARAMS) and one ROWDATA of ROW elements, each ROW's attributes the row's cells. Anything
// else the engine would not write back, and a table loaded, changed and saved would lose it for
// good: a packet holding it is refused as damage, so that nothing writes over the file. Only what
// other programs say of a field or in PARAMS is taken as it stands, and written back as read.
[[noreturn]] void Damage(const std::string& Why) {
  throw TableError("Not a valid data packet: " + Why);
}

// A name or text as a message quotes it: without the blanks around it, and cut when long.
std::string Shown(std::string_view T) {
  constexpr size_t kShown = 40;
  while (!T.empty() && IsSpace(T.front())) T.remove_prefix(1);
  while (!T.empty() && IsSpace(T.back())) T.remove_suffix(1);
  std::string s(T.substr(0, kShown));
  if (T.size() > kShown) s += "...";
  return "\"" + s + "\"";
}

bool Blank(std::string_view T) {
  for (char c : T)
    if (!IsSpace(c)) return false;
  return true;
}

void NoText(const pugi::xml_node& Node, const std::string& Where) {
  for (pugi::xml_node n : Node.children())
    if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !Blank(n.value()))
      Damage("the text " + Shown(n.value()) + " in " + Where);
}

void NoAttributes(const pugi::xml_node& Node) {
  if (pugi::xml_attribute a = Node.first_attribute())
    Damage("the attribute " + Shown(a.name()) + " of " + Node.name());
}

void NoElements(const pugi::xml_node& Node, const std::string& Where) {
  if (pugi::xml_node e =
          Node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
    Damage("the element <" + std::string(e.name()) + "> in " + Where);
}

// The elements of Node, each of which must be one of Names and none given twice; Found[i] is the
// one named Names[i] (or empty).
template <size_t N>
void OnlyElements(const pugi::xml_node& Node, const char* const (&Names)[N],
                  pugi::xml_node (&Found)[N], const std::string& Belong) {
  for (pugi::xml_node e : Node.children()) {
    if (e.type() != pugi::node_element) continue;
    size_t i = 0;
    while (i < N && std::strcmp(e.name(), Names[i]) != 0) ++i;
    if (i == N)
      Damage("the element <" + std::string(e.name()) + "> in " + Node.name() + ", where only " +
             Belong + " belong");
    if (Found[i]) Damage("a second " + std::string(Names[i]) + " in " + Node.name());
    Found[i] = e;
  }
}

struct FieldRead {
  FieldDef Def;
  std::string FileType;
  std::vector<std::pair<std::string, std::string>> FileAttributes;
};

struct PacketHead {
  std::vector<FieldRead> Fields;
  std::vector<std::pair<std::string, std::string>> Params;
  pugi::xml_node RowData;
};

// The packet's field list and the rest of its METADATA, and its ROWDATA when Rows (the fast
// scan reads the packet up to its ROWDATA only).
PacketHead ReadHead(const pugi::xml_node& Doc, bool Rows) {
  NoText(Doc, "the file");
  pugi::xml_node packet;
  for (pugi::xml_node e : Doc.children()) {
    if (e.type() != pugi::node_element) continue;
    if (std::strcmp(e.name(), "DATAPACKET") != 0 || packet)
      Damage("the element <" + std::string(e.name()) + "> where only one DATAPACKET belongs");
    packet = e;
  }
  if (!packet) Damage("no field list");
  for (pugi::xml_attribute a : packet.attributes())
    if (std::strcmp(a.name(), "Version") != 0)
      Damage("the attribute " + Shown(a.name()) + " of DATAPACKET");
  NoText(packet, "DATAPACKET");
  static const char* const kPacket[] = {"METADATA", "ROWDATA"};
  pugi::xml_node parts[2];
  OnlyElements(packet, kPacket, parts, "METADATA and ROWDATA");
  if (!parts[0]) Damage("no field list");
  if (Rows && !parts[1]) Damage("no row set (ROWDATA)");
  if (!Rows && parts[1]) Damage("a ROWDATA where the rows begin");

  pugi::xml_node meta = parts[0];
  NoAttributes(meta);
  NoText(meta, "METADATA");
  static const char* const kMeta[] = {"FIELDS", "PARAMS"};
  pugi::xml_node metaParts[2];
  OnlyElements(meta, kMeta, metaParts, "FIELDS and PARAMS");
  pugi::xml_node fields = metaParts[0];
  if (!fields) Damage("no field list");
  NoAttributes(fields);
  NoText(fields, "FIELDS");

  PacketHead head;
  head.RowData = parts[1];
  for (pugi::xml_node f : fields.children()) {
    if (f.type() != pugi::node_element) continue;
    if (std::strcmp(f.name(), "FIELD") != 0)
      Damage("the element <" + std::string(f.name()) + "> in FIELDS, where only FIELD belongs");
    FieldRead r;
    pugi::xml_attribute name, type, width;
    for (pugi::xml_attribute a : f.attributes()) {
      if (!name && std::strcmp(a.name(), "attrname") == 0)
        name = a;
      else if (!type && std::strcmp(a.name(), "fieldtype") == 0)
        type = a;
      else if (!width && std::strcmp(a.name(), "WIDTH") == 0)
        width = a;
      else
        r.FileAttributes.emplace_back(a.name(), a.value());
    }
    r.Def.Name = name.value();
    if (r.Def.Name.empty()) Damage("a field without a name");
    if (!TypeOf(type.value(), r.Def.Type))
      throw TableError("Unsupported field type '" + std::string(type.value()) + "' of field " +
                       r.Def.Name);
    r.FileType = type.value();
    // Only a string keeps a width; on another type it means nothing, and is written back as read.
    if (width) {
      int32_t w = 0;
      if (!ParseInt(width.value(), w) || w < 0)
        Damage("the width " + Shown(width.value()) + " of field " + r.Def.Name);
      if (r.Def.Type == FieldType::String)
        r.Def.Size = w;
      else
        r.FileAttributes.emplace_back(width.name(), width.value());
    }
    NoElements(f, "the field " + r.Def.Name);
    NoText(f, "the field " + r.Def.Name);
    for (const FieldRead& before : head.Fields)
      if (SameTextAscii(before.Def.Name, r.Def.Name))
        Damage("two fields named " + Shown(r.Def.Name));
    head.Fields.push_back(std::move(r));
  }
  if (pugi::xml_node params = metaParts[1]) {
    for (pugi::xml_attribute a : params.attributes()) head.Params.emplace_back(a.name(), a.value());
    NoElements(params, "PARAMS");
    NoText(params, "PARAMS");
  }
  return head;
}

// A fresh table of the packet's fields, with what the file said of them besides.
template <class Table>
void TakeHead(Table& Fresh, DataSet* Owner, PacketHead& Head) {
  std::vector<FieldDef> defs;
  for (const FieldRead& f : Head.Fields) defs.push_back(f.Def);
  Fresh.SetFields(Owner, std::move(defs));
  for (size_t i = 0; i < Head.Fields.size(); ++i) {
    Fresh.Cols[i].FileType = std::move(Head.Fields[i].FileType);
    Fresh.Cols[i].FileAttributes = std::move(Head.Fields[i].FileAttributes);
  }
  Fresh.Params = std::move(Head.Params);
}

// An attribute of a row that is no field: the row state a client dataset gives each row, which
// this engine, keeping no change log, needs not.
bool IsRowState(std::string_view Name) { return SameTextAscii(Name, "RowState"); }

}  // namespace

// The rows of a data packet as this engine writes them ("<ROW a="1" b="x"/>" one after the
// other) are read by a plain scan that only notes where each value lies; anything else makes it
// give up (false) and the full parser reads the file.
bool DataSet::LoadFast(std::shared_ptr<const std::string> Buf) {
  const std::string& text = *Buf;
  if (text.size() >= 0xFFFFFFFFu) return false;
  size_t rowdata = text.find("<ROWDATA");
  if (rowdata == std::string::npos) return false;
  std::string headText = text.substr(0, rowdata) + "</DATAPACKET>";
  pugi::xml_document doc;
  if (!doc.load_buffer(headText.data(), headText.size(), kParse)) return false;
  PacketHead head;
  try {
    head = ReadHead(doc, false);
  } catch (const TableError&) {
    return false;  // the full parser says what is wrong
  }

  Impl fresh;
  TakeHead(fresh, this, head);
  fresh.Buffer = Buf;
  auto& cols = fresh.Cols;
  for (auto& c : cols) c.Lazy = true;
  const char* b = text.data();
  const char* e = b + text.size();
  const char* p = b + rowdata + 8;
  // The row set's tag as this engine writes it; attributes or another name that begins so go to
  // the full parser.
  while (p < e && IsSpace(*p)) ++p;
  if (p == e) return false;
  if (*p == '/') {  // <ROWDATA/>
    if (e - p < 2 || p[1] != '>') return false;
    p += 2;
  } else {
    if (*p != '>') return false;
    ++p;
    for (;;) {
      while (p < e && IsSpace(*p)) ++p;
      if (e - p >= 10 && std::memcmp(p, "</ROWDATA>", 10) == 0) {
        p += 10;
        break;
      }
      if (e - p < 5 || std::memcmp(p, "<ROW", 4) != 0 || !(IsSpace(p[4]) || p[4] == '/'))
        return false;
      p += 4;
      size_t row = fresh.Rows++;
      for (auto& c : cols) c.PushNull();
      size_t guess = 0;
      for (;;) {
        while (p < e && IsSpace(*p)) ++p;
        if (p >= e) return false;
        if (*p == '/') {
          if (e - p < 2 || p[1] != '>') return false;
          p += 2;
          break;
        }
        const char* name = p;
        while (p < e && *p != '=' && !IsSpace(*p) && *p != '/' && *p != '>') ++p;
        std::string_view attr(name, static_cast<size_t>(p - name));
        while (p < e && IsSpace(*p)) ++p;
        if (p >= e || *p != '=' || attr.empty()) return false;
        ++p;
        while (p < e && IsSpace(*p)) ++p;
        if (p >= e || (*p != '"' && *p != '\'')) return false;
        char quote = *p++;
        const char* value = p;
        // Values are short: a plain loop beats two library scans.
        const char* end = p;
        bool doubleQuote = false;  // inside single quotes: it cannot be copied into double quotes
        while (end < e && *end != quote) {
          if (*end == '<') return false;
          doubleQuote |= *end == '"';
          ++end;
        }
        if (end == e) return false;
        p = end + 1;
        size_t i = npos;
        std::string decodedName;
        if (attr.find('&') != std::string_view::npos) {
          if (!DecodeEntities(attr, decodedName)) return false;
          attr = decodedName;
        }
        if (guess < cols.size() && cols[guess].Def.Name == attr) {
          i = guess;
        } else {
          std::string a(attr);
          for (size_t k = 0; k < cols.size(); ++k)
            if (SameTextAscii(cols[k].Def.Name, a)) {
              i = k;
              break;
            }
        }
        if (i == npos) {
          if (IsRowState(attr)) continue;
          return false;  // the full parser names it
        }
        guess = i + 1;
        Column& c = cols[i];
        if (c.Null[row] != 1) return false;  // a cell given twice
        c.Null[row] = 2;
        c.RawPos[row] = static_cast<uint32_t>(value - b);
        c.RawLen[row] = static_cast<uint32_t>(end - value);
        if (doubleQuote) fresh.Materialize(c, row);
      }
    }
  }
  // Nothing but the end of the packet after the rows.
  while (p < e && IsSpace(*p)) ++p;
  if (e - p < 13 || std::memcmp(p, "</DATAPACKET", 12) != 0) return false;
  p += 12;
  while (p < e && IsSpace(*p)) ++p;
  if (p == e || *p != '>') return false;
  ++p;
  while (p < e && IsSpace(*p)) ++p;
  if (p != e) return false;
  *D = std::move(fresh);
  for (auto& f : D->FieldObjs) f.Owner = this;
  First();
  return true;
}

void DataSet::LoadFromXml(std::string Text) {
  auto buf = std::make_shared<const std::string>(std::move(Text));
  if (LoadFast(buf)) return;
  LoadWithParser(*buf);
}

void DataSet::LoadWithParser(std::string Text) {
  pugi::xml_document doc;
  auto res = doc.load_buffer_inplace(Text.data(), Text.size(), kParse);
  if (!res) throw TableError(std::string("Not a valid data packet: ") + res.description());
  PacketHead head = ReadHead(doc, true);
  Impl fresh;
  TakeHead(fresh, this, head);
  auto& cols = fresh.Cols;
  const pugi::xml_node rowdata = head.RowData;
  NoAttributes(rowdata);
  size_t rows = 0;
  for (pugi::xml_node r = rowdata.first_child(); r; r = r.next_sibling()) ++rows;
  for (auto& c : cols) c.Reserve(rows);
  size_t row = 0;
  for (pugi::xml_node r = rowdata.first_child(); r; r = r.next_sibling()) {
    if ((r.type() == pugi::node_pcdata || r.type() == pugi::node_cdata) && !Blank(r.value()))
      Damage("the text " + Shown(r.value()) + " among the rows");
    if (r.type() != pugi::node_element) continue;
    // Only rows belong here: anything else is damage, and skipping it would drop a row for good
    // at the next save.
    if (std::string_view(r.name()) != "ROW")
      throw TableError("Not a valid data packet: element '" + std::string(r.name()) +
                       "' among the rows");
    const auto where = [row] { return "row " + std::to_string(row + 1); };
    if (r.first_child()) {
      NoElements(r, where());
      NoText(r, where());
    }
    for (auto& c : cols) c.InsertRow(row);
    size_t guess = 0;
    for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      size_t i = npos;
      if (guess < cols.size() && cols[guess].Def.Name == name)
        i = guess;
      else
        for (size_t k = 0; k < cols.size(); ++k)
          if (SameTextAscii(cols[k].Def.Name, std::string(name))) {
            i = k;
            break;
          }
      if (i == npos) {
        if (IsRowState(name)) continue;
        Damage(where() + " holds " + Shown(name) + ", which is no field of the table");
      }
      guess = i + 1;
      Column& c = cols[i];
      if (c.Null[row] != 1) Damage(where() + " holds the field " + c.Def.Name + " twice");
      std::string_view v = a.value();
      bool ok = true;
      switch (c.Def.Type) {
        case FieldType::Integer:
          ok = ParseInt(v, c.I[row]);
          break;
        case FieldType::Float:
        case FieldType::DateTime:
          ok = ParseFloat(v, c.F[row]);
          break;
        case FieldType::Boolean: {
          bool b = false;
          ok = ParseBool(v, b);
          c.B[row] = b;
          break;
        }
        case FieldType::String:
          c.S[row].assign(v);
          break;
      }
      if (!ok) throw TableError("Invalid value '" + std::string(v) + "' of field " + c.Def.Name);
      c.Null[row] = 0;
    }
    ++row;
  }
  fresh.Rows = row;
  *D = std::move(fresh);
  for (auto& f : D->FieldObjs) f.Owner = this;
  First();
}

void DataSet::LoadFromFile(const std::string& Path) {
  std::string text;
  try {
    text = ReadWholeFile(Path);
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
  try {
    LoadFromXml(std::move(text));
  } catch (const TableError& e) {
    throw TableError(std::string(e.what()) + " in \"" + Path + "\"");
  }
}

}  // namespace vx
