#pragma once
// One QApplication for the tests of a program (offscreen platform).
#include <QApplication>

namespace vx {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down after main has returned crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace vx
