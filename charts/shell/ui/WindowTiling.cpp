#include "charts/shell/ui/WindowTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <algorithm>
#include <vector>

#include "charts/shell/ui/VexorMainForm.h"
#include "charts/workspaces/ScreenManagerRules.h"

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

// The platform's horizontal tiling: full-width windows stacked from the top.
void TWindowTiling::TileStandard() {
  const QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
  if (subs.isEmpty()) return;
  const QRect area = main_.MdiArea->viewport()->rect();
  const int n = static_cast<int>(subs.size());
  const int h = area.height() / n;
  for (int i = 0; i < n; ++i) {
    subs[i]->showNormal();
    subs[i]->setGeometry(0, h * i, area.width(), i == n - 1 ? area.height() - h * i : h);
  }
}

void TWindowTiling::Cascade() { main_.MdiArea->cascadeSubWindows(); }

// Minimised windows in a row along the bottom of the area.
void TWindowTiling::ArrangeIcons() {
  const QRect area = main_.MdiArea->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList()) {
    if (!sub->isMinimized()) continue;
    const QSize s = sub->size();
    if (x > 0 && x + s.width() > area.width()) x = 0;
    sub->move(x, area.height() - s.height());
    x += s.width();
  }
}

}  // namespace vx
