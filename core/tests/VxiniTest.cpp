#include "core/settings/Vxini.h"

#include "core/tests/TestRoot.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Vxdesk.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/KeptCopies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>

namespace vx {

namespace {

constexpr TStudyOptionRec kPercent{okPercent, "Percent", 5};
constexpr TStudyOptionRec kTenths{okTenths, "Tenths", 25};
constexpr TStudyOptionRec kCheck{okCheckBox, "Check", 1};
constexpr TStudyOptionRec kInt{okInteger, "Bars", 12};
constexpr TSPar kText{okText, "Folder", "/data"};

TEST(VXIniFile, KindsAndDefaults) {
  TestRoot root;
  TVxIniFile ini("StudyOptions", root.File("VxDesk.Ini"));
  ini.Open();
  EXPECT_FLOAT_EQ(ini.ReadFloat(kTenths), 2.5f);
  EXPECT_EQ(ini.ReadValueText(kTenths), "2.5");
  EXPECT_TRUE(ini.ReadChecked(kCheck));
  EXPECT_EQ(ini.ReadInteger(kInt), 12);
  EXPECT_EQ(ini.ReadValueText(kInt), "12");
  EXPECT_EQ(ini.ReadString(kText), "/data");
  EXPECT_FALSE(ini.ReadBool("Flag"));

  ini.WriteValueText(kPercent, " 7.5 %");
  ini.WriteCheckBox(kCheck, false);
  ini.WriteInteger(kInt, 30);
  ini.WriteValueText(kTenths, "3,5");
  ini.WriteBool("Flag", true);
  ini.WriteString(kText, "/other");
  ini.WriteControl(kInt, TControlValue{TControlValue::Picture, 31, "", false});
  EXPECT_EQ(root.Read("VxDesk.Ini"), "");  // written at Close
  ini.Close();
  EXPECT_EQ(root.Read("VxDesk.Ini"),
            "[StudyOptions]\nPercent=7.5\nCheck=0\nBars=31\nTenths=3,5\nFlag=1\nFolder=/other\n");

  EXPECT_FLOAT_EQ(ini.ReadFloat(kTenths), 3.5f);  // outside Open..Close: read for the call
  ini.WriteControl(kInt, TControlValue{TControlValue::Picture, 99, "", false});  // closed: nothing
  EXPECT_EQ(ini.ReadInteger(kInt), 31);
  root.Write("VxDesk.Ini", "[StudyOptions]\nTenths=abc\n");
  EXPECT_FLOAT_EQ(ini.ReadFloat(kTenths), 2.5f);
}

TEST(VXIniFile, CloseKeepsWhatAnotherWriterChanged) {
  TestRoot root;
  root.Write("VxDesk.Ini", "[StudyOptions]\nBars=1\n[GenTick]\nx=1\n");
  TVxIniFile ini("StudyOptions", root.File("VxDesk.Ini"));
  ini.Open();
  WriteIniString("VxDesk.Ini", "GenTick", "x", "2");  // another window writes meanwhile
  ini.WriteInteger(kInt, 5);
  ini.Close();
  EXPECT_EQ(root.Read("VxDesk.Ini"), "[StudyOptions]\nBars=5\n[GenTick]\nx=2\n");
}

// The changes are written at Close, where a failure reaches the caller to be shown; an object
// that goes without Close (an error unwound past it) writes nothing behind the caller's back.
TEST(VXIniFile, OnlyCloseWrites) {
  TestRoot root;
  root.Write("VxDesk.Ini", "[StudyOptions]\nBars=1\n");
  {
    TVxIniFile ini("StudyOptions", root.File("VxDesk.Ini"));
    ini.Open();
    ini.WriteInteger(kInt, 5);
    TScopedAtomicSaveHook failing(
        [](const std::string&) { throw std::runtime_error("disk full"); });
    EXPECT_THROW(ini.Close(), std::runtime_error);
  }
  {
    TVxIniFile ini("StudyOptions", root.File("VxDesk.Ini"));
    ini.Open();
    ini.WriteInteger(kInt, 6);
  }
  EXPECT_EQ(root.Read("VxDesk.Ini"), "[StudyOptions]\nBars=1\n");
}

TEST(Vxini, OneCallHelpersFindTheFileWithoutCase) {
  TestRoot root;
  WriteIniInteger("vx.ini", "Sequence", "charts", 7);  // the shipped file is "VX.INI"
  EXPECT_EQ(ReadVXIniInteger("sequence", "Charts", 0), 7);
  WriteIniBool("VX.INI", "A", "b", true);
  EXPECT_TRUE(ReadIniBool("Vx.Ini", "a", "B", false));
  EXPECT_EQ(ReadIniString("VX.INI", "A", "missing", "d"), "d");
  EXPECT_EQ(root.Read("VX.INI"), "[Sequence]\ncharts=7\n[A]\nb=1\n");
}

TEST(Vxini, Lists) {
  TestRoot root;
  root.Write("VX.INI", "[Gap]\nlast item=2\n0=a\n2=c\nSorted=1\n");
  std::vector<std::string> items{"old"};
  bool sorted = false;
  ReadIniList("Gap", items, sorted);
  EXPECT_EQ(items, (std::vector<std::string>{"a", "", "c"}));
  EXPECT_TRUE(sorted);
  items = {"x"};
  AppendIniList("Gap", items, sorted);
  EXPECT_EQ(items, (std::vector<std::string>{"x", "a", "", "c"}));
  ReadIniList("Missing", items, sorted);
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(sorted);

  WriteIniList("Gap", {}, false);
  EXPECT_EQ(root.Read("VX.INI"), "[Gap]\nlast item=-1\nSorted=0\n");
  WriteIniList("Gap", {"b", "a"}, true);
  EXPECT_EQ(root.Read("VX.INI"), "[Gap]\n0=b\n1=a\nlast item=1\nSorted=1\n");

  root.Write("VX.INI", "[Huge]\nlast item=2000000000\n0=a\n");
  ReadIniList("Huge", items, sorted);
  EXPECT_EQ(items.size(), static_cast<size_t>(MaxIniListItems));
  AddRecentListItem("Huge", "b");  // writes the whole capped list back: one pass, not one per item
  ReadIniList("Huge", items, sorted);
  ASSERT_EQ(items.size(), static_cast<size_t>(MaxIniListItems));
  EXPECT_EQ(items[0], "b");
  EXPECT_EQ(items[1], "a");
  EXPECT_EQ(items[2], "");
}

// A list written back (the symbol history after "Edit Symbol History") replaces the keys it was
// read from, and no more: a comment in its section and a second section of its name, which the
// start named as not read, stay as they stand.
TEST(Vxini, AListWrittenBackKeepsWhatItDoesNotRead) {
  TestRoot root;
  const std::string second = "[Symbols]\r\n0=CL\r\n";
  root.Write("VX.INI",
             "[Symbols]\r\n; futures first\r\n0=ES\r\n1=NQ\r\n2=YM\r\nlast item=2\r\nSorted=0\r\n"
             "[Other]\r\nk=1\r\n" +
                 second);
  std::vector<std::string> items;
  bool sorted = true;
  ReadIniList("Symbols", items, sorted);
  ASSERT_EQ(items, (std::vector<std::string>{"ES", "NQ", "YM"}));
  WriteIniList("Symbols", {"NQ", "ES", "YM"}, false);  // "ES" one down
  EXPECT_EQ(root.Read("VX.INI"),
            "[Symbols]\r\n; futures first\r\n0=NQ\r\n1=ES\r\n2=YM\r\nlast item=2\r\nSorted=0\r\n"
            "[Other]\r\nk=1\r\n" +
                second);
  WriteIniList("Symbols", {"NQ"}, true);
  EXPECT_EQ(
      root.Read("VX.INI"),
      "[Symbols]\r\n; futures first\r\n0=NQ\r\nlast item=0\r\nSorted=1\r\n[Other]\r\nk=1\r\n" +
          second);
}

// The symbol history after Edit Symbol History: the keys of its section that the list did not
// read (a note of the user's, keys past its count) stay, and a count that is no number loses no
// symbol: the items from key 0 up to the first key missing are read and written back.
TEST(Vxini, AListWrittenBackKeepsTheKeysItDidNotRead) {
  const std::string beyond = "[Symbols]\n0=ES\n1=SPX\n2=ZQ3\n3=ZQ4\nlast item=1\nSorted=0\n";
  const struct {
    const char* What;
    std::string File;
    std::vector<std::string> Read, Written;
    std::string After;
  } cases[] = {
      {"a count that is no number",
       "[Symbols]\n0=ES\n1=SPX\n2=NQ\nlast item=two\n",
       {"ES", "SPX", "NQ"},
       {"SPX", "ES", "NQ"},
       "[Symbols]\n0=SPX\n1=ES\n2=NQ\nlast item=2\nSorted=0\n"},
      {"an empty count, a key missing",
       "[Symbols]\n0=ES\n1=SPX\n3=YM\nlast item=\n",
       {"ES", "SPX"},
       {"SPX", "ES"},
       "[Symbols]\n0=SPX\n1=ES\n3=YM\nlast item=1\nSorted=0\n"},
      {"a key of the user's",
       "[Symbols]\n0=ES\nNote=keep me\n1=SPX\nlast item=1\nSorted=0\n",
       {"ES", "SPX"},
       {"SPX", "ES"},
       "[Symbols]\n0=SPX\nNote=keep me\n1=ES\nlast item=1\nSorted=0\n"},
      {"keys past the count",
       beyond,
       {"ES", "SPX"},
       {"SPX", "ES"},
       "[Symbols]\n0=SPX\n1=ES\n2=ZQ3\n3=ZQ4\nlast item=1\nSorted=0\n"},
      {"keys past the count, an item deleted",
       beyond,
       {"ES", "SPX"},
       {"SPX"},
       "[Symbols]\n0=SPX\n2=ZQ3\n3=ZQ4\nlast item=0\nSorted=0\n"},
      // A longer list takes no key it did not read: those move up by its growth, in order.
      {"keys past the count, the list grown over them",
       beyond,
       {"ES", "SPX"},
       {"NQ", "ES", "SPX"},
       "[Symbols]\n0=NQ\n1=ES\n2=SPX\n3=ZQ3\n4=ZQ4\nlast item=2\nSorted=0\n"},
      {"a key missing, the list grown past it",
       "[Symbols]\n0=ES\n1=SPX\n3=YM\nlast item=\n",
       {"ES", "SPX"},
       {"NQ", "ES", "SPX", "CL"},
       "[Symbols]\n0=NQ\n1=ES\n2=SPX\n3=CL\n5=YM\nlast item=3\nSorted=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TestRoot root;
    root.Write("VX.INI", c.File);
    std::vector<std::string> items;
    bool sorted = true;
    ReadIniList("Symbols", items, sorted);
    EXPECT_EQ(items, c.Read);
    EXPECT_FALSE(sorted);
    WriteIniList("Symbols", c.Written, false);
    EXPECT_EQ(root.Read("VX.INI"), c.After);
  }
}

// A list's count that is no number is named at start with the file, the line and the line as
// written, like the other lines of the settings files read in part; once the list is written back
// the start says nothing.
TEST(Vxini, AListCountThatIsNoNumberIsNamedAtStart) {
  TestRoot root;
  TScriptedPrompt prompt;
  root.Write("VX.INI",
             "[Symbols]\n; futures\n0=ES\n1=SPX\n2=NQ\n last item = two\n[Intervals]\n0=5\n"
             "last item=0\n");
  ReportSettingsNotices();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            GetVXIniPath() +
                ", line 6: \"last item = two\" in [Symbols] is no number; the list's items are "
                "read from key 0 up to the first key missing.");
  std::vector<std::string> items;
  bool sorted;
  ReadIniList("Symbols", items, sorted);
  WriteIniList("Symbols", items, sorted);
  ReportSettingsNotices();
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

TEST(Vxini, RecentLists) {
  TestRoot root;
  WriteIniList("Symbols", {"ES", "NQ", "YM", "cl", "GC"}, false);
  AddRecentListItem("Symbols", "CL");  // at position 3: moves to the front, the count stays
  std::vector<std::string> items;
  bool sorted;
  ReadIniList("Symbols", items, sorted);
  EXPECT_EQ(items, (std::vector<std::string>{"CL", "ES", "NQ", "YM", "GC"}));
  AddRecentListItem("Symbols", "ZB");
  ReadIniList("Symbols", items, sorted);
  EXPECT_EQ(items, (std::vector<std::string>{"ZB", "CL", "ES", "NQ", "YM", "GC"}));
  AddRecentListItem("New", "A");
  ReadIniList("New", items, sorted);
  EXPECT_EQ(items, (std::vector<std::string>{"A"}));
  EXPECT_EQ(ReadIniString("VX.INI", "New", "Sorted", "none"), "none");  // not written
}

// A recent list (the symbols and intervals of the live charts, the quote list's symbols) is
// written by the same rule: its item goes to the front, the keys it did not read stay, moved up
// when the list grows over them, and "Sorted" as it stands.
TEST(Vxini, ARecentListKeepsTheKeysItDidNotRead) {
  const std::string beyond = "[Symbols]\n0=ES\n1=NQ\nlast item=1\n2=ZQ3\n3=ZQ4\n";
  const struct {
    const char* What;
    std::string File;
    const char* Item;
    std::string After;
  } cases[] = {
      {"a new item, the list grown over keys past its count",
       beyond,
       "SPX",
       "[Symbols]\n0=SPX\n1=ES\nlast item=2\n2=NQ\n3=ZQ3\n4=ZQ4\n"},
      {"an item of the list moved to the front",
       beyond,
       "nq",
       "[Symbols]\n0=nq\n1=ES\nlast item=1\n2=ZQ3\n3=ZQ4\n"},
      {"a note, Sorted and a comment",
       "[Symbols]\n; mine\n0=ES\nNote=keep me\nSorted=1\nlast item=0\n1=YM\n",
       "SPX",
       "[Symbols]\n; mine\n0=SPX\nNote=keep me\nSorted=1\nlast item=1\n1=ES\n2=YM\n"},
      {"a count that is no number, a key missing",
       "[Symbols]\n0=ES\n1=NQ\n3=YM\nlast item=two\n",
       "SPX",
       "[Symbols]\n0=SPX\n1=ES\n2=NQ\n4=YM\nlast item=2\n"},
      {"a new list", "", "SPX", "[Symbols]\n0=SPX\nlast item=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TestRoot root;
    root.Write("VX.INI", c.File);
    AddRecentListItem("Symbols", c.Item);
    EXPECT_EQ(root.Read("VX.INI"), c.After);
  }
}

TEST(Vxini, RecentListWritersDoNotLoseEachOthersItems) {
  TestRoot root;
  constexpr int perWriter = 40;
  std::vector<std::thread> writers;
  for (const char* prefix : {"A", "B"})
    writers.emplace_back([prefix] {
      for (int i = 0; i < perWriter; ++i) AddRecentListItem("Symbols", prefix + std::to_string(i));
    });
  for (auto& w : writers) w.join();
  std::vector<std::string> items;
  bool sorted;
  ReadIniList("Symbols", items, sorted);
  EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), 2u * perWriter);
  EXPECT_EQ(items.size(), 2u * perWriter);
}

// A settings line too long to read is named once, file and line, by the message of whoever reads
// the file for the user (a tool's options for VxDesk.Ini, the program's start for both); the
// file's other keys read as usual.
TEST(Vxini, LinesTooLongAreNamedOnceAndTheRestReads) {
  TestRoot root;
  TScriptedPrompt prompt;
  const std::string tooLong(IniFile::MaxLineLength + 1, 'x');
  root.Write("VX.INI", "[options]\nBarsToShow=" + tooLong + "\nUseSnap=0\n");
  root.Write("VxDesk.Ini", "[" + tooLong + "]\n[TrendOptions]\nExtension=Right\n");
  EXPECT_FALSE(ReadVXIniBool("options", "UseSnap", true));
  EXPECT_EQ(ReadVXIniInteger("options", "BarsToShow", 150), 150);
  EXPECT_EQ(TTrendOptions().Extension, "Right");
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find(GetDeskIniName() + ", line 1: 65539 bytes"),
            std::string::npos)
      << prompt.Messages[0].Text;
  ReportSettingsNotices();  // the desk file's line is named already
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_NE(prompt.Messages[1].Text.find(GetVXIniName() + ", line 2: 65548 bytes"),
            std::string::npos)
      << prompt.Messages[1].Text;
  EXPECT_EQ(prompt.Messages[1].Text.find(GetDeskIniName()), std::string::npos);
  ReportSettingsNotices();
  TTrendOptions again;
  EXPECT_EQ(prompt.Messages.size(), 2u);
}

// A settings file that is no settings file (NUL bytes a crash left, junk in its place) is named
// in one message at the start, with why, and kept beside itself before anything is written in
// its place; what could be read of it is read, and written back, so the next start reads it
// whole and says nothing.
TEST(Vxini, DamagedSettingsFilesAreNamedOnceAndKeptAside) {
  TestRoot root;
  TScriptedPrompt prompt;
  const std::string vxini = GetVXIniPath(), desk = RootPath(GetDeskIniName());
  const std::string damaged = "[Open]\nOpenLast=1\n" + std::string(5000, '\0') +
                              "\nDefaultWorkspace=lost\n[Symbols]\n0=ES\nlast item=0\n";
  root.Write("VX.INI", damaged);
  EXPECT_TRUE(ReadVXIniBool("Open", "OpenLast", false));
  ReportSettingsNotices();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  const std::string& text = prompt.Messages[0].Text;
  EXPECT_EQ(text.rfind("Unable to read \"" + vxini + "\": it holds NUL bytes (line 3).", 0), 0u)
      << text;
  const std::vector<std::string> kept = KeptCopies(vxini);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(text.find("The damaged file was kept as \"" + kept[0] + "\"."), std::string::npos)
      << text;
  EXPECT_EQ(root.Read(std::filesystem::path(kept[0]).filename().string()), damaged);
  std::vector<std::string> symbols;
  bool sorted;
  ReadIniList("Symbols", symbols, sorted);
  EXPECT_EQ(symbols, std::vector<std::string>{"ES"});
  EXPECT_EQ(ReadIniString(GetVXIniName(), "Open", "DefaultWorkspace", "-"), "-");
  EXPECT_EQ(root.Read("VX.INI").find('\0'), std::string::npos);
  ReportSettingsNotices();  // told once; the file reads whole now
  EXPECT_EQ(prompt.Messages.size(), 1u);

  // Junk in both files: one message names both, each with why.
  root.Write("VX.INI", std::string("\x7F\x45LF\x02\x01\x01", 7) + std::string(64, '\0'));
  root.Write("VxDesk.Ini", "just some notes\n");
  ReportSettingsNotices();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  const std::string& both = prompt.Messages[1].Text;
  EXPECT_NE(both.find("Unable to read \"" + vxini + "\": it holds NUL bytes (line 1)."),
            std::string::npos)
      << both;
  EXPECT_NE(both.find("Unable to read \"" + desk +
                      "\": none of its lines is a section, a key or a comment."),
            std::string::npos)
      << both;
  EXPECT_EQ(KeptCopies(vxini).size(), 2u);
  EXPECT_EQ(KeptCopies(desk).size(), 1u);
  ReportSettingsNotices();
  EXPECT_EQ(prompt.Messages.size(), 2u);
}

namespace {

// What a program does with its settings files from start to end: reads them, shows the start's
// message of what could not be read, changes settings of both (as a tool and the window's place
// at the end do) and looks again. The messages shown, one after the other.
std::vector<std::string> StartAndEnd() {
  TScriptedPrompt prompt;
  ReadVXIniBool("options", "UseSnap", true);
  { const TVxDeskIni read; }
  ReportSettingsNotices();
  WriteVXIniInteger("Window", "left", 5);
  TVxDeskIni desk;
  desk.WriteInteger("TrendOptions", "Snap", 1);
  DoneOrTold(desk.Commit());
  ReportSettingsNotices();
  std::vector<std::string> shown;
  for (const auto& m : prompt.Messages) shown.push_back(m.Text);
  return shown;
}

// StartAndEnd as the user "nobody", whose rights do not pass over a file's permissions as the
// tests' own (root) do; the root folder and what it holds become that user's, but for Kept,
// which stays root's. Empty, and nothing run, when the tests do not run as root.
std::optional<std::vector<std::string>> StartAndEndAsAnotherUser(const TestRoot& Root,
                                                                 const std::string& Kept) {
  if (::geteuid() != 0) return std::nullopt;
  EXPECT_EQ(::chown(Root.Str().c_str(), 65534, 65534), 0);
  for (const auto& e : std::filesystem::recursive_directory_iterator(Root.Str())) {
    if (e.path() == Kept) continue;
    EXPECT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0) << e.path();
  }
  const std::string out = Root.File("shown.txt");
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
    std::ofstream file(out, std::ios::binary);
    for (const std::string& m : StartAndEnd()) file << m << '\x1E';
    file.close();  // _exit flushes nothing
    _exit(file ? 0 : 101);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<std::string> shown;
  std::ifstream in(out, std::ios::binary);
  for (std::string m; std::getline(in, m, '\x1E');) shown.push_back(m);
  return shown;
}

}  // namespace

