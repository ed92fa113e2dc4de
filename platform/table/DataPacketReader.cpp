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

bool IsSpace(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t'; }

std::vector<FieldDef> ReadFieldList(const pugi::xml_node& Packet) {
  pugi::xml_node fields = Packet.child("METADATA").child("FIELDS");
  if (!Packet || !fields) throw TableError("Not a valid data packet: no field list");
  std::vector<FieldDef> defs;
  for (pugi::xml_node f : fields.children("FIELD")) {
    FieldDef d;
    d.Name = f.attribute("attrname").value();
    if (d.Name.empty()) throw TableError("Not a valid data packet: a field without a name");
    if (!TypeOf(f.attribute("fieldtype").value(), d.Type))
      throw TableError("Unsupported field type '" + std::string(f.attribute("fieldtype").value()) +
                       "' of field " + d.Name);
    // Only a string keeps a width; on another type it means nothing and is not written back.
    d.Size = d.Type == FieldType::String ? f.attribute("WIDTH").as_int(0) : 0;
    defs.push_back(std::move(d));
  }
  return defs;
}

}  // namespace

// The rows of a data packet as this engine writes them ("<ROW a="1" b="x"/>" one after the
// other) are read by a plain scan that only notes where each value lies; anything else makes it
// give up (false) and the full parser reads the file.
bool DataSet::LoadFast(std::shared_ptr<const std::string> Buf) {
  const std::string& text = *Buf;
  if (text.size() >= 0xFFFFFFFFu) return false;
  size_t rowdata = text.find("<ROWDATA");
  if (rowdata == std::string::npos) return false;
  std::string head = text.substr(0, rowdata) + "</DATAPACKET>";
  pugi::xml_document doc;
  if (!doc.load_buffer(head.data(), head.size(), pugi::parse_minimal | pugi::parse_escapes))
    return false;
  std::vector<FieldDef> defs;
  try {
    defs = ReadFieldList(doc.child("DATAPACKET"));
  } catch (const TableError&) {
    return false;  // the full parser says what is wrong
  }

  Impl fresh;
  fresh.SetFields(this, std::move(defs));
  fresh.Buffer = Buf;
  auto& cols = fresh.Cols;
  for (auto& c : cols) c.Lazy = true;
  const char* b = text.data();
  const char* e = b + text.size();
  const char* p = b + rowdata + 8;
  while (p < e && *p != '>') ++p;
  if (p == e) return false;
  if (p[-1] == '/') {  // <ROWDATA/>
    ++p;
  } else {
    ++p;
    for (;;) {
      while (p < e && IsSpace(*p)) ++p;
      if (e - p >= 10 && std::memcmp(p, "</ROWDATA>", 10) == 0) break;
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
        if (i == npos) continue;  // not a field: row status and the like
        guess = i + 1;
        Column& c = cols[i];
        c.Null[row] = 2;
        c.RawPos[row] = static_cast<uint32_t>(value - b);
        c.RawLen[row] = static_cast<uint32_t>(end - value);
        if (doubleQuote) fresh.Materialize(c, row);
      }
    }
  }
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
  auto res =
      doc.load_buffer_inplace(Text.data(), Text.size(), pugi::parse_minimal | pugi::parse_escapes);
  if (!res) throw TableError(std::string("Not a valid data packet: ") + res.description());
  pugi::xml_node packet = doc.child("DATAPACKET");
  std::vector<FieldDef> defs = ReadFieldList(packet);
  Impl fresh;
  fresh.SetFields(this, std::move(defs));
  auto& cols = fresh.Cols;
  size_t rows = 0;
  pugi::xml_node rowdata = packet.child("ROWDATA");
  for (pugi::xml_node r = rowdata.first_child(); r; r = r.next_sibling()) ++rows;
  for (auto& c : cols) c.Reserve(rows);
  size_t row = 0;
  for (pugi::xml_node r = rowdata.first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element) continue;
    // Only rows belong here: anything else is damage, and skipping it would drop a row for good
    // at the next save.
    if (std::string_view(r.name()) != "ROW")
      throw TableError("Not a valid data packet: element '" + std::string(r.name()) +
                       "' among the rows");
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
      if (i == npos) continue;  // not a field: row status and the like
      guess = i + 1;
      Column& c = cols[i];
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
