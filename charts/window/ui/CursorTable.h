// The program's cursors by number, as tools and panes select them (1 to 49, each with the name
// of its picture). Panning, cross-hair, text and move cursors are the desktop's own shapes; the
// drawing tools get a cross with a short mark of the tool beside it.
#pragma once

#include <QCursor>

namespace vx {

constexpr int kCursorCount = 49;
enum TVxCursorNumber : int {
  crDot = 32,          // "DOT_CURSOR": the cross-hair
  crZoom = 33,         // "ZOOM_CURSOR"
  crEditPrimary = 38,  // "EDIT_PRI_CURSOR"
  crEditReference = 39,
  crDragging = 40,    // "DRAGGING_CURSOR": a pan begins
  crDraggingHz = 44,  // "DRAGGING_HZ_CURSOR": panning along the bars
  crDraggingVt = 45,  // "DRAGGING_VT_CURSOR": panning the price scale
};

// The cursor of a number 1..49; the arrow for any other number.
const QCursor& VxCursor(int number);
// The picture name of a number ("DOT_CURSOR"); empty for other numbers.
const char* VxCursorName(int number);

}  // namespace vx
