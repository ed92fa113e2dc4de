/*
 * Checks the file layer from path strings up to folder scans, mostly with tables of cases. Tests
 * that touch the disk build their files in a temporary folder of their own, so they share no
 * files. The path limit, the result codes of an open and the matching of names without regard to
 * case are pinned here as exact values.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <vector>

#include "platform/testsupport/CommaLocale.h"
#include "marketdata/src/DiskItem.h"
#include "marketdata/src/Filestr.h"
#include "marketdata/src/PathRules.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/src/TextHelpers.h"

namespace vx {

using namespace mkt;

namespace {
// Gives Reset an empty body so that the path methods can be tested without a file or a scan behind
// them.
class PathItem : public DiskItem {
 public:
  void Reset() override {}
};
}  // namespace

TEST(PathItem, ParentDir) {
  struct Case {
    const char* path;
    bool cut;
    const char* after;
  };
  const Case cases[] = {
      {"/data/", false, "/data/"},   // ends in a separator
      {"/data/ibm", true, "/data"},  // cuts the name and its separator
      {"/data", false, "/data"},     // the only separator is the first character
      {"data/a/b", true, "data/a"}, {"ibm", false, "ibm"},
  };
  for (const auto& c : cases) {
    PathItem p;
    p.SetPath(c.path);
    EXPECT_EQ(p.ParentDir(), c.cut) << c.path;
    // Checked for refused cuts too: the path must then stay as it was.
    EXPECT_EQ(p.Path(), c.after);
  }
}

TEST(PathItem, NeverGrowsPast255Characters) {
  PathItem p;
  ASSERT_TRUE(p.SetPath(std::string(250, 'a')));
  EXPECT_FALSE(p.AppendPath("bcdef"));  // 250 + '/' + 5 = 256
  EXPECT_EQ(p.Path().size(), 250u);
  // Fits only because the refused append left the path alone: 250 + '/' + 4 = 255.
  EXPECT_TRUE(p.AppendPath("bcde"));
  EXPECT_EQ(p.Path().size(), 255u);
  EXPECT_FALSE(p.AppendExtension("x"));
  EXPECT_FALSE(p.SetPath(std::string(256, 'a')));
}

TEST(FileOpen, ResultCodes) {
  TempDir tmp;
  tmp.Write("IBM.DTA", "x");
  tmp.MakeDir("sub.dta");
  File f;
  EXPECT_EQ(f.OpenIn(tmp.Path(), "sub.dta", "rb"), -2);  // a folder is no data file
  EXPECT_EQ(f.OpenIn(tmp.Path(), "missing.dta", "rb"), -2);
  EXPECT_EQ(f.OpenIn("", nullptr, "rb"), -9);                        // empty path
  EXPECT_EQ(f.OpenIn(tmp.Path(), std::string(256, 'n'), "rb"), -9);  // too long: not the folder
  EXPECT_FALSE(f.IsOpen());
  // The same File opens after four failures, so a failed open must leave it closed; otherwise this
  // would give -3.
  EXPECT_EQ(f.OpenIn(tmp.Path(), "IBM.DTA", "rb"), 0);
  EXPECT_EQ(f.OpenIn(tmp.Path(), "IBM.DTA", "rb"), -3);  // already open
  f.CloseFile();
  f.CloseFile();  // closing twice is harmless
}

TEST(FileOpen, NamesIgnoreCase) {
  TempDir tmp;
  tmp.Write("Data/MASTER", "m");
  tmp.Write("Data/F1.DAT", "f");
  struct Case {
    const char* dir;
    const char* name;
    char first;
  };
  const Case cases[] = {{"Data", "master", 'm'},
                        {"Data", "f1.dat", 'f'},
                        {"data", "F1.dat", 'f'},
                        {"DATA", "MASTER", 'm'}};
  for (const auto& c : cases) {
    File f;
    ASSERT_EQ(f.OpenIn(tmp / c.dir, c.name, "rb"), 0) << c.dir << "/" << c.name;
    char b = 0;
    ASSERT_TRUE(f.ReadRecord(&b, 1));
    EXPECT_EQ(b, c.first);
  }
}

TEST(FileOpen, BareNamesResolveInTheCurrentFolder) {
  TempDir tmp;
  tmp.Write("HOLIDAY.IDX", "h");
  const auto old = std::filesystem::current_path();
  // The current folder belongs to the whole process, so the checks below are EXPECTs: a failing
  // one still reaches the line that restores it.
  std::filesystem::current_path(tmp.Path());
  EXPECT_EQ(ResolveCase("holiday.idx"), "HOLIDAY.IDX");
  EXPECT_EQ(ResolveCase("missing.idx"), "missing.idx");
  std::filesystem::current_path(old);
}

TEST(FileOpen, TextLinesLoseTheirCarriageReturns) {
  TempDir tmp;
  tmp.Write("a.inf", "ext = txt\r\nlast line\r\n\r\nno end");
  File f;
  ASSERT_EQ(f.OpenIn(tmp.Path(), "a.inf", "rt"), 0);
  std::vector<std::string> lines;
  // The return value ends the loop, not an empty line: the third line is empty and "no end" still
  // follows, though it has no line end.
  for (std::string line; f.ReadLine(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"ext = txt", "last line", "", "no end"}));
}

TEST(Masks, WindowsRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  // "?" takes exactly one character, so "*.vx?" refuses "es.vx". "*.*" also takes names without a
  // dot, while "*." takes only those.
  const Case cases[] = {
      {"*.*", "ibm.dta", true},
      {"*.*", "basename", true},
      {"*.dta", "IBM.DTA", true},
      {"*.dta", "ibm.dtab", false},
      {"*.vx?", "es.vxd", true},
      {"*.vx?", "es.vx", false},
      {"*.tt?", "ABC.TT5", true},
      {"F?.DAT", "f1.dat", true},
      {"F?.DAT", "F10.DAT", false},
      {"*", "x", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc1", false},
      {"", "x", false},
      {"*.", "basename", true},
      {"*.", "ibm.dta", false},
      {"*.", "es.", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaskMatches(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(FolderScan, PlainFilesSortedWithoutRegardToCase) {
  TempDir tmp;
  // ".e.dta" fits "*.dta" but is expected in none of the lists below; the folder "d.dta" appears
  // only when folders are asked for.
  for (const char* name : {"b.dta", "A.DTA", "c.txt", ".e.dta", "C0.Dta"}) tmp.Write(name, "");
  tmp.MakeDir("d.dta");
  Directory dir;
  dir.SetPath(tmp.Path());
  std::vector<std::string> found;
  // An empty string marks the end of the scan.
  for (std::string e = dir.Next("*.dta"); !e.empty(); e = dir.Next("*.dta")) found.push_back(e);
  EXPECT_EQ(found, (std::vector<std::string>{"A.DTA", "b.dta", "C0.Dta"}));
  EXPECT_EQ(
      ScanFolder(tmp.Path(), "*.*"),
      (std::vector<std::string>{"A.DTA", "b.dta", "c.txt", "C0.Dta"}));  // "." sorts before "0"
  EXPECT_EQ(ScanFolder(tmp.Path(), "*.dta", ScanKind::FilesAndFolders),
            (std::vector<std::string>{"A.DTA", "b.dta", "C0.Dta", "d.dta"}));
  EXPECT_TRUE(ScanFolder(tmp / "missing", "*.*").empty());

  StrItem item;
  ASSERT_TRUE(item.FindFirst(tmp.Path(), "*.TXT"));
  EXPECT_EQ(item.FoundName(), "c.txt");
  EXPECT_FALSE(item.FindNext());
}

TEST(TextHelpers, NamePartsAndNumbers) {
  // StripExtension cuts at the first dot, CutAtLastDot at the last one.
  EXPECT_EQ(StripExtension("IBM.DTA.bak"), "IBM");
  EXPECT_EQ(CutAtLastDot("IBM.DTA.bak"), "IBM.DTA");
  EXPECT_EQ(CutAtLastDot("basename"), "basename");
  EXPECT_EQ(Extension("x.tt5"), std::optional<std::string>("tt5"));
  // Four letters after the dot do not count as an extension, while the three of "tt5" do.
  EXPECT_EQ(Extension("a.long"), std::nullopt);
  EXPECT_EQ(Extension("noext"), std::nullopt);
  EXPECT_EQ(LastLetter("es.vxd"), 'D');
  std::string dir = "/data";
  AddBackslash(dir);
  // The second call must add nothing, as the path already ends in a separator.
  AddBackslash(dir);
  EXPECT_EQ(dir, "/data/");

  // Numbers read the same under a decimal-comma locale.
  CommaLocale comma;
  std::size_t used = 0;
  EXPECT_DOUBLE_EQ(ParseDouble(" 1234.5,x", &used), 1234.5);
  // The leading blank counts: 1 + 6 characters of "1234.5" = 7, stopping at the comma.
  EXPECT_EQ(used, 7u);
  EXPECT_EQ(ParseInt("  -42 ", &used), -42);
  EXPECT_EQ(ParseDouble("abc", &used), 0.0);
  EXPECT_EQ(used, 0u);
}

}  // namespace vx
