// Chart templates loaded onto an open chart window, as "Load Template" does: any file the
// template reader takes adds its panes and overlays and applies its state, and the window saves
// a template that loads onto a window of the same chart with nothing of its own; after that first
// round (which leaves out the panes an unknown element left empty) what is saved loads and saves
// the same again. A file the reader refuses is refused by the window too and changes nothing.
#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ShellFuzzSupport.h"
#include "platform/fs/AtomicFile.h"
#include "tools/LineTool.h"

namespace vx {

namespace {

// A window of chart 1 of the run's root, as the chart list opens it.
std::unique_ptr<TChartChildWindow> OpenChartOne() {
  auto window = std::make_unique<TChartChildWindow>(&vxfuzz::ShellHost());
  window->resize(500, 300);
  TChartChildWindow::TOpenRequest request;
  request.ChartNumber = 1;
  request.Periodicity = 'D';
  if (!window->OpenChart(request)) std::abort();  // the run's own chart does not open
  return window;
}

// What the window holds of a template: the children it writes for a workspace.
std::string Written(TChartChildWindow& window) {
  pugi::xml_document doc;
  pugi::xml_node chart = doc.append_child("chart");
  window.WorkspaceXml().WriteXmlChildren(chart);
  std::ostringstream out;
  chart.print(out, "", pugi::format_raw);
  return out.str();
}

std::string Saved(TChartChildWindow& window, const std::string& file) {
  if (!window.WorkspaceXml().SaveTemplateXml(file)) std::abort();  // a template not written
  return ReadWholeFile(file);
}

// File, a template a window saved, loaded onto a new window of chart 1: what that window saves.
std::string Reloaded(const std::string& File, const std::string& Again) {
  const std::unique_ptr<TChartChildWindow> window = OpenChartOne();
  if (!window->WorkspaceXml().LoadTemplate(File)) std::abort();  // its own template is refused
  return Saved(*window, Again);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::ShellRoot();
  vxfuzz::RunFolder folder;
  const std::string file =
      folder.Write("in.tpl", std::string_view(reinterpret_cast<const char*>(data), size));
  TChartTemplate parsed;
  const bool readable = ReadTemplateFile(file, parsed);
  {
    const std::unique_ptr<TChartChildWindow> window = OpenChartOne();
    const std::string before = Written(*window);
    if (window->WorkspaceXml().LoadTemplate(file) != readable) std::abort();
    if (!readable) {
      if (Written(*window) != before) std::abort();  // a refused file changed the window
    } else {
      Saved(*window, folder.Path() + "/once.tpl");
      const std::string twice = Reloaded(folder.Path() + "/once.tpl", folder.Path() + "/twice.tpl");
      if (Reloaded(folder.Path() + "/twice.tpl", folder.Path() + "/thrice.tpl") != twice)
        std::abort();  // what the window saves moved
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CurrentLineTool().reset();
  return 0;
}
