#pragma once
// Settings file ("ini") with the profile-file rules the programs rely on: sections and keys are
// matched without regard to case and the first match wins; blanks around keys and values are
// ignored and a value in matching quotes loses them; "key=" reads as empty text; integers accept
// decimal and the hex forms "$1F" and "0x1F"; Booleans are integers, non-zero meaning true.
// Comments, order, unknown keys and byte-order marks are kept when the file is written, a key
// written with the value it reads keeps its line as it stands, a new key goes to the end of its
// section and a new section to the end of the file.
//
// The object holds the file's text as it is when the object is made. The text is read from disk
// once and shared by every object of the process made on the same path until the file changes
// (IniStore.h): making an object and reading a key costs a look at the file's times and a table
// look-up, however often and however long the file. Writes change the object's view at once and
// are remembered; UpdateFile re-reads the file under a lock, applies only those changes and
// replaces the file atomically, so a change another program made meanwhile survives; every line
// not written keeps its bytes. Every writer calls UpdateFile where a failure can be shown to the
// user; the destructor writes nothing, so changes no UpdateFile wrote are dropped.
//
// A file that is no settings file (NUL bytes, bytes no text holds, no line a settings file
// holds: IniText.h) reads as far as it can. Before anything is written in its place it is kept
// beside itself as "<name>.bad-<time>", and what is written holds only its settings lines.
//
// A line longer than MaxLineLength bytes is not read: no key or section is found in it (a header
// heads a section nothing can name, whose keys belong to no section), Notices names the file and
// the line, and the rest of the file reads as usual. Writes find sections and keys as the reads
// do and keep such a line as it stands (unless they erase its section). So with the other lines
// no reader takes (IniText.h): a line that is no setting line, a key before the first section, a
// second section or key of a name.
//
// A file that exists and cannot be read at all (no permission, a folder in its place) reads as
// empty, Unreadable says why, and no write replaces it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vx {

struct IniText;

// What the user is to be told of a settings file's latest reading.
struct IniNotices {
  std::string FileName;
  // Why the file is no settings file; empty when it is one.
  std::string Damage;
  // Why the file, which exists, could not be read at all; empty when it was read or is missing.
  std::string Unreadable;
  // Where a write kept the damaged file before it wrote in its place; empty until then.
  std::string KeptAs;
  // One message for each line not read ("FILE, line N: ...").
  std::vector<std::string> Lines;
  bool Empty() const { return Damage.empty() && Unreadable.empty() && Lines.empty(); }
};

class IniFile {
 public:
  explicit IniFile(std::string FileName);
  // Writes nothing: a change no UpdateFile wrote is dropped.
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::string& FileName() const { return Path; }

