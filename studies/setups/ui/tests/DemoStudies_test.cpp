// Every set-up study on the demo S&P 500 chart in a chart window, as the set-up menu runs it
// (the options of an empty desk file, the day studies on the pane's automatic swings): one panel
// per study with its marks on the last 250 bars, written to Export/demo-studies.png of the
// build's root folder, and each study's hits on the whole chart listed on the test's output.
// The price pane runs a day study again after its bars change, and only a day study.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Vxini.h"
#include "core/studies/StudyCatalogue.h"
#include "platform/testsupport/Pictures.h"
#include "studies/setups/SetupStudyClasses.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace wintest;
namespace fs = std::filesystem;

namespace {

struct DemoWindow {
  ChartRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  FakeHost host;
  std::unique_ptr<TChartChildWindow> win;
  TVxChartBox* pane = nullptr;
  TChart* chart = nullptr;

  DemoWindow() {
    host.services.ATRSeries = &atr;
    const char* source = std::getenv("VX_SOURCE_DIR");
    const std::string dir = source ? source : "../../../..";
    fs::copy(dir + "/demo/SP500.txt", root.data + "/SP500.txt");
    fs::copy(dir + "/demo/SP500.inf", root.data + "/SP500.inf");
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = root.data;
    rec.File = "SP500";
    rec.Append();
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(560, 330);
    win->show();
    if (!win->OpenChart(Daily(rec.Key))) throw std::runtime_error("the demo chart did not open");
    pane = win->ChartBox;
    chart = win->ChartOf();
  }
};

}  // namespace

TEST(DemoStudies, APanelPerStudyOnTheDemoChart) {
  DemoWindow demo;
  TVxChartBox& pane = *demo.pane;
  TChart& chart = *demo.chart;
  const int last = chart.GetRealBarCount();
  ASSERT_TRUE(chart.HasSwings());
  setuptest::TTempIni desk;
  TVxIniFile ini("StudyOptions", desk.Path());

  // Every study of the catalogue but the formula study, as the set-up menu makes them.
  TStudyCatalogue catalogue;
  RegisterSetupStudies(catalogue, {});
  std::vector<std::pair<int, std::string>> tags;
  for (const TStudyCatalogueRow& row : TStudyCatalogue::Rows())
    if (catalogue.HasMaker(row.Tag)) tags.emplace_back(row.Tag, row.ClassName);
  ASSERT_EQ(tags.size(), 35u);

  const int columns = 5, panelW = 540, panelH = 300, titleH = 22;
  const int rows = (static_cast<int>(tags.size()) + columns - 1) / columns;
  QImage sheet(columns * panelW, rows * (panelH + titleH), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
  pane.resize(panelW, panelH);
  pane.View.SetRange(last - 249, last);

  std::cout << "study hits on the whole demo chart (" << last << " bars)\n";
  int index = 0;
  for (const auto& [tag, className] : tags) {
    auto made = catalogue.Create(tag, &ini);
    ASSERT_NE(made, nullptr) << tag;
    TStudy* study = made.get();
    pane.Study = std::move(made);
    pane.StudyName = study->Code;
    pane.RunStudy();
    const int hits = pane.StudyHits.Count();
    int shown = 0;
    for (const auto& [bar, code] : pane.Hits) shown += bar > last - 250;
    std::string title = study->Code + " - " + study->Description + ": " + std::to_string(hits) +
                        (hits == 1 ? " hit" : " hits") + ", " + std::to_string(shown) +
                        " in view";
    std::string line = study->Code + ": " + std::to_string(hits);
    if (study->NeedsSwings) {
      // The scan marks from the degree's last pivot on. The bars Evaluate answers for (what the
      // scanner and the formulas see) are drawn as blue carets: under the low for a bullish day,
      // over the high for a bearish one.
      int answered = 0, answeredInView = 0;
      for (int bar = 1; bar <= last; ++bar)
        if (auto r = study->Evaluate(chart, bar)) {
          ++answered;
          answeredInView += bar > last - 250;
          pane.Hits.emplace(bar, study->HighSide ? 3 : 4);
        }
      title += "; carets: " + std::to_string(answeredInView) + " by Evaluate";
      line += " (Evaluate answers at " + std::to_string(answered) + " bars)";
      EXPECT_GT(answered, 0) << study->Code;
    }
    std::cout << "  " << line << "\n";
    // The library's candles with a small body of 1 % of the price: an index whose days open at
    // the last close has no body gaps (no stars) and no body between the average and 1 % (no
    // shooting star).
    const bool rareCandle = study->Description == "Candle" &&
                            (study->Code == "Evening Star" || study->Code == "Morning Star" ||
                             study->Code == "Shooting Star");
    if (!study->NeedsSwings && !rareCandle) {
      EXPECT_GT(hits, 0) << study->Code;
    }
    pane.Refresh();
    const QImage panel = pane.ShownImage();
    const int x = (index % columns) * panelW, y = (index / columns) * (panelH + titleH);
    painter.drawImage(x, y + titleH, panel);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x + 6, y, panelW - 12, titleH), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(title));
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(x, y, panelW - 1, panelH + titleH - 1);
    ++index;
  }
  painter.end();
  EXPECT_TRUE(sheet.save(QString::fromStdString(PicturePath("demo-studies.png"))));
  EXPECT_TRUE(demo.prompt.Messages.empty());
}

TEST(DemoStudies, ThePaneRunsADayStudyAgainAfterTheBarsChange) {
  DemoWindow demo;
  TVxChartBox& pane = *demo.pane;
  setuptest::TTempIni desk;
  TVxIniFile ini("StudyOptions", desk.Path());
  for (const char* name : {"TRDStudy", "TNRStudy"}) {
    pane.Study = CreateSetupStudy(name, &ini, 0);
    pane.RunStudy();
    const std::map<int, int> marks = pane.Hits;
    const std::map<int, int> planted = {{1, 4}};  // a mark no scan made
    pane.Hits = planted;
    pane.AfterBarsChanged();
    EXPECT_EQ(pane.Hits, pane.Study->NeedsSwings ? marks : planted) << name;
  }
}

}  // namespace vx
