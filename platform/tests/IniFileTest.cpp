#include "platform/ini/IniFile.h"

#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/TempDir.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniStore.h"
#include "platform/ini/IniText.h"
#include "platform/testsupport/KeptCopies.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace vx {

using vx::IniFile;

namespace {

// One key written and saved, as every writer of the program saves.
void WriteOne(const std::string& Path, const std::string& Section, const std::string& Key,
              const std::string& Value) {
  IniFile ini(Path);
  ini.WriteString(Section, Key, Value);
  ini.UpdateFile();
}

const char* kSample =
    "; settings\r\n"
    "[Sequence]\r\n"
    "  Charts =  57  \r\n"
    "charts=99\r\n"
    "Quoted=\"  a b  \"\r\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "Eq=a=b\r\n"
    "Hex1=$1F\r\n"
    "Hex2=0x10\r\n"
    "Neg=-7\r\n"
    "HexMin=-$80000000\r\n"
    "HexAll=$FFFFFFFF\r\n"
    "Big=2147483648\r\n"
    "Bad=12a\r\n"
    "T=true\r\n"
    "NegBool=-1\r\n"
    ";Commented=5\r\n"
    "no equals sign\r\n"
    "\r\n"
    "[sequence]\r\n"
    "Late=1\r\n"
    "[Other]\r\n"
    "Key=other\r\n";

TEST(IniFile, ReadsProfileRules) {
  TempDir dir;
  dir.Write("VX.INI", kSample);
  IniFile ini(dir.File("VX.INI"));
  struct Case {
    const char *Section, *Key, *Expected;
  } strings[] = {
      {"sequence", "CHARTS", "57"},  // case-insensitive, first match, blanks trimmed
      {"SEQUENCE", "quoted", "  a b  "}, {"Sequence", "Single", "x"},
      {"Sequence", "Empty", ""},  // present and empty: not the default
      {"Sequence", "Eq", "a=b"},         {"Sequence", "Commented", "dflt"},
      {"Sequence", "Late", "dflt"},  // only the first section of a name counts
      {"Other", "Key", "other"},         {"Missing", "Key", "dflt"},
  };
  for (const auto& c : strings)
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "dflt"), c.Expected) << c.Key;

  struct IntCase {
    const char* Key;
    int32_t Expected;
  } ints[] = {{"Charts", 57},        {"Hex1", 31},   {"Hex2", 16}, {"Neg", -7},   {"Big", -5},
              {"HexMin", INT32_MIN}, {"HexAll", -1}, {"Bad", -5},  {"Empty", -5}, {"Missing", -5}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("sequence", c.Key, -5), c.Expected) << c.Key;

  EXPECT_TRUE(ini.ReadBool("sequence", "NegBool", false));
  EXPECT_TRUE(ini.ReadBool("sequence", "T", true));  // not an integer: the default
  EXPECT_FALSE(ini.ReadBool("sequence", "T", false));
  EXPECT_TRUE(ini.ValueExists("SEQUENCE", "empty"));
  EXPECT_FALSE(ini.ValueExists("Sequence", "Commented"));
}

TEST(IniFile, WriteKeepsEverythingElse) {
  TempDir dir;
  dir.Write("VX.INI", "; top\n[A]\nx=1\n; inside\ny=2\n\n[B]\nz=3\n");
  {
    IniFile ini(dir.File("VX.INI"));
    ini.WriteString("a", "X", "10");   // existing key: updated in place, its spelling kept
    ini.WriteString("A", "new", "n");  // new key: end of its section, before the blank line
    ini.WriteInteger("C", "k", -3);    // new section at the end
    ini.WriteBool("B", "flag", true);
    ini.UpdateFile();
  }
  EXPECT_EQ(dir.Read("VX.INI"),
            "; top\n[A]\nx=10\n; inside\ny=2\nnew=n\n\n[B]\nz=3\nflag=1\n[C]\nk=-3\n");
}

TEST(IniFile, WriteStringsIsOneWriteStringPerPair) {
  const std::string start = "[A]\nx=1\n; inside\n\n[B]\nz=3\n";
  const std::vector<std::pair<std::string, std::string>> values{
      {"X", "10"}, {"new", "n"}, {"NEW", "m"}, {"y", "2"}};
  TempDir dir;
  dir.Write("one.ini", start);
  dir.Write("many.ini", start);
  {
    IniFile ini(dir.File("one.ini"));
    for (const auto& [k, v] : values) ini.WriteString("a", k, v);
    ini.WriteString("C", "k", "1");
    ini.UpdateFile();
  }
  {
    IniFile ini(dir.File("many.ini"));
    ini.WriteStrings("a", values);
    ini.WriteStrings("C", {{"k", "1"}});
    ini.WriteStrings("D", {});  // nothing to write: no section either
    ini.UpdateFile();
  }
  const std::string expected = "[A]\nx=10\n; inside\nnew=m\ny=2\n\n[B]\nz=3\n[C]\nk=1\n";
  EXPECT_EQ(dir.Read("one.ini"), expected);
  EXPECT_EQ(dir.Read("many.ini"), expected);
}

