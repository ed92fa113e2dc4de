#include <gtest/gtest.h>

#include <filesystem>

#include "platform/grid/GridCsv.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace {

struct RoundTripCase {
  const char* Name;
  TGridRows Rows;
  char Separator;
  std::string Text;  // as written
};

}  // namespace

TEST(GridCsv, WritesAndReadsBackEveryKindOfCell) {
  const RoundTripCase cases[] = {
      {"plain", {{"Market", "Date"}, {"ES", "1"}}, ',', "Market,Date\r\nES,1\r\n"},
      {"empty cells as two quotes", {{"", "x", ""}}, ',', "\"\",x,\"\"\r\n"},
      {"separator quoted", {{"Acme, Inc.", "3"}}, ',', "\"Acme, Inc.\",3\r\n"},
      {"quote doubled", {{"5\" bar", "a\"b"}}, ',', "\"5\"\" bar\",\"a\"\"b\"\r\n"},
      {"line break kept in the cell", {{"two\r\nlines", "z"}, {"next"}}, ',',
       "\"two\r\nlines\",z\r\nnext\r\n"},
      {"semicolon file keeps commas bare", {{"1,5", "2"}, {"a;b", "c"}}, ';',
       "1,5;2\r\n\"a;b\";c\r\n"},
      {"tab file", {{"a b", "c"}, {"d", "e"}}, '\t', "a b\tc\r\nd\te\r\n"},
      {"ragged rows stay ragged", {{"a", "b", "c"}, {"d"}}, ',', "a,b,c\r\nd\r\n"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = FormatGridCsv(c.Rows, c.Separator);
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(ParseGridCsv(text, c.Separator), c.Rows);
    // Two lines or more find their separator alone.
    if (c.Rows.size() > 1 && c.Rows[0].size() == c.Rows[1].size()) {
      EXPECT_EQ(ParseGridCsv(text), c.Rows);
    }
  }
}

TEST(GridCsv, FindsTheSeparatorFromTheFirstTwoLines) {
  const struct {
    const char* Name;
    const char* Text;
    char Expected;
  } cases[] = {
      {"commas", "a,b,c\nd,e,f\n", ','},
      {"semicolons beat the commas of decimal numbers", "a;1,5;c\nd;2,25;f\n", ';'},
      {"hash", "a#b\nc#d", '#'},
      {"tab", "a\tb\r\nc\td\r\n", '\t'},
      {"pipe", "a|b|c\nd|e|f\n", '|'},
      {"unequal counts are no separator", "a;b\nc;d;e\n", ','},
      {"one line falls back to comma", "a;b;c\n", ','},
      {"a tie falls back to comma", "a;b|c\nd;e|f\n", ','},
      {"separators inside quotes do not count", "\"a,b\";c\n\"d,e\";f\n", ';'},
      {"empty text", "", ','},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectGridSeparator(c.Text), c.Expected) << c.Name;
}

TEST(GridCsv, ReadsTheFormsOtherProgramsWrite) {
  // LF or CR alone end lines too, a last line may lack its break, an empty line between rows is
  // a row of one empty cell, and text after a closing quote stays with the cell.
  EXPECT_EQ(ParseGridCsv("a,b\nc,d", ','), (TGridRows{{"a", "b"}, {"c", "d"}}));
  EXPECT_EQ(ParseGridCsv("a\rb\r", ','), (TGridRows{{"a"}, {"b"}}));
  EXPECT_EQ(ParseGridCsv("a\r\n\r\nb\r\n", ','), (TGridRows{{"a"}, {""}, {"b"}}));
  EXPECT_EQ(ParseGridCsv("\"ab\"c,d\"e\n", ','), (TGridRows{{"abc", "d\"e"}}));
  EXPECT_EQ(ParseGridCsv("a,\n", ','), (TGridRows{{"a", ""}}));
  // An unclosed quote takes the rest of the text into its cell rather than losing it.
  EXPECT_EQ(ParseGridCsv("\"open,\r\nrest", ','), (TGridRows{{"open,\r\nrest"}}));
  EXPECT_TRUE(ParseGridCsv("").empty());
}

TEST(GridCsv, FilesAreReplacedWholeAndErrorsSayWhy) {
  TempDir dir;
  const std::string path = dir / "grid.csv";
  SaveGridCsv(path, {{"Open Date", "Open"}, {"Mon 6-Apr-2020", "2578.28"}});
  EXPECT_EQ(dir.Read("grid.csv"), "Open Date,Open\r\nMon 6-Apr-2020,2578.28\r\n");
  EXPECT_EQ(LoadGridCsv(path), (TGridRows{{"Open Date", "Open"}, {"Mon 6-Apr-2020", "2578.28"}}));
  EXPECT_EQ(GridColumnCount(LoadGridCsv(path)), 2u);

  EXPECT_THROW(LoadGridCsv(dir / "missing.csv"), GridFileError);
  EXPECT_THROW(SaveGridCsv(dir / "no/such/folder/grid.csv", {{"a"}}), GridFileError);
  // Only the grid's own file is in the folder: no temporary file was left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace vx
