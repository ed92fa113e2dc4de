// The chart window on paper and in a picture: every visible pane redrawn at the printer's
// resolution into its place on the page, and the window as shown captured with a caption band
// and a footer, saved as a GIF file or printed on one page.
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <filesystem>

#include "charts/panes/PriceAxis.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "charts/window/CaptureGeometry.h"
#include "charts/window/PrintLayout.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartPrinting.h"
#include "charts/window/ui/Printing.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/snapshotSetupForm.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ControlHelpers.h"
#include "core/ui/ModalDialog.h"
#include "platform/canvas/GdiCanvas.h"
#include "platform/canvas/PainterCanvas.h"
#include "core/ui/PrintFile.h"

namespace vx {

namespace {

// The product's line on both outputs.
const char* const kBanner = "VX4 Technical Analysis";

TFont BannerFont() {
  TFont f;
  f.Name = "Tahoma";
  f.Size = 8;
  f.Color = clBlack;
  return f;
}

// A label's font as the canvas takes it, in the label's colour.
TFont FontOfLabel(const QLabel* label) {
  const QFont q = label->font();
  TFont f;
  f.Name = q.family().toStdString();
  f.Size = q.pointSize() > 0 ? q.pointSize() : 8;
  f.Bold = q.bold();
  f.Italic = q.italic();
  f.Underline = q.underline();
  f.StrikeOut = q.strikeOut();
  f.Color = ColorOfRgb(label->palette().color(QPalette::WindowText).rgb());
  return f;
}

}  // namespace

int TChartPrinting::AskSnapshotSetup(const std::string& question) {
  TsnapshotSetupForm form(QApplication::activeWindow());
  form.MessageLabel->setText(QString::fromStdString(question));
  return ExecModal(form) == QDialog::Accepted ? form.Choice : -1;
}

// ---- Printing ----

bool TChartPrinting::PrintChart(QPagedPaintDevice& printer, int left, int top, int right,
                                int bottom) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  PainterCanvas canvas(painter);
  PaintPrintedChart(canvas, canvas, left, top, right, bottom);
  return painter.end();
}

