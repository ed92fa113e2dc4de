/*
 * Turns a cursor number into a mouse cursor and a name, both read from one table whose row order
 * is the numbering. A row either names a desktop shape or asks for a drawn cross with a short mark
 * beside it. The first request for a cursor builds the whole set, and later requests hand out
 * references into it. Numbers outside the table get the arrow and an empty name, so callers need
 * no range check of their own.
 */
#include "charts/window/ui/CursorTable.h"

#include <QPainter>
#include <QPixmap>
#include <array>
#include <memory>

namespace vx {

namespace {

// One row of the table. Mark is read only when Shape is Qt::BitmapCursor, so the rows with a
// desktop shape leave it empty.
struct TCursorRow {
  const char* Name;
  Qt::CursorShape Shape;  // Qt::BitmapCursor: a cross with the mark
  const char* Mark;
};

// The position is the number: row i serves cursor i + 1, so number 12 reads index 11, TEXT_CURSOR,
// the I-beam. A row put in or moved renumbers those after it. Names need not be unique, as 5 and 7
// are both TREND_LINE_CURSOR, so a name does not lead back to one number. With fewer rows than
// kCursorCount the array would still compile, ending in rows with a null Name.
constexpr std::array<TCursorRow, kCursorCount> kRows{{
    {"ERASE_ONE_CURSOR", Qt::BitmapCursor, "E"},
    {"ERASE_GROUP_CURSOR", Qt::BitmapCursor, "EG"},
    {"PT_SQUARE_CURSOR", Qt::BitmapCursor, "Sq"},
    {"ANDREWS_LINES_CURSOR", Qt::BitmapCursor, "A"},
    {"TREND_LINE_CURSOR", Qt::BitmapCursor, "T"},
    {"PARALLEL_LINES_CURSOR", Qt::BitmapCursor, "//"},
    {"TREND_LINE_CURSOR", Qt::BitmapCursor, "T"},
    {"FIB_P_CURSOR", Qt::BitmapCursor, "FP"},
    {"FIB_C_CURSOR", Qt::BitmapCursor, "FC"},
    {"FIB_T_2_CURSOR", Qt::BitmapCursor, "F2"},
    {"FIB_T_3_CURSOR", Qt::BitmapCursor, "F3"},
    {"TEXT_CURSOR", Qt::IBeamCursor, ""},
    {"LABELS_CURSOR", Qt::BitmapCursor, "L"},
    {"WAVE_2_CURSOR", Qt::BitmapCursor, "2"},
    {"WAVE_3_CURSOR", Qt::BitmapCursor, "3"},
    {"WAVE_4_CURSOR", Qt::BitmapCursor, "4"},
    {"WAVE_5_CURSOR", Qt::BitmapCursor, "5"},
    {"WAVE_C_CURSOR", Qt::BitmapCursor, "C"},
    {"GANN_ANGLES_CURSOR", Qt::BitmapCursor, "G"},
    {"TIME_C_CURSOR", Qt::BitmapCursor, "TC"},
    {"PRICE_LINE_CURSOR", Qt::BitmapCursor, "P"},
    {"HIGH_LINE_CURSOR", Qt::BitmapCursor, "H"},
    {"LOW_LINE_CURSOR", Qt::BitmapCursor, "Lo"},
    {"CLOSE_LINE_CURSOR", Qt::BitmapCursor, "Cl"},
    {"OPEN_LINE_CURSOR", Qt::BitmapCursor, "O"},
    {"BABSON_LINES_CURSOR", Qt::BitmapCursor, "B"},
    {"REGRESSION_LINE_CURSOR", Qt::BitmapCursor, "R"},
    {"PRICE_C_CURSOR", Qt::BitmapCursor, "PC"},
    {"PRICE_PCT_CURSOR", Qt::BitmapCursor, "%"},
    {"TIME_LINE_CURSOR", Qt::BitmapCursor, "|"},
    {"DATE_LABEL_CURSOR", Qt::BitmapCursor, "D"},
    {"DOT_CURSOR", Qt::CrossCursor, ""},
    {"ZOOM_CURSOR", Qt::BitmapCursor, "Z"},
    {"CYCLE_ACCORDION_CURSOR", Qt::BitmapCursor, "CA"},
    {"CUTOFF_CURSOR", Qt::SplitHCursor, ""},
    {"BOX_CURSOR", Qt::BitmapCursor, "[]"},
    {"BHL_CURSOR", Qt::BitmapCursor, "HL"},
    {"EDIT_PRI_CURSOR", Qt::PointingHandCursor, ""},
    {"EDIT_REF_CURSOR", Qt::PointingHandCursor, ""},
    {"DRAGGING_CURSOR", Qt::ClosedHandCursor, ""},
    {"SELECT_SWING_CURSOR", Qt::BitmapCursor, "S"},
    {"ELLIPSE_CURSOR", Qt::BitmapCursor, "()"},
    {"RETRACEMENT_ANGLES_CURSOR", Qt::BitmapCursor, "RA"},
    {"DRAGGING_HZ_CURSOR", Qt::SizeHorCursor, ""},
    {"DRAGGING_VT_CURSOR", Qt::SizeVerCursor, ""},
    {"FIB_AUTO_CURSOR", Qt::BitmapCursor, "FA"},
    {"DATE_C_CURSOR", Qt::BitmapCursor, "DC"},
    {"ERASE_KEEP_ME", Qt::BitmapCursor, "K"},
    {"MOVE_LINE_CURSOR", Qt::SizeAllCursor, ""},
}};

// A thin cross with its centre at (7, 7) and the mark to the lower right.
QCursor MarkedCross(const char* mark) {
  QPixmap pm(32, 32);
  // A new pixmap has undefined content; without this fill the unpainted part would not be
  // see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // The same two lines are drawn twice: 3 pixels wide in white, then 1 wide in black, which leaves
  // a white rim so that the cross shows on dark charts too.
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(7, 0, 7, 14);
  p.drawLine(0, 7, 14, 7);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(7, 0, 7, 14);
  p.drawLine(0, 7, 14, 7);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  // Starts at x 12, y 14 and is 20 wide, so it ends exactly at the right edge of the 32-pixel
  // picture.
  const QRect box(12, 14, 20, 14);
  // A mostly opaque white ground keeps the black letters readable over bars and lines.
  p.fillRect(box.adjusted(0, 0, 0, -1), QColor(255, 255, 255, 200));
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(mark));
  p.end();
  // The hot spot is the crossing of the two lines, so a click lands where they meet.
  return QCursor(pm, 7, 7);
}

}  // namespace

const char* VxCursorName(int number) {
  return number >= 1 && number <= kCursorCount ? kRows[number - 1].Name : "";
}

const QCursor& VxCursor(int number) {
  // Made on first use: cursors need the application's GUI.
  static const std::unique_ptr<std::array<QCursor, kCursorCount>> table = [] {
    auto t = std::make_unique<std::array<QCursor, kCursorCount>>();
    for (int i = 0; i < kCursorCount; ++i)
      (*t)[i] = kRows[i].Shape == Qt::BitmapCursor ? MarkedCross(kRows[i].Mark)
                                                   : QCursor(kRows[i].Shape);
    return t;
  }();
  static const QCursor arrow(Qt::ArrowCursor);
  // Both results are statics, so the reference stays good after the call.
  return number >= 1 && number <= kCursorCount ? (*table)[number - 1] : arrow;
}

}  // namespace vx
