// The main program's start: one copy per user, the About box as the splash while the main window
// is made, then the event loop.
//   vexor [--root PATH] [--screenshot FILE.png --after-ms N [--menu M | --action ITEM]]
// --screenshot writes a picture of the main window N milliseconds (1500 by default) after its
// start-up is done (the workspace it opens at start opened), and ends the program; it is for tests and for looking at the program without a desktop. --menu
// opens a menu of the bar first, --action runs a menu item (caption without "&", such as
// "Save Workspace As..."); both take the whole screen, so the menu or dialog is in the picture.
// While another copy runs for the user no picture can be taken: the program says so and ends
// with status 3.
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>

class QImage;
class QScreen;
class QWidget;

namespace vx {

struct TServices;

// The command line of the program.
struct TVexorOptions {
  std::optional<std::string> Root;  // --root PATH (else VX_ROOT, else the program's own root)
  QString Screenshot;
  int AfterMs = 1500;
  QString Menu;    // a menu of the bar to open before the screenshot (its caption without "&")
  QString Action;  // a menu item to run before the screenshot (its caption without "&")
};

// The program on the application object that exists: first every service is checked (one
// missing is named in an error message and the result is 1, before anything else happens), then
// one copy per user, the main window over Services, and the event loop.
int RunVexor(const TVexorOptions& options, TServices& services);

// The start-up error that names a service the program was made without.
std::string MissingServiceMessage(const std::string& service);

// What a picture of the whole screen shows where no window lies.
inline const QColor kDesktopColor{0x80, 0x80, 0x80};

// The screen as the program's windows show on it, painted on a cleared picture: the main window,
// the other windows, the modal one and the open menus, each at its place.
QImage ScreenPicture(const QScreen& screen, QWidget& main);

// A line on the standard output for tests that watch the program from outside (only when the
// environment variable VX_TEST_LOG is set).
void TestLog(const std::string& line);

}  // namespace vx
