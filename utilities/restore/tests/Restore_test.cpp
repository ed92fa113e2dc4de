#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "platform/testsupport/TempDir.h"
#include "platform/testsupport/ZipFixtures.h"
#include "utilities/restore/RestoreArchive.h"
#include "platform/zip/AppendedZip.h"

namespace vx {

namespace fs = std::filesystem;
using zipfix::Slurp;
using zipfix::Spit;

namespace {

const std::string Restorer = VX_RESTORER;

// Every flush while a test listens (flushes may run on several threads): what was flushed, and
// which file stood under the watched name at that moment.
struct Flush {
  ino_t Inode;
  bool Folder;
  ino_t Watched;
};
bool Listening = false;
std::string Watched;
std::vector<Flush> Flushes;
std::mutex FlushesLock;

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int fsync(int Fd) {
  using Real = int (*)(int);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat st;
  if (Listening && ::fstat(Fd, &st) == 0) {
    struct stat w;
    std::lock_guard<std::mutex> hold(FlushesLock);
    Flushes.push_back(
        {st.st_ino, S_ISDIR(st.st_mode), ::stat(Watched.c_str(), &w) == 0 ? w.st_ino : ino_t(0)});
  }
  return real(Fd);
}

namespace vx {

namespace {

uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(s[at + i]);
  return v;
}
uint64_t Get64(const std::string& s, size_t at) {
  return Get32(s, at) | uint64_t(Get32(s, at + 4)) << 32;
}
uint16_t Get16(const std::string& s, size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}

std::optional<vx::ZipLocation> LocateInMemory(const std::string& Bytes) {
  return vx::LocateZip(Bytes.size(), [&](uint64_t o, void* p, size_t n) {
    if (o + n > Bytes.size()) return false;
    std::memcpy(p, Bytes.data() + o, n);
    return true;
  });
}

}  // namespace

TEST(RestoreRules, EntryNamesStayInsideTheBase) {
  struct {
    const char* Name;
    std::optional<std::string> Path;
  } cases[] = {
      {"home/u/vx/db/Charts.cds", "home/u/vx/db/Charts.cds"},
      {"./home//u/./x", "home/u/x"},
      {"home/u/Groups/", "home/u/Groups/"},
      {"...", "..."},
      {"a/..b", "a/..b"},
      {"../escape", std::nullopt},
      {"a/../../escape", std::nullopt},
      {"a/..", std::nullopt},
      {"/etc/x", std::nullopt},
      {"", std::nullopt},
      {"./", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(vx::SafeEntryPath(c.Name), c.Path) << c.Name;
}

TEST(RestoreRules, RestorePathOfTheIni) {
  struct {
    const char* Text;
    const char* Path;
  } cases[] = {
      {"[restore]\npath=/home/u/VX/\n", "/home/u/VX/"},
      {"[RESTORE]\r\n  Path =  \"/home/u/My VX/\"  \r\n", "/home/u/My VX/"},
      {"[other]\npath=/a/\n[restore]\n;path=/c/\npath=/b/\npath=/d/", "/b/"},
      {"[restore]\nfolder=/a/\n", ""},
      {"path=/a/\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vx::ReadRestorePath(c.Text), c.Path) << c.Text;
}

// The archive is found after a stub whether its offsets were moved (joined) or not (plain
// concatenation); the joined file is a standard archive for any reader.
TEST(AppendedZip, LocatesJoinedAndConcatenatedArchives) {
  TempDir t;
  const std::string stub(5000, 'S');
  Spit(t.File("stub"), stub);
  zipfix::WriteZip(t.File("a.zip"),
                   {{"one.txt", "first"}, {"dir/two.bin", std::string(3000, '\7')}});
  const std::string zip = Slurp(t.File("a.zip"));

  auto alone = LocateInMemory(zip);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->Base, 0u);
  EXPECT_EQ(alone->Entries, 2u);
  EXPECT_FALSE(alone->Zip64);

  auto cat = LocateInMemory(stub + zip);
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->Base, stub.size());

  vx::JoinSelfExtracting(t.File("stub"), t.File("a.zip"), t.File("joined"));
  const std::string joined = Slurp(t.File("joined"));
  EXPECT_EQ(joined.substr(0, stub.size()), stub);
  EXPECT_EQ(joined.substr(stub.size(), alone->CentralDir), zip.substr(0, alone->CentralDir));
  auto j = vx::LocateZipInFile(t.File("joined"));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->Base, 0u);
  EXPECT_EQ(j->CentralDir, alone->CentralDir + stub.size());
  EXPECT_EQ(zipfix::ZipNames(t.File("joined")),
            (std::vector<std::string>{"one.txt", "dir/two.bin"}));
  EXPECT_EQ(zipfix::ZipEntryText(t.File("joined"), "one.txt"), "first");
  struct stat st;
  ASSERT_EQ(::stat(t.File("joined").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);

  EXPECT_FALSE(LocateInMemory(stub));
  EXPECT_FALSE(LocateInMemory(zip.substr(0, zip.size() - 1)));
  std::string wrongSize = stub + zip;
  wrongSize[wrongSize.size() - 10] ^= 0x40;  // the directory's size no longer fits the file
  EXPECT_FALSE(LocateInMemory(wrongSize));
}

TEST(AppendedZip, Zip64EndRecordsAreFoundAndMoved) {
  TempDir t;
  const std::string stub(777, 'S');
  Spit(t.File("stub"), stub);
  const std::string zip = zipfix::HandMadeZip64("z.txt", "zip64 data");
  Spit(t.File("z.zip"), zip);
  EXPECT_EQ(zipfix::ZipEntryText(t.File("z.zip"), "z.txt"), "zip64 data");  // a sound fixture

  auto cat = LocateInMemory(stub + zip);
  ASSERT_TRUE(cat);
  EXPECT_TRUE(cat->Zip64);
  EXPECT_EQ(cat->Base, stub.size());

  vx::JoinSelfExtracting(t.File("stub"), t.File("z.zip"), t.File("joined"));
  auto j = vx::LocateZipInFile(t.File("joined"));
  ASSERT_TRUE(j);
  EXPECT_TRUE(j->Zip64);
  EXPECT_EQ(j->Base, 0u);
  EXPECT_EQ(zipfix::ZipNames(t.File("joined")), std::vector<std::string>{"z.txt"});
  EXPECT_EQ(zipfix::ZipEntryText(t.File("joined"), "z.txt"), "zip64 data");
}

// Offsets that pass 4 GiB after the move are carried in zip64 fields, and zip64 end records
// are added for a directory that starts beyond it.
TEST(AppendedZip, OffsetsPastFourGigabytesBecomeZip64) {
  TempDir t;
  zipfix::WriteZip(t.File("a.zip"), {{"a", "1"}, {"b", "22"}, {"c", "333"}});
  const std::string zip = Slurp(t.File("a.zip"));
  auto where = LocateInMemory(zip);
  ASSERT_TRUE(where);
  const uint64_t cd = where->CentralDir;
  const uint64_t shift = 0x100000000ull - 40;  // entry "a" (offset 0) still fits, the others not
  const std::string tail = vx::ShiftZipTail(zip.substr(cd), cd, shift);

  // Walk the new directory by hand.
  std::vector<uint64_t> offsets;
  size_t at = 0;
  for (int n = 0; n < 3; ++n) {
    ASSERT_EQ(Get32(tail, at), 0x02014b50u);
    const size_t nameLen = Get16(tail, at + 28), extraLen = Get16(tail, at + 30);
    uint64_t offset = Get32(tail, at + 42);
    if (offset == 0xFFFFFFFF) {
      EXPECT_GE(Get16(tail, at + 6), 45) << "version needed";
      size_t e = at + 46 + nameLen;
      while (Get16(tail, e) != 1) e += 4 + Get16(tail, e + 2);
      offset = Get64(tail, e + 4 + Get16(tail, e + 2) - 8);
    }
    offsets.push_back(offset);
    at += 46 + nameLen + extraLen + Get16(tail, at + 32);
  }
  // The local headers of "b" and "c" follow "a" (30 + 1 + data) in the original.
  std::vector<uint64_t> original;
  for (size_t p = zip.find("PK\3\4"); p < cd; p = zip.find("PK\3\4", p + 1)) original.push_back(p);
  ASSERT_EQ(original.size(), 3u);
  ASSERT_EQ(original[0], 0u);
  EXPECT_EQ(offsets,
            (std::vector<uint64_t>{original[0] + shift, original[1] + shift, original[2] + shift}));
  EXPECT_EQ(offsets[0], 0xFFFFFFD8u);

  // The end records: zip64 record and locator, then the end record pointing to them.
  ASSERT_EQ(Get32(tail, at), 0x06064b50u);
  EXPECT_EQ(Get64(tail, at + 32), 3u);
  EXPECT_EQ(Get64(tail, at + 40), at);
  EXPECT_EQ(Get64(tail, at + 48), cd + shift);
  ASSERT_EQ(Get32(tail, at + 56), 0x07064b50u);
  EXPECT_EQ(Get64(tail, at + 64), cd + shift + at);
  ASSERT_EQ(Get32(tail, at + 76), 0x06054b50u);
  EXPECT_EQ(Get32(tail, at + 76 + 16), 0xFFFFFFFFu);
}

namespace {

struct RestoreFixture : ::testing::Test {
  TempDir t;
  std::string Parent, Dest, Tmp, Out;
  void SetUp() override {
    Parent = t.File("parent");
    Dest = Parent + "/dest";
    Tmp = t.File("tmp");
    fs::create_directories(Dest);
    fs::create_directories(Tmp);
  }
  int RunBackupFile(const std::string& File, const std::string& Args,
                    const std::string& Input = "") {
    return zipfix::Run("cd '" + t.Str() + "' && printf '" + Input + "' | TMPDIR='" + Tmp + "' '" +
                           File + "' " + Args,
                       Out, t.File("out.txt"));
  }
  std::vector<zipfix::Entry> Backup(const std::string& Root) {
    const std::string r = Root.substr(1);
    return {
        {r + "db/Charts.cds", "<charts/>\n", false, 1500000000},
        {"vxRestore.ini", "[restore]\npath=" + Root + "\n"},
        {r + "VX.INI", "[Open]\nOpenLast=1\n"},
        {r + "Groups/sub/x.vxw", "<VX4/>"},
        {r + "alerts/alerts", std::string("\0\1\2 binary", 10)},
    };
  }
};

}  // namespace

TEST_F(RestoreFixture, JoinedBackupRecreatesTheTreeUnderTheDestination) {
  const std::string root = "/home/u/My VX/";
  auto entries = Backup(root);
  entries.push_back({"../escape", "out"});
  entries.push_back({t.File("absolute-escape"), "out"});
  entries.push_back({"home/u/My VX/link", Parent + "/linked", true});
  zipfix::WriteZip(t.File("b.zip"), entries);
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));

  // An older file is replaced; "Groups" does not exist yet.
  Spit(Dest + "/home/u/My VX/db/Charts.cds", "old contents that are longer");

  EXPECT_EQ(RunBackupFile(t.File("week1.exe"), "--dest '" + Dest + "'"), 1)
      << Out;  // entries refused
  EXPECT_EQ(Out.rfind("Vexor Restore\n", 0), 0u) << Out;
  for (const std::string& refused :
       {std::string("../escape"), t.File("absolute-escape"), root.substr(1) + "link"})
    EXPECT_NE(Out.find("Skipped \"" + refused + "\""), std::string::npos) << Out;
  EXPECT_NE(Out.find("4 files restored"), std::string::npos) << Out;
  for (const auto& e : Backup(root)) {
    if (e.Name == "vxRestore.ini") continue;
    EXPECT_EQ(Slurp(Dest + "/" + e.Name), e.Data) << e.Name;
  }
  struct stat st;
  ASSERT_EQ(::stat((Dest + "/home/u/My VX/db/Charts.cds").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1500000000);

  // Nothing outside the destination, no link, no ini anywhere, no leftover temporary file.
  EXPECT_FALSE(fs::exists(Parent + "/escape"));
  EXPECT_FALSE(fs::exists(t.File("absolute-escape")));
  EXPECT_FALSE(fs::exists(Dest + t.File("absolute-escape")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Dest + "/home/u/My VX/link")));
  EXPECT_FALSE(fs::exists(Dest + "/vxRestore.ini"));
  EXPECT_TRUE(fs::is_empty(Tmp));
  for (const auto& f : fs::recursive_directory_iterator(Dest))
    EXPECT_EQ(f.path().filename().string().find(".restore-"), std::string::npos) << f.path();
}

TEST_F(RestoreFixture, ConcatenatedBackupRestoresToo) {
  const std::string root = "/srv/vx/";
  zipfix::WriteZip(t.File("b.zip"), Backup(root));
  Spit(t.File("cat.exe"), Slurp(Restorer) + Slurp(t.File("b.zip")));
  fs::permissions(t.File("cat.exe"), fs::perms(0755));
  EXPECT_EQ(RunBackupFile(t.File("cat.exe"), "--dest '" + Dest + "'"), 0) << Out;
  for (const auto& e : Backup(root)) {
    if (e.Name == "vxRestore.ini") continue;
    EXPECT_EQ(Slurp(Dest + "/" + e.Name), e.Data) << e.Name;
  }
  EXPECT_FALSE(fs::exists(Dest + "/vxRestore.ini"));
}

// A file name as long as the file system takes (255 bytes; some 85 characters of many a
// script) restores too, over an older file of that name and as a new file.
TEST_F(RestoreFixture, LongestFileNamesRestore) {
  const std::string longest = std::string(251, 'n') + ".csv";
  std::string kanji;
  for (int i = 0; i < 84; ++i) kanji += "\xE6\x97\xA5";  // 252 bytes
  kanji += ".x";
  zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"},
                                     {"srv/vx/Export/" + longest, "one"},
                                     {"srv/vx/Export/" + kanji, "two"}});
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("long.exe"));
  Spit(Dest + "/srv/vx/Export/" + longest, "older");
  EXPECT_EQ(RunBackupFile(t.File("long.exe"), "--dest '" + Dest + "'"), 0) << Out;
  EXPECT_EQ(Slurp(Dest + "/srv/vx/Export/" + longest), "one");
  EXPECT_EQ(Slurp(Dest + "/srv/vx/Export/" + kanji), "two");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(Dest + "/srv/vx/Export"), fs::directory_iterator()), 2);
}

