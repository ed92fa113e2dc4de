#include "platform/ini/IniFile.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/PathCase.h"
#include "platform/fs/SideLock.h"
#include "platform/ini/IniStore.h"
#include "platform/ini/IniText.h"

#include <sys/stat.h>
#include <string_view>

namespace vx {
namespace {

constexpr size_t npos = std::string::npos;

// The linear walks of the writes: a write changes the lines as the profile rules place it. They
// take the header's name and the key in place, as IniHeaderName and IniKeyLine would give them,
// without copies.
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

size_t FindSection(const std::vector<std::string>& Lines, const std::string& Section,
                   size_t From = 0) {
  std::string_view name;
  for (size_t i = From; i < Lines.size(); ++i)
    if (HeaderView(Lines[i], name) && SameTextAscii(name, Section)) return i;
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
    if (KeyView(Lines[i], k) && SameTextAscii(k, Key)) return i;
  return npos;
}

// A key or section that a batch of writes may take: one for which writing the batch at once
// gives the lines that writing its keys one at a time would. A blank at either end, a line
// break, or a key that is not one key line, or a name that does not head one section, does not.
bool PlainName(std::string_view S, bool IsKey) {
  if (IsKey && S.empty()) return false;
  if (!S.empty() && (S.front() == ' ' || S.front() == '\t' || S.back() == ' ' || S.back() == '\t'))
    return false;
  if (IsKey && (S.front() == ';' || S.front() == '[')) return false;
  return S.find_first_of(IsKey ? "=\r\n" : "]\r\n") == npos;
}

// A value or key may not break the line structure of the file, nor hold a byte a reader takes
// for a damaged file (IniText.h): those become blanks, tabs stay.
std::string OneLine(std::string S) {
  for (char& c : S)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
  return S;
}

// A key line given Value. A line that reads as Value already keeps its bytes: what a save does
// not change is written back as it stood, and reads back the same even where the value holds
// what no line written anew could (a carriage return, blanks at an end, quotes of its own).
void SetValue(std::string& Line, const std::string& Value) {
  std::string key, value;
  IniKeyLine(Line, key, value);
  if (value != Value) Line = key + "=" + OneLine(Value);
}

// The keys the first section of a name reads (the section at Header) become Values, as one list
// written whole: a key read that Values hold gets its value where it stands, one they do not hold
// goes, and a new one follows the line of the value before it in Values (the first ones stand
// where the section's first key stood, or last in the section when it reads none). Every other
// line of the section stays as it is: comments, lines that are no setting, a second key of a
// name.
void ReplaceKeys(std::vector<std::string>& Lines, size_t Header,
                 const std::vector<std::pair<std::string, std::string>>& Values) {
  const size_t end = SectionEnd(Lines, Header);
  enum : char { Other, Dropped, Kept };
  std::vector<char> state(end - Header, Other);  // of each line, by its offset from Header
  IniNameMap<size_t> readAt;                     // each key read: its line
  size_t first = npos;
  std::string key, value;
  for (size_t i = Header + 1; i < end; ++i)
    if (IniKeyLine(Lines[i], key, value) && readAt.try_emplace(key, i).second) {
      state[i - Header] = Dropped;
      if (first == npos) first = i;
    }
  if (first == npos) {
    first = end;
    while (first > Header + 1 && IniTrim(Lines[first - 1]).empty()) --first;
  }
  // One value a key: a later one replaces an earlier where that stood.
  std::vector<std::pair<std::string, std::string>> values;
  IniNameMap<size_t> valueAt;
  for (const auto& [k, v] : Values) {
    auto [it, added] = valueAt.try_emplace(k, values.size());
    if (added)
      values.emplace_back(k, v);
    else
      values[it->second].second = v;
  }
  std::vector<std::string> lead;
  std::vector<std::vector<std::string>> after(end - Header);  // new lines after each line
  size_t anchor = npos;
  for (const auto& [k, v] : values) {
    if (auto it = readAt.find(std::string_view(k)); it != readAt.end()) {
      anchor = it->second;
      state[anchor - Header] = Kept;
      SetValue(Lines[anchor], v);
    } else {
      (anchor == npos ? lead : after[anchor - Header]).push_back(OneLine(k) + "=" + OneLine(v));
    }
  }
  std::vector<std::string> out;
  out.reserve(Lines.size() + values.size());
  auto take = [&](size_t From, size_t To) {
    out.insert(out.end(), std::make_move_iterator(Lines.begin() + static_cast<long>(From)),
               std::make_move_iterator(Lines.begin() + static_cast<long>(To)));
  };
  take(0, Header + 1);
  for (size_t i = Header + 1; i <= end; ++i) {
    if (i == first) out.insert(out.end(), lead.begin(), lead.end());
    if (i == end) break;
    if (state[i - Header] == Dropped) continue;
    out.push_back(std::move(Lines[i]));
    out.insert(out.end(), after[i - Header].begin(), after[i - Header].end());
  }
  take(end, Lines.size());
  Lines = std::move(out);
}

void ApplyTo(std::vector<std::string>& Lines, const IniFile::Change& C) {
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
        SetValue(Lines[k], C.Value);
        return;
      }
      size_t end = SectionEnd(Lines, h);
      size_t at = end;
      while (at > h + 1 && IniTrim(Lines[at - 1]).empty()) --at;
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
      IniNameMap<size_t> existing;  // the first line of each key
      std::string key, value;
      for (size_t i = h + 1; i < end; ++i)
        if (IniKeyLine(Lines[i], key, value)) existing.emplace(key, i);
      std::vector<std::pair<std::string, std::string>> added;
      IniNameMap<size_t> addedAt;
      for (const auto& [k, v] : C.Values) {
        if (auto it = existing.find(std::string_view(k)); it != existing.end()) {
          SetValue(Lines[it->second], v);
        } else if (auto a = addedAt.find(std::string_view(k)); a != addedAt.end()) {
          added[a->second].second = OneLine(v);
        } else {
          addedAt.emplace(k, added.size());
          added.emplace_back(OneLine(k), OneLine(v));
        }
      }
      size_t at = end;
      while (at > h + 1 && IniTrim(Lines[at - 1]).empty()) --at;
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
    case IniFile::Change::Replace: {
      const size_t h = FindSection(Lines, C.Section);
      if (h != npos) {
        ReplaceKeys(Lines, h, C.Values);
      } else if (!C.Values.empty()) {
        Lines.push_back("[" + OneLine(C.Section) + "]");
        ReplaceKeys(Lines, Lines.size() - 1, C.Values);
      }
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

// A missing file reads as empty; an unreadable one must fail before a write, or its content
// would be lost.
IniText LoadForWrite(const std::string& Path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(Path);
    inistore::CountRead(Path);
  } catch (const std::exception&) {
    struct stat st;
    if (::stat(Path.c_str(), &st) == 0) throw;
  }
  return ParseIniText(bytes, Path, true);
}

}  // namespace

std::string IniFile::LockPath(const std::string& FileName) { return SideLockPath(FileName); }

IniFile::IniFile(std::string FileName) : Path(std::move(FileName)), Shared(inistore::Text(Path)) {}

IniFile::~IniFile() = default;

void IniFile::Settle() const {
  if (!Unsettled) return;
  Unsettled = false;
  ApplyTo(Mine->Lines, Pending.back());
  Stale = true;
}

const IniText& IniFile::View() const {
  Settle();
  if (!Mine) return *Shared;
  if (Stale) {
    Mine->Index();
    Stale = false;
  }
  return *Mine;
}

IniText& IniFile::Own() {
  if (!Mine) Mine = std::make_unique<IniText>(*Shared);
  return *Mine;
}

void IniFile::Apply(const Change& C) {
  Settle();
  ApplyTo(Own().Lines, C);
  Stale = true;
}

const std::vector<std::string>& IniFile::Notices() const { return View().Notices; }

const std::string& IniFile::Damage() const { return View().Damage; }

const std::string& IniFile::Unreadable() const { return View().Unreadable; }

IniNotices IniFile::TakeNotices(const std::string& FileName) {
  return inistore::TakeNotices(FileName);
}

uint64_t IniFile::ReadCount(const std::string& FileName) { return inistore::Reads(FileName); }

IniFile::Encoding IniFile::FileEncoding() const { return View().Enc; }

bool IniFile::SectionExists(const std::string& Section) const {
  return View().Find(Section) != nullptr;
}

bool IniFile::ValueExists(const std::string& Section, const std::string& Key) const {
  return View().Value(Section, Key) != nullptr;
}

std::string IniFile::ReadString(const std::string& Section, const std::string& Key,
                                const std::string& Default) const {
  const std::string* v = View().Value(Section, Key);
  return v ? *v : Default;
}

bool IniFile::ParseInteger(const std::string& Text, int32_t& Out) {
  std::string t = IniTrim(Text);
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
  if (const IniText::Section* s = View().Find(Section))
    for (const auto& kv : s->Values) keys.push_back(kv.first);
  return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    const std::string& Section) const {
  const IniText::Section* s = View().Find(Section);
  return s ? s->Values : std::vector<std::pair<std::string, std::string>>{};
}

std::vector<std::string> IniFile::ReadSections() const { return View().SectionNames; }

IniFile::KeyPlace IniFile::ValuePlace(const std::string& Section, const std::string& Key) const {
  const IniText& text = View();
  const IniText::Section* s = text.Find(Section);
  if (!s) return {};
  auto it = s->FirstOf.find(std::string_view(Key));
  if (it == s->FirstOf.end()) return {};
  const size_t at = s->LineOf[it->second];
  return {text.Damage.empty() ? at + 1 : 0, IniQuotedLine(text.Lines[at])};
}

void IniFile::WriteString(const std::string& Section, const std::string& Key,
                          const std::string& Value) {
  if (PlainName(Key, true) && PlainName(Section, false)) {
    if (Unsettled && Pending.back().Section == Section) {
      Pending.back().Values.emplace_back(Key, Value);
      return;
    }
    Settle();
    Own();
    Pending.push_back(Change{Change::SetMany, Section, {}, {}, {{Key, Value}}});
    Unsettled = true;
    return;
  }
  Change c{Change::Set, Section, Key, Value, {}};
  Apply(c);
  Pending.push_back(std::move(c));
}

void IniFile::WriteStrings(const std::string& Section,
                           const std::vector<std::pair<std::string, std::string>>& Values) {
  Change c{Change::SetMany, Section, {}, {}, Values};
  Apply(c);
  Pending.push_back(std::move(c));
}

void IniFile::WriteInteger(const std::string& Section, const std::string& Key, int32_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

void IniFile::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
  WriteString(Section, Key, Value ? "1" : "0");
}

void IniFile::WriteSectionValues(const std::string& Section,
                                 const std::vector<std::pair<std::string, std::string>>& Values) {
  Change c{Change::Replace, Section, {}, {}, Values};
  Apply(c);
  Pending.push_back(std::move(c));
}

void IniFile::EraseSection(const std::string& Section) {
  Change c{Change::Erase, Section, {}, {}, {}};
  Apply(c);
  Pending.push_back(std::move(c));
}

void IniFile::DeleteKey(const std::string& Section, const std::string& Key) {
  Change c{Change::Delete, Section, Key, {}, {}};
  Apply(c);
  Pending.push_back(std::move(c));
}

void IniFile::UpdateFile() {
  if (!Pending.empty()) Write(false);
}

std::string IniFile::SetDamagedFileAside() { return Write(true); }

std::string IniFile::Write(bool OnlyWhenDamaged) {
  // A file that cannot be read is not written over. The user, told so when it was read, was
  // told as well that no setting is saved in it: the changes go without another word.
  if (inistore::ToldUnreadable(Path) && !IniReadFailure(Path).empty()) {
    DropChanges();
    return {};
  }
  FileLock lock(SideLockPath(Path));
  IniText fresh;
  try {
    fresh = LoadForWrite(Path);
  } catch (const std::exception& e) {
    const std::string why = IniReadFailure(Path);
    if (why.empty()) throw;
    throw std::runtime_error("Unable to save settings in \"" + Path + "\": it cannot be read (" +
                             why + "); it is left as it is.");
  }
  if (fresh.Damage.empty() && OnlyWhenDamaged) return {};
  // What the file held stays beside it: the lines written in its place are only those it could
  // be read by.
  std::string keptAs;
  const std::string damage = fresh.Damage;
  if (!damage.empty()) {
    keptAs = KeepCopyAside(Path);
    KeepSettingLines(fresh);
  }
  for (const auto& c : Pending) ApplyTo(fresh.Lines, c);
  std::string bytes = IniBytes(fresh);
  WriteFileAtomically(Path, bytes);
  // The lines written are the text read back, unless a line was left out of them (its notice
  // names its place in the file as written), is too long to read now, or the file is UTF-16
  // (text that is not UTF-8 reads back converted).
  bool asRead = fresh.Notices.empty() && fresh.Enc == Encoding::Bytes;
  for (size_t i = 0; asRead && i < fresh.Lines.size(); ++i)
    asRead = fresh.Lines[i].size() <= MaxLineLength;
  const inistore::KeptDamage kept{damage, keptAs};
  if (asRead) {
    fresh.Index();
    Shared = inistore::Written(Path, std::move(fresh), std::move(bytes), kept);
  } else {
    IniText read = ParseIniText(bytes, Path, false);
    Shared = inistore::Written(Path, std::move(read), std::move(bytes), kept);
  }
  DropChanges();
  return keptAs;
}

void IniFile::DropChanges() {
  Mine.reset();
  Stale = false;
  Unsettled = false;
  Pending.clear();
}

}  // namespace vx
