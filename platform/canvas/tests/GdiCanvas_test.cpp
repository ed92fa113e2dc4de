/*
 * Checks GdiCanvas pixel by pixel. Each test wraps a fresh white QImage from Blank in a canvas,
 * sets the public Pen, Brush and Font members, draws, and then reads the result through Pixel,
 * CountNot or a comparison of whole images. CountNot over the full picture against CountNot over
 * one rectangle shows that nothing was drawn outside it. Further tests cover resolution and text
 * measuring, the list of touched rectangles, and the stack that saves pens and brushes.
 */
#include "platform/canvas/GdiCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vx {

using namespace vx;

namespace {

QImage Blank(int w, int h, int dotsPerMeter = 3780) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(dotsPerMeter);
  img.setDotsPerMeterY(dotsPerMeter);
  return img;
}

// Counts pixels that differ from c in columns l..r-1 and rows t..b-1. A negative r or b stands for
// the image's own edge, so the short call covers the whole picture.
int CountNot(const QImage& img, TColor c, int l = 0, int t = 0, int r = -1, int b = -1) {
  if (r < 0) r = img.width();
  if (b < 0) b = img.height();
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      if (ColorOfRgb(img.pixel(x, y)) != c) ++n;
  return n;
}

}  // namespace

TEST(GdiCanvas, LineLeavesItsEndPixelUnset) {
  struct Case {
    int x0, y0, x1, y1, pixels;
  };
  // Right, down, leftwards, diagonal, and a line of no length. A line sets as many pixels as its
  // longer side has steps: (2,5) to (12,5) gives 10, and (4,4) to itself gives none.
  for (Case k : {Case{2, 5, 12, 5, 10}, Case{3, 1, 3, 9, 8}, Case{12, 5, 2, 5, 10},
                 Case{0, 0, 5, 5, 5}, Case{4, 4, 4, 4, 0}}) {
    QImage img = Blank(20, 20);
    GdiCanvas c(img);
    c.MoveTo(k.x0, k.y0);
    c.LineTo(k.x1, k.y1);
    EXPECT_EQ(CountNot(img, clWhite), k.pixels) << k.x0 << "," << k.y0 << "->" << k.x1;
    EXPECT_EQ(c.Pixel(k.x1, k.y1), clWhite);
    // With no length the start is also the end, which has just been checked to be white.
    if (k.pixels) {
      EXPECT_EQ(c.Pixel(k.x0, k.y0), clBlack);
    }
    // The pen still moves to the end point although that pixel stays unset, so the next LineTo
    // begins there and sets it.
    EXPECT_EQ(c.PenX(), k.x1);
    EXPECT_EQ(c.PenY(), k.y1);
  }
}

// A polyline sets what a LineTo to each point in turn sets, in every pen style and raster mode:
// steps on down one column, back up it, beside and far off the picture, and the pattern going
// on into the next line the same.
TEST(GdiCanvas, PolylinesSetWhatLinesToEachPointSet) {
  std::vector<int> xs, ys;
  // A fixed seed and wrapping unsigned arithmetic give the same points on every run, so a failure
  // can be repeated.
  std::uint32_t seed = 3;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    xs.push_back(i / 7);  // seven points a column
    // The remainder 0..139 less 20 gives rows -20..119, on a picture whose rows are 0..99.
    const int r = int(seed >> 16) % 140 - 20;  // rows above and below the picture too
    // The far points also include the first one, since 0 % 97 is 0: the drawing starts at row
    // 200000.
    ys.push_back(i % 97 == 0 ? 200000 : i % 89 == 0 ? -150000 : r);
  }
  for (TPenStyle style : {TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot, TPenStyle::DashDot})
    for (TPenMode mode : {TPenMode::Copy, TPenMode::Xor}) {
      // Draws the same points either in one PolylineTo call or one LineTo at a time. Point 0 is
      // taken by MoveTo, so both ways go on from index 1.
      auto draw = [&](bool polyline) {
        QImage img = Blank(460, 100);
        GdiCanvas c(img);
        c.Pen = TPen{clBlue, 1, style, mode};
        c.MoveTo(xs[0], ys[0]);
        if (polyline)
          c.PolylineTo(xs.data() + 1, ys.data() + 1, int(xs.size()) - 1);
        else
          for (std::size_t i = 1; i < xs.size(); ++i) c.LineTo(xs[i], ys[i]);
        // One more line after the points makes a difference in the final pen position or in the
        // dash phase visible. The points end at column 2999 / 7 = 428, so this line lies to the
        // right of them.
        c.LineTo(459, 50);
        // The deep copy lives on after img, which ends with the lambda.
        return c.Image().copy();
      };
      EXPECT_EQ(draw(true), draw(false)) << int(style) << " " << int(mode);
    }
}

