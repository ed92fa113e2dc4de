#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/fs/StaleSaves.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/TempDir.h"
#include "platform/testsupport/ZipFixtures.h"
#include "platform/zip/AppendedZip.h"
#include "utilities/restore/RestoreArchive.h"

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

TEST(RestoreRules, RecordedRootsArePlainAbsolutePaths) {
  struct {
    const char* Path;
    std::optional<std::string> Root;
  } cases[] = {
      {"/home/u/VX/", "/home/u/VX/"},
      {"/home/u/VX", "/home/u/VX/"},
      {"//home//u/./VX/.", "/home/u/VX/"},
      {"/", "/"},
      {"/a/..b/", "/a/..b/"},
      {"/x/nd/vx/../vx2/", std::nullopt},
      {"/..", std::nullopt},
      {"home/u/VX/", std::nullopt},
      {"./VX/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(vx::NormalRestoreRoot(c.Path), c.Root) << c.Path;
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
  for (const std::string& said :
       {std::string("Skipped \"../escape\": outside the destination.\n"),
        "Skipped \"" + t.File("absolute-escape") + "\": outside the destination.\n",
        "Skipped \"" + root.substr(1) + "link\": symbolic link, not restored.\n",
        std::string("4 files restored from the backup of /home/u/My VX/ under ") + Dest + ".\n",
        std::string("3 entries not restored.\n")})
    EXPECT_NE(Out.find(said), std::string::npos) << said << Out;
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
    EXPECT_FALSE(IsSaveTemporaryName(f.path().filename().string())) << f.path();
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

// An entry that cannot be written is named with its reason and the restore goes on: the files
// before and after it are in place, whole, and no temporary file is left behind.
TEST_F(RestoreFixture, AnEntryThatCannotBeWrittenIsNamedAndTheOthersRestored) {
  fs::create_directories(Dest + "/srv/vx/db");
  Spit(Dest + "/srv/vx/VX.INI", "old settings");
  zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"},
                                     {"srv/vx/VX.INI", "[Open]\n"},
                                     {"srv/vx/a.txt", "first"},
                                     {"srv/vx/db", "a file where a folder stands"},
                                     {"srv/vx/z.txt", "after"}});
  vx::TRestoreArchive archive(t.File("b.zip"));
  std::vector<std::string> said;
  const auto result = archive.ExtractAll(Dest, [&](const std::string& s) { said.push_back(s); });
  EXPECT_EQ(result.Files, 3);
  EXPECT_EQ(result.Failed, std::vector<std::string>{"srv/vx/db"});
  EXPECT_EQ(said, std::vector<std::string>{"Not restored \"srv/vx/db\": Cannot replace the "
                                           "folder \"" + Dest + "/srv/vx/db\" with a file."});
  EXPECT_EQ(Slurp(Dest + "/srv/vx/VX.INI"), "[Open]\n");
  EXPECT_EQ(Slurp(Dest + "/srv/vx/a.txt"), "first");
  EXPECT_TRUE(fs::is_directory(Dest + "/srv/vx/db"));
  EXPECT_EQ(Slurp(Dest + "/srv/vx/z.txt"), "after");
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(Dest))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VX.INI", "a.txt", "db", "srv", "vx", "z.txt"}));
}

// A file reached through a symbolic link that stays inside the destination (relative, absolute,
// or a chain of them) is restored into the file the link names; the links stay links, and no
// temporary file is left anywhere.
TEST_F(RestoreFixture, FilesBehindSymbolicLinksAreRestoredIntoTheirTargets) {
  const std::string root = Dest + "/srv/vx";
  const std::string shared = Dest + "/shared";
  fs::create_directories(root + "/db");
  fs::create_directories(shared);
  Spit(shared + "/VX.INI", "old settings");
  Spit(shared + "/Charts.cds", "old table");
  fs::create_symlink("../../shared/VX.INI", root + "/VX.INI");
  fs::create_symlink(shared + "/Charts.cds", shared + "/tables");
  fs::create_symlink("../../../shared/tables", root + "/db/Charts.cds");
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
      EXPECT_FALSE(IsSaveTemporaryName(f.path().filename().string())) << f.path();
}

