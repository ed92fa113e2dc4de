// The "swings" element readers of both swings managers, over every element of a document: the
// automatic degrees stay within the shipped count, a reference lies above the primary, and what
// is read writes the same element again after one round; the manual manager loads what the
// element names (here: nothing) and survives any text.
#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxrstate.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TakenWhole.h"

namespace vx {

namespace {

class Quiet : public TMessagePrompt {
 public:
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

std::unique_ptr<TChart> SmallChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  for (int i = 1; i <= 30; ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    bar->Date = 40000 + i;
    bar->Close = bar->Open = 100 + (i % 7) * 3.0f;
    bar->High = bar->Close + 2;
    bar->Low = bar->Close - 2;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = 30;
  chart->BarList->Periodicity = 'D';
  return chart;
}

std::string Written(TSwingsManager& m) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("chartbox");
  m.WriteXmlElement(root);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  // One laid-out root for every run: the readers only read its (empty) tables and settings.
  static vxfuzz::RunFolder folder;
  static const bool laidOut = (LayOutRoot(folder.Path()), SetRootFolder(folder.Path()), true);
  (void)laidOut;
  Quiet quiet;
  SetMessagePrompt(&quiet);
  auto chart = SmallChart();
  int elements = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
    if (++elements > 50) break;
    const pugi::xml_node element = found.node();
    vx::TVxState state;
    TATRSwings atr(nullptr, &state, NoServices());
    atr.AttachChart(chart.get());
    atr.ReadXmlElement(element);
    if (atr.GetLastDegree() < 0 || atr.GetLastDegree() > kMaxATRDegrees) std::abort();
    if (atr.ReferenceDegree != -1 && atr.ReferenceDegree <= atr.PrimaryDegree) std::abort();
    const std::string once = Written(atr);
    vx::TXmlRead again;
    again.LoadText(once);
    TATRSwings back(nullptr, &state, NoServices());
    back.AttachChart(chart.get());
    back.ReadXmlElement(again.Doc().child("chartbox").child("swings"));
    if (Written(back) != once) std::abort();
    vx::vxfuzz::AbortUnlessTakenWhole(again);

    TManualSwings manual(nullptr, &state, NoServices());
    manual.AttachChart(chart.get());
    manual.ReadXmlElement(element);
    if (manual.HasPrimary() || manual.HasReference()) std::abort();  // the tables are empty
    Written(manual);
  }
  SetMessagePrompt(nullptr);
  return 0;
}
