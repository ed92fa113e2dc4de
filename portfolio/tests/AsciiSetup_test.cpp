// The ASCII descriptor: written byte for byte, placed beside the file or the folder and in the
// root, read back by the text reader's own parser, and the choices it remembers.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/services/MessagePrompt.h"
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

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

const char* const kLineStarts[] = {
    "delimit  = ", "skip     = ", "dt       = ", "ti       = ", "op       = ",
    "hi       = ", "lo       = ", "cl       = ", "vol      = ", "oi       = ",
    "dtformat = ", "tiformat = ", "ext      = ", "cf       = "};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + MessageLineBreak;
  return text;
}

}  // namespace

// A descriptor opened and saved with no field changed reads the same for the text reader: what
// the dialog cannot show is named in one message and written back as it stood, after the 14
// lines when its key has no line there.
TEST_F(AsciiTest, WhatTheDialogCannotShowIsNamedAndKept) {
  const std::string columns =
      "dt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\nvol = 6\r\next = prn\r\n";
  struct Case {
    const char* name;
    std::string descriptor;
    std::string data;
    std::vector<std::string> kept;   // the message's lines between its first and its last
    std::vector<std::string> after;  // the lines written after the 14
    bool reads = true;               // the reader reads bars of the data
  } cases[] = {
      {"a pipe and ticks",
       "delimit = |\r\n" + columns + "dtformat = MM_DD_CCYY\r\ncf = 2\r\nticks = 4\r\n",
       "01/02/2024|10|11|9|10.5|100\n01/03/2024|10.5|12|10|11|90\n",
       {"delimit = |  (not a choice of 8. Delimiter, which shows Spaces)", "ticks = 4  (no field)"},
       {"ticks = 4"}},
      {"several delimiters",
       "DELIMIT=,;\r\n" + columns + "dtformat = MM_DD_CCYY\r\ncf = 2\r\n",
       "01/02/2024,10;11,9;10.5,100\n01/03/2024;10.5,12;10,11;90\n",
       {"DELIMIT = ,;  (not a choice of 8. Delimiter, which shows Comma)"},
       {}},
      {"blanks and commas",
       "delimit = _,\r\n" + columns + "dtformat = MM_DD_CCYY\r\ncf = 2\r\n",
       "01/02/2024, 10, 11, 9, 10.5, 100\n01/03/2024,10.5 12 10 11 90\n",
       {"delimit = _,  (not a choice of 8. Delimiter, which shows Spaces)"},
       {}},
      {"min and a FormatCode of no choice",
       "delimit = ,\r\n" + columns + "dtformat = MM_DD_CCYY\r\nmin = 5\r\nFormatCode = 99\r\n",
       "01/02/2024,10,11,9,10.5,100\n",
       {"min = 5  (no field)", "FormatCode = 99  (a second name of cf: 6. Price Display Format)"},
       {"min = 5", "FormatCode = 99"}},
      {"a FormatCode a cf after it replaces",
       "cf = 2\r\nFormatCode = 3\r\ncf = 1\r\ndelimit = ,\r\n" + columns +
           "dtformat = MM_DD_CCYY\r\n",
       "01/02/2024,10,11,9,10.5,100\n",
       {},
       {}},
      {"formats not in the lists",
       "delimit = ,\r\n" + columns + "dtformat = YYYMMDD\r\ntiformat = N/A\r\ncf = 2\r\n",
       "1240102,10,11,9,10.5,100\n1240103,10.5,12,10,11,90\n",
       {"dtformat = YYYMMDD  (not a choice of 4. Date Format)",
        "tiformat = N/A  (not a choice of 5. Time Format)"},
       {}},
      {"no cf, a skip past its field",
       "delimit = ,\r\nskip = -2\r\n" + columns + "dtformat = MM_DD_CCYY\r\n",
       "01/02/2024,10,11,9,10.5,100\n",
       {"skip = -2  (7. Skip shows 0 to 999)",
        "cf not given  (the prices set the format; not a choice of 6. Price Display Format, which "
        "shows 0.0000)"},
       {}},
      {"no date format: no line reads, before and after",
       "delimit = ,\r\n" + columns + "cf = 2\r\n",
       "01/02/2024,10,11,9,10.5,100\n",
       {"dtformat not given  (not a choice of 4. Date Format)"},
       {},
       false},
      {"all shown, a key the reader does not know kept without a word",
       "delimit = ,\r\n" + columns + "dtformat = mm_dd_ccyy\r\ncf = 2\r\nignored = 1\r\n",
       "01/02/2024,10,11,9,10.5,100\n",
       {},
       {"ignored = 1"}},
      {"a vendor's key, a blank line, a comment and a field the reader never gets to",
       "delimit = ,\r\n" + columns +
           "source = MyVendor\r\ndtformat = MM_DD_CCYY\r\ncf = 2\r\n\r\n" +
           "# daily bars from MyVendor\r\nskip = 1\r\n",
       "01/02/2024,10,11,9,10.5,100\n01/03/2024,10.5,12,10,11,90\n",
       {},
       {"source = MyVendor", "", "# daily bars from MyVendor", "skip = 1"}},
      {"ticks the reader takes, a min after where it stops",
       "delimit = ,\r\n" + columns + "dtformat = MM_DD_CCYY\r\ncf = 2\r\nticks = 4\r\n" +
           "end of the keys\r\nmin = 5\r\nFormatCode = 3",
       "01/02/2024,10,11,9,10.5,100\n",
       {"ticks = 4  (no field)"},
       {"ticks = 4", "end of the keys", "min = 5", "FormatCode = 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root.File("quotes"));
    root.Write("quotes/IBM.prn", c.data);
    const std::string path = root.Write("quotes/txtinfo.inf", c.descriptor);
    const std::string before = ReadByTheTextReader(root.File("quotes"), "IBM");
    EXPECT_EQ(before.find("\n") != before.size() - 1, c.reads) << before;

    TAsciiChoices shown;
    TAsciiKept kept;
    ASSERT_TRUE(LoadDescriptor(path, shown, &kept));
    const std::string message = KeptMessage(kept);
    if (c.kept.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(message, path + " holds what ASCII Setup cannot show:" + MessageLineBreak +
                             Joined(c.kept) +
                             "Save keeps these as written; a field you set writes its own value.");
    }
    SaveDescriptor(path, shown, kept);
    EXPECT_EQ(ReadByTheTextReader(root.File("quotes"), "IBM"), before);

    const std::vector<std::string> lines = LinesOf(FileText(path));
    ASSERT_EQ(lines.size(), 14 + c.after.size()) << FileText(path);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(lines[i].rfind(kLineStarts[i], 0), 0u) << lines[i];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 14, lines.end()), c.after);
    // Saved again it stays as it is.
    TAsciiChoices again;
    TAsciiKept keptAgain;
    ASSERT_TRUE(LoadDescriptor(path, again, &keptAgain));
    EXPECT_EQ(DescriptorText(again, keptAgain), FileText(path));
  }
}

