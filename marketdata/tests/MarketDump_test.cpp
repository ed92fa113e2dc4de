// What mktdump prints of a text data file: the bars on its output, and the lines that were no
// bars on its error stream, in the words a chart window uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "marketdata/dump/MarketDump.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

TEST(MarketDump, LinesThatAreNoBarsAreToldOnTheErrorStream) {
  const std::string head = "Date,Open,High,Low,Close,Volume\n";
  const std::string bar0 = "01/03/2001,100,102,99,101,1200",
                    bar1 = "01/04/2001,101,103,100,102,1200",
                    bar2 = "01/05/2001,102,104,101,103,1200";
  struct Case {
    const char* Name;
    std::string Text;
    int Bars;
    std::string Told;  // after "N line(s) of " and the file
  } cases[] = {
      {"sound", head + bar0 + "\n" + bar1 + "\n" + bar2 + "\n", 3, ""},
      {"one damaged", head + bar0 + "\n" + bar1 + "\nrubbish\n" + bar2 + "\n", 3,
       " could not be read and was left out (line 4).\n"},
      {"two damaged", head + bar0 + "\nrubbish\n" + bar1 + "\n01/05/2001,n/a\n" + bar2, 3,
       " could not be read and were left out (lines 3 and 5).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir tmp;
    tmp.Write("ES.inf",
              "delimit = ,\r\nskip = 1\r\ndt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\n"
              "vol = 6\r\ndtformat = MM_DD_CCYY\r\next = txt\r\n");
    tmp.Write("ES.txt", c.Text);
    char *outText = nullptr, *errText = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    ASSERT_TRUE(out && err);
    EXPECT_EQ(DumpMarketFile("TXT", tmp.Path().c_str(), "ES", nullptr, out, err), 0);
    std::fclose(out);
    std::fclose(err);
    const std::string printed(outText, outSize), told(errText, errSize);
    std::free(outText);
    std::free(errText);
    EXPECT_EQ(printed.rfind("result " + std::to_string(c.Bars) + "\n", 0), 0u) << printed;
    const std::string lines =
        c.Told.find("was") != std::string::npos ? "1 line of " : "2 lines of ";
    EXPECT_EQ(told, c.Told.empty() ? "" : lines + tmp.Path() + "/ES" + c.Told);
  }
}

}  // namespace vx