// Writes in a row to one section are applied together; the file is the one the writes make one
// at a time, read between them or not, and names a batch would spell otherwise (blanks at an
// end, a key that is not a key line, a section name with a bracket) are written one by one.
TEST(IniFile, WritesInARowGiveTheFileOfWritesOneByOne) {
  const struct {
    const char *Section, *Key, *Value;
  } writes[] = {
      {"A", "X", "10"},  {"A", "new", "n"}, {"B", "z", "4"},   {"A", "NEW", "m"},
      {"a]b", "k", "1"}, {"a]b", "j", "2"}, {"A", " sp", "1"}, {"A", " sp", "2"},
      {"A", "x", "11"},  {"A", ";c", "3"},  {"C", "k", "5"},   {"c", "K", "6"},
  };
  const std::string expected =
      "[A]\nx=11\nnew=m\n sp=1\n sp=2\n;c=3\n\n[B]\nz=4\n[a]b]\nk=1\n[a]b]\nj=2\n[C]\nk=6\n";
  for (const bool readBetween : {false, true}) {
    SCOPED_TRACE(readBetween ? "read between the writes" : "writes in a row");
    TempDir dir;
    dir.Write("a.ini", "[A]\nx=1\n\n[B]\nz=3\n");
    IniFile ini(dir.File("a.ini"));
    for (const auto& w : writes) {
      ini.WriteString(w.Section, w.Key, w.Value);
      if (readBetween) (void)ini.ReadSections();
    }
    EXPECT_EQ(ini.ReadString("a", "x", ""), "11");  // seen before the file is written
    EXPECT_EQ(ini.ReadString("a", "sp", ""), "1");
    EXPECT_EQ(ini.ReadString("c", "k", ""), "6");
    ini.UpdateFile();
    EXPECT_EQ(dir.Read("a.ini"), expected);
    EXPECT_EQ(ini.ReadString("a", "New", ""), "m");
    EXPECT_EQ(ini.ReadString("a]b", "j", "-"), "-");  // a later section of a name is never read
  }
}

TEST(IniFile, CrLfFilesStayCrLfAndNewFilesAreCreated) {
  TempDir dir;
  dir.Write("a.ini", "[S]\r\nk=1\r\n");
  WriteOne(dir.File("a.ini"), "S", "j", "2");
  EXPECT_EQ(dir.Read("a.ini"), "[S]\r\nk=1\r\nj=2\r\n");
  WriteOne(dir.File("new.ini"), "S", "k", "v");
  EXPECT_EQ(dir.Read("new.ini"), "[S]\nk=v\n");
}

// Byte-order marks are no text, and a write keeps them as they stood.
TEST(IniFile, LeadingByteOrderMarksAreNoText) {
  TempDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  dir.Write("a.ini", bom + bom + "[S]\nk=1\n");
  WriteOne(dir.File("a.ini"), "T", "j", "2");
  EXPECT_EQ(dir.Read("a.ini"), bom + bom + "[S]\nk=1\n[T]\nj=2\n");
  IniFile ini(dir.File("a.ini"));
  EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
}

// Text as a Windows editor saves it as "Unicode": a byte-order mark, then UTF-16 code units.
std::string Utf16File(const std::u16string& Text, bool BigEndian) {
  std::string out = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : Text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += BigEndian ? hi : lo;
    out += BigEndian ? lo : hi;
  }
  return out;
}

