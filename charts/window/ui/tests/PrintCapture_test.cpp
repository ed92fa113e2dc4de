// A chart window on paper and in a picture: the printed page in a PDF file, the paint recorded
// (clips, the plot's places, the top line, the bottom line, the last bar's values, the indicator
// panes in print order), and the capture saved as a GIF file read back by giflib or printed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <regex>
#include <sstream>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartPrinting.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "platform/canvas/PainterCanvas.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/Printing.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/testsupport/Restore.h"
#include "charts/window/ui/snapshotSetupForm.h"
#include "core/services/ScriptedPrompt.h"
#include "core/ui/ScriptedModal.h"
#include "core/swings/SwingsManager.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/settings/Vxini.h"
#include "charts/window/ui/tests/WindowFixtures.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

// A recording canvas at a printer's resolution that also records its clips.
struct RecordingPrinter : TRecordingCanvas, IPrinterClip {
  struct Clip {
    size_t At;  // entries recorded before it
    int Left, Top, Right, Bottom;
    bool Removed;
  };
  std::vector<Clip> Clips;
  explicit RecordingPrinter(int dpi, int pageHeight = 6000)
      : TRecordingCanvas(4800, pageHeight, 6, 12, dpi) {}
  void SetPrinterClip(int l, int t, int r, int b) override {
    Clips.push_back({Entries.size(), l, t, r, b, false});
  }
  void RemovePrinterClip() override { Clips.push_back({Entries.size(), 0, 0, 0, 0, true}); }
  // The texts at row y written after the panes (after the last clip was lifted).
  std::vector<Entry> TextsAt(int y) const {
    const size_t from = Clips.empty() ? 0 : Clips.back().At;
    std::vector<Entry> r;
    for (size_t i = from; i < Entries.size(); ++i)
      if (Entries[i].Kind == Op::Text && Entries[i].Y1 == y) r.push_back(Entries[i]);
    return r;
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The caption height of the tests' style.
struct CaptionStyle : QProxyStyle {
  explicit CaptionStyle(QStyle* base) : QProxyStyle(base) {}
  int pixelMetric(PixelMetric m, const QStyleOption* o = nullptr,
                  const QWidget* w = nullptr) const override {
    return m == PM_TitleBarHeight ? 18 : QProxyStyle::pixelMetric(m, o, w);
  }
};

struct PrintCaptureTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  FakeHost host;
  std::unique_ptr<TChartChildWindow> win;
  QString savedStyle = QApplication::style()->name();

  PrintCaptureTest() { QApplication::setStyle(new CaptionStyle(QStyleFactory::create("Fusion"))); }
  ~PrintCaptureTest() override {
    win.reset();
    QApplication::setStyle(QStyleFactory::create(savedStyle));
  }

  TChartChildWindow& Open(int bars, QSize client = {600, 400}) {
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(client);
    win->show();
    EXPECT_TRUE(win->OpenChart(Daily(root.AddDaily("S&P 500", bars))));
    return *win;
  }
  std::string Dir() { return root.root.Str(); }
};

TEST_F(PrintCaptureTest, PrintsOnePdfPage) {
  Open(300);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string path = Dir() + "chart.pdf";
  printer.setOutputFileName(QString::fromStdString(path));
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  ASSERT_TRUE(win->PrintChart(printer, 300, 300, page.width() - 300, page.height() - 300));
  EXPECT_TRUE(ReadAll(path).starts_with("%PDF"));
  EXPECT_EQ(PdfPages(path), 1);
}

TEST_F(PrintCaptureTest, RecordedPaintPlacesPanesAndLines) {
  Open(300);
  win->SetTopPanelVisible(true);
  TVxChartBox& pane = *win->ChartBox;
  struct Case {
    const char* name;
    bool primary;
    bool hits;
    const char* bottom;  // "" when no line
  } cases[] = {
      {"neither", false, false, ""},
      {"primary swings", true, false, "Swing file: SW1"},
      {"study hits", false, true, "Study: Inside Bar"},
      {"both", true, true, "Swing file: SW1  -  Study: Inside Bar"},
  };
  pane.StudyName = "Inside Bar";
  ASSERT_TRUE(pane.Swings);
  pane.Swings->SetPrimary(1);  // the automatic swings' first degree, "SW1"
  for (const Case& c : cases) {
    pane.HasPrimarySwings = [&c] { return c.primary; };
    pane.Hits.clear();
    if (c.hits) pane.Hits[290] = 1;
    RecordingPrinter p(600, 6300);  // a bottom margin of half an inch
    win->Printing().PaintPrintedChart(p, p, 0, 300, 4800, 6000);
    // Panes hidden: the price pane reaches down to the time axis, a quarter inch above the
    // bottom; the bottom line stands at the bottom.
    ASSERT_FALSE(p.Clips.empty());
    EXPECT_EQ(p.Clips[0].Top, 300) << c.name;
    EXPECT_EQ(p.Clips[0].Bottom, 5850) << c.name;
    EXPECT_EQ(pane.PrintRect().bottom(), 5849) << c.name;
    const auto bottom = p.TextsAt(6000);
    if (*c.bottom) {
      ASSERT_EQ(bottom.size(), 1u) << c.name;
      EXPECT_EQ(bottom[0].Text, c.bottom) << c.name;
      EXPECT_EQ(bottom[0].X1, 0) << c.name;
    } else {
      EXPECT_TRUE(bottom.empty()) << c.name;
    }
    // The top line: banner, two blanks and the caption, h + 5 above the page rectangle; then
    // the last bar's values ending at the price pane's right edge.
    const auto top = p.TextsAt(300 - 12 - 5);
    ASSERT_EQ(top.size(), 7u) << c.name;
    EXPECT_EQ(top[0].Text, "VX4 Technical Analysis  S&P 500-D") << c.name;
    EXPECT_EQ(top[0].Font.Name, "Tahoma");
    EXPECT_EQ(top[0].Font.Size, 8);
    EXPECT_EQ(top[1].Text, win->lastDate->text().toStdString() + "  ");
    EXPECT_EQ(top[6].Text, win->lastChange->text().toStdString());
    for (size_t i = 2; i < top.size(); ++i) EXPECT_EQ(top[i].X1, top[i - 1].X2);
    std::string joined;
    for (const QLabel* l : {win->lastDate, win->lastOpen, win->lastHIgh, win->lastLow,
                            win->lastClose, win->lastChange})
      joined += (joined.empty() ? "" : "   ") + l->text().toStdString();
    EXPECT_EQ(top[1].X1, pane.PrintRect().right() + 1 - 6 * static_cast<int>(joined.size()));
    // The close and the change keep their colour.
    const TColor change = ColorOfRgb(win->lastChange->palette().color(QPalette::WindowText).rgb());
    EXPECT_EQ(top[5].Font.Color, change);
    EXPECT_EQ(top[6].Font.Color, change);
  }

  // The plot frame: from the right of the columns along the bottom, up the left, along the top.
  RecordingPrinter p(600, 6300);
  win->Printing().PaintPrintedChart(p, p, 0, 300, 4800, 6000);
  const int cr = pane.PrintRect().right() + 1;
  bool frame = false;
  const auto lines = p.Of(TRecordingCanvas::Op::Line);
  for (size_t i = 0; i + 2 < lines.size(); ++i)
    frame = frame || (lines[i].X1 == cr && lines[i].Y1 == 5850 && lines[i].X2 == 0 &&
                      lines[i + 1].Y2 == 300 && lines[i + 2].X2 == cr && lines[i].Pen.Color == clBlack);
  EXPECT_TRUE(frame);
  // The price axis fills the rest of the width.
  EXPECT_EQ(win->PriceAxis->PrintRect().left(), cr);
  EXPECT_EQ(win->PriceAxis->PrintRect().right(), 4799);
  EXPECT_EQ(win->TimeAxis->PrintRect(), QRect(QPoint(0, 5850), QPoint(cr - 1, 5999)));
}

// A page too narrow for the caption and the last bar's values on one line: the values keep their
// place at the price pane's right edge and go up a line instead of covering the caption.
TEST_F(PrintCaptureTest, LastBarValuesGoUpALineOnANarrowPage) {
  Open(300);
  win->SetTopPanelVisible(true);
  std::string joined;
  for (const QLabel* l : {win->lastDate, win->lastOpen, win->lastHIgh, win->lastLow,
                          win->lastClose, win->lastChange})
    joined += (joined.empty() ? "" : "   ") + l->text().toStdString();
  const std::string caption = "VX4 Technical Analysis  S&P 500-D";
  for (const int right : {4800, 700}) {
    SCOPED_TRACE(right);
    RecordingPrinter p(600);
    win->Printing().PaintPrintedChart(p, p, 0, 300, right, 6000);
    const int cr = win->ChartBox->PrintRect().right() + 1;
    const int valuesLeft = cr - 6 * static_cast<int>(joined.size());
    const bool apart = valuesLeft >= 6 * static_cast<int>(caption.size() + 2);
    ASSERT_EQ(apart, right == 4800);  // the narrow page is narrow enough for the overlap
    const auto top = p.TextsAt(300 - 12 - 5);
    const auto above = p.TextsAt(300 - 12 - 5 - 12);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0].Text, caption);
    const auto& values = apart ? top : above;
    ASSERT_EQ(values.size(), apart ? 7u : 6u);
    EXPECT_EQ(values[apart ? 1 : 0].X1, valuesLeft);
    EXPECT_EQ(values.back().Text, win->lastChange->text().toStdString());
    EXPECT_EQ(top.size(), apart ? 7u : 1u);
  }
}