// A field the user sets writes its own value: the delimiter chosen replaces the pipe (the ticks
// stay), and a price format chosen replaces the code of a FormatCode line, which goes.
TEST_F(AsciiTest, AFieldTheUserSetsWritesItsOwnValue) {
  root.Write("quotes/IBM.prn", "01/02/2024,10,11,9,10.5,100\n");
  const std::string path = root.Write(
      "quotes/txtinfo.inf",
      "delimit = |\r\ndt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\ndtformat = YYYMMDD\r\n"
      "ext = prn\r\nticks = 4\r\nFormatCode = 99\r\n");
  TAsciiChoices c;
  TAsciiKept kept;
  ASSERT_TRUE(LoadDescriptor(path, c, &kept));
  EXPECT_EQ(c.Delimiter, "Spaces");
  EXPECT_EQ(c.DateFormat, "");
  EXPECT_EQ(c.PriceFormat, "0.0000");
  c.Delimiter = "Comma";        // chosen: another item than the one shown
  c.DateFormat = "MM/DD/CCYY";  // chosen where none was shown
  c.PriceFormat = "0.0000";     // the item shown, picked again
  SetField(kept, afPriceFormat);
  SaveDescriptor(path, c, kept);
  const std::vector<std::string> lines = LinesOf(FileText(path));
  ASSERT_EQ(lines.size(), 15u) << FileText(path);
  EXPECT_EQ(lines[0], "delimit  = ,");
  EXPECT_EQ(lines[10], "dtformat = MM_DD_CCYY");
  EXPECT_EQ(lines[13], "cf       = 4");
  EXPECT_EQ(lines[14], "ticks = 4");
  EXPECT_EQ(ReadByTheTextReader(root.File("quotes"), "IBM").rfind("count 1 format 4 ", 0), 0u);

  // Picking the delimiter shown ("Spaces" for the pipe) writes it too.
  root.Write("quotes/txtinfo.inf", "delimit = |\r\ndt = 1\r\ncl = 2\r\n");
  ASSERT_TRUE(LoadDescriptor(path, c, &kept));
  EXPECT_EQ(DescriptorLines(c, kept)[0], "delimit  = |");
  SetField(kept, afDelimiter);
  EXPECT_EQ(DescriptorLines(c, kept)[0], "delimit  = _");
}