// UTF-16 files read as text and take written keys in UTF-16 of their own byte order; every
// line not written, an unpaired surrogate and a character outside the basic plane included,
// stays as it was byte for byte.
TEST(IniFile, Utf16FilesKeepTheirEncoding) {
  // Each file read as it settled: the text kept after a write is the one read back.
  inistore::TSettledFiles settled;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    TempDir dir;
    const std::u16string before =
        u"; Größe\r\n[Fenster]\r\nTitel=Größe € \U0001D11E\r\nOdd=\xD800x\r\n"
        u"Breite=10\r\n\r\n[Other]\r\nk=1\r\n";
    dir.Write("VX.INI", Utf16File(before, big));
    {
      IniFile ini(dir.File("VX.INI"));
      EXPECT_EQ(ini.FileEncoding(),
                big ? IniFile::Encoding::Utf16Be : IniFile::Encoding::Utf16Le);
      EXPECT_EQ(ini.ReadString("fenster", "TITEL", ""), "Größe € \U0001D11E");
      EXPECT_EQ(ini.ReadInteger("Fenster", "Breite", 0), 10);
      EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Fenster", "Other"}));
      ini.UpdateFile();  // nothing changed: nothing written
      EXPECT_EQ(dir.Read("VX.INI"), Utf16File(before, big));
      ini.WriteInteger("Fenster", "Breite", 12);
      ini.WriteString("Fenster", "Name", "Ärger");
      ini.WriteString("Fenster", "Latin", "caf\xE9");  // not UTF-8: one Latin-1 byte
      ini.WriteString("Neu", "k", "\U0001F600");
      ini.UpdateFile();
    }
    const std::u16string after =
        u"; Größe\r\n[Fenster]\r\nTitel=Größe € \U0001D11E\r\nOdd=\xD800x\r\n"
        u"Breite=12\r\nName=Ärger\r\nLatin=café\r\n\r\n[Other]\r\nk=1\r\n"
        u"[Neu]\r\nk=\U0001F600\r\n";
    EXPECT_EQ(dir.Read("VX.INI"), Utf16File(after, big));
    IniFile again(dir.File("VX.INI"));
    EXPECT_EQ(again.ReadString("Fenster", "Name", ""), "Ärger");
    EXPECT_EQ(again.ReadString("Fenster", "Latin", ""), "café");
  }
  // 8-bit text after a UTF-8 mark that begins like a UTF-16 one stays 8-bit text once saved.
  TempDir dir;
  dir.Write("b.ini", "\xEF\xBB\xBF\xFF\xFE\n[S]\nk=1\n");
  WriteOne(dir.File("b.ini"), "S", "j", "2");
  IniFile ini(dir.File("b.ini"));
  EXPECT_EQ(ini.FileEncoding(), IniFile::Encoding::Bytes);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "j", ""), "2");
}

// Stray carriage returns before a line end are line end: the value reads the same after a save.
TEST(IniFile, CarriageReturnsBeforeTheLineEnd) {
  TempDir dir;
  dir.Write("a.ini", "[S]\nk=v\r\r\n");
  IniFile first(dir.File("a.ini"));
  EXPECT_EQ(first.ReadString("S", "k", ""), "v");
  WriteOne(dir.File("a.ini"), "T", "j", "2");
  EXPECT_EQ(IniFile(dir.File("a.ini")).ReadString("S", "k", ""), "v");
}

// What a write does not change stays as it was: the file's byte-order mark, and a line whose key
// is written with the value it reads (kept byte for byte, so it reads back the same whatever no
// line written anew could hold: a carriage return at an end, blanks inside quotes).
TEST(IniFile, WritesKeepWhatTheyDoNotChange) {
  const struct Case {
    const char* Name;
    std::string Before;
    const char *Section, *Key;
    std::string Value, After;
  } cases[] = {
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "T", "j", "2",
       "\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\nj=2\r\n"},
      {"a carriage return leading a value", "[TrendOptions]\r\nExtension=\rBoth\r\n",
       "TrendOptions", "Extension", "\rBoth", "[TrendOptions]\r\nExtension=\rBoth\r\n"},
      {"a carriage return ending a value", "[S]\nk=v\r \n", "S", "k", "v\r", "[S]\nk=v\r \n"},
      {"blanks inside quotes", "[S]\n  Key =  \"  v \"  \n", "s", "KEY", "  v ",
       "[S]\n  Key =  \"  v \"  \n"},
      {"a value changed: written anew", "[S]\n  Key =  \"  v \"  \n", "S", "key", "w",
       "[S]\nKey=w\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const std::string path = dir.Write("a.ini", c.Before);
    WriteOne(path, c.Section, c.Key, c.Value);
    EXPECT_EQ(dir.Read("a.ini"), c.After);
    EXPECT_EQ(IniFile(path).ReadString(c.Section, c.Key, "-"), c.Value);
  }
}

