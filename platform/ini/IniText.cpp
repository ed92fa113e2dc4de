#include "platform/ini/IniText.h"

#include "platform/bytes/Utf8.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/FileKind.h"
#include "platform/fs/PathCase.h"
#include "platform/fs/WholeRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <system_error>

namespace vx {
namespace {

constexpr size_t npos = std::string::npos;

// The stand-in of a line too long to read holds a line feed, which no line of a file holds: "\nN"
// for the N-th such line, "[\nN]" when it is a header (a section whose name no caller can give,
// which ends the section before it and is listed nowhere).
std::string StandIn(size_t N, bool Header) {
  return Header ? "[\n" + std::to_string(N) + "]" : "\n" + std::to_string(N);
}

// Where a stand-in line's N starts; 0 when the line is none.
size_t StandInDigits(const std::string& Line) {
  return !Line.empty() && Line[0] == '\n' ? 1 : Line.compare(0, 2, "[\n") == 0 ? 2 : 0;
}

bool IsStandIn(const std::string& Line) { return StandInDigits(Line) != 0; }

// The N of a stand-in line, or false when the line is none.
bool StandInNumber(const std::string& Line, size_t& N) {
  const size_t at = StandInDigits(Line);
  if (at == 0) return false;
  N = std::stoul(Line.substr(at));
  return true;
}

// UTF-16 text (a byte-order mark first, as Windows editors save "Unicode" text) is held as UTF-8
// while loaded and written back in UTF-16 of the same byte order. The conversion is lossless
// both ways for whatever the file holds: an unpaired surrogate travels as its own three-byte
// sequence. Text the program writes that is not UTF-8 is taken byte by byte as Latin-1.
std::string Utf16ToUtf8(std::string_view Bytes, size_t From, bool BigEndian) {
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

}  // namespace

std::string IniTrim(std::string_view S) {
  size_t b = S.find_first_not_of(" \t");
  if (b == npos) return {};
  size_t e = S.find_last_not_of(" \t");
  return std::string(S.substr(b, e - b + 1));
}

bool IniHeaderName(std::string_view Line, std::string& Name) {
  std::string t = IniTrim(Line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == npos) return false;
  Name = IniTrim(std::string_view(t).substr(1, close - 1));
  return true;
}

bool IniKeyLine(std::string_view Line, std::string& Key, std::string& Value) {
  std::string t = IniTrim(Line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == npos) return false;
  Key = IniTrim(std::string_view(t).substr(0, eq));
  Value = IniTrim(std::string_view(t).substr(eq + 1));
  if (Value.size() >= 2 && (Value[0] == '"' || Value[0] == '\'') && Value.back() == Value[0])
    Value = Value.substr(1, Value.size() - 2);
  return true;
}

std::string IniQuotedLine(std::string_view Line) {
  constexpr size_t kShown = 60;
  const std::string t = IniTrim(Line);
  return "\"" + (t.size() > kShown ? t.substr(0, kShown) + "..." : t) + "\"";
}

size_t IniNameHash::operator()(std::string_view S) const noexcept {
  size_t h = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
  for (unsigned char c : S) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    h = (h ^ c) * 1099511628211ull;
  }
  return h;
}

bool IniNameEqual::operator()(std::string_view A, std::string_view B) const noexcept {
  return SameTextAscii(A, B);
}

void IniText::Index() {
  SectionNames.clear();
  Sections.clear();
  Section* current = nullptr;  // the section the key lines go to: none before the first header
  std::string name, key, value;
  for (size_t i = 0; i < Lines.size(); ++i) {
    const std::string& line = Lines[i];
    if (IniHeaderName(line, name)) {
      if (!name.empty() && name[0] == '\n') {
        current = nullptr;
        continue;
      }
      SectionNames.push_back(name);
      auto [it, added] = Sections.try_emplace(name);
      current = added ? &it->second : nullptr;  // a later section of a name is never read
    } else if (current && IniKeyLine(line, key, value)) {
      current->FirstOf.try_emplace(key, current->Values.size());
      current->Values.emplace_back(std::move(key), std::move(value));
      current->LineOf.push_back(i);
    }
  }
}

const IniText::Section* IniText::Find(const std::string& Name) const {
  auto it = Sections.find(std::string_view(Name));
  return it == Sections.end() ? nullptr : &it->second;
}

const std::string* IniText::Value(const std::string& SectionName, const std::string& Key) const {
  const Section* s = Find(SectionName);
  if (!s) return nullptr;
  auto it = s->FirstOf.find(std::string_view(Key));
  return it == s->FirstOf.end() ? nullptr : &s->Values[it->second].second;
}

namespace {

// The bytes below the blank that text holds: tab, line and page ends, and the end-of-file mark
// old editors put last.
bool IsTextControl(unsigned char B) {
  return B == '\t' || B == '\n' || B == '\r' || B == '\v' || B == '\f' || B == 0x1A;
}

// Cuts bytes into the lines of a text as they come, in pieces of any size: every leading UTF-8
// byte-order mark put aside in the text's Marks, the carriage returns before each line end dropped,
// a line too long to read put aside as its stand-in, a line of bytes no text holds left out with
// the lines after it up to the next header. Of a line too long no more than MaxLineLength bytes are
// held (all of them for a write), so a long line costs the time to pass it, not its size in memory.
class LineSplitter {
  static constexpr char kMark[] = "\xEF\xBB\xBF";

