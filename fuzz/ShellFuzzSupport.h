// What the fuzz targets of the main program's windows share: one application object on the
// offscreen platform, a root folder with one daily chart in its chart table (chart number 1,
// 120 bars from 3 January 2000), made once for the whole run, and a prompt that answers every
// question with No and cancels every file choice. The windows get the program's indicators
// through the services here and a host that hands them down.
#pragma once

#include <string>

namespace vx {
class IShellHost;
struct TServices;
}  // namespace vx

namespace vx::vxfuzz {

// The application and the root; the root becomes the programs' root folder.
const std::string& ShellRoot();
// The services of the run (the indicators as the program has them), and a host of windows made
// without a main window that hands them down.
TServices& ShellServices();
IShellHost& ShellHost();

}  // namespace vxfuzz
