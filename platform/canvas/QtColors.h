// Windows colour integers (0x00BBGGRR) and Qt's colours.
#pragma once

#include <QColor>

#include "platform/canvas/GdiCanvas.h"

namespace vx {

inline QColor QColorOfColor(TColor c) { return QColor(RgbOfColor(c)); }
inline TColor ColorOfQColor(const QColor& c) { return ColorOfRgb(c.rgb()); }

}  // namespace vx