// Margins of zero: the plot makes room for the top line (and the last bar's values a line above
// it on a narrow page) and the bottom line, which all stay on the page. Text is 12 high here.
TEST_F(PrintCaptureTest, ZeroMarginsKeepTheLinesOnThePage) {
  Open(300);
  win->SetTopPanelVisible(true);
  TVxChartBox& pane = *win->ChartBox;
  pane.StudyName = "Inside Bar";
  pane.Hits[290] = 1;
  struct Case {
    int right;
    int plotTop;  // the lines above: 12 + 5, or 12 + 12 + 5 with the values raised
  } cases[] = {{4800, 17}, {700, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    RecordingPrinter p(600);
    win->Printing().PaintPrintedChart(p, p, 0, 0, c.right, 6000);
    size_t texts = 0;
    for (const auto& e : p.Entries) {
      if (e.Kind != TRecordingCanvas::Op::Text) continue;
      ++texts;
      EXPECT_GE(e.Y1, 0) << e.Text;
      EXPECT_LE(e.Y1 + 12, 6000) << e.Text;
    }
    EXPECT_GT(texts, 0u);
    EXPECT_EQ(pane.PrintRect().top(), c.plotTop);
    ASSERT_EQ(p.TextsAt(5988).size(), 1u);
    EXPECT_EQ(p.TextsAt(5988)[0].Text, "Study: Inside Bar");
    // The time axis a quarter inch above the bottom line.
    EXPECT_EQ(pane.PrintRect().bottom(), 5988 - 150 - 1);
  }
  // Without a bottom line the plot keeps the page's bottom.
  pane.Hits.clear();
  RecordingPrinter p(600);
  win->Printing().PaintPrintedChart(p, p, 0, 0, 4800, 6000);
  EXPECT_EQ(pane.PrintRect().bottom(), 6000 - 150 - 1);
}

TEST_F(PrintCaptureTest, IndicatorPanesPrintInSlotsTopPaneFirst) {
  Open(300, {640, 600});
  TVxTimeStudyBox* first = win->TimeStudyManager->GetPane(0);
  TVxTimeStudyBox* second = win->TimeStudyManager->GetPane(0);
  ASSERT_TRUE(first && second);
  win->SetPanesStacked();
  RecordingPrinter p(600);
  win->Printing().PaintPrintedChart(p, p, 0, 0, 4800, 6000);
  // Two stacked panes of 450 under the time axis; the one on top on screen (the last) first.
  EXPECT_EQ(win->ChartBox->PrintRect().bottom(), 6000 - 150 - 900 - 1);
  const int cr = win->ChartBox->PrintRect().right() + 1;
  EXPECT_EQ(second->PrintRect(), QRect(QPoint(0, 5100), QPoint(cr - 1, 5549)));
  EXPECT_EQ(first->PrintRect(), QRect(QPoint(0, 5550), QPoint(cr - 1, 5999)));
  bool secondClipFirst = false;
  for (size_t i = 0; i + 1 < p.Clips.size(); ++i)
    secondClipFirst = secondClipFirst || (p.Clips[i].Top == 5100 && p.Clips[i + 1].Top == 5550);
  EXPECT_TRUE(secondClipFirst);

  // Tabbed: one slot, the selected pane; hidden: none.
  win->IndicatorPanes().SetPanesTabbed();
  RecordingPrinter tabbed(600);
  win->Printing().PaintPrintedChart(tabbed, tabbed, 0, 0, 4800, 6000);
  EXPECT_EQ(win->ChartBox->PrintRect().bottom(), 6000 - 150 - 450 - 1);
  win->TimeStudyManager->HideAll();
  RecordingPrinter hidden(600);
  win->Printing().PaintPrintedChart(hidden, hidden, 0, 0, 4800, 6000);
  EXPECT_EQ(win->ChartBox->PrintRect().bottom(), 6000 - 150 - 1);
}

// ---- Capture ----

struct GifPicture {
  int Width = 0, Height = 0;
  std::vector<TColor> Pixels;
  TColor At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

GifPicture ReadGif(const std::string& path) {
  GifPicture out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    out.Width = gif->SWidth;
    out.Height = gif->SHeight;
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int i = 0; i < out.Width * out.Height; ++i) {
      const GifColorType c = map->Colors[image.RasterBits[i]];
      out.Pixels.push_back(c.Red | (c.Green << 8) | (c.Blue << 16));
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

// The capture's question answered with "&Capture" (1) or "&Print" (0); the question is kept.
TScriptedModal::Step AnswerCapture(int choice, std::vector<std::string>* questions = nullptr) {
  return [choice, questions](QDialog& d) {
    auto& form = dynamic_cast<TsnapshotSetupForm&>(d);
    if (questions) questions->push_back(form.MessageLabel->text().toStdString());
    (choice == 1 ? form.YesButton : form.PrintButton)->click();
  };
}

TEST_F(PrintCaptureTest, CapturesAGifWithItsBandsAndFrame) {
  Open(300);
  std::vector<std::string> questions;
  modal.Steps.push_back(AnswerCapture(1, &questions));
  const std::string asked = Dir() + "week.png";
  prompt.Files.push_back(asked);
  win->Printing().CaptureAsGif();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Window size is 600 x 433. Do you want to proceed with capture?");
  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  const TFileChoice& choice = prompt.FileChoices[0];
  EXPECT_EQ(choice.Title, "Chart Capture (as GIF)");
  EXPECT_EQ(choice.Filter, "GIF Files|*.gif");
  EXPECT_EQ(choice.DefaultExt, "gif");
  EXPECT_TRUE(choice.Save);
  EXPECT_TRUE(choice.OverwritePrompt);
  EXPECT_EQ(choice.InitialDir, GetRootFolder());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "week.png is not valid. File extension changed to \".gif\"");

  const GifPicture gif = ReadGif(Dir() + "week.gif");
  ASSERT_EQ(gif.Width, 600);
  ASSERT_EQ(gif.Height, 433);
  for (auto [x, y] : {std::pair{0, 0}, {599, 0}, {0, 432}, {599, 432}, {300, 0}, {0, 200}})
    EXPECT_EQ(gif.At(x, y), clBlack) << x << "," << y;
  // The line under the drawn caption (the window has no caption bar of its own here).
  EXPECT_EQ(gif.At(300, 18), clBlack);
  // The colours are the picture's own.
  const QImage shown = win->CapturePicture();
  int same = 0;
  for (int y = 0; y < 433; ++y)
    for (int x = 0; x < 600; ++x) same += ColorOfRgb(shown.pixel(x, y)) == gif.At(x, y);
  EXPECT_GT(same, 600 * 433 * 98 / 100);
  EXPECT_EQ(ColorOfRgb(shown.pixel(300, 100)), gif.At(300, 100));
  EXPECT_EQ(ReadPathSetting("Capture"), Dir());

  // The next capture opens in that folder; "x.GIF" is a GIF name as it is.
  modal.Steps.push_back(AnswerCapture(1));
  prompt.Files.push_back(Dir() + "x.GIF");
  win->Printing().CaptureAsGif();
  EXPECT_EQ(prompt.FileChoices.back().InitialDir, Dir());
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(ReadGif(Dir() + "x.GIF").Height, 433);

  // A folder that is not there: the message names the file.
  const std::string bad = Dir() + "gone/y.gif";
  modal.Steps.push_back(AnswerCapture(1));
  prompt.Files.push_back(bad);
  win->Printing().CaptureAsGif();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, "An error occurred saving: " + bad + MessageLineBreak +
                                         "Cannot create a temporary file for \"" + bad +
                                         "\": No such file or directory");

  // Cancelled question or save dialog: nothing.
  win->Printing().CaptureAsGif();
  EXPECT_EQ(prompt.FileChoices.size(), 3u);
  EXPECT_EQ(modal.Shown.size(), 4u);
}

// The save dialog asked about "week.png" only: a "week.gif" already there is replaced only when
// the user says so.
TEST_F(PrintCaptureTest, ARenamedCaptureAsksBeforeReplacingAPicture) {
  Open(300);
  const std::string kept = Dir() + "week.gif";
  {
    std::ofstream out(kept, std::ios::binary);
    out << "last week's picture";
  }
  struct Case {
    int answer;
    bool replaced;
  };
  for (const Case c : {Case{mrNo, false}, Case{mrCancel, false}, Case{mrYes, true}}) {
    SCOPED_TRACE(c.answer);
    prompt.Messages.clear();
    modal.Steps.push_back(AnswerCapture(1));
    prompt.Files.push_back(Dir() + "week.png");
    prompt.Answers.push_back(c.answer);
    win->Printing().CaptureAsGif();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text,
              "\"week.gif\" already exists." + MessageLineBreak + "Do you want to replace it?");
    EXPECT_EQ(ReadGif(kept).Height, c.replaced ? 433 : 0);
  }
  EXPECT_FALSE(std::filesystem::exists(Dir() + "week.png"));
}

