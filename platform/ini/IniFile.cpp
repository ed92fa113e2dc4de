#include "platform/ini/IniFile.h"

#include "platform/bytes/Utf8.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/PathCase.h"

#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace vx {
namespace {

constexpr size_t npos = std::string::npos;

std::string Trim(const std::string& S) {
  size_t b = S.find_first_not_of(" \t");
  if (b == npos) return {};
  size_t e = S.find_last_not_of(" \t");
  return S.substr(b, e - b + 1);
}

bool IsComment(const std::string& Trimmed) { return !Trimmed.empty() && Trimmed[0] == ';'; }

// The section name of a header line, or false when the line is none.
bool HeaderName(const std::string& Line, std::string& Name) {
  std::string t = Trim(Line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == npos) return false;
  Name = Trim(t.substr(1, close - 1));
  return true;
}

bool KeyLine(const std::string& Line, std::string& Key, std::string& Value) {
  std::string t = Trim(Line);
  if (t.empty() || IsComment(t) || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == npos) return false;
  Key = Trim(t.substr(0, eq));
  Value = Trim(t.substr(eq + 1));
  if (Value.size() >= 2 && (Value[0] == '"' || Value[0] == '\'') && Value.back() == Value[0])
    Value = Value.substr(1, Value.size() - 2);
  return true;
}

// The searches below look at every line of a file for every key read: they take the header's
// name and the key in place, as HeaderName and KeyLine would give them, without copies.
std::string_view TrimView(std::string_view S) {
  const size_t b = S.find_first_not_of(" \t");
  if (b == npos) return {};
  return S.substr(b, S.find_last_not_of(" \t") - b + 1);
}

bool HeaderView(std::string_view Line, std::string_view& Name) {
  const std::string_view t = TrimView(Line);
  if (t.size() < 2 || t[0] != '[') return false;
  const size_t close = t.find(']');
  if (close == npos) return false;
  Name = TrimView(t.substr(1, close - 1));
  return true;
}

bool KeyView(std::string_view Line, std::string_view& Key) {
  const std::string_view t = TrimView(Line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  const size_t eq = t.find('=');
  if (eq == npos) return false;
  Key = TrimView(t.substr(0, eq));
  return true;
}

bool SameAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

size_t FindSection(const std::vector<std::string>& Lines, const std::string& Section,
                   size_t From = 0) {
  std::string_view name;
  for (size_t i = From; i < Lines.size(); ++i)
    if (HeaderView(Lines[i], name) && SameAscii(name, Section)) return i;
  return npos;
}

size_t SectionEnd(const std::vector<std::string>& Lines, size_t Header) {
  std::string_view name;
  for (size_t i = Header + 1; i < Lines.size(); ++i)
    if (HeaderView(Lines[i], name)) return i;
  return Lines.size();
}

size_t FindKey(const std::vector<std::string>& Lines, size_t Header, const std::string& Key) {
  const size_t end = SectionEnd(Lines, Header);
  std::string_view k;
  for (size_t i = Header + 1; i < end; ++i)
    if (KeyView(Lines[i], k) && SameAscii(k, Key)) return i;
  return npos;
}

std::string LowerAscii(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return S;
}

// A value or key may not break the line structure of the file.
std::string OneLine(std::string S) {
  for (char& c : S)
    if (c == '\r' || c == '\n') c = ' ';
  return S;
}

void Apply(std::vector<std::string>& Lines, const IniFile::Change& C) {
  switch (C.What) {
    case IniFile::Change::Set: {
      std::string line = OneLine(C.Key) + "=" + OneLine(C.Value);
      size_t h = FindSection(Lines, C.Section);
      if (h == npos) {
        Lines.push_back("[" + OneLine(C.Section) + "]");
        Lines.push_back(line);
        return;
      }
      size_t k = FindKey(Lines, h, C.Key);
      if (k != npos) {
        std::string key, value;
        KeyLine(Lines[k], key, value);
        Lines[k] = key + "=" + OneLine(C.Value);
        return;
      }
      size_t end = SectionEnd(Lines, h);
      size_t at = end;
      while (at > h + 1 && Trim(Lines[at - 1]).empty()) --at;
      Lines.insert(Lines.begin() + static_cast<long>(at), line);
      return;
    }
    case IniFile::Change::SetMany: {
      // The same result as one Set per pair, without scanning the section once per pair.
      if (C.Values.empty()) return;
      size_t h = FindSection(Lines, C.Section);
      if (h == npos) {
        Lines.push_back("[" + OneLine(C.Section) + "]");
        h = Lines.size() - 1;
      }
      size_t end = SectionEnd(Lines, h);
      std::unordered_map<std::string, size_t> existing;  // the first line of each key
      std::string key, value;
      for (size_t i = h + 1; i < end; ++i)
        if (KeyLine(Lines[i], key, value)) existing.emplace(LowerAscii(key), i);
      std::vector<std::pair<std::string, std::string>> added;
      std::unordered_map<std::string, size_t> addedAt;
      for (const auto& [k, v] : C.Values) {
        std::string lower = LowerAscii(k);
        if (auto it = existing.find(lower); it != existing.end()) {
          KeyLine(Lines[it->second], key, value);
          Lines[it->second] = key + "=" + OneLine(v);
        } else if (auto a = addedAt.find(lower); a != addedAt.end()) {
          added[a->second].second = OneLine(v);
        } else {
          addedAt.emplace(lower, added.size());
          added.emplace_back(OneLine(k), OneLine(v));
        }
      }
      size_t at = end;
      while (at > h + 1 && Trim(Lines[at - 1]).empty()) --at;
      std::vector<std::string> lines;
      lines.reserve(added.size());
      for (const auto& [k, v] : added) lines.push_back(k + "=" + v);
      Lines.insert(Lines.begin() + static_cast<long>(at), lines.begin(), lines.end());
      return;
    }
    case IniFile::Change::Erase: {
      for (size_t h = FindSection(Lines, C.Section); h != npos;
           h = FindSection(Lines, C.Section, h))
        Lines.erase(Lines.begin() + static_cast<long>(h),
                    Lines.begin() + static_cast<long>(SectionEnd(Lines, h)));
      return;
    }
    case IniFile::Change::Delete: {
      size_t h = FindSection(Lines, C.Section);
      if (h == npos) return;
      size_t k = FindKey(Lines, h, C.Key);
      if (k != npos) Lines.erase(Lines.begin() + static_cast<long>(k));
      return;
    }
  }
}

// UTF-16 text (a byte-order mark first, as Windows editors save "Unicode" text) is held as UTF-8
// while loaded and written back in UTF-16 of the same byte order. The conversion is lossless
// both ways for whatever the file holds: an unpaired surrogate travels as its own three-byte
// sequence. Text the program writes that is not UTF-8 is taken byte by byte as Latin-1.
std::string Utf16ToUtf8(const std::string& Bytes, size_t From, bool BigEndian) {
  std::string out;
  out.reserve(Bytes.size() - From);
  auto unit = [&](size_t i) -> uint32_t {
    auto b0 = static_cast<unsigned char>(Bytes[i]), b1 = static_cast<unsigned char>(Bytes[i + 1]);
    return BigEndian ? uint32_t(b0 << 8 | b1) : uint32_t(b1 << 8 | b0);
  };
  // A last odd byte is half a character, no text.
  for (size_t i = From; i + 1 < Bytes.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < Bytes.size()) {
      uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    utf8::Append(out, c);
  }
  return out;
}

std::string Utf8ToUtf16(const std::string& Text, bool BigEndian) {
  std::string out;
  out.reserve(Text.size() * 2);
  auto put = [&](uint32_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += BigEndian ? hi : lo;
    out += BigEndian ? lo : hi;
  };
  auto cont = [&](size_t i) {
    return i < Text.size() && (static_cast<unsigned char>(Text[i]) & 0xC0) == 0x80;
  };
  for (size_t i = 0; i < Text.size();) {
    auto b = static_cast<unsigned char>(Text[i]);
    uint32_t c = b;
    size_t n = 1;
    if (b >= 0xC2 && b < 0xE0 && cont(i + 1)) {
      c = (b & 0x1Fu) << 6 | (Text[i + 1] & 0x3F);
      n = 2;
    } else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) {
      c = (b & 0x0Fu) << 12 | (Text[i + 1] & 0x3F) << 6 | (Text[i + 2] & 0x3F);
      n = c >= 0x800 ? 3 : 1;
    } else if (b >= 0xF0 && b < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      c = (b & 0x07u) << 18 | (Text[i + 1] & 0x3F) << 12 | (Text[i + 2] & 0x3F) << 6 |
          (Text[i + 3] & 0x3F);
      n = c >= 0x10000 && c < 0x110000 ? 4 : 1;
    }
    if (n == 1) c = b;  // not UTF-8: the byte as Latin-1
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
    i += n;
  }
  return out;
}

// A missing file reads as empty. An unreadable one too when only reading (Strict false); before
// a write it must fail, or its content would be lost.
void Load(const std::string& Path, std::vector<std::string>& Lines, bool& CrLf,
          IniFile::Encoding& Enc, bool Strict) {
  Lines.clear();
  CrLf = false;
  Enc = IniFile::Encoding::Bytes;
  std::string text;
  try {
    text = ReadWholeFile(Path);
  } catch (const std::exception&) {
    struct stat st;
    if (Strict && ::stat(Path.c_str(), &st) == 0) throw;
    return;
  }
  if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
    Enc = text[0] == '\xFF' ? IniFile::Encoding::Utf16Le : IniFile::Encoding::Utf16Be;
    text = Utf16ToUtf8(text, 2, Enc == IniFile::Encoding::Utf16Be);
  }
  size_t pos = 0;
  // Byte-order marks are no text: every leading one is skipped (the file is written with one
  // only when it is UTF-16, which needs it).
  while (text.compare(pos, 3, "\xEF\xBB\xBF") == 0) pos += 3;
  bool first = true;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == npos ? npos : nl - pos);
    // Every carriage return before the line end is part of it: one left in the text would be
    // read back as a line end once the line is written again.
    if (!line.empty() && line.back() == '\r') {
      while (!line.empty() && line.back() == '\r') line.pop_back();
      if (first) CrLf = true;
    }
    first = false;
    Lines.push_back(std::move(line));
    if (nl == npos) break;
    pos = nl + 1;
  }
}

