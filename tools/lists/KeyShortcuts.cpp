/*
 * Holds the shortcuts as a table of groups and sets them as plain text in two columns.
 * KeyShortcutsText() walks the table twice, first to measure the columns and then to write the
 * lines, so a new entry needs no change to the layout. The columns are lined up with spaces, which
 * works only in a fixed-pitch font.
 */
#include "tools/lists/KeyShortcuts.h"

#include <algorithm>
#include <cstring>

namespace vx {

const std::vector<std::vector<TKeyShortcut>>& KeyShortcutGroups() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The order of groups and entries is the order of the text, and an inner brace pair
  // starts a new group.
  static const std::vector<std::vector<TKeyShortcut>> kGroups = {
      {{"[+]", "Show more bars"},
       {"[-]", "Show fewer bars"},
       {"[Up arrow]", "Shift bars up"},
       {"[Down arrow]", "Shift bars down"},
       {"[Left arrow]", "Shift bars left"},
       {"[Right arrow]", "Shift bars right"},
       {"[", "Keeps bars to right of marker"},
       {"]", "Keeps bars to left of marker"},
       {"[Ctrl]+[-]", "Make bars shorter"},
       {"[Ctrl]+[+]", "Make bars taller"}},
      {{"[H]", "Make pivot high at marker location"},
       {"[L]", "Make pivot low at marker location"},
       {"[Delete]", "Delete pivot at marker location"}},
      {{"[B]", "Toggle bars"},
       {"[S]", "Toggle swings"},
       {"[M]", "Toggle vertical marker"},
       {"[G]", "Toggle horizontal grid lines"},
       {"[U]", "Update Bars"},
       {"[R]", "Reset margins"},
       {"[F]", "Freeze price scale"}},
      {{"[F5]", "Load a swing file"}, {"[F4]", "Load a reference swing file"}},
      {{"[Shift]+[Left arrow]", "Move marker to left by pivot"},
       {"[Shift]+[Right arrow]", "Move marker to right by pivot"},
       {"[Ctrl]+[Left arrow]", "Move marker to left by bar"},
       {"[Ctrl]+[Right arrow]", "Move marker to right by bar"}},
      {{"[F2]", "Open Workspace"},
       {"[F3]", "Toggle menu, tools, and readout"},
       {"[Ctrl]+[O]", "Open Workspace"},
       {"[Ctrl]+[W]", "New Workspace"},
       {"[Ctrl]+[N]", "New Chart"},
       {"[PgUp]", "Flip to previous workspace"},
       {"[PgDn]", "Flip to next workspace"},
       {"[Ctrl]+[H]", "Tile Horizontal"},
       {"[Ctrl]+[V]", "Tile Vertical"}},
      {{"[F7]", "Capture chart as GIF"}, {"[F9]", "Print"}},
      {{"[N]", "Normal (OHLC) Bars"},
       {"[J]", "Japanese Candlesticks"},
       {"[C]", "Line Through Closes"},
       {"[O]", "Color Bars"},
       {"[P]", "Color by Period"}},
      {{"[T]", "Toggle time studies tabbed/stacked"}, {"[Ctrl]+[T]", "Toggle time studies visible"}},
      {{"[Z]", "Toggle number of bars displayed"},
       {"[X]", "Display twice as many bars"},
       {"[Shift]+[X]", "Display half as many bars"}},
      {{"[Ctrl]+[A]", "Toggle Alerts window"}, {"[Ctrl]+[Q]", "Toggle Quotes window"}},
  };
  return kGroups;
}

std::string KeyShortcutsText() {
  // The heading is 17 characters long, so the second column starts at 21 at least, even if every
  // key is short.
  static const std::string kHeading = "Press this key(s)";
  // The actions start one column past the longest key, and never before the heading's second
  // caption.
  size_t column = kHeading.size() + 4, widest = 0;
  // Four spaces follow the longest key: "[Shift]+[Right arrow]" has 21 characters, which moves the
  // column from 21 to 25. The lengths are counted in bytes, which equals the characters shown as
  // long as the texts are plain ASCII.
  for (const auto& group : KeyShortcutGroups())
    for (const TKeyShortcut& s : group) {
      column = std::max(column, std::strlen(s.Keys) + 4);
      widest = std::max(widest, std::strlen(s.Action));
    }
  // Pads the keys up to the column: "[F5]" gets 25 - 4 = 21 spaces. The subtraction is unsigned
  // and would wrap to a huge count for keys longer than the column, so whatever is passed here
  // must have been measured above; the heading and every table entry are.
  auto line = [column](const std::string& keys, const std::string& action) {
    return keys + std::string(column - keys.size(), ' ') + action + "\n";
  };
  std::string text = line(kHeading, "To do this");
  // The rule reaches to the end of the longest action: 25 + 34 = 59 dashes. The caption "To do
  // this" is not measured, being shorter than the actions.
  text += std::string(column + widest, '-') + "\n";
  bool first = true;
  for (const auto& group : KeyShortcutGroups()) {
    // The empty line goes before each group but the first, so none stands under the rule or at the
    // end of the text.
    if (!first) text += "\n";
    first = false;
    for (const TKeyShortcut& s : group) text += line(s.Keys, s.Action);
  }
  return text;
}

}  // namespace vx
