// Ratio-set files: any file read into a panel of two edits and into a panel of one, written and
// read again to the same rows, and copied into a section through a set button, whose rows the
// Gann and Fib price readers then take.
#include <cstdlib>
#include <string>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "fuzz/FuzzSupport.h"
#include "tools/ratiosets/RatiosPanelModel.h"
#include "tools/ratiosets/SelectSetModel.h"

namespace vx {

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

TRatiosPanelOptions Panel(int edits) {
  TRatiosPanelOptions o;
  o.RatioCount = 18;
  o.EditCount = edits;
  o.DecimalDigits = 3;
  o.HasWidthControl = o.HasColorControl = o.HasSets = true;
  return o;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static vxfuzz::QuietPrompt quiet;
  SetMessagePrompt(&quiet);
  vxfuzz::RunFolder folder;
  const std::string file =
      folder.Write("VXSets/Any.ga", std::string_view(reinterpret_cast<const char*>(data), size));
  SetRootFolder(folder.Path() + "/");

  for (int edits : {1, 2}) {
    TRatiosPanelModel panel(Panel(edits));
    panel.ReadSetFile(file);
    const std::string again = folder.Path() + "/VXSets/Again.ga";
    panel.WriteSetFile(again);
    TRatiosPanelModel back(Panel(edits));
    Check(back.ReadSetFile(again));
    for (int i = 0; i < panel.RowCount(); ++i) {
      Check(back.Row(i).Checked == panel.Row(i).Checked);
      Check(back.Row(i).Values == panel.Row(i).Values);
      Check(back.Row(i).Width == panel.Row(i).Width);
      Check(back.Row(i).Color == panel.Row(i).Color);
    }
  }
  TSelectSetModel button("ga", "GannOptions");
  for (const TSetChoice& choice : button.Choices()) button.Choose(choice);
  LoadSetIntoSection(file, "FibPriceRetRatios", "FibPriceRetRatios", "Any");
  Check(TRatioList::CreateGann().Count() == 18);
  Check(TRatioList::CreateFibPrice("FibPriceRetRatios").Count() == 16);
  return 0;
}