// A picture or a page the user may not write over (for root, one whose mode gives no write bit)
// is kept byte for byte, captured to a GIF file or printed to a PDF, and the message says why.
TEST_F(PrintCaptureTest, ACaptureKeepsAFileItMayNotWrite) {
  Open(300);
  QPrinter& printer = ProgramPrinter();
  for (const int choice : {1, 0}) {  // "&Capture", "&Print"
    SCOPED_TRACE(choice);
    const std::string path = Dir() + (choice == 1 ? "week.gif" : "week.pdf");
    { std::ofstream(path, std::ios::binary) << "last week's"; }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    prompt.Messages.clear();
    modal.Steps.push_back(AnswerCapture(choice));
    if (choice == 1) {
      prompt.Files.push_back(path);
    } else {
      modal.Steps.push_back(TScriptedModal::OnPrinter([&path](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(path));
        return true;
      }));
    }
    win->Printing().CaptureAsGif();
    const std::string why = "\"" + path + "\" is read-only and is not replaced: Permission denied";
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              choice == 1 ? "An error occurred saving: " + path + MessageLineBreak + why : why);
    EXPECT_EQ(ReadAll(path), "last week's");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
  }
  printer.setOutputFileName(QString());
}

TEST_F(PrintCaptureTest, AFramedWindowTakesItsOwnCaptionBar) {
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  win = std::make_unique<TChartChildWindow>(&host);
  QMdiSubWindow* sub = win->AddToArea(area);
  ASSERT_TRUE(sub);
  win->resize(600, 400);
  sub->showNormal();
  ASSERT_TRUE(win->OpenChart(Daily(root.AddDaily("ES", 200))));
  const QImage picture = win->CapturePicture();
  EXPECT_EQ(picture.size(), QSize(600, 433));
  // The client area starts below the 18 rows taken from the title bar.
  const QImage client = win->grab().toImage();
  int same = 0;
  for (int x = 0; x < 600; ++x) same += picture.pixel(x, 100 + 18) == client.pixel(x, 100);
  EXPECT_GT(same, 590);
  sub->setWidget(nullptr);
  win->setParent(nullptr);
}