void TChartPrinting::PaintPrintedChart(TCanvas& canvas, IPrinterClip& clip, int left, int top,
                                       int right, int bottom) {
  if (!w_.ChartBox || !w_.ChartBox->Chart) return;
  TPrintLayoutInput in;
  in.Left = left;
  in.Top = top;
  in.Right = right;
  in.Bottom = bottom;
  in.DpiX = canvas.PixelsPerInchX();
  in.DpiY = canvas.PixelsPerInchY();
  in.ScreenDpiX = w_.ChartBox->ScreenDpiX();
  in.PriceAxisShown = !w_.PriceAxis->isHidden();
  in.PriceAxisWidth = w_.PriceAxis->width();
  {
    // Room for the labels in the printer's text: the sample the axis is sized by on screen, right
    // of the axis line, the tick and the gap before the text.
    const TFont saved = canvas.Font;
    canvas.Font = w_.PriceAxis->PaneFont;
    RenderContext scale = w_.PriceAxis->PrintContext(canvas);
    in.PriceAxisMinWidth = ScaledPixels(scale, 10) + canvas.TextWidth(kPriceAxisWidthSample);
    canvas.Font = saved;
  }
  in.LabelColumnShown = !w_.PriceLabelColumn->isHidden();
  in.LabelColumnWidth = w_.PriceLabelColumn->width();
  in.PrzShown = !w_.PrzColumn->isHidden();
  in.CppShown = !w_.CppColumn->isHidden();
  in.TimeAxisShown = !w_.TimeAxis->isHidden();
  in.PaneSlots = w_.TimeStudyManager->VisiblePaneSlots();
  TPrintLayout l = PrintChartLayout(in);

  // The lines around the plot, measured before it is placed.
  const TFont plotFont = canvas.Font;
  canvas.Font = BannerFont();
  const int h = canvas.TextHeight("X");
  std::string topText = kBanner;
  topText += "  ";
  topText += w_.windowTitle().toStdString();
  const int topTextEnd = left + canvas.TextWidth(topText + "  ");
  const bool primary =
      w_.ChartBox->Swings && w_.ChartBox->HasPrimarySwings && w_.ChartBox->HasPrimarySwings();
  const std::string bottomLine =
      PrintBottomLine(primary, primary ? w_.ChartBox->Swings->GetPrimaryName() : std::string(),
                      !w_.ChartBox->Hits.empty(), w_.ChartBox->StudyName);
  const QLabel* labels[] = {w_.lastDate, w_.lastOpen,  w_.lastHIgh,
                            w_.lastLow,  w_.lastClose, w_.lastChange};
  const bool lastBarShown = !w_.TopPanel->isHidden() && !w_.LastBarInfoPanel->isHidden();
  std::string joined;
  for (const QLabel* label : labels) {
    if (!joined.empty()) joined += "   ";
    joined += label->text().toStdString();
  }
  canvas.Font = FontOfLabel(w_.lastDate);
  const int valuesWidth = canvas.TextWidth(joined);
  const int valuesHeight = canvas.TextHeight("X");
  canvas.Font = plotFont;
  // On a page too narrow for both (portrait, a long caption) the values keep their place at the
  // right and go up a line, instead of being written over the caption.
  const bool valuesRaised = lastBarShown && l.PaneRight - valuesWidth < topTextEnd;
  {
    // Margins near zero would put the top line above the printable page and the bottom line
    // below it: the plot makes room for them.
    const int above = h + 5 + (valuesRaised ? valuesHeight : 0);
    const TPrintLinesRoom room =
        PlotWithinPrintLines(top, bottom, canvas.Height(), above, bottomLine.empty() ? 0 : h);
    if (room.Top != top || room.Bottom != bottom) {
      top = in.Top = room.Top;
      bottom = in.Bottom = room.Bottom;
      l = PrintChartLayout(in);
    }
  }

  auto place = [&](TVxGraphBox& pane, const TPrintRect& r) {
    pane.SetPrintRect(r.Left, r.Top, r.Right, r.Bottom);
    clip.SetPrinterClip(r.Left, r.Top, r.Right, r.Bottom);
  };
  auto print = [&](TVxGraphBox& pane, const TPrintRect& r) {
    place(pane, r);
    pane.PrintContents(canvas);
  };

  // The price pane, the label column and the study columns (which print only an analysis).
  print(*w_.ChartBox, l.PricePane);
  if (in.LabelColumnShown) print(*w_.PriceLabelColumn, l.LabelColumn);
  if (in.PrzShown) {
    place(*w_.PrzColumn, l.Prz);
    if (w_.PrzColumn->Analysis) w_.PrzColumn->PrintContents(canvas);
  }
  if (in.CppShown) {
    place(*w_.CppColumn, l.Cpp);
    if (w_.CppColumn->Analysis) w_.CppColumn->PrintContents(canvas);
  }
  clip.RemovePrinterClip();

  // The bottom, left and top edges of the plot.
  RenderContext scale = w_.ChartBox->PrintContext(canvas);
  canvas.Pen = TPen{clBlack, ScaledPixels(scale, 1), TPenStyle::Solid, TPenMode::Copy};
  canvas.MoveTo(l.FrameRight, l.PaneBottom);
  canvas.LineTo(left, l.PaneBottom);
  canvas.LineTo(left, top);
  canvas.LineTo(l.FrameRight, top);

  if (in.PriceAxisShown) print(*w_.PriceAxis, l.PriceAxis);
  if (in.TimeAxisShown) print(*w_.TimeAxis, l.TimeAxis);
  int y1 = l.SlotsTop;
  if (!w_.TimeStudyManager->Hidden) {
    IPanePrintWalk& walk = *w_.TimeStudyManager;
    for (walk.StartPaneIteration(); !walk.PaneIterationDone(); walk.NextPane()) {
      if (TVxGraphBox* pane = walk.CurrentPane()) print(*pane, {left, y1, l.PaneRight, y1 + l.Ph});
      y1 += l.Ph;
    }
  }
  clip.RemovePrinterClip();

  // The top line: the banner, two blanks and the caption, above the page rectangle.
  canvas.Font = BannerFont();
  canvas.Brush.Style = TBrushStyle::Clear;
  const int topLine = top - h - 5;
  canvas.TextOut(left, topLine, topText);

  // The bottom line: the primary swing file and the study shown.
  if (!bottomLine.empty()) canvas.TextOut(left, y1, bottomLine);

  // The last bar's values at the right of the top line, each in its label's font and colour.
  if (lastBarShown) {
    int x = l.PaneRight - valuesWidth;
    const int valuesTop = valuesRaised ? topLine - valuesHeight : topLine;
    for (const QLabel* label : labels) {
      const std::string text =
          label->text().toStdString() + (label == w_.lastChange ? std::string() : "  ");
      canvas.Font = FontOfLabel(label);
      canvas.TextOut(x, valuesTop, text);
      x += canvas.TextWidth(text);
    }
  }
}