  static constexpr size_t MaxLineLength = 65536;
  // One message for each line of the file not read ("FILE, line N: ...").
  const std::vector<std::string>& Notices() const;
  // Why the file as this object read it is no settings file; empty when it is one.
  const std::string& Damage() const;
  // Why the file, which exists, could not be read at all; empty when it was read or is missing.
  const std::string& Unreadable() const;
  // The notices of the file's latest reading that no caller has taken yet: whoever shows them to
  // the user takes them, so each is shown once for each time the file changed.
  static IniNotices TakeNotices(const std::string& FileName);
  // How many times this process has read the file from disk (to read it or to write it).
  static uint64_t ReadCount(const std::string& FileName);

  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Key) const;
  std::string ReadString(const std::string& Section, const std::string& Key,
                         const std::string& Default) const;
  int32_t ReadInteger(const std::string& Section, const std::string& Key, int32_t Default) const;
  bool ReadBool(const std::string& Section, const std::string& Key, bool Default) const;
  // The key names of the first section of that name, in file order.
  std::vector<std::string> ReadSection(const std::string& Section) const;
  // The keys and values of the first section of that name, in file order, in one pass (long
  // lists are read this way: one ReadString per item would scan the section each time).
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& Section) const;
  std::vector<std::string> ReadSections() const;
  // Where the value ReadString reads stands, for a message that names it: the line's number as
  // the file counts them (from 1) and the line as it is written there (IniQuotedLine); both
  // empty when the section holds no such key. Line is 0 as well when the file is damaged: the
  // lines left out of it would make the number wrong.
  struct KeyPlace {
    size_t Line = 0;
    std::string Text;
  };
  KeyPlace ValuePlace(const std::string& Section, const std::string& Key) const;

  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
  // WriteString of each pair in order, done in one pass over the section.
  void WriteStrings(const std::string& Section,
                    const std::vector<std::pair<std::string, std::string>>& Values);
  // The keys of the first section of that name become Values, a list written whole: every other
  // line of the section stays as it stands (comments, lines that are no setting, a second key
  // of a name, which ReadString never reads), and so does a later section of the name. A key
  // the section reads gets its value where it stands, one Values lack goes, a new one follows
  // the key before it in Values.
  void WriteSectionValues(const std::string& Section,
                          const std::vector<std::pair<std::string, std::string>>& Values);
  void WriteInteger(const std::string& Section, const std::string& Key, int32_t Value);
  void WriteBool(const std::string& Section, const std::string& Key, bool Value);
  void EraseSection(const std::string& Section);
  void DeleteKey(const std::string& Section, const std::string& Key);

  bool Modified() const { return !Pending.empty(); }
  // Writes the pending changes (nothing when there are none). Throws std::runtime_error, the file
  // then as it was; a damaged file that cannot be kept aside is not written, nor a file that
  // cannot be read (what it holds would be lost). The changes to a file that cannot be read are
  // dropped without a word once the user has been told it cannot be read (TakeNotices): that
  // message says that no setting is saved in it.
  void UpdateFile();
  // Keeps the file aside when it is damaged now and writes in its place what could be read of it
  // (with the pending changes). Returns the kept copy's name; empty, and nothing written, when
  // the file is no longer damaged. Throws std::runtime_error as UpdateFile.
  std::string SetDamagedFileAside();

  // The side file whose lock UpdateFile takes. A caller that reads, decides and writes in
  // separate steps holds a FileLock on it over all of them (the lock is re-entrant).
  static std::string LockPath(const std::string& FileName);

  // Integer text as the settings files hold it: optional blanks and sign, decimal digits or the
  // hex forms "$1F" / "0x1F" (hex up to 32 bits, taken as the bit pattern). False when not one.
  static bool ParseInteger(const std::string& Text, int32_t& Out);

  // How the file is stored. UTF-16 files (byte-order mark first) are read and held as UTF-8 and
  // written back in their own encoding; every other file is taken as it is, byte for byte.
  enum class Encoding { Bytes, Utf16Le, Utf16Be };
  Encoding FileEncoding() const;

  struct Change {
    enum Kind { Set, Erase, Delete, SetMany, Replace } What;
    std::string Section, Key, Value;
    std::vector<std::pair<std::string, std::string>> Values;  // SetMany, Replace
  };
  // The writes no UpdateFile has written yet, in order.
  const std::vector<Change>& PendingChanges() const { return Pending; }

 private:
  const IniText& View() const;
  IniText& Own();
  void Apply(const Change& C);
  // Applies the batch of plain writes still waiting to the object's own text.
  void Settle() const;

  std::string Path;
  std::shared_ptr<const IniText> Shared;  // the file's text as read, shared until a write
  std::unique_ptr<IniText> Mine;          // after a write: the object's own text
  mutable bool Stale = false;             // Mine changed since it was indexed
  std::vector<Change> Pending;
  // The last pending change is a batch of writes to one section not yet applied to Mine: a
  // run of writes to one section (an options dialog's keys) costs one pass over the section
  // instead of one per key. Anything else done with the object applies it first.
  mutable bool Unsettled = false;

  // Writes the pending changes, or only keeps a damaged file aside; the kept copy's name.
  std::string Write(bool OnlyWhenDamaged);
  // The object reads the file as it was read again, with no change pending.
  void DropChanges();
};

}  // namespace vx
