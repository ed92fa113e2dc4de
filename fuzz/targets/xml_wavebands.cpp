// The "waveBands" element of a chart box, over every element of a document: whatever it selects
// calculates and draws over the last pivots of a primary degree, and writes an element that reads
// back to the same selections and colours.
#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "charts/panes/WaveBands.h"
#include "core/swings/SwingsManager.h"
#include "fuzz/TakenWhole.h"
#include "platform/canvas/RecordingCanvas.h"

namespace vx {

namespace {

// Eight alternating primary pivots.
class Pivots : public TSwingsManager {
 public:
  // Degree 1 is the only degree here: first and last are both 1, and HasPrimary holds only while
  // PrimaryDegree is 1.
  Pivots() : TSwingsManager(nullptr, nullptr, NoServices()) { PrimaryDegree = 1; }
  void InitDegrees() override {}
  int32_t GetPrimaryId() override { return 0; }
  int32_t GetReferenceId() override { return 0; }
  void GetDefaultDegrees(int32_t& p, int32_t& r) override { p = 1, r = -1; }
  void SetPrimary(int32_t v) override { PrimaryDegree = v; }
  void SetReference(int32_t v) override { ReferenceDegree = v; }
  void ClearPrimary() override { PrimaryDegree = -1; }
  void ClearReference() override { ReferenceDegree = -1; }
  bool HasPrimary() override { return PrimaryDegree == 1; }
  bool HasReference() override { return false; }
  int32_t GetFirstDegree() override { return 1; }
  int32_t GetLastDegree() override { return 1; }
  int32_t GetLastPivotIndex(int32_t) override { return 8; }
  void GetPivot(int32_t degree, int32_t index, TPivotRef& ref) override {
    // Throws instead of clamping, so a wrong index shows up at once and is not hidden behind a
    // plausible pivot.
    if (degree != 1 || index < 1 || index > 8) throw std::out_of_range("pivot");
    ref.BarNo = index * 10;
    // Pivots are worked out from the index, not stored. Pivot 1 is a low of 101 at bar 10, dated
    // 40014; pivot 8 is a high of 158 at bar 80, dated 40112. The lowest high, 152, stays above
    // the highest low, 107.
    ref.Bar.Date = 40000 + index * 14;
    ref.Kind = index % 2 ? 'L' : 'H';
    ref.Price = index % 2 ? 100.0f + index : 150.0f + index;
  }
};

class Pane : public vx::IWaveBandPane {
 public:
  Pivots Swings;
  // The interface's method is const but hands out a manager that can be changed, hence the cast.
  TSwingsManager* WaveBandSwings() const override { return const_cast<Pivots*>(&Swings); }
  bool WaveBandHasPrimarySwings() const override { return true; }
  std::optional<int> WaveBandPriceRow(double price) const override {
    // Higher prices get smaller rows: 158 lands on row 242 and 101 on row 299, both inside the
    // 400-row canvas. A row is given for any price, so the empty answer does not occur.
    return static_cast<int>(400 - price);
  }
  // Clamped to columns 1 to 120: bar 200 is drawn at 120. The last pivot is at bar 80, which
  // leaves 40 columns for what is projected past it.
  int WaveBandBarColumn(int bar) const override { return bar < 1 ? 1 : bar > 120 ? 120 : bar; }
  // A path that is not there keeps settings on the machine from changing the outcome.
  std::string WaveBandSettingsFile() const override { return "/nonexistent/VX.INI"; }
};

std::string Written(const vx::TWaveBands& bands) {
  pugi::xml_document doc;
  bands.WriteXml(doc.append_child("chartbox"));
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
  static Pane pane;
  int elements = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
    if (++elements > 100) break;
    // New bands for each element, so selections read from one cannot leak into the next; only the
    // pane is shared.
    vx::TWaveBands bands(pane);
    bands.ReadXml(found.node());
    vx::TRecordingCanvas canvas(200, 400);
    bands.Draw(canvas);
    const std::string once = Written(bands);
    vx::TXmlRead again;
    if (!again.LoadText(once)) std::abort();
    vx::TWaveBands back(pane);
    // The path mirrors Written, which puts the bands under a "chartbox" node.
    back.ReadXml(again.Doc().child("chartbox").child("waveBands"));
    if (Written(back) != once) std::abort();
    vx::vxfuzz::AbortUnlessTakenWhole(again);
    // Time ranges that come back from the text must all be selected; an unselected one means the
    // writer or reader let through a range nobody chose.
    for (int n = 0; n < vx::TWaveBands::kCount; ++n)
      for (const vx::TWaveRange& r : back.Band(n).TimeRanges)
        if (!r.Selected) std::abort();
  }
  return 0;
}
