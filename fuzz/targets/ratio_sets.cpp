// Ratio-set files: any file read into a panel of two edits or of one, written and read again to
// the same rows; or copied into a section through a set button, whose rows the Gann and Fib
// price readers then take.
#include <cstdlib>
#include <string>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ini/IniStore.h"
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
  // Nothing but this run writes its files: what their times say of them holds at once.
  static const inistore::TSettledFiles settled;
  static vxfuzz::QuietPrompt quiet;
  SetMessagePrompt(&quiet);
  vxfuzz::RunFolder folder;
  const std::string file =
      folder.Write("VXSets/Any.ga", std::string_view(reinterpret_cast<const char*>(data), size));
  SetRootFolder(folder.Path() + "/");

  // One job an input, picked by the input's length: a panel of one or of two edits reads the
  // file, writes it and reads it again; or a set button copies it into a section, whose rows the
  // Gann and Fib price readers then take. The jobs share nothing, and across the corpus each is
  // reached.
  const std::size_t job = size % 3;
  if (job != 0) {
    const int edits = job == 1 ? 2 : 1;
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
  } else {
    TSelectSetModel button("ga", "GannOptions");
    for (const TSetChoice& choice : button.Choices()) button.Choose(choice);
    LoadSetIntoSection(file, "FibPriceRetRatios", "FibPriceRetRatios", "Any");
    Check(TRatioList::CreateGann().Count() == 18);
    Check(TRatioList::CreateFibPrice("FibPriceRetRatios").Count() == 16);
  }
  // The next input's desk file is another: nothing of this one is kept (nor taken for a leak).
  inistore::Forget(folder.Path() + "/" + GetDeskIniName());
  return 0;
}
