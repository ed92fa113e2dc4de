#pragma once
// The text of a settings file as read: its lines, how they end and how the file is encoded, with
// an index of what the readers look up (the first section of each name, the first key of each
// name within it, both without regard to case), so that a look-up costs the same however long
// the file is. The line rules themselves (what is a section header, what is a key line) are
// those of IniFile.h and live here once, for the index and for the writes alike.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ini/IniFile.h"

namespace vx {

// Names of sections and keys, hashed and compared without regard to ASCII case: a look-up
// takes the name as the caller spells it, without a lower-case copy.
struct IniNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view S) const noexcept;
};
struct IniNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const noexcept;
};
template <class T>
using IniNameMap = std::unordered_map<std::string, T, IniNameHash, IniNameEqual>;

struct IniText {
  std::vector<std::string> Lines;
  bool CrLf = false;
  IniFile::Encoding Enc = IniFile::Encoding::Bytes;
  // The UTF-8 byte-order marks the text begins with: no line's text, and written back before
  // the first line as they stood.
  std::string Marks;
  // One message for each line that was not read (too long, no setting line, a key before the
  // first section, a second section or key of a name), naming the file and the line.
  std::vector<std::string> Notices;
  // Why the file, which exists, could not be read at all ("Permission denied"); empty when it
  // was read or is missing.
  std::string Unreadable;
  // Why the bytes are no settings file ("it holds NUL bytes (line 3)"); empty when they are one.
  std::string Damage;
  // The text of each such line, for a write (see ParseIniText).
  std::vector<std::string> Refused;

  struct Section {
    std::vector<std::pair<std::string, std::string>> Values;  // keys and values in file order
    std::vector<size_t> LineOf;  // the index in Lines of each entry of Values
    IniNameMap<size_t> FirstOf;  // key -> its first entry
  };
  std::vector<std::string> SectionNames;  // every header, in file order
  IniNameMap<Section> Sections;  // name -> its first section

  // Builds the index from the lines (again, after they changed).
  void Index();
  const Section* Find(const std::string& Name) const;
  // The value of the first key of that name in the first section of that name, or nullptr.
  const std::string* Value(const std::string& Section, const std::string& Key) const;
};

// The text of a file's bytes: UTF-16 (by its byte-order mark) is held as UTF-8, leading UTF-8
// byte-order marks are held apart from the lines and the carriage returns before a line end
// dropped. A line longer than IniFile::MaxLineLength is not read: a stand-in line takes its
// place, which no reader or writer takes for a key (a header's stand-in heads a section no
// caller can name, so the keys under it stay out of the section before), and a notice naming
// FileName and the line's number says so. The reads and the writes find the same sections and
// keys that way. ForWrite keeps the text of such lines in Refused for IniBytes, and leaves the
// text unindexed (a write looks nothing up in it).
//
// The lines a reader would pass over without a word are named in notices as well, and kept as
// they stand by the writes: a line that is no section, key, comment or blank line; a key before
// the first section; a second section, or a second key in a section, of a name already read,
// which the first hides. A line that begins with '[' and has no ']' is a header gone wrong: it
// stands in like a header too long to read, so the keys under it are read into no section (not
// into the one before it).
//
// Bytes that are no settings file give a text with Damage saying why: a NUL byte or another byte
// below the blank that text does not hold (tab, line and page ends and a last Ctrl+Z do), or lines
// of which none is a section, a key or a comment. A line holding such bytes is left out, and so
// are the lines after it up to the next header: the section they belong to is not known. Latin-1
// and UTF-8 text, byte-order marks, CRLF line ends and empty files are settings files.
IniText ParseIniText(std::string_view Bytes, const std::string& FileName, bool ForWrite);

// Before a damaged text is written in place of its file: leaves out every line that is no
// header, key, comment or blank line, so that the file written reads as settings again.
void KeepSettingLines(IniText& Text);

// The same for the file at Path (named FileName in the notices), read in pieces: a line too long
// to read costs the time to pass it, not its size in memory. Throws std::runtime_error when the
// file cannot be opened or read.
IniText ReadIniText(const std::string& Path, const std::string& FileName);

// Why the file at Path, which exists, cannot be read ("it is a folder", "Permission denied");
// empty when it can be read or is missing.
std::string IniReadFailure(const std::string& Path);

// The file's bytes for the lines of a text read ForWrite: its byte-order marks, then each line
// ended as the file ends them (a stand-in as the line it stands for), in the file's encoding.
std::string IniBytes(const IniText& Text);

// A line of the file as a message quotes it: the blanks around it off, and no more than its
// first 60 bytes followed by "..." when it is longer.
std::string IniQuotedLine(std::string_view Line);

// ---- The line rules ----
std::string IniTrim(std::string_view S);
// The section name of a header line, or false when the line is none.
bool IniHeaderName(std::string_view Line, std::string& Name);
// The key and value of a key line (blanks trimmed, one pair of matching quotes taken off the
// value), or false when the line is none.
bool IniKeyLine(std::string_view Line, std::string& Key, std::string& Value);

}  // namespace vx