TEST(GdiCanvas, RectangleStopsOnePixelShortRightAndBottom) {
  QImage img = Blank(20, 20);
  GdiCanvas c(img);
  c.Pen.Color = clRed;
  c.Brush.Color = clBlue;
  c.Rectangle(2, 3, 8, 7);  // columns 2..7, rows 3..6
  // Outline and filling together: 6 columns by 4 rows, 24 pixels.
  EXPECT_EQ(CountNot(img, clWhite), 6 * 4);
  for (int x = 2; x <= 7; ++x) {
    EXPECT_EQ(c.Pixel(x, 3), clRed);
    EXPECT_EQ(c.Pixel(x, 6), clRed);
  }
  for (int y = 3; y <= 6; ++y) {
    EXPECT_EQ(c.Pixel(2, y), clRed);
    EXPECT_EQ(c.Pixel(7, y), clRed);
  }
  EXPECT_EQ(c.Pixel(4, 4), clBlue);
  EXPECT_EQ(c.Pixel(8, 4), clWhite);
  EXPECT_EQ(c.Pixel(4, 7), clWhite);

  QImage img2 = Blank(20, 20);
  GdiCanvas c2(img2);
  c2.Brush.Color = clBlue;
  // Columns 1..3 and rows 1..2, the same half-open bounds as Rectangle.
  c2.FillRect(1, 1, 4, 3);
  EXPECT_EQ(CountNot(img2, clWhite), 3 * 2);
  // A clear brush fills nothing, so the count must stay at 6.
  c2.Brush.Style = TBrushStyle::Clear;
  c2.FillRect(10, 10, 15, 15);
  EXPECT_EQ(CountNot(img2, clWhite), 3 * 2);
}

// Xor, Not and NotXor are each their own inverse: (d ^ p) ^ p is d again. Two equal passes
// therefore hit every pixel an even number of times, even where the lines and the rectangle cross.
TEST(GdiCanvas, RasterModesUndoThemselvesWhenDrawnTwice) {
  for (TPenMode mode : {TPenMode::Xor, TPenMode::Not, TPenMode::NotXor}) {
    QImage img = Blank(30, 30);
    GdiCanvas c(img);
    c.Brush.Color = 0x336699;
    c.FillRect(5, 5, 25, 25);
    const QImage before = img.copy();
    c.Pen.Color = clGray;
    c.Pen.Mode = mode;
    c.Brush.Style = TBrushStyle::Clear;
    for (int pass = 0; pass < 2; ++pass) {
      c.MoveTo(0, 15);
      c.LineTo(30, 15);
      c.MoveTo(15, 0);
      c.LineTo(22, 29);
      c.Rectangle(3, 3, 20, 20);
      // Without this check a mode that drew nothing would pass too.
      if (pass == 0) {
        EXPECT_NE(img, before);
      }
    }
    EXPECT_EQ(img, before) << static_cast<int>(mode);
  }
  QImage img = Blank(4, 4);
  GdiCanvas c(img);
  c.Pen.Mode = TPenMode::Xor;
  c.Pen.Color = clGray;
  c.MoveTo(0, 0);
  c.LineTo(2, 0);
  // White under xor with gray leaves 0x7F7F7F. Gray has three equal channels, so the byte order
  // plays no part.
  EXPECT_EQ(c.Pixel(0, 0), 0xFFFFFF ^ 0x808080);
  // Not inverts what is on the picture and ignores the pen's colour: gray is still set, yet white
  // turns black.
  c.Pen.Mode = TPenMode::Not;
  c.MoveTo(0, 1);
  c.LineTo(1, 1);
  EXPECT_EQ(c.Pixel(0, 1), clBlack);
}