// The root's copy of a descriptor saved elsewhere does not write over a root descriptor that
// holds what the dialog cannot show: it stays, and the save says so. One the dialog could have
// written, or none, gets the copy.
TEST_F(AsciiTest, TheRootsCopyLeavesARootDescriptorTheDialogCannotShow) {
  const std::string own =
      "delimit = |\r\ndt = 1\r\ncl = 2\r\ndtformat = MM_DD_CCYY\r\ncf = 2\r\nticks = 4\r\n";
  root.Write("txtinfo.inf", own);
  root.MakeDir("quotes");
  const std::string path = root.File("quotes/txtinfo.inf");
  EXPECT_EQ(
      SaveDescriptor(path, Example()),
      root.File("txtinfo.inf") +
          " is left as it was: it holds what ASCII Setup cannot show (delimit = |, ticks = 4).");
  EXPECT_EQ(FileText(path), DescriptorText(Example()));
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), own);

  root.Write("txtinfo.inf", "delimit = ;\r\ndt = 1\r\ncl = 2\r\ndtformat = YYMMDD\r\ncf = 2\r\n");
  EXPECT_EQ(SaveDescriptor(path, Example()), "");
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), DescriptorText(Example()));
  std::filesystem::remove(root.File("txtinfo.inf"));
  EXPECT_EQ(SaveDescriptor(path, Example()), "");
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), DescriptorText(Example()));
}

