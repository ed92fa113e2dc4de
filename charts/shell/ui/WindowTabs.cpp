/*
 * Keeps the tab bar in step with the windows of the document area. The link between the two is the
 * FormId stored as tab data: given a window, the methods scan the tabs for its id; given a tab,
 * they search the area for the window with that id. No window pointers are kept, so a tab whose
 * window has gone finds nullptr. Select touches only the tab bar, while SelectIndex also activates
 * the window.
 */
#include "charts/shell/ui/WindowTabs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/VxMDIBaseForm.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "core/text/TextHelpers.h"

namespace vx {

namespace {

QString TabText(const std::string& caption) {
  // A tab shows "&" as it stands, not as a mnemonic.
  return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TVxMDIBaseForm* WorkspaceWindowOf(QMdiSubWindow* sub) {
  // The cast also gives nullptr for a frame that is empty or holds another kind of widget.
  return sub ? qobject_cast<TVxMDIBaseForm*>(sub->widget()) : nullptr;
}

TWindowTabs::TWindowTabs(TVexorMainForm& main, QTabBar& tabs) : main_(main), tabs_(tabs) {}

void TWindowTabs::ShowWhenSeveral() {
  tabs_.setVisible(tabs_.count() > 1);
  main_.SeparatorPanel->setVisible(tabs_.isVisible());
}

void TWindowTabs::Add(TVxMDIBaseForm& window) {
  const int index = tabs_.addTab(TabText(window.Caption()));
  // The id is stored because a tab's index changes when an earlier tab is removed.
  tabs_.setTabData(index, QVariant::fromValue<qulonglong>(window.FormId()));
  tabs_.setCurrentIndex(index);
  ShowWhenSeveral();
}

void TWindowTabs::Update(TVxMDIBaseForm& window) {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabs_.tabData(i).toULongLong() == window.FormId())
      tabs_.setTabText(i, TabText(window.Caption()));
}

void TWindowTabs::Select(TVxMDIBaseForm& window) {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabs_.tabData(i).toULongLong() == window.FormId()) {
      tabs_.setCurrentIndex(i);
      return;
    }
}

void TWindowTabs::Remove(TVxMDIBaseForm& window) {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabs_.tabData(i).toULongLong() == window.FormId()) {
      // Later tabs move down by one, so the loop must not go on with the old index.
      tabs_.removeTab(i);
      break;
    }
  ShowWhenSeveral();
  main_.UpdateCommandStates();
  if (TChartChildWindow* active = main_.ActiveChartWindow()) main_.SyncChartButtons(*active);
}

TVxMDIBaseForm* TWindowTabs::FindWindowByHandle(uint64_t handle) const {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (TVxMDIBaseForm* w = WorkspaceWindowOf(sub); w && w->FormId() == handle) return w;
  return nullptr;
}

void TWindowTabs::BringWindowToFront(uint64_t handle) {
  TVxMDIBaseForm* w = FindWindowByHandle(handle);
  if (!w || !w->SubWindow()) return;
  main_.MdiArea->setActiveSubWindow(w->SubWindow());
  w->SubWindow()->raise();
}

void TWindowTabs::SetWindowTitle(uint64_t handle, const std::string& title) {
  TVxMDIBaseForm* w = FindWindowByHandle(handle);
  if (!w) return;
  w->UserTitle = CutUtf8(title, kMaxTitleLength);
  w->UpdateCaption();
}

std::vector<TVxMDIBaseForm*> TWindowTabs::Windows() const {
  std::vector<TVxMDIBaseForm*> windows;
  // Tabs without a matching window are skipped, so a position in the result need not equal the tab
  // index.
  for (int i = 0; i < tabs_.count(); ++i)
    if (TVxMDIBaseForm* w = FindWindowByHandle(tabs_.tabData(i).toULongLong()))
      windows.push_back(w);
  return windows;
}

// QTabBar gives -1 when it has no tabs; SelectIndex ignores that value.
int TWindowTabs::CurrentIndex() const { return tabs_.currentIndex(); }

void TWindowTabs::SelectIndex(int index) {
  if (index < 0 || index >= tabs_.count()) return;
  tabs_.setCurrentIndex(index);
  BringWindowToFront(tabs_.tabData(index).toULongLong());
}

}  // namespace vx