 public:
  LineSplitter(IniText& Text, const std::string& FileName, bool ForWrite)
      : text_(Text), fileName_(FileName), forWrite_(ForWrite) {}

  void Feed(std::string_view Bytes) {
    size_t pos = 0;
    while (marks_ && pos < Bytes.size()) {
      if (Bytes[pos] == kMark[markBytes_]) {
        ++pos;
        if (++markBytes_ == 3) {
          markBytes_ = 0;
          text_.Marks += kMark;
        }
        continue;
      }
      marks_ = false;
      Add(std::string_view(kMark, markBytes_));  // the start of a mark, and then no mark: text
    }
    while (pos < Bytes.size()) {
      const size_t nl = Bytes.find('\n', pos);
      Add(Bytes.substr(pos, nl == npos ? npos : nl - pos));
      if (nl == npos) return;
      EndLine();
      pos = nl + 1;
    }
  }

  // The last line, when the text does not end with a line end.
  void Finish() {
    if (marks_) Add(std::string_view(kMark, markBytes_));
    marks_ = false;
    if (pending_) EndLine();
  }

 private:
  void Add(std::string_view Part) {
    if (Part.empty()) return;
    pending_ = true;
    if (!nul_ || !control_)
      for (const char c : Part) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 || IsTextControl(b)) continue;
        (b == 0 ? nul_ : control_) = true;
      }
    const size_t keep = forWrite_ ? Part.size()
                                  : std::min(Part.size(), IniFile::MaxLineLength -
                                                              std::min(line_.size(),
                                                                       IniFile::MaxLineLength));
    line_.append(Part.substr(0, keep));
    length_ += Part.size();
    const size_t lastOther = Part.find_last_not_of('\r');
    returns_ = lastOther == npos ? returns_ + Part.size() : Part.size() - 1 - lastOther;
    // Whether the line is a header, taken as its bytes pass: its first byte that is no blank is
    // '[' and a ']' follows.
    if (!lead_) {
      const size_t b = Part.find_first_not_of(" \t");
      if (b == npos) return;
      lead_ = Part[b];
      close_ = lead_ == '[' && Part.find(']', b + 1) != npos;
    } else if (lead_ == '[' && !close_) {
      close_ = Part.find(']') != npos;
    }
  }

  void EndLine() {
    // Every carriage return before the line end is part of it: one left in the text would be
    // read back as a line end once the line is written again.
    const size_t size = length_ - returns_;
    if (first_) text_.CrLf = returns_ > 0;
    first_ = false;
    ++lineNumber_;
    const bool header = lead_ == '[' && close_;
    if (nul_ || control_) {
      // Bytes no text holds: what the line held cannot be known, nor whether it headed a
      // section, so the lines after it up to the next header are in no known section either.
      if (text_.Damage.empty())
        text_.Damage =
            std::string(nul_ ? "it holds NUL bytes" : "it holds bytes that are no text") +
            " (line " + std::to_string(lineNumber_) + ")";
      orphans_ = true;
    } else if (orphans_ && !header) {
      // Left out with the line that cut it off from its section.
    } else {
      orphans_ = false;
      line_.resize(std::min(line_.size(), size));
      if (size <= IniFile::MaxLineLength) {
        text_.Lines.push_back(std::move(line_));
      } else {
        text_.Notices.push_back(fileName_ + ", line " + std::to_string(lineNumber_) + ": " +
                                std::to_string(size) + " bytes, more than the " +
                                std::to_string(IniFile::MaxLineLength) +
                                " a settings line may hold; the line is not read");
        text_.Lines.push_back(StandIn(text_.Notices.size() - 1, header));
        if (forWrite_) text_.Refused.push_back(std::move(line_));
      }
    }
    line_.clear();
    length_ = returns_ = 0;
    lead_ = 0;
    close_ = pending_ = nul_ = control_ = false;
  }

