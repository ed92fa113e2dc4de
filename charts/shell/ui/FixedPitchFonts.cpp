/*
 * Filters the font database's families down to the fixed-pitch ones and keeps the result in a
 * static list, so the database is asked only once.
 */
#include "charts/shell/ui/FixedPitchFonts.h"

#include <QFontDatabase>

namespace vx {

QStringList CollectFixedPitchFonts(const QStringList& families, bool (*isFixed)(const QString&)) {
  QStringList fixed;
  for (const QString& family : families)
    if (isFixed(family)) fixed.append(family);
  return fixed;
}

const QStringList& FixedPitchFonts() {
  static const QStringList list = CollectFixedPitchFonts(
      QFontDatabase::families(), [](const QString& f) { return QFontDatabase::isFixedPitch(f); });
  return list;
}

}  // namespace vx
