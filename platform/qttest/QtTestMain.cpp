// The main of GoogleTest programs that use Qt widgets: one application object for all tests,
// made before the first and destroyed after the last (on the offscreen platform by default).
// Each program gets a runtime folder of its own, so the local sockets a main window listens on
// (bar feed, quote collector, single copy) never meet those of test programs running beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir runtime;  // mode 0700, removed at the end
  if (runtime.isValid()) ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
