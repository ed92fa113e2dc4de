/*
 * Checks token and name helpers, date formatting and the GIF writer. The text and date tests
 * compare results with fixed tables. The GIF tests save generated pixels into a TempDir and decode
 * them with giflib through ReadGif, so the writer is judged by an independent reader. They cover
 * exact colours, approximated ones, failed saves and what happens to neighbouring files and links.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <vector>

#include "core/dates/DateFormat.h"
#include "core/dates/DateHelpers.h"
#include "core/text/GifWriter.h"
#include "platform/testsupport/TempDir.h"
#include "core/text/TextHelpers.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

using namespace vx;
namespace fs = std::filesystem;

TEST(TextHelpers, TokensAndParts) {
  std::string text = "  AB,CD ", token;
  // The token is returned trimmed and cut off the front of text together with its delimiter. The
  // rest is left as it was, so "CD " keeps its blank until it is taken itself.
  CutToken(text, ",", token);
  EXPECT_EQ(token, "AB");
  EXPECT_EQ(text, "CD ");
  CutToken(text, ",", token);
  EXPECT_EQ(token, "CD");  // no delimiter left: the whole text, trimmed
  EXPECT_EQ(text, "");

  using V = std::vector<std::string>;
  // An empty piece in the middle is kept, but a separator at the end adds none, and an empty text
  // gives no pieces at all.
  EXPECT_EQ(SplitToArray("a,,b,", ','), (V{"a", "", "b"}));
  EXPECT_EQ(SplitToArray("", ','), V{});
  EXPECT_EQ(SplitToArray("abc", ','), V{"abc"});
  std::string head, tail;
  // Only the first separator splits; later ones stay in the tail.
  SplitAtSeparator("k=v=w", '=', head, tail);
  EXPECT_EQ(head + "|" + tail, "k|v=w");
  EXPECT_EQ(RemoveBlanks(" a b  c "), "abc");

  // The two bounds may come in either order, and both belong to the range.
  EXPECT_TRUE(IsBetween(5, 10, 1));
  EXPECT_TRUE(IsBetween(5, 1, 10));
  EXPECT_TRUE(IsBetween(10, 1, 10));
  EXPECT_FALSE(IsBetween(11, 1, 10));
}

// The limit is in bytes, and a cut inside a character moves back to its start. With two three-byte
// characters and a limit of 5, only the first 3 bytes remain; a four-byte character under a limit
// of 3 leaves nothing.
TEST(TextHelpers, CutNeverSplitsACharacter) {
  const struct {
    const char* Text;
    size_t Limit;
    const char* Cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"a\xC3\xA9z", 2, "a"},                  // inside a two-byte character
      {"a\xC3\xA9z", 3, "a\xC3\xA9"},
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // inside a three-byte one
      {"\xF0\x9F\x93\x88x", 3, ""},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutUtf8(c.Text, c.Limit), c.Cut) << c.Text << " " << c.Limit;
}

TEST(TextHelpers, IntervalNameOrder) {
  using V = std::vector<std::string>;
  // Numbers come first, then DAILY, the other names, and MONTHLY last, whatever the case.
  EXPECT_EQ(SortIntervalNames({"60", "5", "DAILY", "WEEKLY", "monthly"}),
            (V{"5", "60", "DAILY", "WEEKLY", "monthly"}));
  // Only exact repeats are dropped: "Daily" differs in case from "DAILY" and stays.
  EXPECT_EQ(SortIntervalNames({"DAILY", "15", "DAILY", "Daily"}), (V{"15", "DAILY", "Daily"}));
  // The names between DAILY and MONTHLY stay alphabetical, whatever their case.
  EXPECT_EQ(SortIntervalNames({"WEEKLY", "MONTHLY", "tick", "5", "Quarterly"}),
            (V{"5", "Quarterly", "tick", "WEEKLY", "MONTHLY"}));
  EXPECT_LT(CompareIntervalNames("daily", "WEEKLY"), 0);
  // The comparison ranks all names between daily and monthly as equal, so their alphabetical order
  // has to be added by SortIntervalNames.
  EXPECT_EQ(CompareIntervalNames("WEEKLY", "QUARTERLY"), 0);
  EXPECT_GT(CompareIntervalNames("MONTHLY", "WEEKLY"), 0);
}

TEST(DateHelpers, FormatsAndWeeks) {
  EXPECT_EQ(ExpandYearFormat("dd/mm/yy"), "dd/mm/yyyy");
  // Only the first year field is widened; a second one is removed, and the blank before it
  // remains.
  EXPECT_EQ(ExpandYearFormat("yy-mm-dd yy"), "yyyy-mm-dd ");
  EXPECT_EQ(ExpandYearFormat("M/d/Y"), "M/d/yyyy");
  EXPECT_EQ(MinutesToTimeText(605), "10:05");
  EXPECT_EQ(MinutesToTimeText(0), "0:00");
  EXPECT_EQ(MinutesToTimeText(1439), "23:59");
  // The added 0.9 is a time of day and must not move the date.
  EXPECT_EQ(MonthOfDate(EncodeDate(2001, 1, 5) + 0.9), 1);
  // Weeks are blocks of seven serial days counted from day 0: 13.5 / 7 is 1.9, which gives 1. 1
  // January 2000 is day 36526, exactly 5218 times 7, so it opens a new block.
  EXPECT_EQ(WeekIndexOfDate(13.5), 1);
  EXPECT_EQ(WeekIndexOfDate(EncodeDate(2000, 1, 1)), 36526 / 7);
}

TEST(DateFormat, PicturesOfTheWindowsAndReports) {
  // Tuesday 4 January 2005, 9:05 and 14:30; minutes follow an hour, months stand alone.
  const double morning = EncodeDate(2005, 1, 4) + *TryEncodeTime(9, 5);
  // TryEncodeTime returns an optional; these constant times are valid, so it is dereferenced
  // directly.
  const double afternoon = EncodeDate(2005, 1, 4) + *TryEncodeTime(14, 30);
  struct Case {
    const char* picture;
    double date;
    const char* text;
  } const cases[] = {
      {"ddd hh:mm dmmmyy ", morning, "Tue 09:05 4Jan05 "},
      {"mmm-dd-yy (ddd)", morning, "Jan-04-05 (Tue)"},
      {"yyyy-mm-dd hh:mm", afternoon, "2005-01-04 14:30"},
      {"mm-dd-yyyy hh:mm", afternoon, "01-04-2005 14:30"},
      {"dd-mmm-yy dddh:mm", morning, "04-Jan-05 Tue9:05"},
      {"d mmmhh:mm", afternoon, "4 Jan14:30"},
      {"h:nn", afternoon, "14:30"},
      {"mmm-d-yy  h:mm am/pm", afternoon, "Jan-4-05  2:30 pm"},
      {"mmm-d-yy  h:mm am/pm", EncodeDate(2005, 1, 4), "Jan-4-05  12:00 am"},
      {"dddd d mmmm yyyy 'at' hh:nn", morning, "Tuesday 4 January 2005 at 09:05"},
  };
  // An am/pm at the end of a picture changes the hour written before it: 14:30 becomes 2:30 pm,
  // and midnight 12:00 am. Text in quotes is copied without being read as a picture.
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.picture, c.date), c.text) << c.picture;
}

namespace {
// Decodes a GIF holding one image that fills its screen into 0xRRGGBB values, row by row. On
// failure the result is empty and w and h keep their old values, so callers start them at 0 and
// check sizes before indexing.
std::vector<uint32_t> ReadGif(const std::string& path, int& w, int& h) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  std::vector<uint32_t> out;
  if (!gif) return out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    w = gif->SWidth;
    h = gif->SHeight;
    // An image's own colour table takes precedence over the file's shared one.
    const ColorMapObject* map = gif->SavedImages[0].ImageDesc.ColorMap
                                    ? gif->SavedImages[0].ImageDesc.ColorMap
                                    : gif->SColorMap;
    for (int i = 0; i < w * h; ++i) {
      const GifColorType c = map->Colors[gif->SavedImages[0].RasterBits[i]];
      out.push_back((uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue);
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}
}  // namespace

TEST(GifWriter, KeepsTheColoursOfAChart) {
  const int w = 37, h = 11;
  std::vector<uint32_t> pixels(w * h);
  const uint32_t colours[] = {0xFFFFFFFF, 0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFC0C0C0};
  // Since 7 modulo 5 is 2, each step along a row moves two entries through the five colours, so
  // neighbours in a row always differ.
  for (int i = 0; i < w * h; ++i) pixels[i] = colours[(i * 7 + i / w) % 5];
  TempDir tmp;
  const std::string path = tmp.File("test.gif");
  ASSERT_TRUE(SaveRgbAsGif(pixels.data(), w, h, w, path));
  int rw = 0, rh = 0;
  const auto back = ReadGif(path, rw, rh);
  // The sizes are asserted first because a failed read returns an empty vector that the loop below
  // would overrun.
  ASSERT_EQ(rw, w);
  ASSERT_EQ(rh, h);
  // A GIF colour has no alpha, so the top byte is masked off before comparing.
  for (int i = 0; i < w * h; ++i) ASSERT_EQ(back[i], pixels[i] & 0xFFFFFF) << i;
  fs::remove(path);

  // A chart with a few hundred rare smoothed colours: its own colours stay exact.
  {
    const int tall = 200;
    std::vector<uint32_t> picture(std::size_t(w) * tall);
    for (int i = 0; i < w * tall; ++i) picture[std::size_t(i)] = colours[(i * 7 + i / w) % 5];
    // Puts 300 different colours on every 23rd pixel, the last at 299 * 23 = 6877, inside the 7400
    // pixels. With the five main colours that is more than the 256 a GIF colour table holds, so
    // some must be approximated.
    for (int i = 0; i < 300; ++i)
      picture[std::size_t(i * 23)] = 0xFF000000u | (uint32_t(i) * 0x010101u + 0x10000u);
    ASSERT_TRUE(SaveRgbAsGif(picture.data(), w, tall, w, path));
    const auto kept = ReadGif(path, rw, rh);
    ASSERT_EQ(kept.size(), picture.size());
    for (int i = 0; i < w * tall; ++i) {
      // Skips the 300 replaced pixels, which may be approximated; all others must match exactly.
      if (i % 23 != 0 || i / 23 >= 300) {
        ASSERT_EQ(kept[i], picture[i] & 0xFFFFFF) << i;
      }
    }
    fs::remove(path);
  }

  // More than 256 colours: every pixel lands near its colour.
  std::vector<uint32_t> ramp(300 * 2);
  // Both rows hold the same 300 colours. For high i the product runs past 24 bits, but the excess
  // vanishes in the alpha byte, which is already full.
  for (int i = 0; i < 600; ++i) ramp[i] = 0xFF000000u | uint32_t(i % 300) * 0x010203u;
  ASSERT_TRUE(SaveRgbAsGif(ramp.data(), 300, 2, 300, path));
  const auto approx = ReadGif(path, rw, rh);
  ASSERT_EQ(approx.size(), 600u);
  // Each channel is compared by itself and may be off by at most 26 of 255.
  for (int i = 0; i < 600; ++i)
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(int((approx[i] >> shift) & 0xFF) - int((ramp[i] >> shift) & 0xFF)), 26);
  fs::remove(path);

  // A folder that does not exist and missing pixels are both reported by returning false.
  EXPECT_FALSE(SaveRgbAsGif(pixels.data(), w, h, w, "/nonexistent/x.gif"));
  EXPECT_FALSE(SaveRgbAsGif(nullptr, w, h, w, path));
}

// A picture saved as a GIF leaves the user's other files alone: "<name>.tmp" beside it keeps its
// bytes, and a symbolic link under the name keeps pointing at the picture it names.
TEST(GifWriter, LeavesTheFilesBesideItAndItsLinkAlone) {
  const std::vector<uint32_t> pixels(8 * 4, 0xFF00FF00u);
  TempDir tmp;
  tmp.Write("chart.gif.tmp", "my own notes");
  ASSERT_TRUE(SaveRgbAsGif(pixels.data(), 8, 4, 8, tmp.File("chart.gif")));
  EXPECT_EQ(tmp.Read("chart.gif.tmp"), "my own notes");
  int rw = 0, rh = 0;
  // 8 * 4 pixels make 32, while a file that cannot be decoded would give 0.
  EXPECT_EQ(ReadGif(tmp.File("chart.gif"), rw, rh).size(), 32u);

  fs::create_directories(tmp.File("pictures"));
  // The target is relative to the link's own folder and does not exist yet, so the save must
  // create the picture through the link rather than replace the link.
  fs::create_symlink("pictures/latest.gif", tmp.File("link.gif"));
  ASSERT_TRUE(SaveRgbAsGif(pixels.data(), 8, 4, 8, tmp.File("link.gif")));
  EXPECT_TRUE(fs::is_symlink(tmp.File("link.gif")));
  EXPECT_EQ(ReadGif(tmp.File("pictures/latest.gif"), rw, rh).size(), 32u);
  // The four entries are chart.gif.tmp, chart.gif, pictures and link.gif. The iterator does not
  // descend into pictures, so a working file left in the top folder would make five.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), {}), 4);  // nothing left over
}

}  // namespace vx
