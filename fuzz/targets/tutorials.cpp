// The tutorials file: the menu built from any document, and every address it names opened only
// inside the tutorials folder.
#include <string>

#include "core/settings/Folders.h"
#include "fuzz/FuzzSupport.h"
#include "core/services/MessagePrompt.h"
#include "charts/programs/StartPrograms.h"
#include "charts/programs/TutorialsMenu.h"

namespace vx {

namespace {
// Stores the input as Tutorials.xml in a run folder, loads the menu from it, checks the item tree,
// then opens addresses by index through a launcher that aborts on a stray path. The root folder
// and prompt are set before the load, which takes no path of its own.
struct Quiet : TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

// Opens nothing; a path outside the folder would be a fault.
struct Launcher : vx::IProgramLauncher {
  std::string Folder;
  int StartDetached(const std::string&, const std::vector<std::string>&) override { return 2; }
  bool OpenUrl(const std::string&) override { return false; }
  bool OpenLocalFile(const std::string& path, const std::string&) override {
    // Folder ends in a slash, so "/Tutorials2/a.htm" fails the prefix test; "/../" could climb out
    // again after a matching prefix.
    if (path.compare(0, Folder.size(), Folder) != 0 || path.find("/../") != std::string::npos)
      std::abort();
    return true;
  }
};

void Check(const std::vector<vx::TTutorialItem>& items, std::size_t addresses, int depth) {
  for (const auto& item : items) {
    // Tag indexes the addresses: with three, 2 passes and 3 aborts, while a negative tag is let
    // through.
    if (item.Tag >= int(addresses) || depth > 100000) std::abort();
    Check(item.Items, addresses, depth + 1);
  }
}
}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::RunFolder folder;
  folder.Write("Tutorials/Tutorials.xml",
               std::string_view(reinterpret_cast<const char*>(data), size));
  folder.Write("Tutorials/a.htm", "<html/>");
  Quiet quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  SetRootFolder(folder.Path());
  const vx::TTutorialsMenu menu = vx::LoadTutorialsMenu();
  Check(menu.Items, menu.Addresses.size(), 0);
  Launcher launcher;
  launcher.Folder = folder.Path() + "/Tutorials/";
  // At most 200 addresses are opened, which bounds the work one input can cause.
  for (std::size_t tag = 0; tag < menu.Addresses.size() && tag < 200; ++tag)
    vx::OpenTutorial(launcher, menu.Addresses, int(tag));
  SetRootFolder("");
  // quiet lives on this stack frame, so its pointer must not stay installed after the return.
  SetMessagePrompt(previous);
  return 0;
}
