// The base of every chart pane: a widget that renders its contents off screen into an image,
// shows the last image, and draws overlay state (cross-hair, hot bar, rubber band, drag
// feedback) on top of it, so hiding an overlay shows the content image again. The contents are
// rendered only when they change; the overlays are drawn over a kept copy of them, and before
// they are drawn again only the rectangles they touched are copied back from the contents. The scale
// interface maps values and x values to the pixels of the screen or of the pane's page
// rectangle while a print renders it.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/canvas/GdiCanvas.h"
#include "objects/view/ScaleInterface.h"

namespace vx {

class TVxChartBox;

class TVxGraphBox : public QWidget, public TScaleInterface {
 public:
  explicit TVxGraphBox(QWidget* parent = nullptr);
  ~TVxGraphBox() override;

  void SetChartBox(TVxChartBox* box) { chartBox_ = box; }
  TVxChartBox* ChartBox() const { return chartBox_; }

  // The pane's place on the page; a printing render context uses it as the plot rectangle.
  void SetPrintRect(int left, int top, int right, int bottom);
  const QRect& PrintRect() const { return printRect_; }
  // A context for printing this pane on canvas at its print rectangle.
  RenderContext PrintContext(TCanvas& canvas) const;
  // Printing: the contents alone (the paper is the background) at the print rectangle, with the
  // pane's font, its foreground pen and a clear brush, as a screen render starts them.
  void PrintContents(TCanvas& canvas);

  PlotGeometry Geometry() const override;

  // While it lives, the pane's scale answers its print rectangle on the canvas, as while the pane
  // prints itself: what the columns beside a printed pane draw at the pane's rows (the objects'
  // price labels) lands at the pane's rows on the page.
  class TPrintScope {
   public:
    TPrintScope(TVxGraphBox& box, TCanvas& canvas);
    ~TPrintScope();
    TPrintScope(const TPrintScope&) = delete;
    TPrintScope& operator=(const TPrintScope&) = delete;

   private:
    TVxGraphBox& box_;
    RenderContext ctx_;
    const RenderContext* saved_;
  };

  // Background, then contents, into the context's plot rectangle.
  void Render(RenderContext& ctx);
  virtual void PaintBackground(RenderContext& ctx);
  virtual void PaintContents(RenderContext&) {}
  // Overlay state drawn over the content image on screen.
  virtual void PaintOverlays(TCanvas&) {}

  // Renders the content image at the control's size when the scale allows it (CanPaint);
  // otherwise the last picture stays (filled with the background after a resize).
  void RenderContent();
  // Both spans non-zero.
  virtual bool CanPaint() const { return ValueSpan() != 0 && XSpan() != 0; }
  // The contents must be rendered again at the next paint; the widget is updated.
  void InvalidateContent();
  // The height of a text as the pane's canvas draws it in the pane's font.
  int CanvasTextHeight(const std::string& text) const;
  const QImage& ContentImage() const { return content_; }
  // What the screen shows: the content image with the overlays drawn over it. The image is the
  // pane's own and changes with the next call.
  const QImage& ShownImage();
  // The overlays changed: before the next repaint (once however often this is called meanwhile)
  // they are drawn again, and the widget repaints only the rectangles they left and those they
  // cover (the whole widget while the contents wait for a render).
  void UpdateOverlays();

  // Guarded drawing through the scale: a point whose column lies more than 32000 pixels out or
  // whose conversion fails is skipped (a polyline then continues from the last drawn point).
  void PlotPixel(TCanvas& canvas, double x, double y);
  bool MoveToValue(TCanvas& canvas, double x, double y);
  bool LineToValue(TCanvas& canvas, double x, double y);
  // A line through the points (x value, value) in their order, as MoveToValue at the first point
  // with a pixel and LineToValue at the others draw it, with the scale read once. A solid copying
  // pen draws, of the points that fall in one pixel column, only the first, the lowest, the
  // highest and the last: the other lines lie within theirs.
  void LineThroughValues(TCanvas& canvas, const double* xs, const double* ys, int count);
  // Strokes from value 0 as IAnalysisPane::StrokesFromZero draws them; with a thin solid pen,
  // what each pixel column ends up showing is drawn once.
  void StrokesFromZero(TCanvas& canvas, const double* xs, const double* vs, const uint8_t* ups,
                       int count, TColor upColor, TColor downColor);
  // MoveToValue and LineToValue with the scale read once for many points.
  static bool MoveToValue(TCanvas& canvas, const TPixelMap& map, double x, double y);
  static bool LineToValue(TCanvas& canvas, const TPixelMap& map, double x, double y);
  // The pixel of (x value, value) as PointOf gives it.
  static std::optional<std::pair<int, int>> PointOf(const TPixelMap& map, double x, double y);
  static bool PixelOf(const TPixelMap& map, double x, double y, int& column, int& row) {
    double cf;
    if (!map.TryColumnF(x, cf) || std::fabs(cf) > kMaxDrawColumn) return false;
    if (!map.TryRow(y, row)) return false;
    column = static_cast<int>(NearestWhole(cf));
    return true;
  }

  PenBrushStack& Stack() { return stack_; }
  void SetPen(TCanvas& canvas, TPenStyle style, TColor color);

  // Pixels per inch of the screen; every pen width scales by the target's over it.
  int ScreenDpiX() const { return screenDpiX_; }
  void SetScreenDpiX(int dpi) { screenDpiX_ = dpi; }
  RenderContext ScreenContext(TCanvas& canvas) const;
  TFont PaneFont;

  // The colours of the pane's background and of its pen after the background is painted. The
  // price pane reads them from the settings and gives them to the panes linked to it.
  TColor ChartBackground = clWhite, Foreground = clBlack;
  // Takes the colours; the contents are rendered again when they changed.
  void UseColors(TColor background, TColor foreground);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  std::optional<std::pair<int, int>> PointOf(double x, double y) const;

 private:
  TVxChartBox* chartBox_ = nullptr;
  QRect printRect_;
  const RenderContext* rendering_ = nullptr;  // the context of a render in progress
  // Copies the rectangles the overlays touched from the contents, then draws the overlays.
  void ComposeOverlays();

  QImage content_;
  bool contentDirty_ = true;
  QImage shown_;             // the contents with the overlays over them
  bool shownStale_ = true;   // the contents changed since shown_ was copied from them
  TTouchedRects overlayRects_;
  bool overlaysPosted_ = false;  // an overlay update waits in the event queue
  PenBrushStack stack_;
  int screenDpiX_ = 96;
};

}  // namespace vx
