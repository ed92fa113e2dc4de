// Workspace files through the workspace reader and writer alone: what the reader takes, the
// writer writes in either layout, and the main window's layout reads back to the same windows
// (the same kinds, charts where there were charts). No window is made: the windows' own round
// trip is the workspace_windows target.
#include <cstdlib>
#include <string>

#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::RunFolder folder;
  const std::string file =
      folder.Write("in.vxw", std::string_view(reinterpret_cast<const char*>(data), size));
  TWorkspaceDocument doc;
  if (!ReadWorkspaceFile(file, doc)) return 0;
  WorkspaceText(doc, TWorkspaceLayout::Built);
  TWorkspaceDocument again;
  if (!ReadWorkspaceText(WorkspaceText(doc), again)) std::abort();  // the writer's text
  if (again.Windows.size() != doc.Windows.size()) std::abort();
  for (size_t i = 0; i < doc.Windows.size(); ++i)
    if (again.Windows[i].Tag != doc.Windows[i].Tag ||
        !again.Windows[i].Chart != !doc.Windows[i].Chart)
      std::abort();
  return 0;
}
