// The workspace builders' readers of outside text: a chart template's body and the symbols of a
// symbol list, built into workspaces. A workspace written without a template parses as XML and
// gives back the symbol and interval it was built from.
#include <pugixml.hpp>

#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "charts/workspaces/WorkspaceFile.h"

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
    if (!plain) continue;
    pugi::xml_document doc;
    const std::string file = folder.Path() + "/" + LiveWorkspaceName(symbol) + ".vxw";
    if (!doc.load_file(file.c_str())) std::abort();  // the text is not XML
    const pugi::xml_node box = doc.child("VX4").child("Workspace").child("chart").child("chartbox");
    if (box.attribute("symbol").value() != symbol) std::abort();
    if (box.attribute("interval").value() != (interval.empty() ? "5" : interval)) std::abort();
  }
  return 0;
}
