/*
 * Works out the rectangles for capturing a chart window, the texts and file name around saving the
 * picture, and its place on a printed page. Nothing is drawn or written here: each result is
 * computed from the arguments alone.
 */
#include "charts/window/CaptureGeometry.h"

#include <algorithm>
#include <filesystem>

#include "platform/fs/PathCase.h"

namespace vx {

TCaptureGeometry CaptureGeometry(int clientWidth, int clientHeight, int captionHeight,
                                 bool maximized) {
  const int w = std::max(clientWidth, 0), h = std::max(clientHeight, 0);
  const int c = std::max(captionHeight, 0);
  TCaptureGeometry g;
  g.Width = w;
  g.Height = h + c + kCaptureFooterHeight;
  if (maximized) {
    g.Source = {0, 0, w, h};
    g.Dest = {0, c, w, h + c};
    g.CaptionLine = c;
  } else {
    // The source starts c rows above the client area: with a caption of 20 and a client height of
    // 400 it runs from -20 to 400, the same 420 rows as Dest.
    g.Source = {0, -c, w, h};
    g.Dest = {0, 0, w, h + c};
  }
  g.FooterTop = h + c;
  return g;
}

std::string CaptureQuestion(int width, int height) {
  return "Window size is " + std::to_string(width) + " x " + std::to_string(height) +
         ". Do you want to proceed with capture?";
}

bool HasGifExtension(const std::string& path) {
  return SameTextAscii(std::filesystem::path(path).extension().string(), ".gif");
}

std::string WithGifExtension(const std::string& path) {
  if (HasGifExtension(path)) return path;
  return std::filesystem::path(path).replace_extension(".gif").string();
}

std::string GifExtensionMessage(const std::string& path) {
  return std::filesystem::path(path).filename().string() +
         " is not valid. File extension changed to \".gif\"";
}

TCapturePlacement CapturePrintPlacement(int pageWidth, int pageHeight, int width, int height) {
  TCapturePlacement p;
  if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return p;
  // Whole-number division rounds down: a 300 x 200 picture on a 1000 x 800 page gives min(3, 4) =
  // 3, so 900 x 600 at X 50, Y 66.
  const int k = std::min(pageWidth / width, pageHeight / height);
  if (k >= 1) {
    p.Width = k * width;
    p.Height = k * height;
  } else {
    // Larger than the page: the largest real factor that fits, proportions kept (in whole
    // numbers, so the limiting side fills the page exactly).
    const long long pw = pageWidth, ph = pageHeight, w = width, h = height;
    // Compares the two page-to-picture ratios by cross-multiplying, in long long so the products
    // fit. A 2000 x 1000 picture on a 1000 x 800 page is limited by its width and becomes 1000 x
    // 500.
    if (pw * h <= ph * w) {
      p.Width = pageWidth;
      p.Height = static_cast<int>(std::max(1LL, h * pw / w));
    } else {
      p.Height = pageHeight;
      p.Width = static_cast<int>(std::max(1LL, w * ph / h));
    }
  }
  p.X = (pageWidth - p.Width) / 2;
  p.Y = (pageHeight - p.Height) / 3;
  return p;
}

}  // namespace vx
