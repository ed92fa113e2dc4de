// The printer's canvas drawn into a picture: rectangles cover the same pixels as on the panes,
// texts stand by their top-left corner, the clip keeps drawing inside its rectangle, and the
// device's resolution is the canvas's.
#include "platform/canvas/PainterCanvas.h"

#include <gtest/gtest.h>

#include "platform/canvas/GdiCanvas.h"

namespace vx {

using namespace vx;

namespace {

QImage Blank(int w, int h, int dpi = 96) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  img.setDotsPerMeterY(img.dotsPerMeterX());
  return img;
}

TColor At(const QImage& img, int x, int y) { return ColorOfRgb(img.pixel(x, y)); }

TEST(PainterCanvas, RectanglesLinesAndClip) {
  QImage img = Blank(40, 40);
  {
    QPainter p(&img);
    PainterCanvas c(p);
    c.Pen.Color = clRed;
    c.Brush.Color = clBlue;
    c.Rectangle(2, 3, 8, 7);  // columns 2..7, rows 3..6
    c.SetPrinterClip(10, 10, 20, 20);
    c.Brush.Color = clGreen;
    c.FillRect(0, 0, 40, 40);
    c.RemovePrinterClip();
    c.Pen.Color = clBlack;
    c.MoveTo(30, 2);
    c.LineTo(30, 30);
    EXPECT_EQ(c.PenY(), 30);
  }
  EXPECT_EQ(At(img, 2, 3), clRed);
  EXPECT_EQ(At(img, 7, 6), clRed);
  EXPECT_EQ(At(img, 4, 4), clBlue);
  EXPECT_EQ(At(img, 8, 4), clWhite);
  EXPECT_EQ(At(img, 4, 7), clWhite);
  // Filled inside the clip only.
  EXPECT_EQ(At(img, 10, 10), clGreen);
  EXPECT_EQ(At(img, 19, 19), clGreen);
  EXPECT_EQ(At(img, 20, 15), clWhite);
  EXPECT_EQ(At(img, 9, 15), clWhite);
  EXPECT_EQ(At(img, 30, 15), clBlack);
}

TEST(PainterCanvas, TextAndResolution) {
  QImage img = Blank(200, 60, 300);
  QPainter p(&img);
  PainterCanvas c(p);
  EXPECT_EQ(c.PixelsPerInchX(), 300);
  EXPECT_EQ(c.Width(), 200);
  c.Font.Size = 8;
  // 8 points at 300 dpi are about 33 pixels: taller than the same font at 96 dpi.
  EXPECT_GT(c.TextHeight("X"), 25);
  const int w = c.TextWidth("XX");
  EXPECT_GT(w, c.TextWidth("X"));
  c.Brush.Color = clYellow;
  c.TextOut(10, 5, "XX");
  p.end();
  // An opaque background behind the text cell, from its top-left corner.
  EXPECT_EQ(At(img, 10, 5), clYellow);
  EXPECT_EQ(At(img, 9, 5), clWhite);
  EXPECT_EQ(c.Pixel(10, 5), -1);
}

}  // namespace

}  // namespace vx
