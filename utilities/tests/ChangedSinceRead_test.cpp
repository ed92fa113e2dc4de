// The readers that keep what they read of a file (the settings, the file library's folders, the
// table editor, the backup's read of a file into the archive) all see a change another program
// made behind their back, when the file was rewritten in place to the same size within the second
// of the version they read, as a file system that keeps whole seconds shows it: every time the
// same, the change time aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "charts/backup/BackupFileRead.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/tests/MetaStockFixtures.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/TempDir.h"
#include "utilities/cdsedit/TableEditModel.h"

namespace vx {
namespace {

// Stamps the file with the whole second it was written in, as a coarse file system does.
void WholeSecond(const std::string& Path) {
  struct stat st {};
  ASSERT_EQ(::stat(Path.c_str(), &st), 0);
  const timespec times[2] = {{st.st_mtim.tv_sec, 0}, {st.st_mtim.tv_sec, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
}

// Writes Bytes over the file in place, as an updater writes, and sets its times back to what they
// were: a rewrite within the second leaves them so on such a file system.
void RewriteWithinTheSecond(const std::string& Path, const std::string& Bytes) {
  struct stat before {};
  ASSERT_EQ(::stat(Path.c_str(), &before), 0);
  ASSERT_EQ(before.st_size, off_t(Bytes.size())) << "the same size";
  const int fd = ::open(Path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, Bytes.data(), Bytes.size(), 0), ssize_t(Bytes.size()));
  ::close(fd);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
}

// One reader: it reads its file, the file is rewritten (Rewrite, given the new bytes), and it
// says whether it saw the change.
struct Reader {
  const char* Name;
  std::function<bool(const TempDir& Dir, const std::function<void()>& Rewrite)> ReadAndLook;
  std::string Before, After;
  const char* File;
};

std::vector<std::string>* listed = nullptr;
bool Collect(const char*, const char* Key) {
  listed->push_back(Key);
  return true;
}
std::vector<std::string> Keys(const std::string& Dir) {
  std::vector<std::string> keys;
  listed = &keys;
  MktGetItemList("MSFL", Dir.c_str(), Collect);
  listed = nullptr;
  return keys;
}

std::string Table(const char* FirstName) {
  TempDir dir;
  DataSet ds({{"PortfolioNo", FieldType::Integer}, {"Name", FieldType::String, 24}});
  int n = 1;
  for (const char* name : {FirstName, "Futures"}) {
    ds.Append();
    ds.FieldByName("PortfolioNo").SetAsInteger(n++);
    ds.FieldByName("Name").SetAsString(name);
    ds.Post();
  }
  ds.SaveToFile(dir.File("t.cds"));
  return dir.Read("t.cds");
}

TEST(ChangedSinceRead, EveryReaderSeesARewriteWithinTheSecond) {
  using mkttest::MasterEntry;
  const MasterEntry one{1, 0, 5, "ONE", 980102, 980102, 'D', 0, "ONE"};
  const Reader readers[] = {
      {"settings",
       [](const TempDir& dir, const std::function<void()>& rewrite) {
         const std::string path = dir.File("VX.INI");
         EXPECT_EQ(IniFile(path).ReadString("S", "k", ""), "1");
         rewrite();
         return IniFile(path).ReadString("S", "k", "") == "2";
       },
       "[S]\nk=1\n", "[S]\nk=2\n", "VX.INI"},
      {"the file library's folder",
       [](const TempDir& dir, const std::function<void()>& rewrite) {
         EXPECT_EQ(Keys(dir.Path()), (std::vector<std::string>{"ONE D", "TWO W"}));
         rewrite();
         return Keys(dir.Path()) == std::vector<std::string>{"ONE D", "THREE D"};
       },
       mkttest::MasterFile({one, {2, 0, 5, "2", 0, 0, 'W', 0, "TWO"}}),
       mkttest::MasterFile({one, {2, 0, 5, "3", 0, 0, 'D', 0, "THREE"}}), "MASTER"},
      {"the table editor",
       [](const TempDir& dir, const std::function<void()>& rewrite) {
         TTableEditModel model;
         model.Load(dir.File("Portfols.cds"));
         EXPECT_TRUE(model.SetCellText(1, 1, "Bonds"));
         rewrite();
         std::string message;
         return model.Save(message) == TTableEditModel::TSaveResult::ChangedElsewhere;
       },
       Table("Demo"), Table("Dumo"), "Portfols.cds"},
      {"the backup",
       [](const TempDir& dir, const std::function<void()>& rewrite) {
         // Rewritten while the archive reads it, half-way.
         TBackupFileRead file(dir.File("data.txt"));
         EXPECT_TRUE(file.Open());
         std::string read(1 << 16, '\0');
         EXPECT_EQ(file.Read(read.data(), read.size()), ssize_t(read.size()));
         rewrite();
         while (file.Read(read.data(), read.size()) > 0) {}
         return !file.Unchanged();
       },
       std::string(1 << 18, 'a'), std::string(1 << 17, 'a') + std::string(1 << 17, 'b'),
       "data.txt"},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.Name);
    TempDir dir;
    const std::string path = dir.Write(r.File, r.Before);
    if (std::string(r.File) == "MASTER")
      dir.Write("F1.DAT", mkttest::DataFile(5, {{980102, 1, 2, 0.5, 1.5}}));
    WholeSecond(path);
    EXPECT_TRUE(r.ReadAndLook(dir, [&] { RewriteWithinTheSecond(path, r.After); }));
  }
}

}  // namespace
}  // namespace vx
