// The keys of the marker on Qt: M (either case) flips it, End and Home place it on the last and
// first primary pivot, Left and Right move it (bar by bar with Ctrl). The keypad's minus is not a
// marker key.
#pragma once

#include <Qt>

#include "charts/panes/ChartCursors.h"

namespace vx {

inline TMarkerKey MarkerKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier && qtKey != Qt::Key_Left && qtKey != Qt::Key_Right &&
      qtKey != Qt::Key_Home && qtKey != Qt::Key_End)
    return TMarkerKey::Other;
  switch (qtKey) {
    case Qt::Key_M:
      return TMarkerKey::M;
    case Qt::Key_End:
      return TMarkerKey::End;
    case Qt::Key_Home:
      return TMarkerKey::Home;
    case Qt::Key_Left:
      return TMarkerKey::Left;
    case Qt::Key_Right:
      return TMarkerKey::Right;
    default:
      return TMarkerKey::Other;
  }
}

// Hands a key press to the marker; true when it was one of the marker's keys.
inline bool HandleMarkerKey(TMarkee& marker, int qtKey, Qt::KeyboardModifiers modifiers) {
  const TMarkerKey key = MarkerKeyOf(qtKey, modifiers);
  if (key == TMarkerKey::Other) return false;
  marker.HandleKey(key, modifiers.testFlag(Qt::ControlModifier));
  return true;
}

}  // namespace vx