TEST(GdiCanvas, StyledAndWidePens) {
  QImage img = Blank(60, 10);
  GdiCanvas c(img);
  c.Pen.Style = TPenStyle::Dot;
  c.MoveTo(0, 2);
  c.LineTo(60, 2);
  const int dotted = CountNot(img, clWhite);
  // The bounds ask for roughly half of the 60 columns, without fixing the exact dot pattern.
  EXPECT_GT(dotted, 20);
  EXPECT_LT(dotted, 40);
  c.Pen.Style = TPenStyle::Clear;
  c.MoveTo(0, 4);
  c.LineTo(60, 4);
  // A clear pen adds nothing to the dotted line's count.
  EXPECT_EQ(CountNot(img, clWhite), dotted);

  // A width-2 vertical line covers two columns and both ends.
  QImage w = Blank(20, 20);
  GdiCanvas cw(w);
  cw.Pen.Width = 2;
  cw.MoveTo(10, 5);
  cw.LineTo(10, 12);
  EXPECT_EQ(cw.Pixel(10, 12), clBlack);
  // Equal counts mean that only columns 9 and 10 were touched.
  EXPECT_EQ(CountNot(w, clWhite, 0, 0, 20, 20), CountNot(w, clWhite, 9, 0, 11, 20));
  // Rows 5 to 12 are 8 rows, because a wide line includes its end, unlike a line of width 1.
  EXPECT_GE(CountNot(w, clWhite), 2 * 8);
}

TEST(GdiCanvas, TextIsPlacedByItsTopLeftCornerWithOpaqueOrClearBackground) {
  QImage img = Blank(200, 60);
  GdiCanvas c(img);
  c.Font.Size = 12;
  c.Brush.Style = TBrushStyle::Clear;
  const std::string text = "H8H8";
  const int w = c.TextWidth(text), h = c.TextHeight(text);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  c.TextOut(20, 10, text);
  EXPECT_GT(CountNot(img, clWhite), 0);
  // All the ink lies inside the cell that TextWidth and TextHeight measured.
  EXPECT_EQ(CountNot(img, clWhite), CountNot(img, clWhite, 20, 10, 20 + w, 10 + h));

  QImage img2 = Blank(200, 60);
  GdiCanvas c2(img2);
  c2.Font.Size = 12;
  c2.Font.Color = clWhite;
  c2.Brush.Color = clNavy;
  c2.TextOut(20, 10, text);
  EXPECT_EQ(c2.Pixel(20, 10), clNavy);  // the cell's corner is background
  EXPECT_EQ(c2.Pixel(19, 10), clWhite);
  // The cell measured on the first canvas holds here too, as font size and resolution are the
  // same.
  EXPECT_EQ(CountNot(img2, clWhite), CountNot(img2, clWhite, 20, 10, 20 + w, 10 + h));
}

TEST(GdiCanvas, ResolutionAndScaledPixels) {
  // 23622 dots per metre times 0.0254 is 599.999, read as 600.
  QImage screen = Blank(10, 10, 3780), print = Blank(10, 10, 23622);
  GdiCanvas s(screen), p(print);
  EXPECT_EQ(s.PixelsPerInchX(), 96);
  EXPECT_EQ(p.PixelsPerInchX(), 600);
  RenderContext ctx;
  ctx.DpiX = 600;
  ctx.ScreenDpiX = 96;
  EXPECT_EQ(ScaledPixels(ctx, 1), 6);   // 6.25
  EXPECT_EQ(ScaledPixels(ctx, 2), 12);  // 12.5, half to even
  EXPECT_EQ(ScaledPixels(ctx, 3), 19);  // 18.75
  ctx.DpiX = 96;
  EXPECT_EQ(ScaledPixels(ctx, 3), 3);
  // Text grows with the resolution of the target.
  p.Font.Size = 10;
  s.Font.Size = 10;
  // The resolutions differ by a factor of 6.25; asking for more than 4 leaves room for rounding to
  // whole pixels.
  EXPECT_GT(p.TextHeight("X"), 4 * s.TextHeight("X"));
  // A font changed between calls is measured in its new form.
  const int h10 = s.TextHeight("X"), w10 = s.TextWidth("XXXX");
  // Only the public Font member changes here, with no call to announce it, so measurements must
  // follow the member's present value.
  s.Font.Size = 20;
  EXPECT_GT(s.TextHeight("X"), h10);
  s.Font.Size = 10;
  s.Font.Bold = true;
  EXPECT_NE(s.TextWidth("XXXX"), w10);
}