namespace {

// The restorer run as the user a destination belongs to: "nobody" when the tests run as root
// (whose rights would pass over every permission), else the tests' own user. The destination's
// parent is made that user's.
struct AsRestorer {
  bool Root = ::geteuid() == 0;
  uid_t User = Root ? 65534 : ::geteuid();
  std::string Prefix() const {
    return Root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  }
  void Own(const TempDir& T, const std::string& Tree) const {
    if (!Root) return;
    ::chmod(T.Path().c_str(), 0755);
    for (const auto& e : fs::recursive_directory_iterator(Tree))
      ::lchown(e.path().c_str(), User, User);
    ::lchown(Tree.c_str(), User, User);
  }
};

std::vector<std::string> LeftTemporaries(const std::string& Tree) {
  std::vector<std::string> left;
  for (const auto& f : fs::recursive_directory_iterator(Tree))
    if (IsSaveTemporaryName(f.path().filename().string())) left.push_back(f.path().string());
  return left;
}

}  // namespace

// Destinations that another user laid out before the restore. Nothing is written outside the
// destination: a link on the way whose target lies outside it is refused and named, the rest is
// restored and the exit status tells. A link inside is followed; a file of another user is
// replaced by a file of the restoring user, never written into.
TEST(RestoreDestination, HostileDestinations) {
  const AsRestorer as;
  struct Case {
    const char* What;
    bool NeedsRoot;
    std::function<void(const std::string& Dest, const std::string& Outside)> Lay;
    int Exit;
    std::vector<std::string> Said;      // "@" stands for the destination
    std::vector<std::string> Restored;  // files of the destination with the backup's data
  };
  const std::string ini = "[Open]\nOpenLast=1\n", table = "<charts/>", group = "<VX4/>";
  const Case cases[] = {
      {"link to a file outside", false,
       [](const std::string& D, const std::string& O) {
         fs::create_symlink(O + "/victim", D + "/srv/vx/VX.INI");
       },
       1,
       {"Skipped \"srv/vx/VX.INI\": outside the destination, through the link "
        "\"@/srv/vx/VX.INI\".\n",
        "2 files restored", "1 entry not restored.\n"},
       {"srv/vx/db/Charts.cds", "srv/vx/Groups/x.vxw"}},
      {"relative link to a folder outside", false,
       [](const std::string& D, const std::string&) {
         fs::create_symlink("../../../outside/folder", D + "/srv/vx/db");
       },
       1,
       {"Skipped \"srv/vx/db/Charts.cds\": outside the destination, through the link "
        "\"@/srv/vx/db\".\n"},
       {"srv/vx/VX.INI", "srv/vx/Groups/x.vxw"}},
      {"links inside", false,
       [](const std::string& D, const std::string&) {
         fs::create_directories(D + "/shared/db");
         fs::create_symlink("../../shared/VX.INI", D + "/srv/vx/VX.INI");
         fs::create_symlink(D + "/shared/db", D + "/srv/vx/db");
       },
       0, {"3 files restored"},
       {"shared/VX.INI", "shared/db/Charts.cds", "srv/vx/VX.INI", "srv/vx/Groups/x.vxw"}},
      {"read-only folder", false,
       [](const std::string& D, const std::string&) {
         fs::create_directories(D + "/srv/vx/Groups");
         ::chmod((D + "/srv/vx/Groups").c_str(), 0555);
       },
       1, {"Cannot create a file in \"@/srv/vx/Groups\": Permission denied\n"},
       {"srv/vx/VX.INI", "srv/vx/db/Charts.cds"}},
      {"another user's file", true,
       [](const std::string& D, const std::string& O) {
         Spit(D + "/srv/vx/VX.INI", "another user's");
         fs::create_hard_link(D + "/srv/vx/VX.INI", O + "/kept");
       },
       0, {"3 files restored"}, {"srv/vx/VX.INI", "srv/vx/db/Charts.cds", "srv/vx/Groups/x.vxw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.NeedsRoot && !as.Root) continue;  // only root makes another user's file
    TempDir t;
    const std::string parent = t.File("parent"), dest = parent + "/dest",
                      outside = parent + "/outside";
    fs::create_directories(dest + "/srv/vx");
    fs::create_directories(outside + "/folder");
    Spit(outside + "/victim", "the victim's own");
    ::chmod((outside + "/victim").c_str(), 0600);
    zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"},
                                       {"srv/vx/VX.INI", ini},
                                       {"srv/vx/db/Charts.cds", table},
                                       {"srv/vx/Groups/x.vxw", group}});
    vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
    c.Lay(dest, outside);
    as.Own(t, parent);
    if (c.NeedsRoot) ::chown((dest + "/srv/vx/VX.INI").c_str(), 0, 0);
    std::string out;
    EXPECT_EQ(zipfix::Run(as.Prefix() + "'" + t.File("week1.exe") + "' --dest '" + dest +
                              "' </dev/null",
                          out, t.File("out.txt")),
              c.Exit)
        << out;
    for (std::string said : c.Said) {
      if (const auto at = said.find('@'); at != std::string::npos) said.replace(at, 1, dest);
      EXPECT_NE(out.find(said), std::string::npos) << said << out;
    }
    for (const std::string& file : c.Restored) {
      const std::string data = file.ends_with("VX.INI") ? ini : file.ends_with(".cds") ? table : group;
      EXPECT_EQ(Slurp(dest + "/" + file), data) << file;
    }
    // Outside: untouched, whatever the links said.
    EXPECT_EQ(Slurp(outside + "/victim"), "the victim's own");
    struct stat st;
    ASSERT_EQ(::stat((outside + "/victim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(fs::is_empty(outside + "/folder"));
    if (fs::exists(outside + "/kept")) {
      EXPECT_EQ(Slurp(outside + "/kept"), "another user's");
      ASSERT_EQ(::stat((dest + "/srv/vx/VX.INI").c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, as.User);
    }
    EXPECT_EQ(LeftTemporaries(parent), std::vector<std::string>{});
    ::chmod((dest + "/srv/vx/Groups").c_str(), 0755);  // so the folder can go
  }
}

// A restore over standing files keeps each the file its users know, as a save keeps it: another
// user's file keeps its owner, group and mode, and a file with a second name elsewhere is written
// in place, so that the second name reads what was restored too. A restorer that may neither give
// its new file the owner nor write the file (nobody, over root's file in nobody's folder) puts
// its own file there with the file's mode, and names it after the summary; a file everybody may
// write it writes in place. Nothing is left beside any of them. Only root lays out files of other
// owners.
TEST(RestoreDestination, AFileStandingThereKeepsItsOwnerGroupModeAndNames) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of other owners";
  const struct {
    const char* Name;
    const char* File;
    bool AsNobody;  // restored by nobody, else by root
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
    bool SecondName;  // another name outside the destination
    bool OwnerKept;
  } cases[] = {
      {"another's, mode 640", "timeband.txt", false, 12345, 23456, 0640, false, true},
      {"root's, with a second name", "Portfols.cds", false, 0, 0, 0644, true, true},
      {"another's, with a second name", "Charts.cds", false, 12345, 23456, 0660, true, true},
      {"root's, which nobody may not write", "VX.INI", true, 0, 0, 0644, false, false},
      {"another's, which everybody may write", "Open.cds", true, 12345, 23456, 0666, true, true},
  };
  for (const bool nobody : {false, true}) {
    SCOPED_TRACE(nobody ? "restored by nobody" : "restored by root");
    TempDir t;
    const std::string dest = t.File("dest"), elsewhere = t.File("elsewhere");
    fs::create_directories(dest + "/srv/vx/sets");
    fs::create_directories(elsewhere);
    std::vector<zipfix::Entry> entries{{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"}};
    for (const auto& c : cases)
      if (c.AsNobody == nobody)
        entries.push_back(
            {std::string("srv/vx/sets/") + c.File, std::string("restored: ") + c.File});
    zipfix::WriteZip(t.File("b.zip"), entries);
    vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
    if (nobody) {
      ::chmod(t.Path().c_str(), 0755);
      for (const std::string& folder :
           {dest, dest + "/srv", dest + "/srv/vx", dest + "/srv/vx/sets"})
        ::chown(folder.c_str(), 65534, 65534);
    }
    std::map<std::string, struct stat> before;
    for (const auto& c : cases) {
      if (c.AsNobody != nobody) continue;
      const std::string path = dest + "/srv/vx/sets/" + c.File;
      Spit(path, "edited since");
      ASSERT_EQ(::chown(path.c_str(), c.Owner, c.Group), 0);
      ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
      if (c.SecondName) {
        ASSERT_EQ(::link(path.c_str(), (elsewhere + "/" + c.File).c_str()), 0);
      }
      ASSERT_EQ(::stat(path.c_str(), &before[c.File]), 0);
    }
    std::string out;
    EXPECT_EQ(zipfix::Run(std::string(nobody ? "setpriv --reuid=65534 --regid=65534 "
                                               "--clear-groups "
                                             : "") +
                              "'" + t.File("week1.exe") + "' --dest '" + dest + "' </dev/null",
                          out, t.File("out.txt")),
              0)
        << out;
    std::string named;
    for (const auto& c : cases) {
      if (c.AsNobody != nobody) continue;
      SCOPED_TRACE(c.Name);
      const std::string path = dest + "/srv/vx/sets/" + c.File;
      EXPECT_EQ(Slurp(path), std::string("restored: ") + c.File);
      struct stat st;
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      const struct stat& was = before[c.File];
      EXPECT_EQ(st.st_mode & 07777, was.st_mode & 07777);
      if (c.OwnerKept) {
        EXPECT_EQ(st.st_uid, was.st_uid);
        EXPECT_EQ(st.st_gid, was.st_gid);
      } else {
        EXPECT_EQ(st.st_uid, 65534u);
        named += "\"" + path +
                 "\" is restored as this user's file: its owner and group could not "
                 "be kept.\n";
      }
      if (c.SecondName) {
        EXPECT_EQ(st.st_ino, was.st_ino);
        EXPECT_EQ(Slurp(elsewhere + "/" + c.File), Slurp(path));
      }
    }
    const size_t restored = entries.size() - 1;
    EXPECT_TRUE(out.ends_with(std::to_string(restored) +
                              " files restored from the backup of "
                              "/srv/vx/ under " +
                              dest + ".\n" + named))
        << out;
    for (const auto& e : fs::recursive_directory_iterator(t.Path())) {
      const std::string name = e.path().filename().string();
      EXPECT_FALSE(IsSaveLeftoverName(name)) << e.path();
    }
  }
}

// Permissions come from the archive less the user's umask, never with set-user-id, set-group-id
// or the sticky bit; folders of the backup come back, empty ones too.
TEST(RestoreDestination, ModesAndEmptyFolders) {
  struct Case {
    const char* Umask;
    const char* Name;
    uint32_t Stored;
    unsigned Restored;
  };
  const Case cases[] = {
      {"022", "srv/vx/run.sh", S_IFREG | 04777, 0755},
      {"022", "srv/vx/group.txt", S_IFREG | 02664, 0644},
      {"022", "srv/vx/plain.txt", 0, 0644},
      {"022", "srv/vx/sets/", S_IFDIR | 01777, 0755},
      {"022", "srv/vx/Dates/", 0, 0755},
      {"077", "srv/vx/run.sh", S_IFREG | 04777, 0700},
      {"077", "srv/vx/group.txt", S_IFREG | 0644, 0600},
      {"077", "srv/vx/sets/", S_IFDIR | 0775, 0700},
  };
  for (const char* umask : {"022", "077"}) {
    TempDir t;
    std::vector<zipfix::Entry> entries{{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"}};
    for (const Case& c : cases)
      if (std::string(c.Umask) == umask) entries.push_back({c.Name, "x", false, 0, c.Stored});
    zipfix::WriteZip(t.File("b.zip"), entries);
    vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
    std::string out;
    ASSERT_EQ(zipfix::Run(std::string("umask ") + umask + " && '" + t.File("week1.exe") +
                              "' --dest '" + t.File("dest") + "' </dev/null",
                          out, t.File("out.txt")),
              0)
        << out;
    for (const Case& c : cases) {
      if (std::string(c.Umask) != umask) continue;
      struct stat st;
      ASSERT_EQ(::stat(t.File("dest/" + std::string(c.Name)).c_str(), &st), 0) << c.Name;
      EXPECT_EQ(st.st_mode & 07777, c.Restored) << umask << " " << c.Name;
      EXPECT_EQ(S_ISDIR(st.st_mode), std::string(c.Name).back() == '/') << c.Name;
    }
  }
}

// Without a destination the files go back into the root the backup recorded, and only the
// entries inside that root are written.
TEST_F(RestoreFixture, WithoutDestinationOnlyTheRecordedRootIsWritten) {
  const std::string root = Parent + "/vx/";
  zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=" + root + "\n"},
                                     {root.substr(1) + "VX.INI", "[Open]\n"},
                                     {root.substr(1) + "Groups/", ""},
                                     {Parent.substr(1) + "/other/x.txt", "outside the root"},
                                     {Parent.substr(1) + "/vxother/y.txt", "a longer name"}});
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
  EXPECT_EQ(RunBackupFile(t.File("week1.exe"), ""), 1) << Out;
  EXPECT_EQ(Slurp(root + "VX.INI"), "[Open]\n");
  EXPECT_TRUE(fs::is_directory(root + "Groups"));
  EXPECT_FALSE(fs::exists(Parent + "/other"));
  EXPECT_FALSE(fs::exists(Parent + "/vxother"));
  EXPECT_NE(Out.find("Skipped \"" + Parent.substr(1) + "/other/x.txt\": outside the destination.\n"),
            std::string::npos)
      << Out;
  EXPECT_NE(Out.find("1 file restored from the backup of " + root + ".\n"), std::string::npos)
      << Out;
}

// A destination that is empty (an unset variable of a script) is refused as a missing one is:
// taken as none, it restored over the root the backup recorded, undoing the edits made since.
// Nothing is restored then; a folder named is restored under.
TEST_F(RestoreFixture, AnEmptyDestinationIsRefusedAndNothingRestored) {
  const std::string root = Parent + "/vx/";
  zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=" + root + "\n"},
                                     {root.substr(1) + "sets/timeband.txt", "as backed up"}});
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
  Spit(root + "sets/timeband.txt", "edited since");
  const std::string needsValue = "VXBackupSEA: option --dest needs a value\n";
  const struct {
    const char* Name;
    std::string Args;
    int Status;
    std::string Said;  // a line the restorer says
    std::string Restored;  // where the file is restored to; empty: nowhere
  } cases[] = {
      {"empty", "--dest ''", 2, needsValue, ""},
      {"an unset variable", "--dest \"$VX_UNSET_FOLDER\"", 2, needsValue, ""},
      {"empty after =", "--dest=", 2, needsValue, ""},
      {"missing", "--dest", 2, needsValue, ""},
      {"an empty one after a folder", "--dest '" + Dest + "' --dest ''", 2, needsValue, ""},
      {"a folder", "--dest '" + Dest + "'", 0, "1 file restored from the backup of " + root +
       " under " + Dest + ".\n", Dest + root + "sets/timeband.txt"},
      {"a folder after =", "'--dest=" + Dest + "/b'", 0, "1 file restored", Dest + "/b" + root +
       "sets/timeband.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RunBackupFile(t.File("week1.exe"), c.Args), c.Status) << Out;
    EXPECT_NE(Out.find(c.Said), std::string::npos) << Out;
    EXPECT_EQ(Slurp(root + "sets/timeband.txt"), "edited since");
    if (!c.Restored.empty()) {
      EXPECT_EQ(Slurp(c.Restored), "as backed up");
    }
  }
}

// Entries that cannot be written (a file larger than the disk takes, a read-only folder) are
// each named with the reason; every later entry is restored all the same, then the summary line
// comes and the exit status is 1.
TEST(RestoreDestination, EntriesThatCannotBeWrittenAreNamedAndTheRestRestored) {
  const AsRestorer as;
  TempDir t;
  const std::string parent = t.File("parent"), dest = parent + "/dest";
  fs::create_directories(dest + "/srv/vx/ro");
  std::vector<zipfix::Entry> entries{{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"},
                                     {"srv/vx/VX.INI", "[Open]\n"},
                                     {"srv/vx/big.dat", std::string(2 << 20, 'b')},
                                     {"srv/vx/ro/x.txt", "in a read-only folder"}};
  for (int k = 0; k < 10; ++k)
    entries.push_back({"srv/vx/later" + std::to_string(k) + ".txt", "later " + std::to_string(k)});
  zipfix::WriteZip(t.File("b.zip"), entries);
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
  as.Own(t, parent);
  ::chmod((dest + "/srv/vx/ro").c_str(), 0555);
  std::string out;
  // No file may pass 1 MiB, as on a disk with 1 MiB free.
  EXPECT_EQ(zipfix::Run("trap '' XFSZ; ulimit -f 2048; " + as.Prefix() + "'" +
                            t.File("week1.exe") + "' --dest '" + dest + "' </dev/null",
                        out, t.File("out.txt")),
            1)
      << out;
  for (const std::string& said :
       {"Not restored \"srv/vx/big.dat\": Cannot write \"" + dest +
            "/srv/vx/big.dat\": File too large\n",
        "Not restored \"srv/vx/ro/x.txt\": Cannot create a file in \"" + dest +
            "/srv/vx/ro\": Permission denied\n",
        "11 files restored from the backup of /srv/vx/ under " + dest + ".\n" +
            "2 entries not restored.\n"})
    EXPECT_NE(out.find(said), std::string::npos) << said << out;
  EXPECT_TRUE(out.ends_with("2 entries not restored.\n")) << out;
  EXPECT_EQ(Slurp(dest + "/srv/vx/VX.INI"), "[Open]\n");
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(Slurp(dest + "/srv/vx/later" + std::to_string(k) + ".txt"),
              "later " + std::to_string(k));
  EXPECT_FALSE(fs::exists(dest + "/srv/vx/big.dat"));
  EXPECT_FALSE(fs::exists(dest + "/srv/vx/ro/x.txt"));
  EXPECT_EQ(LeftTemporaries(parent), std::vector<std::string>{});
  ::chmod((dest + "/srv/vx/ro").c_str(), 0755);  // so the folder can go
}

namespace {

// Runs Program with Args under a limit on the size of every file it writes, as a quota sets it,
// with the signal such a limit sends at its default; the output and the exit status (minus the
// signal's number when one ended it).
int RunUnderFileSizeLimit(const std::string& Program, const std::vector<std::string>& Args,
                          rlim_t Bytes, std::string& Output) {
  std::vector<std::string> words{Program};
  words.insert(words.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return -1000;
  const pid_t child = ::fork();
  if (child == 0) {
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{Bytes, Bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
    ::execv(Program.c_str(), argv.data());
    _exit(127);
  }
  ::close(out[1]);
  Output.clear();
  char chunk[4096];
  for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    Output.append(chunk, size_t(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

// Under a file-size limit an entry larger than the limit is named with the reason, as on a full
// disk, and nothing else is lost: the entry written before it and still waiting to be put in
// place, and every entry after it, are restored whole, no temporary file stays, and the status
// is 1.
TEST_F(RestoreFixture, AFileSizeLimitNamesTheEntryTooLargeAndRestoresTheRest) {
  constexpr rlim_t kLimit = 64 * 1024;
  std::vector<zipfix::Entry> entries{{"vxRestore.ini", "[restore]\npath=/srv/vx/\n"},
                                     {"srv/vx/VX.INI", "[Open]\nOpenLast=1\n"},
                                     {"srv/vx/db/big.dat", std::string(4 * kLimit, 'b')}};
  for (int k = 0; k < 5; ++k)
    entries.push_back({"srv/vx/after" + std::to_string(k) + ".txt",
                       std::string(size_t(kLimit / 4), char('0' + k))});
  zipfix::WriteZip(t.File("b.zip"), entries);
  vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
  EXPECT_EQ(RunUnderFileSizeLimit(t.File("week1.exe"), {"--dest", Dest}, kLimit, Out), 1) << Out;
  EXPECT_EQ(Out, "Vexor Restore\n"
                 "Not restored \"srv/vx/db/big.dat\": Cannot write \"" + Dest +
                     "/srv/vx/db/big.dat\": File too large\n"
                     "6 files restored from the backup of /srv/vx/ under " + Dest + ".\n"
                     "1 entry not restored.\n");
  for (const zipfix::Entry& e : entries) {
    if (e.Name == "vxRestore.ini" || e.Name.ends_with("big.dat")) continue;
    EXPECT_EQ(Slurp(Dest + "/" + e.Name), e.Data) << e.Name;
  }
  EXPECT_FALSE(fs::exists(Dest + "/srv/vx/db/big.dat"));
  EXPECT_EQ(LeftTemporaries(Dest), std::vector<std::string>{});
}

// A recorded root is taken as one plain absolute path: one with ".." (which would name another
// folder and turn the choice of entries off) or a relative one restores nothing, and says so;
// doubled slashes and "." are only spelling, and the entries outside the root are skipped.
TEST_F(RestoreFixture, RecordedRootsThatAreNoPlainAbsolutePathRestoreNothing) {
  const std::string tree = Parent.substr(1);
  const std::string notPlain = "\", which is not an absolute path without \"..\": nothing was "
                               "restored.\n";
  struct Case {
    std::string Recorded;
    bool Restored;
    std::string Said;
  } cases[] = {
      {Parent + "/nd/vx/../vx2/", false,
       "The backup records its folder as \"" + Parent + "/nd/vx/../vx2/" + notPlain},
      {tree + "/nd/vx2/", false, "The backup records its folder as \"" + tree + "/nd/vx2/" + notPlain},
      {Parent + "//nd/./vx2", true,
       "Skipped \"" + tree + "/nd/other/x.txt\": outside the destination.\n1 file restored "
       "from the backup of " + Parent + "/nd/vx2/.\n1 entry not restored.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Recorded);
    fs::remove_all(Parent + "/nd");
    zipfix::WriteZip(t.File("b.zip"), {{"vxRestore.ini", "[restore]\npath=" + c.Recorded + "\n"},
                                       {tree + "/nd/vx2/VX.INI", "[Open]\n"},
                                       {tree + "/nd/other/x.txt", "outside the root"}});
    vx::JoinSelfExtracting(Restorer, t.File("b.zip"), t.File("week1.exe"));
    EXPECT_EQ(RunBackupFile(t.File("week1.exe"), ""), 1) << Out;
    EXPECT_EQ(Out, "Vexor Restore\n" + c.Said);
    EXPECT_EQ(fs::exists(Parent + "/nd/vx2/VX.INI"), c.Restored);
    EXPECT_FALSE(fs::exists(Parent + "/nd/other"));
    EXPECT_FALSE(fs::exists(Parent + "/nd/vx2" + Parent));
    EXPECT_FALSE(fs::exists(t.File(tree)));
  }
}

}  // namespace vx
