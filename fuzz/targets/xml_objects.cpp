// The chart objects of a document (a "lineSet" element and anything inside it, as workspaces,
// undo copies and object files hold them), over every element: whatever an element makes
// paints, hit-tests, tells its details and alerts, writes an element that reads back to the
// same, and survives being moved, purged and recalculated.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/text/XmlUtils.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TakenWhole.h"
#include "objects/LineSet.h"
#include "objects/ObjectFactory.h"
#include "objects/PaneObjects.h"
#include "objects/view/ChartLoad.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

namespace {

// Answers dialogs with cancel straight away, so reading or moving an object cannot block the run.
class Quiet : public TMessagePrompt {
 public:
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

// 60 daily bars from 2 January 2024 and 10 future bars.
std::unique_ptr<vx::IChartBars> SmallChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  for (int i = 1; i <= 70; ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    // Dates rise by one for each bar, with no gaps for weekends.
    bar->Date = 45293 + i;
    bar->Close = bar->Open = 100 + (i % 7) * 3.0f;
    bar->High = bar->Close + 2;
    bar->Low = bar->Close - 2;
    chart->BarList->AddBar(std::move(bar));
  }
  // The loop gave all 70 bars prices; these counts are what make bars 61 to 70 future ones.
  chart->BarList->RealCount = 60;
  chart->BarList->TotalCount = 70;
  chart->BarList->Periodicity = 'D';
  chart->BarList->PriceFormat = 2;
  // The wrapper takes ownership of the chart. Pane casts the result back to TChartBars, so this
  // must stay the type returned.
  return std::make_unique<vx::TChartBars>(std::move(chart));
}

// Host and scale in one object: the view is built on this pane, and the scale answers are read
// back from the view at each call, so a change to the view shows at once.
class Pane : public vx::IChartViewHost, public vx::TScaleInterface {
 public:
  explicit Pane(bool calendar) : calendar_(calendar) {
    // The same 400 by 200 area as the canvases painted on below; change them together.
    SetGeometry({400, 200, 0, 0, 400, 200});
    // The lambda holds this pane's address, so a Pane must stay where it was built and not be
    // copied or moved.
    objects.ChartSource = [this] { return &static_cast<vx::TChartBars&>(*bars).Chart(); };
    view.SetRange(1, 70);
  }
  double TopValue() const override { return view.TopValue; }
  double ValueSpan() const override { return view.ValueSpan; }
  double XOrigin() const override { return view.XOrigin; }
  double XSpan() const override { return view.XSpan; }
  const vx::IChartBars* Bars() const override { return bars.get(); }
  const vx::TScaleInterface& Scale() const override { return *this; }
  bool IsCalendarDays() const override { return calendar_; }
  // Fixed whatever bars are asked for. The chart's lows reach 98 and its highs 120, so 90 to 130
  // holds them all with some room.
  void VisiblePriceRange(int, int, float& high, float& low) override {
    high = 130;
    low = 90;
  }

  // Declaration order matters: the objects are built on the view, so bars, view and objects are
  // made in this order and destroyed in reverse.
  std::unique_ptr<vx::IChartBars> bars = SmallChart();
  vx::TChartView view{*this};
  vx::TPaneObjects objects{view};

 private:
  bool calendar_;
};

std::string Written(const vx::TLine& object) {
  pugi::xml_document doc;
  object.WriteXml(doc);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

void Exercise(vx::TLine& object, Pane& pane) {
  vx::TRecordingCanvas canvas(400, 200);
  vx::RenderContext ctx{&canvas, 0, 0, 400, 200, 96, 96, 96, false};
  object.Paint(ctx);
  object.DrawPriceLabel(ctx, 0, 0);
  // The XOR calls go in the order draw, paint, erase, so the pane's XOR painting runs while the
  // object's drag image is still up.
  object.DrawXor();
  pane.objects.PaintXor(ctx);
  object.EraseXor();
  for (int x : {-5, 0, 17, 200, 399, 100000})
    for (int y : {-5, 0, 100, 199}) {
      // Reset for each of the 24 points, so a close hit at one point cannot affect the test at the
      // next.
      int best = vx::kObjectHitStart;
      object.HitTest(x, y, best);
    }
  (void)object.DetailsText();
  // The alert texts are asked only of objects that say they can make an alert.
  if (object.CanMakeAlert()) {
    (void)object.AlertDescription();
    (void)object.AlertFormula();
  }
  (void)object.DeltaText(false);
  (void)object.IsOutOfRange();
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pugi::xml_document doc;
  if (!LoadXmlText(doc, text)) return 0;
  // One laid-out root for every run: the objects only read its (empty) tables and settings.
  static vxfuzz::RunFolder folder;
  static const bool laidOut = (LayOutRoot(folder.Path()), SetRootFolder(folder.Path()), true);
  (void)laidOut;
  Quiet quiet;
  SetMessagePrompt(&quiet);
  // The whole document runs twice, on trading-day and then on calendar-day spacing, with a fresh
  // pane each time so no object carries over.
  for (bool calendar : {false, true}) {
    Pane pane(calendar);
    int elements = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
      // Counts elements, not objects made, and starts again for each pane, so one input handles at
      // most 80 elements.
      if (++elements > 40) break;
      auto object = vx::CreateObjectFromXml(&pane.objects, found.node());
      if (!object) continue;
      Exercise(*object, pane);
      const std::string once = Written(*object);
      vx::TXmlRead again;
      if (!again.LoadText(once)) std::abort();
      // The copy is made on the same pane but not added to its set; it dies at the end of this
      // step.
      auto back = vx::CreateObjectFromXml(&pane.objects, again.Doc().first_child());
      if (!back || Written(*back) != once) std::abort();
      vx::vxfuzz::AbortUnlessTakenWhole(again);
      // Changes come only after the round trip, so the texts compared are those of the untouched
      // object. The second Exercise then covers the state left by moving, recalculating and
      // purging.
      object->MoveByPixels(3, -2);
      object->Recalculate();
      object->PurgeOutOfRange();
      Exercise(*object, pane);
      // Must come last: the set takes the object over and the local pointer is null afterwards.
      pane.objects.RootSet.Add(std::move(object));
    }
    // The whole pane: paint, hit, details, and removal of every member found again.
    vx::TRecordingCanvas canvas(400, 200);
    vx::RenderContext ctx{&canvas, 0, 0, 400, 200, 96, 96, 96, false};
    pane.objects.Paint(ctx);
    pane.objects.DrawPriceLabels(ctx, 0, 0);
    (void)pane.objects.ObjectDetailsAt(100, 100);
    while (vx::TLine* hit = pane.objects.ObjectAt(100, 100)) pane.objects.RootSet.Remove(hit);
  }
  // Withdrawn before the local prompt it points to goes out of scope.
  SetMessagePrompt(nullptr);
  return 0;
}
