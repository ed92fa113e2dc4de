/*
 * Turns a Qt key into a virtual-key code by arithmetic on key ranges and by switches, with no
 * state kept. With the keypad modifier set, KeypadCode is asked first; then come letters, digits
 * and function keys, each by its distance from the first of its range, then the single keys. The
 * first stage that matches decides.
 */
#include "charts/shell/ui/KeyCodes.h"

namespace vx {

namespace {

// Key_7 gives 96 + 7 = 103; a 0 sends the caller on to the general rules.
int KeypadCode(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Comma:
      return 108;  // the separator key of keypads that have one
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
      return 110;
    case Qt::Key_Slash:
      return 111;
    default:
      return 0;
  }
}

}  // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  // A keypad key without a keypad code, such as an arrow, goes on to the rules below: Key_Left
  // still gives 37.
  if (modifiers & Qt::KeypadModifier)
    if (const int code = KeypadCode(qtKey)) return code;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  // F5 lies 4 past F1 and gives 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    // The shifted digits of the US layout.
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    // The keypad's asterisk has already returned 106 above, so this one is the shifted 8.
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

}  // namespace vx