// Beside the file the settings are written to, spelled one way whatever the way there: two
// symbolic links to one file take one lock, and a thread holding it takes it again.
std::string LockPathOf(const std::string& LinkOrPath) {
  std::string Path = SaveTargetOf(LinkOrPath);
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(Path, ec);
  if (!ec) Path = canonical.string();
  size_t slash = Path.rfind('/');
  std::string folder = slash == npos ? "" : Path.substr(0, slash + 1);
  std::string name = slash == npos ? Path : Path.substr(slash + 1);
  return folder + "." + name + ".lock";
}

}  // namespace

std::string IniFile::LockPath(const std::string& FileName) { return LockPathOf(FileName); }

IniFile::IniFile(std::string FileName) : Path(std::move(FileName)) {
  Load(Path, Lines, CrLf, Enc, false);
}

IniFile::~IniFile() {
  if (UpdateFailed) return;
  try {
    UpdateFile();
  } catch (...) {
    // Only what no caller saved reaches here: an error unwound past its UpdateFile.
  }
}

bool IniFile::SectionExists(const std::string& Section) const {
  return FindSection(Lines, Section) != npos;
}

bool IniFile::ValueExists(const std::string& Section, const std::string& Key) const {
  size_t h = FindSection(Lines, Section);
  return h != npos && FindKey(Lines, h, Key) != npos;
}