// A list written whole (WriteSectionValues) replaces the keys its section reads, and nothing
// else: the section's comments, its lines that are no setting, a second key of a name and a later
// section of the name stay as they stand; the keys it keeps stay in their places, a new key
// follows the one before it.
TEST(IniFile, AListWrittenWholeReplacesOnlyTheKeysItsSectionReads) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  const struct Case {
    const char* Name;
    std::string Before;
    const char* Section;  // as the list's writer spells it
    Values Written;
    std::string After;
  } cases[] = {
      {"comments, lines of no setting and a later section",
       "[Symbols]\r\n; mine\r\n0=ES\r\nnote\r\n1=NQ\r\nlast item=1\r\nSorted=0\r\n[Other]\r\n"
       "k=1\r\n[symbols]\r\n0=XX\r\n",
       "SYMBOLS",
       {{"0", "NQ"}, {"1", "ES"}, {"last item", "1"}, {"Sorted", "0"}},
       "[Symbols]\r\n; mine\r\n0=NQ\r\nnote\r\n1=ES\r\nlast item=1\r\nSorted=0\r\n[Other]\r\n"
       "k=1\r\n[symbols]\r\n0=XX\r\n"},
      {"a longer list",
       "[L]\n0=a\nlast item=0\n; end\n\n[M]\n",
       "l",
       {{"0", "a"}, {"1", "b"}, {"last item", "1"}},
       "[L]\n0=a\n1=b\nlast item=1\n; end\n\n[M]\n"},
      {"a shorter list",
       "[L]\n0=a\n1=b\nx=old\nlast item=1\n",
       "L",
       {{"0", "b"}, {"last item", "0"}},
       "[L]\n0=b\nlast item=0\n"},
      {"a second key of a name", "[L]\n0=a\n0=hidden\n", "L", {{"0", "b"}}, "[L]\n0=b\n0=hidden\n"},
      {"new keys before the first kept one",
       "[L]\n; top\nlast item=0\n",
       "L",
       {{"0", "a"}, {"1", "b"}, {"last item", "1"}},
       "[L]\n; top\n0=a\n1=b\nlast item=1\n"},
      {"a section without keys",
       "[L]\n; none yet\n\n[M]\n",
       "L",
       {{"0", "a"}, {"0", "b"}},
       "[L]\n; none yet\n0=b\n\n[M]\n"},
      {"no section",
       "[A]\nx=1\n",
       "L",
       {{"0", "a"}, {"last item", "0"}},
       "[A]\nx=1\n[L]\n0=a\nlast item=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const std::string path = dir.Write("a.ini", c.Before);
    Values seen;  // before the save
    {
      IniFile ini(path);
      ini.WriteSectionValues(c.Section, c.Written);
      seen = ini.ReadSectionValues(c.Section);
      ini.UpdateFile();
    }
    EXPECT_EQ(dir.Read("a.ini"), c.After);
    EXPECT_EQ(IniFile(path).ReadSectionValues(c.Section), seen);
  }
}

TEST(IniFile, EraseAndDelete) {
  TempDir dir;
  dir.Write("a.ini", "[L]\n0=a\n1=b\n[K]\nk=1\nj=2\n[l]\n0=dup\n");
  IniFile ini(dir.File("a.ini"));
  ini.EraseSection("l");
  ini.DeleteKey("K", "K");
  EXPECT_FALSE(ini.SectionExists("L"));
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("a.ini"), "[K]\nj=2\n");
}

TEST(IniFile, ValuesCannotBreakTheLineStructure) {
  TempDir dir;
  WriteOne(dir.File("a.ini"), "S", "k", "a\n[Evil]\nx=1");
  IniFile ini(dir.File("a.ini"));
  EXPECT_FALSE(ini.SectionExists("Evil"));
  // Nor make it a file that is no settings file: bytes below the blank go as blanks, tabs stay.
  WriteOne(dir.File("a.ini"), "S", "c", std::string("a\0b\x1B[2J\tc", 9));
  const IniFile again(dir.File("a.ini"));
  EXPECT_EQ(again.ReadString("S", "c", ""), "a b [2J\tc");
  EXPECT_EQ(again.ReadString("S", "k", ""), "a [Evil] x=1");
}

TEST(IniFile, HeldFileWritesOnlyItsOwnChanges) {
  TempDir dir;
  dir.Write("VX.INI", "[S]\na=1\nb=1\n");
  IniFile held(dir.File("VX.INI"));
  EXPECT_EQ(held.ReadString("S", "b", ""), "1");
  {
    IniFile other(dir.File("VX.INI"));  // the other program changes b and adds c meanwhile
    other.WriteString("S", "b", "2");
    other.WriteString("T", "c", "3");
    other.UpdateFile();
  }
  held.WriteString("S", "a", "9");
  EXPECT_EQ(held.ReadString("S", "a", ""), "9");  // a write is seen at once by its object
  held.UpdateFile();
  EXPECT_EQ(dir.Read("VX.INI"), "[S]\na=9\nb=2\n[T]\nc=3\n");
  EXPECT_EQ(held.ReadString("S", "b", ""), "2");  // the object now sees the merged file
}

