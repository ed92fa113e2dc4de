// The printed table of set-ups at the paper sizes and resolutions it is printed at: no text box
// crosses another or leaves the page, every text fits its box, and every row and every line of
// what the rows do not cover is printed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "portfolio/ScanPrintLayout.h"

namespace vx {

namespace {

// A monospace font of the point size at the resolution: its advance is 0.6 of the size, its line
// 1.13 of it, as Courier's.
struct Mono {
  int CharW, LineH;
  Mono(double Points, int Dpi)
      : CharW(int(Points * 0.6 * Dpi / 72)), LineH(int(Points * 1.13 * Dpi / 72)) {}
  int operator()(const std::string& s) const { return int(s.size()) * CharW; }
};

}  // namespace

TEST(ScanPrint, TextBoxesNeverOverlapAndEveryTextFits) {
  struct Paper {
    const char* Name;
    double WidthIn, HeightIn;
  } papers[] = {
      {"A4", 210 / 25.4, 297 / 25.4},
      {"Letter", 8.5, 11},
      {"A4 across", 297 / 25.4, 210 / 25.4},
      {"A6", 105 / 25.4, 148 / 25.4},
  };
  std::vector<TScanRow> rows;
  for (int i = 0; i < 540; ++i)
    rows.push_back(
        {i % 7 ? "S&P 500" : "A chart with a rather long name of its own " + std::to_string(i),
         i % 3 ? "NR 4" : "10/2/2019", i % 2 ? "Range" : "Trend", "2,827.95", "2,811.40"});
  const std::vector<std::string> coverage = {
      "The scan was stopped after 136 of 403 charts.",
      "S&P 500: 1 line of /home/u/vx/data/DAMAGED could not be read and was left out (line "
      "5102)."};
  for (const int dpi : {1200, 300}) {
    for (const Paper& paper : papers) {
      SCOPED_TRACE(std::string(paper.Name) + " at " + std::to_string(dpi));
      const Mono font(12, dpi);
      TScanPrintInput in;
      in.PageWidth = int((paper.WidthIn - 1) * dpi);  // half an inch of margin each side
      in.PageHeight = int((paper.HeightIn - 1) * dpi);
      in.LineHeight = font.LineH + font.LineH / 4;
      in.Padding = font.CharW / 2;
      in.Scale = dpi / 96.0;
      in.Printed = "17/04/2020 15:32";
      in.Title = "Table of Set-Ups - Portfolio - [S&P 500 Stocks] 4/17/2020";
      in.Rows = rows;
      in.Coverage = coverage;
      const TScanPrint print = LayoutScanPrint(in, font);
      ASSERT_FALSE(print.Pages.empty());
      const std::string pages = std::to_string(print.Pages.size());
      int rowsPrinted = 0;
      std::string told;
      for (size_t p = 0; p < print.Pages.size(); ++p) {
        const auto& texts = print.Pages[p].Texts;
        bool numbered = false;
        for (size_t i = 0; i < texts.size(); ++i) {
          const TPrintBox& a = texts[i];
          EXPECT_TRUE(a.X >= 0 && a.Y >= 0 && a.X + a.W <= in.PageWidth &&
                      a.Y + a.H <= in.PageHeight)
              << a.Text;
          EXPECT_LE(font(a.Text), a.W) << a.Text;
          for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(BoxesOverlap(a, texts[j])) << a.Text << " | " << texts[j].Text;
          numbered |= a.Text == "page " + std::to_string(p + 1) + "/" + pages;
          if (a.Align == TPrintAlign::Left && a.W == in.PageWidth)
            told += (told.empty() ? "" : " ") + a.Text;
        }
        EXPECT_TRUE(numbered) << p;
        rowsPrinted += int(print.Pages[p].Cells.size()) / kScanColumns - 1;  // less the headings
        for (const char* heading : {"Category", "High/Buy Ref.", "Low/Sell Ref."}) {
          if (!print.Fits) break;
          EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const TPrintBox& b) {
            return b.Text == heading;
          })) << heading;
        }
      }
      EXPECT_EQ(rowsPrinted, 540);
      EXPECT_EQ(told, coverage[0] + " " + coverage[1]);
    }
  }
}

// The date, the title and the page number share the top line where they fit side by side; a
// title that would touch either gets a line of its own.
TEST(ScanPrint, ATitleWithoutRoomGetsALineOfItsOwn) {
  const Mono font(12, 1200);
  const std::string title = "Table of Set-Ups - Portfolio - [Demo] 4/17/2020";
  struct Case {
    const char* Paper;
    double WidthIn;
    bool Alone;
  } cases[] = {{"A4 across", 10.69, false}, {"A4", 7.27, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Paper);
    TScanPrintInput in;
    in.PageWidth = int(c.WidthIn * 1200);
    in.PageHeight = 7 * 1200;
    in.LineHeight = font.LineH;
    in.Scale = 12.5;
    in.Printed = "17/04/2020 15:32";
    in.Title = title;
    const TScanPrintPage page = LayoutScanPrint(in, font).Pages.at(0);
    ASSERT_GE(page.Texts.size(), 3u);
    EXPECT_EQ(page.Texts[0].Text, in.Printed);
    EXPECT_EQ(page.Texts[1].Text, "page 1/1");
    EXPECT_EQ(page.Texts[2].Text, title);
    EXPECT_EQ(page.Texts[2].Y, c.Alone ? in.LineHeight : 0);
  }
}

}  // namespace vx