TEST_F(RestoreFixture, WithoutDestinationItSaysSoAndWaitsForEnter) {
  zipfix::WriteZip(t.File("b.zip"), {{"srv/vx/db/Charts.cds", "x"}});
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("noini.exe"));
  EXPECT_EQ(RunBackupFile(t.File("noini.exe"), "--dest '" + Dest + "'", "\\n"), 1);
  EXPECT_EQ(Out, "Vexor Restore\nUnable to determine destination for VX restore.\n");
  EXPECT_TRUE(fs::is_empty(Dest));

  // The wait reads one line and no more.
  std::istringstream in("\nnext line");
  std::ostringstream out;
  EXPECT_EQ(vx::RunRestorer(t.File("noini.exe"), {}, in, out), 1);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "next line");

  // The restorer alone holds no archive.
  EXPECT_EQ(RunBackupFile(Restorer, ""), 1);
  EXPECT_NE(Out.find("No backup archive found"), std::string::npos) << Out;
}

// A restored file reaches the disk before it takes the old file's name, and the folder's new
// entry after: a power cut then leaves the old table or the new one, never an empty file.
TEST_F(RestoreFixture, EachFileIsFlushedBeforeItReplacesTheOld) {
  zipfix::WriteZip(t.File("b.zip"), Backup("/srv/vx/"));
  const std::string table = Dest + "/srv/vx/db/Charts.cds";
  Spit(table, "old table");
  Watched = table;
  Flushes.clear();
  Listening = true;
  vx::TRestoreArchive archive(t.File("b.zip"));
  archive.ExtractAll(Dest, [](const std::string&) {});
  Listening = false;
  struct stat file, folder;
  ASSERT_EQ(::stat(table.c_str(), &file), 0);
  ASSERT_EQ(::stat((Dest + "/srv/vx/db").c_str(), &folder), 0);
  EXPECT_EQ(Slurp(table), "<charts/>\n");
  const auto fileFlush = std::find_if(Flushes.begin(), Flushes.end(),
                                      [&](const Flush& f) { return f.Inode == file.st_ino; });
  ASSERT_NE(fileFlush, Flushes.end()) << "the restored file is never flushed";
  EXPECT_NE(fileFlush->Watched, file.st_ino) << "flushed only after the rename";
  // The folder's flush that follows the rename.
  const auto folderFlush = std::find_if(fileFlush, Flushes.end(), [&](const Flush& f) {
    return f.Inode == folder.st_ino && f.Watched == file.st_ino;
  });
  ASSERT_NE(folderFlush, Flushes.end()) << "the folder is not flushed after the rename";
  EXPECT_TRUE(folderFlush->Folder);
}

