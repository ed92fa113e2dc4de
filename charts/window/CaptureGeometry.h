// The picture a chart window is captured into: the client area with a caption band of the
// system's caption height above it and a 15-pixel footer band below; the question asked before;
// the ".gif" name rule of the save; and where the picture goes when it is printed on one page.
#pragma once

#include <string>

namespace vx {

constexpr int kCaptureFooterHeight = 15;

struct TCaptureRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TCaptureRect&) const = default;
};

struct TCaptureGeometry {
  int Width = 0, Height = 0;  // the picture: W x (H + c + 15)
  // Maximised: the client area goes below a band left for a drawn caption. Otherwise the
  // window's own caption bar is taken in above the client area.
  TCaptureRect Source;  // in client coordinates (the caption bar above the client has y < 0)
  TCaptureRect Dest;    // in the picture
  int FooterTop = 0;    // H + c
  int CaptionLine = 0;  // y of the line under a drawn caption (maximised only)
};

TCaptureGeometry CaptureGeometry(int clientWidth, int clientHeight, int captionHeight,
                                 bool maximized);

// "Window size is 600 x 433. Do you want to proceed with capture?"
std::string CaptureQuestion(int width, int height);

// A name whose extension is "gif" in any case is kept; any other gets ".gif" in place of its
// extension (or after the name when it has none).
bool HasGifExtension(const std::string& path);
std::string WithGifExtension(const std::string& path);
// "week.png is not valid. File extension changed to \".gif\"" (the name without its folder).
std::string GifExtensionMessage(const std::string& path);

// Where a picture of W x H goes on a page: scaled by the largest whole factor that fits, centred
// across, a third of the free height down. A picture larger than the page is scaled down by a
// real factor to fit it (keeping its proportions) and placed the same way.
struct TCapturePlacement {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const TCapturePlacement&) const = default;
};
TCapturePlacement CapturePrintPlacement(int pageWidth, int pageHeight, int width, int height);

}  // namespace vx
