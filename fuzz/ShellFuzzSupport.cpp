/*
 * Builds, on first use, the application, root folder and services the window targets share, and
 * hands back the same objects on later calls. ShellHost pulls in ShellServices by itself, but
 * neither calls ShellRoot, so a target must do that before it makes a window.
 */
#include "fuzz/ShellFuzzSupport.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/tests/ChartFixtures.h"
#include "core/settings/Folders.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/window/ui/ShellHost.h"
#include "core/services/Services.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/RootLayout.h"
#include "core/dates/HolidayList.h"
#include "studies/swinganalysis/ui/SwingStudyWindows.h"

namespace vx::vxfuzz {

namespace {

class AnswerNo : public TMessagePrompt {
 public:
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int Buttons) override {
    return Buttons & mbNo ? mrNo : mrCancel;
  }
};

}  // namespace

const std::string& ShellRoot() {
  // The platform is set before the application exists, and a value already in the environment
  // wins.
  static const std::string root = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication refers to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the windows the targets keep would outlive it at exit.
    new QApplication(argc, argv);
    static AnswerNo prompt;
    SetMessagePrompt(&prompt);
    char folder[] = "/tmp/vxfuzz-shell-XXXXXX";
    const std::string path = std::string(::mkdtemp(folder)) + "/";
    // The handler takes a plain function without captures, and root is destroyed before it runs,
    // so it cannot use path or ShellRoot.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(GetRootFolder(), ec);
    });
    LayOutRoot(path);
    SetRootFolder(path);
    std::filesystem::create_directories(path + "data");
    charttest::WriteTxt(path + "data", "GOLD", charttest::Weekdays("20000103", 120));
    charttest::AddChartRow(path + "data", "GOLD", 'D');
    vx::LoadHolidayList();
    return path;
  }();
  return root;
}

TServices& ShellServices() {
  // The providers are static so that they outlive this lambda.
  static TServices services = [] {
    TServices made;
    static TProgramIndicators indicators;  // as the program has them
    indicators.Provide(made);
    static TSwingStudyWindows swingStudies;  // the time rhythm zones of "trz" elements
    swingStudies.Provide(made);
    return made;
  }();
  return services;
}

IShellHost& ShellHost() {
  static TServicesHost host(ShellServices());
  return host;
}

}  // namespace vxfuzz