// A failed UpdateFile is reported to its caller, and the file stays as that failure left it: the
// destructor does not write it behind the caller's back later. Nor does it write what no
// UpdateFile was asked for (an error unwound past it): a save is made where its failure can be
// shown.
TEST(IniFile, TheDestructorWritesNothing) {
  TempDir dir;
  dir.Write("VX.INI", "[S]\na=1\n");
  const std::string lock = IniFile::LockPath(dir.File("VX.INI"));
  {
    IniFile ini(dir.File("VX.INI"));
    ini.WriteString("S", "a", "2");
    std::filesystem::create_directory(lock);  // the lock cannot be taken: the write fails
    EXPECT_THROW(ini.UpdateFile(), std::runtime_error);
    std::filesystem::remove(lock);
  }
  EXPECT_EQ(dir.Read("VX.INI"), "[S]\na=1\n");
  {
    IniFile ini(dir.File("VX.INI"));
    ini.WriteString("S", "a", "3");
    ini.WriteString("T", "new", "1");
    ini.EraseSection("S");
  }
  EXPECT_EQ(dir.Read("VX.INI"), "[S]\na=1\n");
  {
    IniFile ini(dir.File("new.ini"));
    ini.WriteString("S", "a", "3");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.ini")));
}

// Two symbolic links to one settings file take one lock, beside the file they name: a write
// through either link excludes every other writer of that file.
TEST(IniFile, LinksToOneFileShareItsLock) {
  TempDir dir;
  dir.MakeDir("real");
  dir.MakeDir("links");
  dir.Write("real/VX.INI", "[S]\na=1\n");
  std::filesystem::create_symlink("../real/VX.INI", dir.File("links/a.ini"));
  std::filesystem::create_symlink(dir.File("real/VX.INI"), dir.File("links/b.ini"));
  const std::string lock = dir.File("real/.VX.INI.lock");
  for (const char* name : {"links/a.ini", "links/b.ini", "real/VX.INI"})
    EXPECT_EQ(IniFile::LockPath(dir.File(name)), lock) << name;

  // While the write through a link is under way, the target's lock file is held.
  int heldErrno = 0;
  {
    vx::TScopedAtomicSaveHook hook([&](const std::string&) {
      const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) return;
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) heldErrno = errno;
      ::close(fd);
    });
    WriteOne(dir.File("links/b.ini"), "S", "a", "2");
  }
  EXPECT_EQ(heldErrno, EWOULDBLOCK);
  EXPECT_EQ(dir.Read("real/VX.INI"), "[S]\na=2\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("links/b.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("links/.b.ini.lock")));
}

TEST(IniFile, ReadsEachTimeAfresh) {
  TempDir dir;
  dir.Write("a.ini", "[S]\nk=1\n");
  EXPECT_EQ(IniFile(dir.File("a.ini")).ReadInteger("S", "k", 0), 1);
  dir.Write("a.ini", "[S]\nk=2\n");
  EXPECT_EQ(IniFile(dir.File("a.ini")).ReadInteger("S", "k", 0), 2);
  EXPECT_EQ(IniFile(dir.File("missing.ini")).ReadInteger("S", "k", 7), 7);
}

// A line longer than the limit is left out with a notice naming the file and the line; the lines
// around it read as usual, and a write keeps it byte for byte.
TEST(IniFile, ALineTooLongIsLeftOutAndTheRestReads) {
  TempDir dir;
  const size_t limit = IniFile::MaxLineLength;
  const std::string fits = std::string(limit - 5, 'y');  // "fits=" and this: the limit exactly
  const std::string before = "[A]\nk=1\nbig=" + std::string(limit, 'x') + "\nfits=" + fits +
                             "\nafter=2\n[" + std::string(limit, 'h') + "]\nhidden=3\n[B]\nj=4\n";
  dir.Write("VX.INI", before);
  const std::string path = dir.File("VX.INI");
  IniFile ini(path);
  struct Case {
    const char *Section, *Key;
    std::string Expected;
  } cases[] = {
      {"A", "k", "1"},      {"A", "big", "-"},    {"A", "fits", fits},
      {"A", "after", "2"},  {"A", "hidden", "-"},  // under the header left out: in no section
      {"B", "j", "4"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.ReadString(c.Section, c.Key, "-"), c.Expected) << c.Key;
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
  const std::vector<std::string> expected{
      path + ", line 3: 65540 bytes, more than the 65536 a settings line may hold; the line is not read",
      path + ", line 6: 65538 bytes, more than the 65536 a settings line may hold; the line is not read"};
  EXPECT_EQ(ini.Notices(), expected);
  EXPECT_EQ(IniFile::TakeNotices(path).Lines, expected);
  EXPECT_TRUE(IniFile::TakeNotices(path).Empty());  // taken once

  ini.WriteString("b", "J", "5");
  ini.UpdateFile();
  std::string after = before;
  after.replace(after.size() - 2, 1, "5");
  EXPECT_EQ(dir.Read("VX.INI"), after);
  EXPECT_EQ(IniFile(path).ReadInteger("B", "j", 0), 5);
  EXPECT_TRUE(IniFile::TakeNotices(path).Empty());  // the same lines, named already
}

// The lines a reader passes over (no setting line, a key before the first section, a second
// section or key of a name, a header without its "]") are named once each, file and line; the
// keys under a header gone wrong are read into no section, not into the one before it; a write
// keeps every such line as it stands.
TEST(IniFile, LinesNoReaderTakesAreNamedOnceAndKept) {
  TempDir dir;
  const std::string before =
      "early=1\n[A]\nk=1\njust a note\nK=2\n[Options\nUseSnap=0\n[B]\nj=4\n[a]\nlate=5\n";
  const std::string path = dir.Write("VX.INI", before);
  IniFile ini(path);
  const struct {
    const char *Section, *Key, *Expected;
  } cases[] = {{"A", "k", "1"},       {"A", "early", "-"},
               {"A", "UseSnap", "-"}, {"Options", "UseSnap", "-"},
               {"A", "late", "-"},    {"B", "j", "4"}};
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "-"), c.Expected) << c.Section << ' ' << c.Key;
  const std::vector<std::string> expected{
      path + ", line 1: \"early=1\" lies before the first section; the line is not read",
      path + ", line 4: \"just a note\" is no section, key or comment; the line is not read",
      path + ", line 5: a second key \"K\" in [A]; the line is not read",
      path +
          ", line 6: \"[Options\" is no section header (it has no \"]\"); it and the keys under "
          "it are not read",
      path + ", line 10: a second section [a]; its keys are not read"};
  EXPECT_EQ(ini.Notices(), expected);
  EXPECT_EQ(IniFile::TakeNotices(path).Lines, expected);
  EXPECT_TRUE(IniFile::TakeNotices(path).Empty());  // taken once

  ini.WriteString("B", "j", "5");
  ini.WriteString("Options", "UseSnap", "1");
  ini.WriteString("A", "UseSnap", "2");
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("VX.INI"),
            "early=1\n[A]\nk=1\njust a note\nK=2\nUseSnap=2\n[Options\nUseSnap=0\n[B]\nj=5\n[a]\n"
            "late=5\n[Options]\nUseSnap=1\n");
  IniFile again(path);
  EXPECT_EQ(again.ReadInteger("Options", "UseSnap", 0), 1);
  EXPECT_EQ(again.ReadInteger("A", "UseSnap", 0), 2);
}