// A settings file that cannot be read at all (a folder or a named pipe in its place, a file the
// program's user may not read) is named with why in the one message of the start, never waited
// for, and the defaults are used; nothing written later (a tool's settings, the window's place at
// the end) replaces it or says any more.
TEST(Vxini, UnreadableSettingsFilesAreNamedAtTheStartAndNeverWrittenOver) {
  enum TStands { Folder, Pipe, OthersFile };  // the last only its owner (root) reads
  const struct {
    const char* Name;
    const char* File;
    TStands Stands;
    const char* Why;
  } cases[] = {
      {"a folder for VX.INI", "VX.INI", Folder, "it is a folder, not a file"},
      {"a folder for VxDesk.Ini", "VxDesk.Ini", Folder, "it is a folder, not a file"},
      {"a named pipe for VX.INI", "VX.INI", Pipe, "it is a named pipe, not a file"},
      {"a named pipe for VxDesk.Ini", "VxDesk.Ini", Pipe, "it is a named pipe, not a file"},
      {"VX.INI of another user", "VX.INI", OthersFile, "Permission denied"},
      {"VxDesk.Ini of another user", "VxDesk.Ini", OthersFile, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TestRoot root;
    const std::string path = RootPath(c.File);
    std::filesystem::remove(path);
    const std::string held = "[Window]\nleft=1\n[TrendOptions]\nSnap=0\n";
    if (c.Stands == Folder) {
      std::filesystem::create_directory(path);
      root.Write(std::string(c.File) + "/notes", held);
    } else if (c.Stands == Pipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      root.Write(c.File, held);
      ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    }
    std::vector<std::string> shown;
    if (c.Stands != OthersFile) {
      shown = StartAndEnd();
    } else {
      const auto asOther = StartAndEndAsAnotherUser(root, path);
      if (!asOther) continue;  // only root can make a file the tests may not read
      shown = *asOther;
    }
    ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(shown[0], "Unable to read \"" + path + "\": " + c.Why +
                            ". The defaults are used, and no setting is saved in it while it "
                            "cannot be read.");
    if (c.Stands != Pipe) {
      EXPECT_EQ(root.Read(c.Stands == Folder ? std::string(c.File) + "/notes" : std::string(c.File)),
                held);
    }
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT,
              c.Stands == Folder ? S_IFDIR : c.Stands == Pipe ? S_IFIFO : S_IFREG);
  }
}

