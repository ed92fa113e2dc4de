#include "analysis/render/ui/ChartRender.h"

#include <pugixml.hpp>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/formulas/FormulaStudy.h"
#include "analysis/indicators/IndicatorForms.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/ChartBoxStudy.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/frmGenTick.h"
#include "core/dates/HolidayList.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/studies/FormulaStudies.h"
#include "core/swings/SwingsManager.h"
#include "core/text/XmlUtils.h"
#include "core/ui/ControlHelpers.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/PictureFile.h"
#include "core/ui/PrintFile.h"
#include "platform/fs/ReadOnlyTarget.h"

namespace vx {

namespace {

constexpr int kTimeAxisHeight = 20;
constexpr int kStudyPaneHeight = 140;

// Reads the objects of the file's first "lineSet" element into the pane, as a saved chart box
// does: objects outside the loaded bars are kept and not drawn. False when the file holds no
// such element.
bool ReadObjects(vx::TVxChartBox& box, const std::string& path) {
  pugi::xml_document doc;
  if (!LoadXmlFile(doc, path)) return false;
  pugi::xml_node set = doc.document_element();
  if (std::strcmp(set.name(), "lineSet") != 0) set = doc.find_node([](pugi::xml_node n) {
    return std::strcmp(n.name(), "lineSet") == 0;
  });
  if (!set) return false;
  box.RootSet().ReadXml(set);
  box.Refresh();
  std::printf("objects: %d read from %s\n", box.RootSet().Count(), path.c_str());
  return true;
}

// The five wave bands on, over a primary degree.
void ShowWaveBands(vx::TVxChartBox& box) {
  if (box.Swings && box.Swings->PrimaryDegree < 1)
    box.Swings->SetPrimary(std::min(2, box.Swings->GetLastDegree()));
  for (int n = 0; n < vx::TWaveBands::kCount; ++n) box.WaveBands.SetSelected(n, true);
  box.Refresh();
}

// An RSI(14) with its 9-bar average in the pane, and a time band from the last two primary
// pivots: the upper range 8..21 bars after the last, the lower 13..34 bars after the one before.
void FillStudyPane(vx::TVxChartBox& box, vx::TVxTimeStudyBox& pane, IAnalysisView& view) {
  TRSIParams rsi;
  rsi.Length = 14;
  rsi.EMALength = 9;
  rsi.UpperBand = 70;
  rsi.LowerBand = 30;
  rsi.DrawRSI = rsi.DrawEMA = true;
  pane.Analysis = std::make_unique<TTiRSIAnalysis>(view, &pane, rsi);
  pane.Analysis->Calculate();
  TSwingsManager* swings = box.Swings.get();
  if (swings && swings->HasPrimary() && swings->Pivots().GetLastPrimaryPivotIndex() >= 2) {
    TPivotRef last, before;
    swings->Pivots().GetPivotFromEnd(swings->PrimaryDegree, 0, last);
    swings->Pivots().GetPivotFromEnd(swings->PrimaryDegree, 1, before);
    vx::TTimeBand band;
    band.Name = last.IsHigh() ? "Bear low" : "Bull high";
    band.Time = last.Bar.Date;
    band.PrevTime = before.Bar.Date;
    band.TopLeft = 8;
    band.TopRight = 21;
    band.BottomLeft = 13;
    band.BottomRight = 34;
    pane.SetTimeBand(band);
  }
  pane.InvalidateContent();
}

// Writes the picture as a PNG file; false, with the reason on standard error, when it cannot.
bool WritePicture(const QImage& image, const QString& out) {
  try {
    SavePicture(image, out, "PNG");
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxrender: %s\n", e.what());
    return false;
  }
}

// Whether the file may be written over (ReadOnlyTarget.h); the reason on standard error when not.
// A print asks first, before it paints.
bool MayWrite(const QString& out) {
  try {
    RefuseReadOnlyTarget(out.toStdString());
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxrender: %s\n", e.what());
    return false;
  }
}

// The dialog as it shows, drawn into a picture while it is open.
bool WriteDialog(vx::TChartChildWindow& win, const std::string& name, const QString& out) {
  bool shown = false, saved = false;
  SetModalRunner([&](QDialog& d) {
    d.show();
    shown = true;
    saved = WritePicture(d.grab().toImage(), out);
    d.reject();
    return int(QDialog::Rejected);
  });
  if (name == "bars") {
    vx::ShowBarList(*win.ChartBox, &win);
  } else if (name == "whatif") {
    win.EditWhatIfPrices();
  } else if (name == "autoupdate") {
    win.EditAutoUpdateOptions();
  } else if (name == "gentick") {
    vx::TGenTickSettings s;
    vx::ShowGenTickDialog(&win, s);
  }
  SetModalRunner(nullptr);
  if (!shown) std::fprintf(stderr, "vxrender: no dialog %s written\n", name.c_str());
  return saved;
}

// The indicator of a dialog's default settings (none drawn but the first set when FirstOnly).
TIndicatorForm DefaultForm(const char* elementName, int barCount, bool firstOnly = false) {
  TIndicatorForm form(*FormSpecOf(elementName));
  form.LoadDefaults(RootPath(GetDeskIniName()));
  form.BarCount = barCount;
  form.ApplyLimits();
  if (firstOnly) {
    form.SetAllDrawn(false);
    form.Set("DrawBand", 1);
  }
  return form;
}

void AddDemoIndicators(vx::TChartChildWindow& win) {
  vx::TVxChartBox& box = *win.ChartBox;
  const int bars = box.Chart->RealBarCount();
  for (const auto& [name, firstOnly] : {std::pair{"ma", false}, std::pair{"bollinger", true}}) {
    const TIndicatorForm form = DefaultForm(name, bars, firstOnly);
    auto overlay = std::make_unique<vx::TIndicatorOverlay>(box);
    overlay->SetAnalysis(form.Spec.MakeOverlay(form, overlay->View()));
    box.Overlays[vx::OverlaySlotOf(name)] = std::move(overlay);
  }
  for (const char* name : {"rsi", "macd"}) {
    const TIndicatorForm form = DefaultForm(name, bars);
    if (vx::TVxTimeStudyBox* pane = win.TimeStudyManager->GetPane(0))
      pane->SetAnalysis(form.Spec.MakePane(form, win.AnalysisView(), pane));
  }
  win.SetPanesStacked();
  box.Refresh();
}

// The formula study of the formula on the pane; the number of bars it marked. False when the
// formula could not be run (its error is told already): nothing is marked, and no count told.
bool MarkFormula(vx::TVxChartBox& box, const std::string& formula, const IFormulaStudies& studies) {
  auto study = std::make_unique<vx::TFormulaStudy>(studies);
  study->FormulaText = formula;
  vx::TChartBoxStudyPane pane(box);
  pane.ReplaceStudy("FRM");
  pane.SetStudy(std::move(study));
  try {
    pane.RunStudy();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxrender: %s\n", e.what());
  }
  if (!box.StudyRan) {
    std::fprintf(stderr, "vxrender: the formula %s could not be run\n", formula.c_str());
    return false;
  }
  std::printf("formula %s: %d bars marked\n", formula.c_str(), box.StudyHits.Count());
  box.Refresh();
  return true;
}

}  // namespace

int RenderChart(const TChartRenderOptions& o, const IFormulaStudies& studies) {
  int width = o.Width, height = o.Height;
  SetRootFolder(o.Root);
  vx::LoadHolidayList();
  // The indicators' services, as the program has them; the swings' windows only when given.
  vx::TServices services;
  vx::TProgramIndicators programIndicators;
  programIndicators.Provide(services);
  services.SwingStudies = o.SwingStudies;
  if (o.Window) {
    if (!o.Sized) width = 1000, height = 640;
    vx::TServicesHost host(services);
    vx::TChartChildWindow win(&host);
    win.resize(width, height);
    win.show();
    vx::TChartChildWindow::TOpenRequest request;
    request.ChartNumber = o.ChartNo;
    try {
      request.Periodicity = TChartRec::CreateByKey(o.ChartNo).Type;
    } catch (const std::exception&) {
      request.Periodicity = 'D';  // the open reports the missing row
    }
    if (!win.OpenChart(request)) return 1;
    vx::TVxChartBox& box = *win.ChartBox;
    if (o.BarType >= 0) box.State.SetBarType(o.BarType);
    box.Grid = o.Grid;
    const int real = box.Chart->RealBarCount();
    if (o.Bars > 0 || o.Future > 0)
      box.View.SetRange(o.Bars > 0 ? std::max(1, real - o.Bars + 1) : box.View.FirstBar,
                        real + o.Future);
    if (!o.Objects.empty() && !ReadObjects(box, o.Objects)) return 1;
    if (o.WaveBands) ShowWaveBands(box);
    vx::TChartBoxAnalysisView view(box);
    if (o.TimeStudy)
      if (vx::TVxTimeStudyBox* pane = win.TimeStudyManager->GetPane(0))
        FillStudyPane(box, *pane, view);
    box.Refresh();
    for (int i = 0; i < o.Panes; ++i) win.TimeStudyManager->GetPane(0);
    if (o.Indicators) AddDemoIndicators(win);
    if (o.TopPanel) win.SetTopPanelVisible(true);
    if (!o.Formula.empty() && !MarkFormula(box, o.Formula, studies)) return 1;
    if (o.Prepare && !o.Prepare(win)) return 1;
    std::printf("%s: %d bars, showing %d..%d\n", win.windowTitle().toStdString().c_str(), real,
                box.View.FirstBar, box.View.LastBar);
    if (!o.Dialog.empty()) return WriteDialog(win, o.Dialog, o.Out) ? 0 : 1;
    if (o.Out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
      if (!MayWrite(o.Out)) return 1;
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(o.Out);
      printer.setPageSize(QPageSize(QPageSize::Letter));
      printer.setFullPage(true);
      const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
      const int mx = printer.resolution() * 7 / 10, my = mx;
      try {
        vx::TPrintFile file(printer);
        if (!win.PrintChart(printer, mx, my, page.width() - mx, page.height() - my)) {
          std::fprintf(stderr, "vxrender: cannot print to %s\n", o.Out.toLocal8Bit().constData());
          return 1;
        }
        file.Commit();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vxrender: %s\n", e.what());
        return 1;
      }
      return 0;
    }
    if (o.Out.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
      std::string why;
      if (!SaveBitmapAsGif(win.CapturePicture(), o.Out, &why)) {
        std::fprintf(stderr, "vxrender: %s\n", why.c_str());
        return 1;
      }
      return 0;
    }
    return WritePicture(win.grab().toImage(), o.Out) ? 0 : 1;
  }
  vx::TVxChartBox box;
  box.SetServices(services);
  box.resize(width, height);
  box.LoadColors();
  if (box.OpenChart(o.ChartNo, ' ') != 0) return 1;
  box.ResetDisplayState();
  box.State.ShowSwings();  // the automatic swings in their degrees
  if (o.BarType >= 0) box.State.SetBarType(o.BarType);
  box.Grid = o.Grid;
  const int real = box.Chart->RealBarCount();
  box.View.SetRange(o.Bars > 0 ? std::max(1, real - o.Bars + 1) : 1, real + o.Future);
  if (!o.Objects.empty() && !ReadObjects(box, o.Objects)) return 1;
  if (o.WaveBands) ShowWaveBands(box);
  if (!o.Formula.empty() && !MarkFormula(box, o.Formula, studies)) return 1;
  std::printf("%s: %d bars, showing %d..%d\n", box.Caption().c_str(), real, box.View.FirstBar,
              box.View.LastBar);

  QImage image;
  if (o.Dpi > 0) {
    // A print: the page at the given resolution, the pane's rectangle scaled from the screen.
    const double k = static_cast<double>(o.Dpi) / box.ScreenDpiX();
    const int w = static_cast<int>(width * k), h = static_cast<int>(height * k);
    image = QImage(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(o.Dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    vx::GdiCanvas canvas(image);
    box.SetPrintRect(0, 0, w, h);
    vx::RenderContext ctx = box.PrintContext(canvas);
    box.Render(ctx);
  } else if (o.Axes) {
    // The price axis right of the pane (after the objects' price labels when there are objects)
    // and the time axis below it, as the chart window places them.
    vx::TVxPriceLabelBox labels;
    labels.LinkTo(box);
    labels.LoadFont();
    labels.resize(o.Objects.empty() ? 0 : labels.width(), height);
    if (!o.Objects.empty()) labels.show();
    vx::TVxPriceBox priceAxis;
    priceAxis.LinkTo(box);
    priceAxis.LoadFont();
    priceAxis.resize(priceAxis.width(), height);
    vx::TVxTimeBox timeAxis;
    timeAxis.LinkTo(box);
    timeAxis.resize(width, kTimeAxisHeight);
    vx::TVxTimeStudyBox study;
    vx::TChartBoxAnalysisView view(box);
    const int studyHeight = o.TimeStudy ? kStudyPaneHeight : 0;
    if (o.TimeStudy) {
      study.LinkTo(box);
      study.resize(width, kStudyPaneHeight);
      FillStudyPane(box, study, view);
    }
    const QImage pane = box.ShownImage();
    const int labelWidth = o.Objects.empty() ? 0 : labels.width();
    image = QImage(width + labelWidth + priceAxis.width(), height + kTimeAxisHeight + studyHeight,
                   QImage::Format_RGB32);
    image.fill(QColor(vx::RgbOfColor(box.ChartBackground)));
    QPainter p(&image);
    p.drawImage(0, 0, pane);
    if (labelWidth > 0) p.drawImage(width, 0, labels.ShownImage());
    p.drawImage(width + labelWidth, 0, priceAxis.ShownImage());
    p.drawImage(0, height, timeAxis.ShownImage());
    if (o.TimeStudy) p.drawImage(0, height + kTimeAxisHeight, study.ShownImage());
  } else {
    image = box.ShownImage();
  }
  return WritePicture(image, o.Out) ? 0 : 1;
}

}  // namespace vx
