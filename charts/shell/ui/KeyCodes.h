#pragma once
// A Qt key as the keyboard dispatcher's virtual-key code: letters 65-90, digits 48-57, the
// keypad's digits and operators 96-111 (by the keypad modifier), F1-F12 112-123, ',' 188,
// '.' 190, '[' 219, ']' 221, Page Up/Down 33/34, End/Home 35/36, the arrows 37-40, Delete 46,
// Space 32. A key of none of these gives 0. Shifted digits and punctuation of the US layout give
// their key's code.
#include <Qt>

namespace vx {

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace vx
