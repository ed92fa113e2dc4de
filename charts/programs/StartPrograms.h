// Starting the other programs of the suite and opening pages in the user's browser: the
// portfolio manager (normally or as the scanner), the home page and the tutorial pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// How a program is started and a page opened on this system.
class IProgramLauncher {
 public:
  virtual ~IProgramLauncher() = default;
  // Starts the program (a path) with its arguments and does not wait; 33 when it started, else a
  // start error code below 32 (2: no such file, 0: it could not be run).
  virtual int StartDetached(const std::string& program,
                            const std::vector<std::string>& arguments) = 0;
  // Hands a web address, or a local file with an optional fragment, to the browser.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual bool OpenLocalFile(const std::string& path, const std::string& fragment) = 0;
};

// The text of a program start's error code: 0 "Out of memory, or file corrupt.", 2 "File not
// found.", 3 "Path not found.", 8 "Insufficient memory", any other "Error #" and the code.
std::string WinExecErrorText(int code);

// A program of the suite: in the root's bin folder, else beside the running program, else on the
// PATH; empty when nowhere.
std::string FindProgram(const std::string& name);

// "Portfolio &Manager" and "VX Trade Scanner...": vxfolio with the main window's handle and, for
// the scanner, "SCAN". A failure shows "Error loading " + " Portfolio Manager" (or " Scanner") +
// ". " + the error's text.
void StartPortfolioManager(IProgramLauncher& launcher, int64_t mainWindowHandle, bool scanner);
// The set-up menu's scanner item: vxfolio with no arguments; a failure shows "Error loading
// Portfolio Manager. " + the error's text.
void StartScannerFromSetups(IProgramLauncher& launcher);

// The home page: VX.INI [options] "HomePage".
std::string HomePageAddress();
void OpenHomePage(IProgramLauncher& launcher);

}  // namespace vx
