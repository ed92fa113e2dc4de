#include "charts/shell/ui/WindowTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <algorithm>
#include <vector>

#include "charts/shell/ui/VexorMainForm.h"
#include "charts/workspaces/ScreenManagerRules.h"
#include "charts/workspaces/WindowArrangement.h"

namespace vx {

QRect TWindowTiling::GetWorkArea() const {
  int width = main_.centralWidget()->width() - 4;
  int height = main_.centralWidget()->height() - 4;
  if (main_.DocRight->isVisible()) width -= main_.DocRight->width();
  if (main_.DocLeft->isVisible()) width -= main_.DocLeft->width();
  for (const QWidget* w : {main_.TopControlBar, main_.panStatus,
                           static_cast<QWidget*>(main_.ChartsTabControl), main_.SeparatorPanel})
    if (w->isVisible()) height -= w->height();
  return QRect(0, 0, std::max(0, width), std::max(0, height));
}

void TWindowTiling::TileGrid() {
  const QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
  const QRect area = GetWorkArea();
  const std::vector<TTileCell> cells =
      TileGridCells(static_cast<int>(subs.size()), area.width(), area.height());
  for (size_t i = 0; i < cells.size(); ++i) {
    QMdiSubWindow* sub = subs[static_cast<qsizetype>(i)];
    sub->showNormal();
    sub->setGeometry(cells[i].Left, cells[i].Top, cells[i].Width, cells[i].Height);
  }
}

// The platform's horizontal tiling: full-width windows stacked from the top; the minimised ones
// stay along the foot of the area.
void TWindowTiling::TileStandard() {
  QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
  subs.removeIf([](const QMdiSubWindow* sub) { return sub->isMinimized(); });
  if (subs.isEmpty()) return;
  const QRect area = main_.MdiArea->viewport()->rect();
  const int n = static_cast<int>(subs.size());
  const int h = area.height() / n;
  for (int i = 0; i < n; ++i) {
    subs[i]->showNormal();
    subs[i]->setGeometry(0, h * i, area.width(), i == n - 1 ? area.height() - h * i : h);
  }
  KeepIconsInFront();
}

// The windows that are not minimised, from the back to the front: the front one (the active
// window) ends at the bottom right, and no window hides the title bar of one behind it.
void TWindowTiling::Cascade() {
  std::vector<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList(QMdiArea::StackingOrder))
    if (!sub->isMinimized()) subs.push_back(sub);
  if (subs.empty()) return;
  for (QMdiSubWindow* sub : subs)
    if (sub->isMaximized()) sub->showNormal();
  // A step of the title bar's height, so that each title shows below the one before.
  QStyleOptionTitleBar title;
  title.initFrom(subs.front());
  const QStyle* style = subs.front()->style();
  const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, &title, subs.front()) +
                   style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, subs.front());
  const QRect area = main_.MdiArea->viewport()->rect();
  const std::vector<TTileCell> cells =
      CascadeCells(static_cast<int>(subs.size()), area.width(), area.height(), step);
  for (size_t i = 0; i < subs.size(); ++i)
    subs[i]->setGeometry(cells[i].Left, cells[i].Top, cells[i].Width, cells[i].Height);
  KeepIconsInFront();
}

// Minimised windows in rows along the foot of the area, in front of the windows that stand
// normal, behind a maximised one.
void TWindowTiling::ArrangeIcons() {
  std::vector<QMdiSubWindow*> icons;
  std::vector<TCellSize> sizes;
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList()) {
    if (!sub->isMinimized()) continue;
    icons.push_back(sub);
    sizes.push_back({sub->width(), sub->height()});
  }
  if (icons.empty()) return;
  const QRect area = main_.MdiArea->viewport()->rect();
  const std::vector<TTileCell> cells = IconCells(sizes, area.width(), area.height());
  for (size_t i = 0; i < icons.size(); ++i) {
    icons[i]->move(cells[i].Left, cells[i].Top);
    icons[i]->raise();
  }
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (sub->isMaximized()) sub->raise();
}

void TWindowTiling::KeepIconsInFront() {
  const QList<QMdiSubWindow*> stack = main_.MdiArea->subWindowList(QMdiArea::StackingOrder);
  // The front-most window standing, and the icons behind it (in their order, which they keep).
  qsizetype front = -1;
  for (qsizetype i = 0; i < stack.size(); ++i)
    if (stack[i]->isVisible() && !stack[i]->isMinimized()) front = i;
  if (front < 0 || stack[front]->isMaximized()) return;
  for (qsizetype i = 0; i < front; ++i)
    if (stack[i]->isMinimized()) stack[i]->raise();
}

}  // namespace vx
