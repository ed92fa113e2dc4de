/*
 * Runs a table of Qt key and modifier pairs through MarkerKeyOf and compares each result with the
 * marker key expected.
 */
#include <gtest/gtest.h>

#include "charts/panes/ui/MarkerKeys.h"

namespace vx {
namespace {

TEST(MarkerKeys, QtKeysMapOntoMarkerKeys) {
  // Shift leaves M as M, Control leaves Left as Left and the keypad flag leaves Right as Right; Up
  // gives Other.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    TMarkerKey want;
  } cases[] = {
      {Qt::Key_M, Qt::NoModifier, TMarkerKey::M},
      {Qt::Key_M, Qt::ShiftModifier, TMarkerKey::M},
      {Qt::Key_Minus, Qt::KeypadModifier, TMarkerKey::Other},  // keypad minus is not M
      {Qt::Key_Minus, Qt::NoModifier, TMarkerKey::Other},
      {Qt::Key_End, Qt::NoModifier, TMarkerKey::End},
      {Qt::Key_Home, Qt::NoModifier, TMarkerKey::Home},
      {Qt::Key_Left, Qt::ControlModifier, TMarkerKey::Left},
      {Qt::Key_Right, Qt::KeypadModifier, TMarkerKey::Right},
      {Qt::Key_Up, Qt::NoModifier, TMarkerKey::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkerKeyOf(c.key, c.mods), c.want) << c.key;
}

}  // namespace
}  // namespace vx