// A file that exists and cannot be read at all (here a folder in its place) reads as empty and
// says why. No write replaces it: one fails naming the file and why, until the user is told it
// cannot be read (whose message says that no setting is saved in it); then the changes go
// without another word.
TEST(IniFile, AFileThatCannotBeReadIsNeverWrittenOver) {
  TempDir dir;
  const std::string path = dir.File("VX.INI");
  std::filesystem::create_directory(path);
  dir.Write("VX.INI/notes", "mine");
  IniFile ini(path);
  EXPECT_EQ(ini.Unreadable(), "it is a folder, not a file");
  EXPECT_EQ(ini.ReadInteger("A", "k", 7), 7);
  ini.WriteInteger("A", "k", 1);
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "written";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to save settings in \"" + path +
                                         "\": it cannot be read (it is a folder, not a file); it "
                                         "is left as it is.");
  }
  const IniNotices told = IniFile::TakeNotices(path);
  EXPECT_EQ(told.Unreadable, "it is a folder, not a file");
  EXPECT_TRUE(IniFile::TakeNotices(path).Empty());
  IniFile later(path);
  later.WriteInteger("A", "k", 2);
  EXPECT_NO_THROW(later.UpdateFile());
  EXPECT_FALSE(later.Modified());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(dir.Read("VX.INI/notes"), "mine");
  EXPECT_TRUE(IniFile::TakeNotices(path).Empty()) << "told once";
  // Once it is a file again it is read and written as any.
  std::filesystem::remove_all(path);
  dir.Write("VX.INI", "[A]\nk=3\n");
  IniFile file(path);
  EXPECT_EQ(file.ReadInteger("A", "k", 0), 3);
  file.WriteInteger("A", "k", 4);
  file.UpdateFile();
  EXPECT_EQ(dir.Read("VX.INI"), "[A]\nk=4\n");
}

// A file is read in pieces of 64 KiB: whatever falls on a border between pieces (a byte-order
// mark, a run of carriage returns, a long header's ']', the line's end) gives the text of the
// whole bytes.
TEST(IniFile, ReadingInPiecesGivesTheTextOfTheWholeBytes) {
  const size_t piece = 65536, limit = IniFile::MaxLineLength;
  const std::string mark = "\xEF\xBB\xBF";
  const struct Case {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"marks, then half a mark", mark + mark + "\xEF\xBB[S]\r\nk=1\r\n"},
      {"only half a mark", "\xEF\xBB"},
      {"returns across the border",
       "k=" + std::string(piece - 4, 'v') + std::string(9, '\r') + "\nj=2"},
      {"a line of the limit and its returns",
       "[S]\nv=" + std::string(limit - 2, 'a') + std::string(70000, '\r') + "\nk=1\n"},
      {"a header closed after the border",
       "[" + std::string(piece + 10, 'h') + "]\nk=1\n[S]\nj=2\n"},
      {"a header never closed", "  [" + std::string(2 * piece, 'h') + "\r\n[S]\r\nj=2"},
      {"a line end on the border", std::string(piece - 1, 'x') + "\n" + std::string(piece, 'y')},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.Write("a.ini", c.Bytes);
    const IniText whole = ParseIniText(c.Bytes, path, false), read = ReadIniText(path, path);
    EXPECT_EQ(read.Lines, whole.Lines);
    EXPECT_EQ(read.CrLf, whole.CrLf);
    EXPECT_EQ(read.Notices, whole.Notices);
    EXPECT_EQ(read.SectionNames, whole.SectionNames);
  }
  // What the text holds, for the cases that decide it.
  const IniText closed = ParseIniText(cases[4].Bytes, "a.ini", false);
  EXPECT_EQ(closed.SectionNames, std::vector<std::string>{"S"});
  EXPECT_EQ(closed.Value("S", "k"), nullptr);  // under the header left out
  const IniText returns = ParseIniText(cases[3].Bytes, "a.ini", false);
  EXPECT_EQ(returns.Lines[1], "v=" + std::string(limit - 2, 'a'));
  EXPECT_TRUE(returns.Notices.empty());
  EXPECT_EQ(ParseIniText(cases[0].Bytes, "a.ini", false).Lines,
            (std::vector<std::string>{"\xEF\xBB[S]", "k=1"}));
}

