// The pictures of the right dock's buttons and of the swing panel's picture buttons.
#pragma once

#include <QIcon>

#include "charts/shell/DockButtons.h"

namespace vx {

QIcon DockButtonIcon(TDockButton button);
// An empty icon for the buttons that show a caption.
QIcon PanelButtonIcon(TPanelButton button);

}  // namespace vx