TEST_F(PrintCaptureTest, PrintsACaptureOnOnePage) {
  Open(300);
  QPrinter& printer = ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string path = Dir() + "capture.pdf";
  printer.setOutputFileName(QString::fromStdString(path));
  int asked = 0;
  // The print dialog's OK on the program's printer, printing to File.
  const auto printTo = [&](const std::string& file) {
    return TScriptedModal::OnPrinter([&asked, &printer, file](QPrinter& p) {
      EXPECT_EQ(&p, &printer);
      ++asked;
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(QString::fromStdString(file));
      return true;
    });
  };
  modal.Steps = {AnswerCapture(0), printTo(path)};
  win->Printing().CaptureAsGif();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(PdfPages(path), 1);
  EXPECT_TRUE(prompt.FileChoices.empty());
  EXPECT_TRUE(prompt.Messages.empty());
  // A cancelled print dialog prints nothing.
  std::filesystem::remove(path);
  modal.Steps = {AnswerCapture(0)};
  win->Printing().CaptureAsGif();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(prompt.Messages.empty());
  // A job that cannot start is not passed over in silence: the file and why are named.
  modal.Steps = {AnswerCapture(0), printTo(Dir() + "gone/capture.pdf")};
  win->Printing().CaptureAsGif();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Cannot create a temporary file for \"" + Dir() +
                                         "gone/capture.pdf\": No such file or directory");
  printer.setOutputFileName(QString());
}

}  // namespace

}  // namespace vx