// The file is read once while it stays as it is, whoever asks and however often; a change by
// another program (another process, writing in place or replacing the file, with the same size
// and the modification time put back as it was) is seen at the next look.
TEST(IniFile, ReadOnceUntilAnotherProgramChangesTheFile) {
  TempDir dir;
  const std::string path = dir.File("VX.INI");
  auto otherProgram = [&](const std::string& text, bool inPlace) {
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      if (inPlace) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::futimens(fd, times);  // as "cp -p" leaves it
        ::_exit(ok && ::close(fd) == 0 ? 0 : 1);
      }
      IniFile ini(path);
      ini.WriteString("S", "k", text.substr(6, 1));
      ini.UpdateFile();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  };
  dir.Write("VX.INI", "[S]\nk=1\n");
  EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 1);
  otherProgram("[S]\nk=2\n", true);
  EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 2);
  otherProgram("[S]\nk=3\n", false);
  EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 3);
  {
    // The times of a file that has settled: read once more, then never while it stays so.
    const inistore::TSettledFiles settled;
    const uint64_t reads = IniFile::ReadCount(path);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 3);
    EXPECT_LE(IniFile::ReadCount(path), reads + 1);
    otherProgram("[S]\nk=4\n", false);  // a new file in its place
    EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 4);
  }
  ::unlink(path.c_str());
  EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 0);
}

// A file looked at again and again just after it was written is compared, not parsed anew, as
// long as its bytes stay the same: every look shares one text, and a change is still seen.
TEST(IniFile, ARacyFileIsParsedOnceWhileItsBytesStay) {
  TempDir dir;
  dir.Write("VX.INI", "[S]\nk=1\n");
  const std::string path = dir.File("VX.INI");
  const std::shared_ptr<const IniText> first = inistore::Text(path);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(inistore::Text(path).get(), first.get());
  dir.Write("VX.INI", "[S]\nk=22\n");
  EXPECT_EQ(IniFile(path).ReadInteger("S", "k", 0), 22);
}

// Bytes of no text, the same at every run: what a file cut by a crash or overwritten by mistake
// holds.
std::string Junk(size_t Size) {
  std::string bytes(Size, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

// What is a settings file and what is not: a file that is not is kept beside itself, as it was,
// before the first write in its place, which holds what could be read of it (the sections and
// keys not cut off by the damage) and the write's own keys; a settings file is written as ever.
TEST(IniFile, DamagedFilesAreKeptAsideBeforeTheFirstWrite) {
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Damaged;
    std::vector<std::pair<std::string, std::string>> Reads;  // "S/k" and its value, "-": none
  };
  const Case cases[] = {
      {"Latin-1 text", "[S]\nName=Caf\xE9 M\xFCller\n", false, {{"S/Name", "Caf\xE9 M\xFCller"}}},
      {"UTF-8 text", "[S]\nk=Größe\n", false, {{"S/k", "Größe"}}},
      {"CRLF line ends", "[S]\r\nk=1\r\n", false, {{"S/k", "1"}}},
      {"a byte-order mark", "\xEF\xBB\xBF[S]\nk=1\n", false, {{"S/k", "1"}}},
      {"UTF-16", Utf16File(u"[S]\r\nk=1\r\n", false), false, {{"S/k", "1"}}},
      {"an empty file", "", false, {}},
      {"blank lines", "\n  \n\t\r\n", false, {}},
      {"comments only", "; nothing set yet\n# nor here\n", false, {}},
      {"tabs, a page end and a last Ctrl+Z", "[S]\n\tk=1\n\f\n\x1A", false, {{"S/k", "1"}}},
      {"a line that is no setting among settings", "[S]\nno equals sign\nk=1\n", false,
       {{"S/k", "1"}}},
      {"binary junk", Junk(4096), true, {}},
      {"NUL bytes inside",
       "[A]\na=1\n[S]\nk=1\n" + std::string(5000, '\0') + "\nj=2\n[B]\nb=3\n", true,
       {{"A/a", "1"}, {"S/k", "1"}, {"S/j", "-"}, {"B/b", "3"}}},
      {"NUL bytes before a header",
       "[A]\na=1\n" + std::string(5000, '\0') + "[S]\nk=1\n[B]\nb=3\n", true,
       {{"A/a", "1"}, {"A/k", "-"}, {"S/k", "-"}, {"B/b", "3"}}},
      {"control bytes", "[S]\nk=1\nt=\x1B[2J\n[T]\nt=1\n", true, {{"S/k", "1"}, {"T/t", "1"}}},
      {"UTF-16 with a NUL", Utf16File(std::u16string(u"[S]\r\nk=1\r\nj=") + u'\0' + u"\r\n", false),
       true, {{"S/k", "1"}, {"S/j", "-"}}},
      {"no line of a settings file", "Monday: buy the dip\nTuesday: sell it\n", true, {}},
  };
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.Write("f" + std::to_string(++n) + ".ini", c.Bytes);
    {
      IniFile ini(path);
      ini.WriteString("New", "n", "1");
      ini.UpdateFile();
    }
    const std::vector<std::string> kept = KeptCopies(path);
    ASSERT_EQ(kept.size(), c.Damaged ? 1u : 0u);
    if (c.Damaged) {
      EXPECT_EQ(dir.Read(kept[0].substr(dir.Path().size() + 1)), c.Bytes);
    }
    IniFile again(path);
    EXPECT_EQ(again.ReadString("New", "n", "-"), "1");
    for (const auto& [sectionKey, value] : c.Reads) {
      const size_t slash = sectionKey.find('/');
      EXPECT_EQ(again.ReadString(sectionKey.substr(0, slash), sectionKey.substr(slash + 1), "-"),
                value)
          << sectionKey;
    }
    // The file written is a settings file: the next write keeps no other copy.
    IniFile next(path);
    next.WriteString("New", "m", "2");
    next.UpdateFile();
    EXPECT_EQ(KeptCopies(path).size(), kept.size());
    EXPECT_EQ(IniFile(path).ReadString("New", "m", "-"), "2");
  }
}

