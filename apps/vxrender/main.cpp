// vxrender: loads a chart of a root folder through the chart table and the data library and
// writes its price pane, with the price axis right of it and the time axis below, as a PNG
// picture with the automatic swings of its price pane in their degrees (a developer's and the
// tests' outside look at the panes).
//   vxrender ROOT CHARTNO OUT.png [--size WxH] [--bars N] [--bartype 0-4] [--grid] [--dpi N]
//            [--no-axes] [--window] [--objects FILE] [--future N] [--wave-bands]
//            [--time-study] [--panes N] [--top-panel] [--dialog bars|whatif|autoupdate|gentick]
//            [--indicators] [--formula TEXT]
// --size is the price pane's size; --no-axes writes the price pane alone (a print always does).
// --window writes the whole chart window as it opens the chart (its client area; --size then
// gives the window's size, 1000x640 when absent); an OUT ending in ".pdf" prints the window on a
// Letter page with margins of 0.7 inch, one ending in ".gif" captures it as the capture command
// does (with --panes N it shows N indicator panes first, --top-panel its last-bar panel);
// --dialog bars|whatif|autoupdate|gentick writes the window's dialog of that name instead.
// --bars shows the last N bars (all when absent); --bartype is the bar type of the display state;
// --dpi renders as a print at that resolution (the pane keeps its proportions).
// --objects reads the chart objects of the first "lineSet" element of an XML file into the
// pane (the price-label column then stands beside the pane); --future shows N future bars too.
// --wave-bands shows the five wave bands of the primary swings (the second automatic degree is
// made the primary when there is none); --time-study adds an RSI pane below the time axis with a
// time band counted from the last two primary pivots.
// --indicators (with --window) adds what the option dialogs make with their default settings:
// the moving-average lines 34, 21, 13 and 5, the first set of Bollinger bands, and RSI and MACD
// panes, stacked.
// --formula marks the bars where the formula (in the formula language) is true, as the formula
// study of the "Setups" menu marks them, and says how many it marked.
#include <pugixml.hpp>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/formulas/FormulaStudy.h"
#include "charts/panes/ui/ChartBox.h"
#include "charts/panes/ui/ChartBoxStudy.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/BrowseBarListForm.h"
#include "core/ui/ControlHelpers.h"
#include "charts/window/ui/frmGenTick.h"
#include "core/ui/ModalDialog.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/settings/Folders.h"
#include "analysis/indicators/IndicatorForms.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/window/ui/ShellHost.h"
#include "core/services/Services.h"
#include "analysis/indicators/PaneIndicators.h"
#include "charts/panes/ui/PriceAxes.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "core/swings/SwingsManager.h"
#include "charts/panes/ui/TimeBox.h"
#include "charts/panes/ui/TimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/settings/Vxdb.h"
#include "core/text/XmlUtils.h"
#include "core/dates/HolidayList.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace vx {