std::string IniFile::ReadString(const std::string& Section, const std::string& Key,
                                const std::string& Default) const {
  size_t h = FindSection(Lines, Section);
  if (h == npos) return Default;
  size_t k = FindKey(Lines, h, Key);
  if (k == npos) return Default;
  std::string key, value;
  KeyLine(Lines[k], key, value);
  return value;
}

bool IniFile::ParseInteger(const std::string& Text, int32_t& Out) {
  std::string t = Trim(Text);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  bool hex = false;
  if (i < t.size() && t[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= t.size()) return false;
  uint64_t v = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    uint32_t bits = static_cast<uint32_t>(v);
    Out = static_cast<int32_t>(neg ? 0u - bits : bits);  // "-$80000000" wraps as the bit pattern
    return true;
  }
  if (neg ? v > 2147483648ull : v > 2147483647ull) return false;
  Out = neg ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  return true;
}

int32_t IniFile::ReadInteger(const std::string& Section, const std::string& Key,
                             int32_t Default) const {
  int32_t v;
  return ParseInteger(ReadString(Section, Key, ""), v) ? v : Default;
}

bool IniFile::ReadBool(const std::string& Section, const std::string& Key, bool Default) const {
  return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(const std::string& Section) const {
  std::vector<std::string> keys;
  size_t h = FindSection(Lines, Section);
  if (h == npos) return keys;
  size_t end = SectionEnd(Lines, h);
  std::string k, v;
  for (size_t i = h + 1; i < end; ++i)
    if (KeyLine(Lines[i], k, v)) keys.push_back(k);
  return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    const std::string& Section) const {
  std::vector<std::pair<std::string, std::string>> values;
  size_t h = FindSection(Lines, Section);
  if (h == npos) return values;
  size_t end = SectionEnd(Lines, h);
  std::string k, v;
  for (size_t i = h + 1; i < end; ++i)
    if (KeyLine(Lines[i], k, v)) values.emplace_back(k, v);
  return values;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  std::string name;
  for (const auto& l : Lines)
    if (HeaderName(l, name)) names.push_back(name);
  return names;
}

void IniFile::WriteString(const std::string& Section, const std::string& Key,
                          const std::string& Value) {
  Change c{Change::Set, Section, Key, Value, {}};
  Apply(Lines, c);
  Pending.push_back(std::move(c));
}

void IniFile::WriteStrings(const std::string& Section,
                           const std::vector<std::pair<std::string, std::string>>& Values) {
  Change c{Change::SetMany, Section, {}, {}, Values};
  Apply(Lines, c);
  Pending.push_back(std::move(c));
}

void IniFile::WriteInteger(const std::string& Section, const std::string& Key, int32_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

void IniFile::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
  WriteString(Section, Key, Value ? "1" : "0");
}

void IniFile::EraseSection(const std::string& Section) {
  Change c{Change::Erase, Section, {}, {}, {}};
  Apply(Lines, c);
  Pending.push_back(std::move(c));
}

void IniFile::DeleteKey(const std::string& Section, const std::string& Key) {
  Change c{Change::Delete, Section, Key, {}, {}};
  Apply(Lines, c);
  Pending.push_back(std::move(c));
}

void IniFile::UpdateFile() {
  if (Pending.empty()) return;
  UpdateFailed = true;  // until the file is written
  FileLock lock(LockPathOf(Path));
  std::vector<std::string> fresh;
  bool crlf;
  Encoding enc;
  Load(Path, fresh, crlf, enc, true);
  for (const auto& c : Pending) Apply(fresh, c);
  const char* eol = crlf ? "\r\n" : "\n";
  std::string text;
  for (const auto& l : fresh) {
    text += l;
    text += eol;
  }
  if (enc == Encoding::Utf16Le) text = "\xFF\xFE" + Utf8ToUtf16(text, false);
  if (enc == Encoding::Utf16Be) text = "\xFE\xFF" + Utf8ToUtf16(text, true);
  // 8-bit text that would begin like a UTF-16 mark (it followed a UTF-8 one) keeps a UTF-8 mark,
  // or the file would read as UTF-16 next time.
  if (enc == Encoding::Bytes &&
      (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0))
    text = "\xEF\xBB\xBF" + text;
  WriteFileAtomically(Path, text);
  Lines = std::move(fresh);
  CrLf = crlf;
  Enc = enc;
  Pending.clear();
  UpdateFailed = false;
}

}  // namespace vx
