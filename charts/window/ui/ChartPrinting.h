// The chart window on paper and in a picture: every visible pane redrawn at the printer's
// resolution into its place on the page, and the window as shown captured with a caption band
// and a footer, saved as a GIF file or printed on one page.
#pragma once

#include <string>

class QImage;
class QPagedPaintDevice;

namespace vx {

class IPrinterClip;
class TCanvas;
class TChartChildWindow;

class TChartPrinting {
 public:
  explicit TChartPrinting(TChartChildWindow& w) : w_(w) {}

  // Prints the window into the page rectangle (printer pixels) of the printer the caller chose;
  // false when the printer cannot be painted on.
  bool PrintChart(QPagedPaintDevice& printer, int left, int top, int right, int bottom);
  // The printed page on any canvas: the panes at their places, the plot frame, the top line,
  // the bottom line and the last bar's values.
  void PaintPrintedChart(TCanvas& canvas, IPrinterClip& clip, int left, int top, int right,
                         int bottom);
  // The capture command: the question, then the picture saved as a GIF file or printed on one
  // page of the program's printer (after its print dialog).
  void CaptureAsGif();
  // The window as the capture takes it: caption band, client area, footer band, black frame.
  QImage CapturePicture();
  // The capture's question: 1 "&Capture", 0 "&Print", -1 cancelled.
  static int AskSnapshotSetup(const std::string& question);

 private:
  TChartChildWindow& w_;
};

}  // namespace vx
