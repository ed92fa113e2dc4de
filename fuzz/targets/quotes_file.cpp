// The quote list file "alerts/quotes.vx": read, saved and read again, its records alike; then
// the input as another program's save under a list that added a symbol: what the save wrote
// holds it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings/Folders.h"
#include "fuzz/FuzzSupport.h"
#include "core/services/MessagePrompt.h"
#include "charts/live/QuoteRecordList.h"

namespace vx {

namespace {
// Messages are counted, not shown.
struct Quiet : TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};
}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::RunFolder folder;
  folder.Write("alerts/quotes.vx", std::string_view(reinterpret_cast<const char*>(data), size));
  Quiet quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  SetRootFolder(folder.Path());
  {
    vx::TQuoteRecordList list(nullptr);
    list.Load({});
    const int count = list.Count();
    for (int i = 0; i < count; ++i) list.Get(i)->FieldText(vx::kQuoteSymbolCode);
    if (list.Save()) {
      vx::TQuoteRecordList again(nullptr);
      again.Load({});
      if (again.Count() != count) std::abort();
      for (int i = 0; i < count; ++i)
        if (again.Get(i)->Symbol != list.Get(i)->Symbol) std::abort();
    }
  }
  std::filesystem::remove(folder.Path() + "/alerts/quotes.vx");
  {
    vx::TQuoteRecordList list(nullptr);
    list.Load({});
    list.Add("OURS", {});
    folder.Write("alerts/quotes.vx", std::string_view(reinterpret_cast<const char*>(data), size));
    if (list.Save()) {
      vx::TQuoteRecordList again(nullptr);
      again.Load({});
      bool found = false;
      for (int i = 0; i < again.Count(); ++i) found = found || again.Get(i)->Symbol == "OURS";
      if (!found) std::abort();
    }
  }
  SetRootFolder("");
  SetMessagePrompt(previous);
  return 0;
}
