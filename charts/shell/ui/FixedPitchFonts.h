// The screen's fixed-pitch font families, listed once at program start.
#pragma once

#include <QStringList>

namespace vx {

// The list, filled on first use in the font database's order.
const QStringList& FixedPitchFonts();
// Fills a list from the font families for which isFixed answers true (the order kept).
QStringList CollectFixedPitchFonts(const QStringList& families, bool (*isFixed)(const QString&));

}  // namespace vx