// A damaged file that cannot be kept aside is not written over: the write fails, saying why.
TEST(IniFile, ADamagedFileThatCannotBeKeptIsNotWritten) {
  TempDir dir;
  // Room in a folder entry for the name and its lock's, none for the copy's longer name.
  const std::string name = std::string(236, 'v') + ".ini";
  const std::string path = dir.Write(name, "[S]\nk=\x01\n");
  IniFile ini(path);
  ini.WriteString("S", "j", "2");
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "written";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Read(name), "[S]\nk=\x01\n");
}

TEST(IniFile, ReadSectionListsKeysInOrder) {
  TempDir dir;
  dir.Write("a.ini", "\xEF\xBB\xBF[S]\nb=1\n;c=2\na=3\n[T]\n");
  IniFile ini(dir.File("a.ini"));
  EXPECT_EQ(ini.ReadSection("s"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(ini.ReadSectionValues("s"),
            (std::vector<std::pair<std::string, std::string>>{{"b", "1"}, {"a", "3"}}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "T"}));
}

// Where a value stands, for a message that names it: the file's line, counted past a byte-order
// mark and a line too long to read, and the line as written; nothing for a key the section does
// not read, and no line number in a damaged file, whose lines left out would make it wrong.
TEST(IniFile, AValueIsFoundAtItsLine) {
  TempDir dir;
  const std::string path = dir.Write(
      "a.ini", "\xEF\xBB\xBF; top\r\n[S]\r\nlong=" + std::string(IniFile::MaxLineLength, 'x') +
                   "\r\n  Count = two \r\n"
                   "count=3\r\n[T]\r\ncount=4\r\n");
  const IniFile ini(path);
  const struct {
    const char *Section, *Key;
    size_t Line;
    std::string Text;
  } cases[] = {{"s", "COUNT", 4, "\"Count = two\""},
               {"T", "count", 7, "\"count=4\""},
               {"S", "long", 0, ""},
               {"U", "count", 0, ""}};
  for (const auto& c : cases) {
    const IniFile::KeyPlace place = ini.ValuePlace(c.Section, c.Key);
    EXPECT_EQ(place.Line, c.Line) << c.Section << ' ' << c.Key;
    EXPECT_EQ(place.Text, c.Text) << c.Section << ' ' << c.Key;
  }
  const std::string damaged =
      dir.Write("b.ini", "[S]\nk=1\n" + std::string(3, '\0') + "\n[T]\ncount=4\n");
  const IniFile::KeyPlace place = IniFile(damaged).ValuePlace("T", "count");
  EXPECT_EQ(place.Line, 0u);
  EXPECT_EQ(place.Text, "\"count=4\"");
}

}  // namespace

// A settings file the user made read-only is kept as it is: the write fails naming it and why.
TEST(IniFile, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.Write("VX.INI", "[A]\nk=1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  IniFile ini(path);
  ini.WriteInteger("A", "k", 2);
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "replaced";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "\"" + path + "\" is read-only and is not replaced: Permission denied");
  }
  EXPECT_EQ(dir.Read("VX.INI"), "[A]\nk=1\n");
}

}  // namespace vx