namespace {

constexpr int kTimeAxisHeight = 20;
constexpr int kStudyPaneHeight = 140;

int Usage() {
  std::fprintf(stderr,
               "usage: vxrender ROOT CHARTNO OUT.png [--size WxH] [--bars N] [--bartype 0-4] "
               "[--grid] [--dpi N] [--no-axes] [--window] [--objects FILE] [--future N] "
               "[--wave-bands] [--time-study] [--panes N] [--top-panel] [--indicators] "
               "[--dialog bars|whatif|autoupdate|gentick]\n");
  return 2;
}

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
  if (swings && swings->HasPrimary() && swings->GetLastPrimaryPivotIndex() >= 2) {
    TPivotRef last, before;
    swings->GetPivotFromEnd(swings->PrimaryDegree, 0, last);
    swings->GetPivotFromEnd(swings->PrimaryDegree, 1, before);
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

// The dialog as it shows, drawn into a picture while it is open.
bool WriteDialog(vx::TChartChildWindow& win, const std::string& name, const QString& out) {
  bool saved = false;
  SetModalRunner([&](QDialog& d) {
    d.show();
    saved = d.grab().toImage().save(out, "PNG");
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
  if (!saved) std::fprintf(stderr, "vxrender: no dialog %s written\n", name.c_str());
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

}  // namespace

// The formula study of the formula on the pane; the number of bars it marked.
void MarkFormula(vx::TVxChartBox& box, const std::string& formula) {
  auto study = std::make_unique<vx::TFormulaStudy>(vx::SetupFormulaStudies());
  study->FormulaText = formula;
  vx::TChartBoxStudyPane pane(box);
  pane.ReplaceStudy("FRM");
  pane.SetStudy(std::move(study));
  pane.RunStudy();
  std::printf("formula %s: %d bars marked\n", formula.c_str(), box.StudyHits.Count());
  box.Refresh();
}

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const std::string root = argv[1];
  const int chartNo = std::atoi(argv[2]);
  const QString out = QString::fromLocal8Bit(argv[3]);
  int width = 800, height = 500, bars = 0, style = -1, dpi = 0;
  bool grid = false, axes = true, window = false, sized = false;
  std::string objects;
  int future = 0, panes = 0;
  bool waveBands = false, timeStudy = false, topPanel = false, indicators = false;
  std::string dialog, formula;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return Usage();
      sized = true;
    } else if (a == "--bars" && hasValue) {
      bars = std::atoi(argv[++i]);
    } else if (a == "--bartype" && hasValue) {
      style = std::atoi(argv[++i]);
    } else if (a == "--dpi" && hasValue) {
      dpi = std::atoi(argv[++i]);
    } else if (a == "--grid") {
      grid = true;
    } else if (a == "--no-axes") {
      axes = false;
    } else if (a == "--window") {
      window = true;
    } else if (a == "--objects" && hasValue) {
      objects = argv[++i];
    } else if (a == "--future" && hasValue) {
      future = std::max(0, std::atoi(argv[++i]));
    } else if (a == "--wave-bands") {
      waveBands = true;
    } else if (a == "--time-study") {
      timeStudy = true;
    } else if (a == "--panes" && hasValue) {
      panes = std::clamp(std::atoi(argv[++i]), 0, 9);
    } else if (a == "--top-panel") {
      topPanel = true;
    } else if (a == "--indicators") {
      indicators = true;
    } else if (a == "--dialog" && hasValue) {
      dialog = argv[++i];
    } else if (a == "--formula" && hasValue) {
      formula = argv[++i];
    } else {
      return Usage();
    }
  }

  SetRootFolder(root);
  vx::LoadHolidayList();
  // The indicators' services, as the program has them (the swings' windows are never opened).
  vx::TServices services;
  vx::TProgramIndicators programIndicators;
  programIndicators.Provide(services);
  if (window) {
    if (!sized) width = 1000, height = 640;
    vx::TServicesHost host(services);
    vx::TChartChildWindow win(&host);
    win.resize(width, height);
    win.show();
    vx::TChartChildWindow::TOpenRequest request;
    request.ChartNumber = chartNo;
    try {
      request.Periodicity = TChartRec::CreateByKey(chartNo).Type;
    } catch (const std::exception&) {
      request.Periodicity = 'D';  // the open reports the missing row
    }
    if (!win.OpenChart(request)) return 1;
    vx::TVxChartBox& box = *win.ChartBox;
    if (style >= 0) box.State.SetBarType(style);
    box.Grid = grid;
    const int real = box.Chart->RealBarCount();
    if (bars > 0 || future > 0)
      box.View.SetRange(bars > 0 ? std::max(1, real - bars + 1) : box.View.FirstBar, real + future);
    if (!objects.empty() && !ReadObjects(box, objects)) return 1;
    if (waveBands) ShowWaveBands(box);
    vx::TChartBoxAnalysisView view(box);
    if (timeStudy)
      if (vx::TVxTimeStudyBox* pane = win.TimeStudyManager->GetPane(0))
        FillStudyPane(box, *pane, view);
    box.Refresh();
    for (int i = 0; i < panes; ++i) win.TimeStudyManager->GetPane(0);
    if (indicators) AddDemoIndicators(win);
    if (topPanel) win.SetTopPanelVisible(true);
    if (!formula.empty()) MarkFormula(box, formula);
    std::printf("%s: %d bars, showing %d..%d\n", win.windowTitle().toStdString().c_str(), real,
                box.View.FirstBar, box.View.LastBar);
    if (!dialog.empty()) return WriteDialog(win, dialog, out) ? 0 : 1;
    if (out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out);
      printer.setPageSize(QPageSize(QPageSize::Letter));
      printer.setFullPage(true);
      const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
      const int mx = printer.resolution() * 7 / 10, my = mx;
      if (!win.PrintChart(printer, mx, my, page.width() - mx, page.height() - my)) {
        std::fprintf(stderr, "vxrender: cannot print to %s\n", argv[3]);
        return 1;
      }
      return 0;
    }
    if (out.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
      if (!SaveBitmapAsGif(win.CapturePicture(), out)) {
        std::fprintf(stderr, "vxrender: cannot write %s\n", argv[3]);
        return 1;
      }
      return 0;
    }
    const QImage image = win.grab().toImage();
    if (!image.save(out, "PNG")) {
      std::fprintf(stderr, "vxrender: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  vx::TVxChartBox box;
  box.SetServices(services);
  box.resize(width, height);
  box.LoadColors();
  if (box.OpenChart(chartNo, ' ') != 0) return 1;
  box.ResetDisplayState();
  box.State.ShowSwings();  // the automatic swings in their degrees
  if (style >= 0) box.State.SetBarType(style);
  box.Grid = grid;
  const int real = box.Chart->RealBarCount();
  box.View.SetRange(bars > 0 ? std::max(1, real - bars + 1) : 1, real + future);
  if (!objects.empty() && !ReadObjects(box, objects)) return 1;
  if (waveBands) ShowWaveBands(box);
  if (!formula.empty()) MarkFormula(box, formula);
  std::printf("%s: %d bars, showing %d..%d\n", box.Caption().c_str(), real, box.View.FirstBar,
              box.View.LastBar);

  QImage image;
  if (dpi > 0) {
    // A print: the page at the given resolution, the pane's rectangle scaled from the screen.
    const double k = static_cast<double>(dpi) / box.ScreenDpiX();
    const int w = static_cast<int>(width * k), h = static_cast<int>(height * k);
    image = QImage(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    vx::GdiCanvas canvas(image);
    box.SetPrintRect(0, 0, w, h);
    vx::RenderContext ctx = box.PrintContext(canvas);
    box.Render(ctx);
  } else if (axes) {
    // The price axis right of the pane (after the objects' price labels when there are objects)
    // and the time axis below it, as the chart window places them.
    vx::TVxPriceLabelBox labels;
    labels.LinkTo(box);
    labels.LoadFont();
    labels.resize(objects.empty() ? 0 : labels.width(), height);
    if (!objects.empty()) labels.show();
    vx::TVxPriceBox priceAxis;
    priceAxis.LinkTo(box);
    priceAxis.LoadFont();
    priceAxis.resize(priceAxis.width(), height);
    vx::TVxTimeBox timeAxis;
    timeAxis.LinkTo(box);
    timeAxis.resize(width, kTimeAxisHeight);
    vx::TVxTimeStudyBox study;
    vx::TChartBoxAnalysisView view(box);
    const int studyHeight = timeStudy ? kStudyPaneHeight : 0;
    if (timeStudy) {
      study.LinkTo(box);
      study.resize(width, kStudyPaneHeight);
      FillStudyPane(box, study, view);
    }
    const QImage pane = box.ShownImage();
    const int labelWidth = objects.empty() ? 0 : labels.width();
    image = QImage(width + labelWidth + priceAxis.width(), height + kTimeAxisHeight + studyHeight,
                   QImage::Format_RGB32);
    image.fill(QColor(vx::RgbOfColor(box.ChartBackground)));
    QPainter p(&image);
    p.drawImage(0, 0, pane);
    if (labelWidth > 0) p.drawImage(width, 0, labels.ShownImage());
    p.drawImage(width + labelWidth, 0, priceAxis.ShownImage());
    p.drawImage(0, height, timeAxis.ShownImage());
    if (timeStudy) p.drawImage(0, height + kTimeAxisHeight, study.ShownImage());
  } else {
    image = box.ShownImage();
  }
  if (!image.save(out, "PNG")) {
    std::fprintf(stderr, "vxrender: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