// What an overlay drew can be taken back by copying the touched rectangles from the picture
// under it: every pixel a drawing call changed lies in one of them.
TEST(GdiCanvas, TouchedRectanglesCoverEveryChangedPixel) {
  struct Case {
    const char* name;
    std::function<void(GdiCanvas&)> draw;
  };
  const Case cases[] = {
      {"thin slanted line", [](GdiCanvas& c) { c.MoveTo(3, 70); c.LineTo(90, 4); }},
      {"wide slanted line",
       [](GdiCanvas& c) {
         c.Pen.Width = 7;
         c.MoveTo(10, 10);
         c.LineTo(80, 60);
       }},
      {"wide straight line",
       [](GdiCanvas& c) {
         c.Pen.Width = 4;
         c.MoveTo(20, 30);
         c.LineTo(20, 75);
       }},
      {"dotted xor lines crossing",
       [](GdiCanvas& c) {
         c.Pen = TPen{clGray, 1, TPenStyle::Dot, TPenMode::Xor};
         c.MoveTo(0, 40);
         c.LineTo(100, 40);
         c.MoveTo(50, 0);
         c.LineTo(50, 80);
       }},
      {"rectangle with a solid brush",
       [](GdiCanvas& c) {
         c.Brush.Color = clRed;
         c.Rectangle(60, 50, 95, 78);
       }},
      {"text with an opaque background",
       [](GdiCanvas& c) {
         c.Font.Size = 14;
         c.Font.Italic = true;
         c.Brush.Color = clYellow;
         c.TextOut(30, 20, "Wgjy 1234.50");
       }},
      {"pixels and a line beside the image",
       [](GdiCanvas& c) {
         c.SetPixel(99, 79, clRed);
         c.SetPixel(0, 0, clRed);
         // Runs wholly at negative columns, so only the two corner pixels may change.
         c.MoveTo(-50, -20);
         c.LineTo(-5, 200);
       }},
  };
  for (const Case& k : cases) {
    const QImage before = Blank(100, 80);
    QImage img = before.copy();
    TTouchedRects touched;
    GdiCanvas c(img);
    c.TrackTouched(&touched);
    k.draw(c);
    c.Image();  // ends a text in progress
    int changed = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        // The rectangles may cover more than was changed, but never less.
        if (img.pixel(x, y) == before.pixel(x, y)) continue;
        ++changed;
        bool covered = false;
        for (const QRect& r : touched.Rects()) covered = covered || r.contains(x, y);
        EXPECT_TRUE(covered) << k.name << " at " << x << "," << y;
      }
    EXPECT_GT(changed, 0) << k.name;
    // Rectangles stay within the image, so they can be copied back as they are.
    for (const QRect& r : touched.Rects()) EXPECT_TRUE(img.rect().contains(r)) << k.name;
  }
  // Past its limit of rectangles the list folds into their bounding rectangle.
  TTouchedRects many;
  // Single pixels on a slope, none touching another. The last is at column 96, row 32, hence
  // bounds of 97 by 33.
  for (int i = 0; i < 33; ++i) many.Add(QRect(i * 3, i, 1, 1));
  ASSERT_EQ(many.Rects().size(), 1u);
  EXPECT_EQ(many.Rects()[0], QRect(0, 0, 97, 33));
}

TEST(GdiCanvas, PenStackRestoresInReverseOrder) {
  QImage img = Blank(2, 2);
  GdiCanvas c(img);
  PenBrushStack st;
  c.Pen.Color = clRed;
  st.PushPen(c);
  c.Pen.Color = clBlue;
  c.Pen.Width = 3;
  st.PushPen(c);
  // Resets the pen so that the pops, not leftover values, must bring back colour and width.
  c.Pen = TPen{};
  st.PopPen(c);
  EXPECT_EQ(c.Pen.Color, clBlue);
  EXPECT_EQ(c.Pen.Width, 3);
  st.PopPen(c);
  EXPECT_EQ(c.Pen.Color, clRed);
  EXPECT_TRUE(st.Empty());
  c.Brush.Color = clYellow;
  st.PushBrush(c);
  c.Brush.Style = TBrushStyle::Clear;
  st.PopBrush(c);
  EXPECT_EQ(c.Brush.Style, TBrushStyle::Solid);
}

}  // namespace vx