// What a descriptor keeps as written belongs to it: saved to another place the values shown
// are written without it and the save names it; saved to itself the root's copy is not made, as
// it would carry it to the root.
TEST_F(AsciiTest, WhatADescriptorKeepsStaysWithIt) {
  const std::string plainRoot = DescriptorText(Example());
  root.Write("txtinfo.inf", plainRoot);
  const std::string a = root.Write(
      "a/txtinfo.inf",
      "delimit = |\r\ndt = 1\r\ncl = 2\r\ndtformat = MM_DD_CCYY\r\ncf = 2\r\nticks = 4\r\n"
      "source = MyVendor\r\n");
  const std::string aText = FileText(a);
  TAsciiChoices shown;
  TAsciiKept kept;
  ASSERT_TRUE(LoadDescriptor(a, shown, &kept));
  const std::string items = "(delimit = |, ticks = 4, 1 other line)";

  root.MakeDir("b");
  const std::string b = root.File("b/txtinfo.inf");
  EXPECT_EQ(SaveDescriptor(b, shown, kept), b + " is written with the values shown: what " + a +
                                                " holds as written stays there " + items + ".");
  EXPECT_EQ(FileText(b), DescriptorText(shown));
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), DescriptorText(shown));

  root.Write("txtinfo.inf", plainRoot);
  EXPECT_EQ(SaveDescriptor(a, shown, kept), root.File("txtinfo.inf") + " is left as it was: what " +
                                                a + " holds as written belongs to it alone " +
                                                items + ".");
  EXPECT_EQ(FileText(root.File("txtinfo.inf")), plainRoot);
  TAsciiChoices again;
  TAsciiKept keptAgain;
  ASSERT_TRUE(LoadDescriptor(a, again, &keptAgain));
  EXPECT_EQ(DescriptorText(again, keptAgain), FileText(a));
  EXPECT_NE(FileText(a).find("ticks = 4\r\nsource = MyVendor\r\n"), std::string::npos) << aText;

  // One file's descriptor made from its folder's takes what that one keeps: the file reads the
  // same.
  const std::string x = root.File("a/x.inf");
  root.Write("txtinfo.inf", plainRoot);
  EXPECT_EQ(SaveDescriptor(x, shown, kept), root.File("txtinfo.inf") + " is left as it was: what " +
                                                x + " holds as written belongs to it alone " +
                                                items + ".");
  EXPECT_EQ(FileText(x), FileText(a));
  TAsciiKept keptX = kept;
  SavedTo(keptX, x, shown);
  EXPECT_EQ(keptX.Path, x);
  EXPECT_EQ(DescriptorText(shown, keptX), FileText(x));

  // After the save to b the values on screen stand for b's descriptor, which the dialog then
  // writes again; a descriptor it did not show is not written over.
  SavedTo(kept, b, shown);
  EXPECT_EQ(kept.Path, b);
  EXPECT_TRUE(kept.Empty());
  EXPECT_EQ(UnshownDescriptor(b, kept.Path), "");
  EXPECT_EQ(UnshownDescriptor(a, kept.Path),
            a + " is not written over: ASCII Setup did not show it. Choose its place again to "
                "see it.");
  EXPECT_EQ(UnshownDescriptor(root.File("b/new.inf"), kept.Path), "");
  EXPECT_EQ(UnshownDescriptor(a, ""), UnshownDescriptor(a, kept.Path));
}

// A move reads the descriptor the place has of its own, the file's before its folder's; a place
// with none keeps what is on screen, though its parent or the root has one; the descriptor
// shown is not read again.
TEST_F(AsciiTest, AMoveReadsTheDescriptorOfThePlace) {
  const std::string rootInf = root.Write("txtinfo.inf", "dt = 1\r\ncl = 9\r\nskip = 9\r\n");
  const std::string a = root.Write("a/txtinfo.inf", "dt = 1\r\ncl = 2\r\nskip = 2\r\n");
  const std::string x = root.Write("a/x.inf", "dt = 1\r\ncl = 3\r\nskip = 3\r\n");
  root.MakeDir("a/b");
  root.MakeDir("c");
  struct Case {
    const char* name;
    std::string folder;
    bool single;
    std::string base;
    std::string shown;  // the descriptor on screen before the move
    TAsciiMove move;
    std::string read;  // the descriptor shown after it
    int skip;          // and its skip
  } cases[] = {
      {"a folder's own", root.File("a"), false, "", rootInf, TAsciiMove::Read, a, 2},
      {"a file's own", root.File("a"), true, "x", a, TAsciiMove::Read, x, 3},
      {"a file without one: its folder's", root.File("a"), true, "y", x, TAsciiMove::Read, a, 2},
      {"the one shown", root.File("a"), false, "", a, TAsciiMove::Stays, a, 7},
      {"none, the parent has one", root.File("a/b"), false, "", x, TAsciiMove::Stays, x, 7},
      {"none, the root has one", root.File("c"), true, "z", x, TAsciiMove::Stays, x, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAsciiChoices choices = Example();
    choices.Skip = 7;  // what the user set on screen
    TAsciiKept kept;
    kept.Path = c.shown;
    EXPECT_EQ(ReadOnMove(OwnDescriptor(c.folder, c.single, c.base), choices, kept), c.move);
    EXPECT_EQ(kept.Path, c.read);
    EXPECT_EQ(choices.Skip, c.skip);
  }
  EXPECT_EQ(FindDescriptor(root.File("a/b"), false, ""), a);
  EXPECT_EQ(FindDescriptor(root.File("c"), false, ""), rootInf);
}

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