// ---- Capture ----

QImage TChartPrinting::CapturePicture() {
  QMdiSubWindow* sub = w_.SubWindow();
  // A window without its own caption bar (maximised, or not in the main window) gets a drawn one.
  const bool framed = sub && !sub->isMaximized() && sub->isVisible();
  const TCaptureGeometry g = CaptureGeometry(w_.width(), w_.height(), GetCaptionHeight(), !framed);
  QImage picture(std::max(g.Width, 1), std::max(g.Height, 1), QImage::Format_RGB32);
  const int dpi = w_.logicalDpiY() > 0 ? w_.logicalDpiY() : 96;
  picture.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  picture.setDotsPerMeterY(picture.dotsPerMeterX());
  picture.fill(Qt::white);
  // What is waiting to be painted (the question's area) is painted first.
  QCoreApplication::processEvents();
  {
    QPainter p(&picture);
    if (framed) {
      const QPoint client = w_.mapTo(sub, QPoint(0, 0));
      const QRect source(client.x() + g.Source.Left, client.y() + g.Source.Top, g.Source.Width(),
                         g.Source.Height());
      p.drawImage(QPoint(g.Dest.Left, g.Dest.Top), sub->grab(source).toImage());
    } else {
      p.drawImage(QPoint(g.Dest.Left, g.Dest.Top), w_.grab().toImage());
    }
  }

  GdiCanvas canvas(picture);
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Font = BannerFont();
  canvas.TextOut((g.Width - canvas.TextWidth(kBanner)) / 2, g.FooterTop, kBanner);
  if (!framed) {
    // The caption in bold at the caption font's height, and a line under its band.
    TFont bold = BannerFont();
    bold.Bold = true;
    bold.Size = std::max(1, (GetCaptionFontHeight() * 72 + dpi / 2) / dpi);
    canvas.Font = bold;
    const std::string caption = w_.windowTitle().toStdString();
    canvas.TextOut((g.Width - canvas.TextWidth(caption)) / 2, 2, caption);
    canvas.Pen = TPen{};
    canvas.MoveTo(0, g.CaptionLine);
    canvas.LineTo(g.Width, g.CaptionLine);
  }
  canvas.Pen = TPen{};
  canvas.Rectangle(0, 0, g.Width, g.Height);
  return canvas.Image();
}

void TChartPrinting::CaptureAsGif() {
  QMdiSubWindow* sub = w_.SubWindow();
  const bool framed = sub && !sub->isMaximized() && sub->isVisible();
  const TCaptureGeometry g = CaptureGeometry(w_.width(), w_.height(), GetCaptionHeight(), !framed);
  const int choice = AskSnapshotSetup(CaptureQuestion(g.Width, g.Height));
  if (choice < 0) return;

  if (choice == 0) {
    QPrinter& printer = ProgramPrinter();
    if (!RunPrintDialog(printer)) return;
    const QImage picture = CapturePicture();
    // A printer that cannot start the job (a file it cannot write) says so.
    PrintOn(
        printer,
        [&] {
          QPainter p;
          if (!p.begin(&printer)) return false;
          const TCapturePlacement at = CapturePrintPlacement(
              p.device()->width(), p.device()->height(), picture.width(), picture.height());
          p.drawImage(QRect(at.X, at.Y, at.Width, at.Height), picture);
          return p.end();
        },
        "Unable to print.");
    w_.RepaintChart();
    return;
  }

  TFileChoice file;
  file.Save = true;
  file.OverwritePrompt = true;
  file.Title = "Chart Capture (as GIF)";
  file.InitialDir = ReadPathSetting("Capture");
  if (file.InitialDir.empty()) file.InitialDir = GetRootFolder();
  file.Filter = "GIF Files|*.gif";
  file.DefaultExt = "gif";
  std::string path = CurrentMessagePrompt().ChooseFile(file);
  if (path.empty()) return;
  if (!HasGifExtension(path)) {
    ShowMessageBox(GifExtensionMessage(path));
    path = WithGifExtension(path);
    // The dialog asked about the name typed, not this one: a picture already there is kept
    // unless the user says otherwise.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        !ConfirmYesNo("\"" + std::filesystem::path(path).filename().string() +
                      "\" already exists." + MessageLineBreak + "Do you want to replace it?"))
      return;
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  WritePathSetting("Capture", folder);
  std::string why;
  if (!SaveBitmapAsGif(CapturePicture(), QString::fromStdString(path), &why))
    ShowMessageBox("An error occurred saving: " + path + MessageLineBreak + why);
}

}  // namespace vx
