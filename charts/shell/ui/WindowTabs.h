// The main window's chart tabs: one per workspace window, in the order the windows came, each
// holding its window's FormId and showing its caption. The bar, and the separator under it,
// show only while there are two tabs or more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QMdiSubWindow;
class QTabBar;
namespace vx {

class TVexorMainForm;
class TVxMDIBaseForm;

// The workspace window a document-area frame holds; nullptr for none.
TVxMDIBaseForm* WorkspaceWindowOf(QMdiSubWindow* sub);

class TWindowTabs {
 public:
  TWindowTabs(TVexorMainForm& main, QTabBar& tabs);
  TWindowTabs(const TWindowTabs&) = delete;
  TWindowTabs& operator=(const TWindowTabs&) = delete;

  // A tab for the window, selected.
  void Add(TVxMDIBaseForm& window);
  void Select(TVxMDIBaseForm& window);
  // The tab shows the window's caption again.
  void Update(TVxMDIBaseForm& window);
  // The window's tab goes; the main window's commands and its chart buttons follow the active
  // chart.
  void Remove(TVxMDIBaseForm& window);

  TVxMDIBaseForm* FindWindowByHandle(uint64_t handle) const;
  void BringWindowToFront(uint64_t handle);
  void SetWindowTitle(uint64_t handle, const std::string& title);
  // The windows in the order of their tabs.
  std::vector<TVxMDIBaseForm*> Windows() const;
  int CurrentIndex() const;
  // Selects tab n and brings its window to the front; nothing when there is no such tab.
  void SelectIndex(int index);

 private:
  void ShowWhenSeveral();

  TVexorMainForm& main_;
  QTabBar& tabs_;
};

}  // namespace vx