  IniText& text_;
  const std::string& fileName_;
  bool forWrite_;
  size_t lineNumber_ = 0;  // of the file's lines, those left out too
  bool nul_ = false;       // the line holds a NUL byte
  bool control_ = false;   // ... or another byte below the blank that no text holds
  bool orphans_ = false;   // a line left out for such bytes, and no header since
  bool marks_ = true;  // still among the leading byte-order marks
  size_t markBytes_ = 0;
  bool first_ = true;
  bool pending_ = false;  // bytes of a line not ended yet
  std::string line_;      // the line's bytes (its first MaxLineLength when not for a write)
  size_t length_ = 0;     // its length in bytes
  size_t returns_ = 0;    // the carriage returns that end it so far
  char lead_ = 0;         // its first byte that is no blank, once seen
  bool close_ = false;    // a ']' after a leading '['
};

bool IsComment(std::string_view Line) {
  const size_t b = Line.find_first_not_of(" \t");
  return b != npos && (Line[b] == ';' || Line[b] == '#');
}

// Whether the line is one of the settings file's own: a header, a key, a comment or blank.
bool IsSettingLine(const std::string& Line) {
  std::string name, key, value;
  return IsComment(Line) || IniHeaderName(Line, name) || IniKeyLine(Line, key, value) ||
         Line.find_first_not_of(" \t") == npos;
}

// A text with lines, and no line a settings file holds, is something else in its place.
void JudgeLines(IniText& Text) {
  if (!Text.Damage.empty()) return;
  bool other = false;
  for (const std::string& line : Text.Lines) {
    if (IsStandIn(line)) continue;
    if (line.find_first_not_of(" \t") == npos) continue;
    if (IsSettingLine(line)) return;
    other = true;
  }
  if (other) Text.Damage = "none of its lines is a section, a key or a comment";
}

// The notices of the lines no reader takes (IniText.h), in file order. Line numbers are the
// file's: a text that is no damaged file holds every line of it.
void NameLinesNotRead(IniText& Text, const std::string& FileName, bool ForWrite) {
  if (!Text.Damage.empty()) return;
  IniNameMap<IniNameMap<char>> sections;  // each name's first section, with its keys
  IniNameMap<char>* keys = nullptr;       // the keys of the section the lines are in, if read
  std::string section, name, key, value;
  bool inSection = false;
  for (size_t i = 0; i < Text.Lines.size(); ++i) {
    const std::string& line = Text.Lines[i];
    // A notice; a stand-in takes the line's place in the text when Header (Refused keeps the
    // text for a write, one entry for each notice).
    auto note = [&](const std::string& What, bool Header) {
      Text.Notices.push_back(FileName + ", line " + std::to_string(i + 1) + ": " + What);
      if (ForWrite) Text.Refused.push_back(Header ? line : std::string());
      if (Header) Text.Lines[i] = StandIn(Text.Notices.size() - 1, true);
    };
    auto quoted = [&] { return IniQuotedLine(line); };
    if (IsStandIn(line)) {
      if (line[0] == '[') {
        keys = nullptr;
        inSection = true;
      }
    } else if (IniHeaderName(line, name)) {
      auto [it, added] = sections.try_emplace(name);
      keys = added ? &it->second : nullptr;
      section = name;
      inSection = true;
      if (!added) note("a second section [" + name + "]; its keys are not read", false);
    } else if (IniKeyLine(line, key, value)) {
      if (!inSection)
        note(quoted() + " lies before the first section; the line is not read", false);
      else if (keys && !keys->try_emplace(key, 0).second)
        note("a second key \"" + key + "\" in [" + section + "]; the line is not read", false);
    } else if (!IsComment(line) && line.find_first_not_of(" \t") != npos) {
      if (line[line.find_first_not_of(" \t")] == '[') {
        note(quoted() +
                 " is no section header (it has no \"]\"); it and the keys under it are "
                 "not read",
             true);
        keys = nullptr;
        inSection = true;
      } else {
        note(quoted() + " is no section, key or comment; the line is not read", false);
      }
    }
  }
}

bool Utf16Mark(std::string_view Bytes) {
  return Bytes.substr(0, 2) == "\xFF\xFE" || Bytes.substr(0, 2) == "\xFE\xFF";
}

}  // namespace