// A damaged file a write meets first is kept aside by the write, and the message that follows
// says where.
TEST(Vxini, ADamagedFileAWriteMeetsFirstIsKeptByIt) {
  TestRoot root;
  TScriptedPrompt prompt;
  root.Write("VX.INI", "[Window]\nState=\x02\n");
  WriteVXIniInteger("Window", "Left", 5);
  const std::vector<std::string> kept = KeptCopies(GetVXIniPath());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadVXIniInteger("Window", "Left", 0), 5);
  EXPECT_TRUE(prompt.Messages.empty());
  ReportSettingsNotices();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find("bytes that are no text (line 2)"), std::string::npos)
      << prompt.Messages[0].Text;
  EXPECT_NE(prompt.Messages[0].Text.find("kept as \"" + kept[0] + "\""), std::string::npos)
      << prompt.Messages[0].Text;
  EXPECT_EQ(KeptCopies(GetVXIniPath()).size(), 1u);
}

TEST(Vxini, PathsAndFonts) {
  TestRoot root;
  EXPECT_EQ(ReadPathSetting("Export"), "");
  WritePathSetting("Export", "/home/Ann/Export Dir");
  EXPECT_EQ(ReadPathSetting("export"), "/home/Ann/Export Dir");

  TFontSettings f = ReadFontSettings("QuoteFont");
  EXPECT_EQ(f.Name, "Tahoma");
  EXPECT_EQ(f.Size, 7);
  EXPECT_FALSE(f.Bold || f.Italic);
  root.Write("VX.INI", "[QuoteFont]\nfontName=DejaVu Sans\nfontsize=11\nbold=1\n");
  f = ReadFontSettings("QuoteFont");
  EXPECT_EQ(f.Name, "DejaVu Sans");
  EXPECT_EQ(f.Size, 11);
  EXPECT_TRUE(f.Bold);
  EXPECT_FALSE(f.Italic);
}

}  // namespace

}  // namespace vx
