// The workspace builders' readers of outside text: a chart template's body and the symbols of a
// symbol list, built into workspaces. Every workspace written reads back through the workspace
// reader (a template's body that is not XML writes none), and one written without a template
// gives back the symbol and interval it was built from.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "charts/workspaces/WorkspaceReader.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  vxfuzz::RunFolder folder;
  const std::string templateFile = in.parts.size() > 1 ? folder.Write("t.tpl", in.parts[1]) : "";
  LoadTemplateBody(templateFile);
  const std::string symbols = in.parts.empty() ? std::string() : std::string(in.parts[0]);
  size_t at = 0;
  for (int n = 0; n < 16 && at < symbols.size(); ++n) {
    size_t end = symbols.find('\n', at);
    if (end == std::string::npos) end = symbols.size();
    const std::string symbol = symbols.substr(at, end - at);
    at = end + 1;
    const std::string interval = symbol.substr(0, in.choice % 4);
    const bool plain = in.choice & 0x80 || templateFile.empty();
    if (!BuildLiveChartWorkspace(folder.Path(), symbol, n, false, interval.empty() ? "5" : interval,
                                 "", "", "", plain ? "" : templateFile))
      continue;
    TWorkspaceDocument doc;
    const std::string file = folder.Path() + "/" + LiveWorkspaceName(symbol) + ".vxw";
    if (!ReadWorkspaceFile(file, doc)) std::abort();  // the text is not XML
    if (!plain) continue;
    if (doc.Windows.size() != 1 || !doc.Windows[0].Chart || !doc.Windows[0].Chart->ChartBox)
      std::abort();
    const TWorkspaceChartBox& box = *doc.Windows[0].Chart->ChartBox;
    if (box.Symbol != symbol) std::abort();
    if (box.Interval != (interval.empty() ? "5" : interval)) std::abort();
  }
  return 0;
}
