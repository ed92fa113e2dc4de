/*
 * Picks the font for column text: the system's fixed font is resolved to the face really in use,
 * and its family is replaced when that face is not fixed pitch.
 */
#include "core/ui/FixedPitchFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace vx {

QStringList CollectFixedPitchFonts(const QStringList& families, bool (*isFixed)(const QString&)) {
  QStringList fixed;
  for (const QString& family : families)
    if (isFixed(family)) fixed.append(family);
  return fixed;
}

const QStringList& FixedPitchFonts() {
  // Built on the first call and kept, so later calls cost nothing; fonts installed afterwards are
  // not seen. The font database needs the application object to exist by then.
  static const QStringList list = CollectFixedPitchFonts(
      QFontDatabase::families(), [](const QString& f) { return QFontDatabase::isFixedPitch(f); });
  return list;
}

QString ChooseFixedPitchFamily(const QString& systemFamily, bool systemIsFixed,
                               const QStringList& fixedFamilies) {
  if (systemIsFixed || fixedFamilies.isEmpty()) return systemFamily;
  // The font database names a family found at more than one foundry "Family [Foundry]".
  for (const char* preferred :
       {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Noto Mono"}) {
    const QString name = QString::fromLatin1(preferred);
    // "Noto Sans Mono [Foundry]" matches "Noto Sans Mono", but "Noto Sans Mono CJK" does not, as "
    // [" must follow the name.
    for (const QString& family : fixedFamilies)
      if (family == name || family.startsWith(name + QStringLiteral(" ["))) return family;
  }
  return fixedFamilies.first();
}

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QFontInfo resolved(font);
  const QString family =
      ChooseFixedPitchFamily(resolved.family(), resolved.fixedPitch(), FixedPitchFonts());
  if (family != resolved.family()) font.setFamily(family);
  font.setStyleHint(QFont::Monospace);
  return font;
}

}  // namespace vx