// An entry that cannot be written stops the restore with its reason; the files before it are in
// place, whole, and no temporary file is left behind.
TEST_F(RestoreFixture, AFailureKeepsTheFilesBeforeItAndLeavesNoTemporaryFile) {
  fs::create_directories(Dest + "/srv/vx/db");
  Spit(Dest + "/srv/vx/VX.INI", "old settings");
  zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"},
                                     {"srv/vx/VX.INI", "[Open]\n"},
                                     {"srv/vx/a.txt", "first"},
                                     {"srv/vx/db", "a file where a folder stands"},
                                     {"srv/vx/z.txt", "after"}});
  vx::TRestoreArchive archive(t.File("b.zip"));
  try {
    archive.ExtractAll(Dest, [](const std::string&) {});
    ADD_FAILURE() << "no error";
  } catch (const vx::RestoreError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot replace the folder"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Slurp(Dest + "/srv/vx/VX.INI"), "[Open]\n");
  EXPECT_EQ(Slurp(Dest + "/srv/vx/a.txt"), "first");
  EXPECT_TRUE(fs::is_directory(Dest + "/srv/vx/db"));
  EXPECT_FALSE(fs::exists(Dest + "/srv/vx/z.txt"));
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(Dest))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VX.INI", "a.txt", "db", "srv", "vx"}));
}