IniText ParseIniText(std::string_view Bytes, const std::string& FileName, bool ForWrite) {
  IniText t;
  std::string converted;
  if (Utf16Mark(Bytes)) {
    t.Enc = Bytes[0] == '\xFF' ? IniFile::Encoding::Utf16Le : IniFile::Encoding::Utf16Be;
    converted = Utf16ToUtf8(Bytes, 2, t.Enc == IniFile::Encoding::Utf16Be);
    Bytes = converted;
  }
  LineSplitter lines(t, FileName, ForWrite);
  lines.Feed(Bytes);
  lines.Finish();
  JudgeLines(t);
  NameLinesNotRead(t, FileName, ForWrite);
  if (!ForWrite) t.Index();
  return t;
}

void KeepSettingLines(IniText& Text) {
  std::erase_if(Text.Lines,
                [](const std::string& line) { return !IsStandIn(line) && !IsSettingLine(line); });
  Text.Damage.clear();
}

IniText ReadIniText(const std::string& Path, const std::string& FileName) {
  // Never half written by another program's save (WholeRead.h).
  FileDescriptor fd = OpenForReading(Path);
  // Sized to the file (one more byte sees its end), at most a piece: a small file costs no
  // more than its size to read.
  struct stat st;
  const size_t wanted =
      ::fstat(fd.Get(), &st) == 0 && st.st_size >= 0 ? size_t(st.st_size) + 1 : 4096;
  const size_t pieceSize = std::clamp<size_t>(wanted, 2, size_t(1) << 16);
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(pieceSize);
  const std::span<char> piece(buffer.get(), pieceSize);
  auto read = [&](char* to, size_t size) -> size_t {
    for (;;) {
      const ssize_t n = ::read(fd.Get(), to, size);
      if (n >= 0) return size_t(n);
      if (errno != EINTR)
        throw std::runtime_error("Cannot read " + Path + ": " + std::strerror(errno));
    }
  };
  size_t have = 0;
  while (have < 2) {  // enough to tell a UTF-16 file
    const size_t n = read(piece.data() + have, piece.size() - have);
    if (n == 0) break;
    have += n;
  }
  if (Utf16Mark(std::string_view(piece.data(), have))) {
    // Converted whole: such files are written by editors, not grown by programs.
    std::string bytes(piece.data(), have);
    for (size_t n; (n = read(piece.data(), piece.size())) > 0;) bytes.append(piece.data(), n);
    return ParseIniText(bytes, FileName, false);
  }
  IniText t;
  LineSplitter lines(t, FileName, false);
  lines.Feed(std::string_view(piece.data(), have));
  for (size_t n; (n = read(piece.data(), piece.size())) > 0;)
    lines.Feed(std::string_view(piece.data(), n));
  lines.Finish();
  JudgeLines(t);
  NameLinesNotRead(t, FileName, false);
  t.Index();
  return t;
}

std::string IniReadFailure(const std::string& Path) {
  struct stat st;
  if (::stat(Path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : std::strerror(errno);
  if (const auto kind = NoPlainFile(st.st_mode)) return MakeErrorCode(*kind).message();
  FileDescriptor fd;
  try {
    fd = OpenForReading(Path);
  } catch (const TCutFileError& e) {
    return e.Reason();
  } catch (const std::system_error& e) {
    return e.code().message();
  }
  char byte;
  if (::read(fd.Get(), &byte, 1) < 0) return std::strerror(errno);
  return {};
}

std::string IniBytes(const IniText& Text) {
  const char* eol = Text.CrLf ? "\r\n" : "\n";
  const IniFile::Encoding Enc = Text.Enc;
  auto line = [&](const std::string& l) -> const std::string& {
    size_t n;
    return StandInNumber(l, n) && n < Text.Refused.size() ? Text.Refused[n] : l;
  };
  size_t size = 0;
  for (const auto& l : Text.Lines) size += line(l).size() + 2;
  std::string text = Text.Marks;
  text.reserve(Text.Marks.size() + size);
  for (const auto& l : Text.Lines) {
    text += line(l);
    text += eol;
  }
  if (Enc == IniFile::Encoding::Utf16Le) return "\xFF\xFE" + Utf8ToUtf16(text, false);
  if (Enc == IniFile::Encoding::Utf16Be) return "\xFE\xFF" + Utf8ToUtf16(text, true);
  // 8-bit text that would begin like a UTF-16 mark (its first lines were left out of a damaged
  // file) gets a UTF-8 mark, or the file would read as UTF-16 next time.
  if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0)
    text = "\xEF\xBB\xBF" + text;
  return text;
}

}  // namespace vx
