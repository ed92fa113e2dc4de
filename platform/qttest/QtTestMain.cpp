// The main of GoogleTest programs that use Qt widgets: one application object for all tests,
// made before the first and destroyed after the last (on the offscreen platform by default).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A runtime folder of this program's own: test programs run side by side as one user, and
  // each main window made deletes the user's undo copies, those of the other programs included,
  // and listens on the user's local sockets (bar feed, quote collector).
  const char* tmp = std::getenv("TMPDIR");
  std::string runtime = std::string(tmp && *tmp ? tmp : "/tmp") + "/vxtest-run-XXXXXX";
  const bool own = ::mkdtemp(runtime.data()) != nullptr;  // made 0700, as the folder must be
  if (own) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int result;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (own) {
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
  }
  return result;
}
