// The program's cursors by number, as tools and panes select them (1 to 49, each with the name
// of its picture). Panning, cross-hair, text and move cursors are the desktop's own shapes; the
// drawing tools get a cross with a short mark of the tool beside it.
#pragma once

#include <QCursor>

#include "objects/view/CursorNumbers.h"

namespace vx {

// The cursor of a number 1..49; the arrow for any other number.
const QCursor& VxCursor(int number);
// The picture name of a number ("DOT_CURSOR"); empty for other numbers.
const char* VxCursorName(int number);

}  // namespace vx
