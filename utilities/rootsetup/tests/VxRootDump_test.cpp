// vxroot dump: a table printed, and a table it cannot read told with the file and why on the
// error output, with a status that says so (nothing printed as if the table were empty).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/table/DataSet.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

struct TRun {
  int Status = -1;
  std::string Out, Errors;
};

TRun Dump(const TempDir& Dir, const std::string& Table) {
  const std::string out = Dir.File("out.txt"), errors = Dir.File("errors.txt");
  const int status = std::system(
      ("'" + std::string(VXROOT_PATH) + "' dump '" + Table + "' >'" + out + "' 2>'" + errors + "'")
          .c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Dir.Read("out.txt"),
          Dir.Read("errors.txt")};
}

TEST(VxRootDump, ATableItCannotReadIsToldWithTheFileAndAStatus) {
  TempDir dir;
  DataSet portfolios({{"PortfolioNo", FieldType::Integer}, {"Name", FieldType::String, 24}});
  portfolios.Append();
  portfolios.FieldByName("PortfolioNo").SetAsInteger(1);
  portfolios.FieldByName("Name").SetAsString("Demo");
  portfolios.Post();
  const std::string path = dir.File("Portfols.cds");
  portfolios.SaveToFile(path);

  const TRun read = Dump(dir, path);
  EXPECT_EQ(read.Status, 0) << read.Errors;
  EXPECT_EQ(read.Out, "PortfolioNo:integer\tName:text(24)\n1\tDemo\n");

  // The row set spelled otherwise: no table of no rows, but an error naming the file.
  std::string text = dir.Read("Portfols.cds");
  for (size_t at; (at = text.find("ROWDATA")) != std::string::npos;) text.replace(at, 7, "rowdata");
  dir.Write("Portfols.cds", text);
  const TRun refused = Dump(dir, path);
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(refused.Errors,
            "vxroot: Not a valid data packet: the element <rowdata> in DATAPACKET, where only "
            "METADATA and ROWDATA belong in \"" +
                path + "\"\n");
  EXPECT_EQ(dir.Read("Portfols.cds"), text);
}

}  // namespace
}  // namespace vx
