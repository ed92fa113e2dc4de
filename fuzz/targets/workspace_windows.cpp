// Workspace files as the main program opens them: any file the reader takes opens what it can
// (chart 1 of the run's root for its charts) or says it cannot; what opened is saved, and the
// saved file opens the same windows again. A file the reader refuses opens nothing.
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>
#include <memory>
#include <string>

#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ShellFuzzSupport.h"
#include "tools/LineTool.h"

namespace vx {

namespace {

int Windows(vx::TVexorMainForm& main) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return static_cast<int>(main.MdiArea->subWindowList().size());
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::ShellRoot();
  static vx::TVexorMainForm* main = [] {
    auto* m = new vx::TVexorMainForm(vxfuzz::ShellServices());
    m->show();
    QCoreApplication::processEvents();
    return m;
  }();
  vx::TScreenManager& sm = main->ScreenManager();
  vxfuzz::RunFolder folder;
  const std::string file =
      folder.Write("in.vxw", std::string_view(reinterpret_cast<const char*>(data), size));
  const bool liveAllowed = size > 0 && (data[0] & 1);
  TWorkspaceDocument doc;
  if (!ReadWorkspaceFile(file, doc)) {
    sm.OpenWorkspace(file, liveAllowed);  // says it cannot
    if (Windows(*main) != 0) std::abort();
    return 0;
  }
  sm.OpenWorkspace(file, liveAllowed);
  const int opened = Windows(*main);
  const std::string saved = folder.Path() + "/saved.vxw";
  sm.SaveWorkspace(saved);
  if (!sm.CloseWorkspace() || Windows(*main) != 0) std::abort();  // the prompt answers No
  sm.OpenWorkspace(saved, liveAllowed);
  if (Windows(*main) != opened) std::abort();  // the saved file opens other windows
  sm.CloseWorkspace();
  Windows(*main);
  CurrentLineTool().reset();
  return 0;
}
