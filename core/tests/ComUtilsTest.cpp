/*
 * Runs the text, number, INI and dialog-filter helpers over tables of inputs and compares each
 * result with the expected one. Number parsing is checked while a CommaLocale object is alive, so
 * the results must not lean on the process's decimal separator. The INI checks use files in a
 * TempDir: floats are written and looked at as raw text, then a hand-written file is read with a
 * fallback value.
 */
#include "core/text/ComUtils.h"
#include "platform/testsupport/CommaLocale.h"
#include "core/text/FileFilter.h"
#include "core/services/MessagePrompt.h"
#include "platform/ini/IniFile.h"

#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <clocale>

namespace vx {

namespace {

// Either separator may mark the decimals, but a text holding two of them is refused, so "1,234.5"
// does not become 1234.5.
TEST(ComUtils, StrToFloatAnySep) {
  struct Case {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {{"1,5", true, 1.5},    {"1.5", true, 1.5},  {" -2.25 ", true, -2.25},
               {"+3", true, 3},       {"1e3", true, 1000}, {"1,234.5", false, 0},
               {"1.234,5", false, 0}, {"", false, 0},      {"abc", false, 0},
               {"1.5x", false, 0},    {"inf", false, 0},   {"1,2,3", false, 0},
               {"+-1", false, 0},     {"++1", false, 0}};
  // The text is read the same whatever the program's locale says.
  CommaLocale comma;
  for (const auto& c : cases) {
    // No case expects -99, so a parse that reports success without storing a value fails.
    double v = -99;
    EXPECT_EQ(TryStrToFloatAnySep(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
      EXPECT_DOUBLE_EQ(StrToFloatAnySep(c.Text), c.Value);
    } else {
      // The throwing form must refuse exactly the texts for which the Try form returns false.
      EXPECT_THROW(StrToFloatAnySep(c.Text), EConvertError) << c.Text;
    }
  }
}

TEST(ComUtils, TextHelpers) {
  // The name ends at the first dot of the last path part; the dot in the folder a.b does not
  // count.
  EXPECT_EQ(FileNameWithoutExt("/data/es.h.csv"), "es");
  EXPECT_EQ(FileNameWithoutExt("SP500"), "SP500");
  EXPECT_EQ(FileNameWithoutExt("/a.b/c"), "c");
  EXPECT_EQ(RemoveChar(" 7.5 % ", ' '), "7.5%");
  EXPECT_EQ(ReplaceChar("a,b,c", ',', ';'), "a;b;c");
  EXPECT_EQ(BoolToIntStr(true), "1");
  EXPECT_EQ(BoolToIntStr(false), "0");
  EXPECT_EQ(StrToIntOrZero("42"), 42);
  EXPECT_EQ(StrToIntOrZero("12a"), 0);
  EXPECT_EQ(StrToIntOrZero(""), 0);
  // The limit counts characters, not bytes: the two-byte letter and "a" make 2. The literal is
  // split because "a" is a hex digit and would otherwise join the escape before it.
  EXPECT_EQ(CutText("\xC3\xA9"
                    "abc",
                    2),
            "\xC3\xA9"
            "a");
  EXPECT_EQ(MessageLineBreak, "\n\r");
}

TEST(ComUtils, FloatsInSettingsFiles) {
  TempDir dir;
  vx::IniFile ini(dir.File("a.ini"));
  struct Case {
    double Value;
    const char* Text;
  } writes[] = {{2.5, "2.500"},
                {-0.1, "-0.100"},
                {1234567.891, "1234567.891"},
                {0, "0.000"},
                {123456789.123, "123456789.100"}};  // ten significant digits
  // Each pass overwrites the same key, so the read must show the latest write.
  for (const auto& c : writes) {
    WriteFloatToIni(ini, "S", "k", c.Value);
    EXPECT_EQ(ini.ReadString("S", "k", ""), c.Text);
  }
  dir.Write("b.ini", "[S]\ncomma=2,5\npoint=2.5\nempty=\nbad=x1\n");
  vx::IniFile b(dir.File("b.ini"));
  EXPECT_DOUBLE_EQ(ReadFloatFromIni(b, "S", "comma", 9), 2.5);
  EXPECT_DOUBLE_EQ(ReadFloatFromIni(b, "S", "point", 9), 2.5);
  // A missing key, an empty value and an unreadable one all give the fallback 9.
  EXPECT_DOUBLE_EQ(ReadFloatFromIni(b, "S", "missing", 9), 9);
  EXPECT_DOUBLE_EQ(ReadFloatFromIni(b, "S", "empty", 9), 9);
  EXPECT_DOUBLE_EQ(ReadFloatFromIni(b, "S", "bad", 9), 9);
}

TEST(FileFilter, ConvertsToDialogFilters) {
  struct Case {
    const char *In, *Out;
  } cases[] = {
      {"GIF Files|*.gif", "GIF Files (*.gif)"},
      {"Text files (*.txt)|*.txt|All files|*.*", "Text files (*.txt);;All files (*)"},
      {"Data|*.csv;*.txt", "Data (*.csv *.txt)"},
      {"", ""},
  };
  // Patterns already shown in a name are not repeated, and "*.*" turns into "*".
  for (const auto& c : cases) EXPECT_EQ(ConvertFileFilter(c.In), c.Out) << c.In;
}

}  // namespace

}  // namespace vx