// A file reached through a symbolic link (relative, absolute, or a chain of them) is restored
// into the file the link names; the links stay links, and no temporary file is left anywhere.
TEST_F(RestoreFixture, FilesBehindSymbolicLinksAreRestoredIntoTheirTargets) {
  const std::string root = Dest + "/srv/vx";
  const std::string shared = Parent + "/shared";
  fs::create_directories(root + "/db");
  fs::create_directories(shared);
  Spit(shared + "/VX.INI", "old settings");
  Spit(shared + "/Charts.cds", "old table");
  fs::create_symlink("../../../shared/VX.INI", root + "/VX.INI");
  fs::create_symlink(shared + "/Charts.cds", shared + "/tables");
  fs::create_symlink("../../../../shared/tables", root + "/db/Charts.cds");
  zipfix::WriteZip(t.File("b.zip"), Backup("/srv/vx/"));
  vx::TRestoreArchive archive(t.File("b.zip"));
  EXPECT_EQ(archive.ExtractAll(Dest, [](const std::string&) {}).Files, 4);

  EXPECT_TRUE(fs::is_symlink(root + "/VX.INI"));
  EXPECT_TRUE(fs::is_symlink(root + "/db/Charts.cds"));
  EXPECT_TRUE(fs::is_symlink(shared + "/tables"));
  EXPECT_EQ(Slurp(shared + "/VX.INI"), "[Open]\nOpenLast=1\n");
  EXPECT_EQ(Slurp(shared + "/Charts.cds"), "<charts/>\n");
  for (const std::string& folder : {root, root + "/db", shared})
    for (const auto& f : fs::directory_iterator(folder))
      EXPECT_EQ(f.path().filename().string().find(".restore-"), std::string::npos) << f.path();
}

}  // namespace vx
