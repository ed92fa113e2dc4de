// Formula lists ("formulas.xml", "MyAlerts.xml"): read, their groups and captions listed, saved
// and read again to the same items; then the input as another program's save under a list that
// added an item: what the save wrote holds it.
#include <cstdlib>
#include <string>

#include "analysis/formulas/FormulaList.h"
#include "core/services/MessagePrompt.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Quiet : vx::TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return vx::mrCancel; }
};

bool Same(const vx::TFormulaItem& a, const vx::TFormulaItem& b) {
  return a.Caption == b.Caption && a.Hint == b.Hint && a.MenuGroup == b.MenuGroup &&
         a.SyntaxFormula == b.SyntaxFormula && a.Comment == b.Comment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vx::vxfuzz::RunFolder folder;
  const std::string path =
      folder.Write("MyAlerts.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  Quiet quiet;
  vx::TMessagePrompt* previous = vx::SetMessagePrompt(&quiet);
  {
    vx::TFormulaList list = vx::TFormulaList::AtPath(path);
    for (const std::string& g : list.ListGroups()) list.ListCaptions(g);
    list.IndexOf("", "");
    if (list.Save()) std::abort();  // a list read is a list written
    vx::TFormulaList again = vx::TFormulaList::AtPath(path);
    if (again.Count() != list.Count()) std::abort();
    for (int i = 0; i < list.Count(); ++i)
      if (!Same(again.Items[size_t(i)], list.Items[size_t(i)])) std::abort();
  }
  {
    const std::string other = folder.Path() + "/Other.xml";
    vx::TFormulaList list = vx::TFormulaList::AtPath(other);
    const vx::TFormulaItem ours = vx::MakeFormulaItem("Ours", "", "", "cl > 1", "");
    list.Items.push_back(ours);
    folder.Write("Other.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list.Save()) {
      vx::TFormulaList again = vx::TFormulaList::AtPath(other);
      bool found = false;
      for (const vx::TFormulaItem& item : again.Items) found = found || Same(item, ours);
      if (!found || again.Count() != list.Count()) std::abort();
    }
  }
  vx::SetMessagePrompt(previous);
  return 0;
}
