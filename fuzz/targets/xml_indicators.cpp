// The indicator elements of a workspace ("timeStudies" and "indicators" children), over every
// element of a document: whatever an element makes computes, draws, gives its legend at bars in
// and out of the chart, and writes an element that reads back to the same; a "timeBand" child
// reads without harm.
#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis/indicators/IndicatorCatalog.h"
#include "core/chart/Charts.h"
#include "core/chart/TimeBand.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TakenWhole.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

namespace {

// Cancels any dialog at once, so a prompt raised while an indicator is read or drawn cannot hold
// up the run waiting for a user.
class Quiet : public TMessagePrompt {
 public:
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

std::unique_ptr<TChart> SmallChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  for (int i = 1; i <= 40; ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    bar->Date = 40000 + i;
    // i % 7 makes the closes repeat every seven bars: bar 1 closes at 103, bar 6 at 118 and bar 7
    // is back at 100. High and low sit 2 either side of the close, so no bar has a zero range.
    bar->Close = bar->Open = 100 + (i % 7) * 3.0f;
    bar->High = bar->Close + 2;
    bar->Low = bar->Close - 2;
    bar->Volume = 1000;
    chart->BarList->AddBar(std::move(bar));
  }
  // With both counts at 40 the chart ends at its last real bar and has no future bars.
  chart->BarList->RealCount = chart->BarList->TotalCount = 40;
  chart->BarList->Periodicity = 'D';
  return chart;
}

// Bars 1..40 on the columns of their numbers, prices on rows of their values.
class View : public IAnalysisView, public IAnalysisPane {
 public:
  // Only a reference is kept, so the chart must outlive the view.
  explicit View(const TChart& chart) : chart_(chart) {}
  int RealBarCount() const override { return chart_.GetRealBarCount(); }
  int BarOfDate(double date) const override { return chart_.IndexOfDate(date); }
  std::string FormatPrice(float price) const override {
    return chart_.FormatPrice(false, false, price);
  }
  const TChart* Chart() const override { return &chart_; }
  int FirstVisibleBar() const override { return 1; }
  int LastVisibleBar() const override { return 40; }
  double XOfBar(int bar) const override { return chart_.GetBar(bar).Number; }
  bool MoveToPoint(vx::TCanvas& c, double x, float y) override { return Move(c, x, y); }
  bool LineToPoint(vx::TCanvas& c, double x, float y) override { return Line(c, x, y); }
  int PlotLeft() const override { return 0; }
  int PlotTop() const override { return 0; }
  int PlotWidth() const override { return 400; }
  int PlotHeight() const override { return 100; }
  bool MoveToValue(vx::TCanvas& c, double x, double y) override { return Move(c, x, y); }
  bool LineToValue(vx::TCanvas& c, double x, double y) override { return Line(c, x, y); }
  int PaneNumber() const override { return 1; }
  void SetCaption(const std::string&) override {}
  void ShowProperties(const std::string&) override {}
  void Invalidate() override {}

 private:
  // Checked before the casts in Move and Line, because converting a double beyond the range of int
  // is undefined; 1e9 is still below 2147483647. A NaN fails the comparisons and is refused as
  // well.
  static bool Ok(double x, double y) { return x > -1e6 && x < 1e6 && y > -1e9 && y < 1e9; }
  bool Move(vx::TCanvas& c, double x, double y) {
    if (!Ok(x, y)) return false;
    c.MoveTo(int(x), int(y));
    return true;
  }
  bool Line(vx::TCanvas& c, double x, double y) {
    if (!Ok(x, y)) return false;
    c.LineTo(int(x), int(y));
    return true;
  }
  const TChart& chart_;
};

// The text stands for the state of the analysis: two analyses count as the same when these strings
// match byte for byte.
std::string Written(const TVxAnalysis& a) {
  pugi::xml_document doc;
  a.WriteXmlElement(doc);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

void Exercise(TTiAnalysis& a) {
  vx::TRecordingCanvas canvas(400, 100);
  a.Draw(canvas);
  // Bars -5, 0, 41 and 1000 lie outside the chart's 1 to 40, so a legend must cope with a bar that
  // has no data. The row y starts again at 0 for each bar.
  for (int bar : {-5, 0, 1, 20, 40, 41, 1000}) {
    int y = 0;
    a.DrawLegend(bar, canvas, y);
  }
  float max = 0, min = 0;
  a.GetValueRange(1, 40, max, min);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  // One laid-out root for every run: the indicators only read its (empty) tables and settings.
  static vxfuzz::RunFolder folder;
  // The comma expression runs once per process, at the first input that parses: it lays out the
  // folder, makes it the root, and yields true. The folder is static too, so the root stays in
  // place for later runs.
  static const bool laidOut = (LayOutRoot(folder.Path()), SetRootFolder(folder.Path()), true);
  (void)laidOut;
  Quiet quiet;
  SetMessagePrompt(&quiet);
  auto chart = SmallChart();
  View view(*chart);
  int elements = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
    // Caps the work one input can cause: the loop stops at the 51st element, whether or not the
    // earlier ones made anything.
    if (++elements > 50) break;
    const pugi::xml_node element = found.node();
    const std::string name = element.name();
    if (auto pane = CreatePaneAnalysisFromXml(name, view, element, &view)) {
      // Drawing comes before writing, so the text compared below is that of an analysis already in
      // use, and the one read back must match it without having been drawn.
      Exercise(*pane);
      const std::string once = Written(*pane);
      vx::TXmlRead again;
      again.LoadText(once);
      auto back = CreatePaneAnalysisFromXml(name, view, again.Doc().first_child(), &view);
      if (!back || Written(*back) != once) std::abort();
      vx::vxfuzz::AbortUnlessTakenWhole(again);
    }
    // Not an else: the same element is offered to both factories, and each result gets its own
    // round trip.
    if (auto overlay = CreateOverlayFromXml(name, view, element)) {
      Exercise(*overlay);
      const std::string once = Written(*overlay);
      vx::TXmlRead again;
      again.LoadText(once);
      auto back = CreateOverlayFromXml(name, view, again.Doc().first_child());
      if (!back || Written(*back) != once) std::abort();
      vx::vxfuzz::AbortUnlessTakenWhole(again);
    }
    // The element is tried as a time band's parent whatever its name. The result is dropped; only
    // getting through the read matters here.
    vx::TTimeBand band;
    vx::ReadTimeBandXml(element, band);
  }
  // The prompt is a local object, so its pointer must be withdrawn before the function returns.
  SetMessagePrompt(nullptr);
  return 0;
}
