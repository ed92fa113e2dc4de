// Starting programs and opening pages with Qt: a detached process with its arguments as a list
// (no shell reads them), and the desktop's default browser.
#pragma once

#include <functional>

#include "charts/programs/StartPrograms.h"
#include "charts/programs/TutorialsMenu.h"

class QAction;
class QMenu;

namespace vx {

class TQtProgramLauncher : public IProgramLauncher {
 public:
  int StartDetached(const std::string& program, const std::vector<std::string>& arguments) override;
  bool OpenUrl(const std::string& url) override;
  bool OpenLocalFile(const std::string& path, const std::string& fragment) override;
};

// Adds the tutorial items under the Help menu: an item with items becomes a submenu, an item
// with an address calls Open with its Tag, one without does nothing. The items go before Before
// (at the end when it is nullptr).
void AddTutorialsMenu(QMenu* helpMenu, const TTutorialsMenu& tutorials,
                      const std::function<void(int tag)>& open, QAction* before = nullptr);

}  // namespace vx
