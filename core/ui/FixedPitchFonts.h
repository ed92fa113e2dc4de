// The screen's fixed-pitch font families, and the font that text set in columns is shown in.
#pragma once

#include <QFont>
#include <QStringList>

namespace vx {

// The list, filled on first use in the font database's order.
const QStringList& FixedPitchFonts();
// Fills a list from the font families for which isFixed answers true (the order kept).
QStringList CollectFixedPitchFonts(const QStringList& families, bool (*isFixed)(const QString&));

// The family for fixed-pitch text: the system's fixed font when it really is fixed pitch (some
// platforms name one that resolves to a proportional face), else the first of the families
// the project installs that the list holds, else the list's first; the system's when the list
// is empty.
QString ChooseFixedPitchFamily(const QString& systemFamily, bool systemIsFixed,
                               const QStringList& fixedFamilies);
// The system's fixed font in the chosen family.
QFont FixedPitchFont();

}  // namespace vx
