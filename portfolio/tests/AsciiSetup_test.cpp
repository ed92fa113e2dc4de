// The ASCII descriptor: written byte for byte, placed beside the file or the folder and in the
// root, read back by the text reader's own parser, and the choices it remembers.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "marketdata/include/ostrel4.h"
#include "portfolio/AsciiSetup.h"
#include "portfolio/tests/PortfolioFixtures.h"

namespace vx {

using namespace foliotest;

namespace {

class AsciiTest : public GlobalsTest {
 protected:
  TestRoot root;
};

TAsciiChoices Example() {
  TAsciiChoices c;
  c.Date = 1;
  c.Time = 2;
  c.Open = 3;
  c.High = 4;
  c.Low = 5;
  c.Close = 6;
  c.Volume = 7;
  c.DateFormat = "MM/DD/CCYY";
  c.TimeFormat = "HH:MM";
  c.Delimiter = "Comma";
  c.PriceFormat = "1/32";
  c.Extension = "txt";
  return c;
}

}  // namespace

TEST_F(AsciiTest, TheExampleWritesFourteenLinesInTheFolderAndTheRoot) {
  const std::string expected =
      "delimit  = ,\r\nskip     = 0\r\ndt       = 1\r\nti       = 2\r\nop       = 3\r\n"
      "hi       = 4\r\nlo       = 5\r\ncl       = 6\r\nvol      = 7\r\noi       = 0\r\n"
      "dtformat = MM_DD_CCYY\r\ntiformat = HH_MM\r\next      = txt\r\ncf       = -5\r\n";
  root.MakeDir("quotes");
  const std::string path = DescriptorPath(root.File("quotes"), DescriptorFileName(false, "x"));
  EXPECT_EQ(path, root.File("quotes/txtinfo.inf"));
  SaveDescriptor(path, Example());
  EXPECT_EQ(FileText(path), expected);
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), expected);
  // The root's own descriptor is written once.
  TAsciiChoices other = Example();
  other.Delimiter = "Semicolon";
  SaveDescriptor(root.File("txtinfo.inf"), other);
  EXPECT_NE(FileText(root.File("txtinfo.inf")), expected);
  EXPECT_EQ(DescriptorFileName(true, "ibm"), "ibm.inf");
}

// What the reader makes of the written file is what the dialog shows again, and the file opens.
TEST_F(AsciiTest, TheReaderReadsWhatWasWritten) {
  root.Write("quotes/IBM.prn", "01/02/2024,09:30,10,11,9,10.5,100\n01/03/2024,09:30,10,12,9,11,90\n");
  TAsciiChoices written = Example();
  written.Extension = "prn";
  const std::string path = DescriptorPath(root.File("quotes"), DescriptorFileName(true, "IBM"));
  SaveDescriptor(path, written);
  TMktInfoRec info{};
  EXPECT_EQ(MktFileOpen("TXT", root.File("quotes").c_str(), "IBM", &info), 2);
  MktFileClose();
  TAsciiChoices read;
  ASSERT_TRUE(LoadDescriptor(path, read));
  EXPECT_EQ(DescriptorText(read), DescriptorText(written));
  EXPECT_EQ(read.DateFormat, "MM/DD/CCYY");
  EXPECT_EQ(read.PriceFormat, "1/32");
  EXPECT_EQ(FindDescriptor(root.File("quotes"), true, "IBM"), path);
  EXPECT_EQ(FindDescriptor(root.File("quotes"), true, "MSFT"), root.File("txtinfo.inf"));
}

TEST_F(AsciiTest, ValuesWrittenAndShown) {
  struct Case {
    const char* name;
    std::string line;         // a line of the descriptor as written
    std::string loadedPrice;  // the price format shown after reading it back
  } cases[] = {{"thousands", "cf       = 1000", "thousands"},
               {"hundreds", "cf       = 100", "hundreds"},
               {"0.0", "cf       = 1", "0.0"},
               {"not a format", "cf       = 4", "0.0000"}};
  for (const Case& c : cases) {
    TAsciiChoices choices = Example();
    choices.PriceFormat = c.name;
    const auto lines = DescriptorLines(choices);
    EXPECT_EQ(lines[13], c.line) << c.name;
    SaveDescriptor(root.File("txtinfo.inf"), choices);
    TAsciiChoices read;
    ASSERT_TRUE(LoadDescriptor(root.File("txtinfo.inf"), read));
    EXPECT_EQ(read.PriceFormat, c.loadedPrice) << c.name;
  }
  // Nothing chosen: a date layout the reader can use, never an empty one.
  TAsciiChoices none;
  none.DateFormat.clear();
  EXPECT_EQ(DescriptorLines(none)[10], "dtformat = MM_DD_CCYY");
  EXPECT_EQ(DescriptorLines(none)[0], "delimit  = _");
  none.Delimiter = "Semicolon";
  EXPECT_EQ(DescriptorLines(none)[0], "delimit  = ;");

  root.Write("cf99/txtinfo.inf", "delimit  = ;\r\ncf       = 99\r\ndtformat = YYMMDD\r\n");
  TAsciiChoices read;
  ASSERT_TRUE(LoadDescriptor(root.File("cf99/txtinfo.inf"), read));
  EXPECT_EQ(read.PriceFormat, "0.0000");
  EXPECT_EQ(read.Delimiter, "Semicolon");
  EXPECT_EQ(read.DateFormat, "YYMMDD");
  EXPECT_EQ(read.TimeFormat, "");
  EXPECT_FALSE(LoadDescriptor(root.File("nowhere.inf"), read));
}

// A descriptor without the date or the close column would let no line be read: it is refused,
// naming what is missing, and no file is written.
TEST_F(AsciiTest, ADescriptorWithoutDateOrCloseIsRefused) {
  struct Case {
    int date, close;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, "The ASCII setup is not saved: give the column of the Date and the Close "
             "(9. Column position)."},
      {0, 6, "The ASCII setup is not saved: give the column of the Date (9. Column position)."},
      {1, 0, "The ASCII setup is not saved: give the column of the Close (9. Column position)."},
      {1, 6, ""},
  };
  for (const Case& c : cases) {
    TAsciiChoices choices = Example();
    choices.Date = c.date;
    choices.Close = c.close;
    EXPECT_EQ(MissingColumns(choices), c.message);
    const std::string path = root.File("refused.inf");
    std::filesystem::remove(path);
    if (*c.message) {
      EXPECT_THROW(SaveDescriptor(path, choices), std::invalid_argument);
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      SaveDescriptor(path, choices);
      EXPECT_TRUE(std::filesystem::exists(path));
    }
  }
  EXPECT_NE(MissingColumns(TAsciiChoices()), "");  // the dialog's first opening: all zeros
}

TEST_F(AsciiTest, RememberedChoices) {
  const TAsciiChoices defaults = ReadRememberedChoices();
  EXPECT_EQ(defaults.Delimiter, "Spaces");
  EXPECT_EQ(defaults.Extension, "txt");
  EXPECT_EQ(defaults.PriceFormat, "0");
  EXPECT_EQ(defaults.DateFormat, "0");
  WriteRememberedChoices(Example());
  EXPECT_EQ(DescriptorText(ReadRememberedChoices()), DescriptorText(Example()));
  EXPECT_NE(FileText(GetVXIniPath()).find("ASCIIDateFormat=MM/DD/CCYY"), std::string::npos);
}

}  // namespace vx
