// The main program's start: one copy per user, the About box as the splash while the forms are
// made (the main window first, then the tool windows in the order their subsystems register
// them), then the event loop.
//   vexor [--root PATH] [--screenshot FILE.png --after-ms N [--menu M | --action ITEM]]
// --screenshot writes a picture of the main window after N milliseconds (1500 by default) and
// ends the program; it is for tests and for looking at the program without a desktop. --menu
// opens a menu of the bar first, --action runs a menu item (caption without "&", such as
// "Save Workspace As..."); both take the whole screen, so the menu or dialog is in the picture.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

namespace vx {

// A form made at start after the main window (its owner), in the order of Order.
using TStartupFormFactory = std::function<QWidget*(QWidget& mainWindow)>;
void RegisterStartupForm(int order, TStartupFormFactory factory);

int RunVexor(int argc, char** argv);

// A line on the standard output for tests that watch the program from outside (only when the
// environment variable VX_TEST_LOG is set).
void TestLog(const std::string& line);

}  // namespace vx
