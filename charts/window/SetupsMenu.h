// The "&Setups" submenu of the chart menu: its items in order (separators left out), with their
// captions as shown (leading blanks included), the study number each study item carries and
// whether the item shows. Every study item runs the one set-up command with its number.
#pragma once

#include <string>
#include <vector>

namespace vx {

enum class TSetupsItemKind {
  Scanner,  // "VX Trade Scanner": starts the portfolio manager
  Erase,    // "Erase current item": clears the study
  Heading,  // a group heading without a command
  Study,
};

struct TSetupsMenuItem {
  std::string Name;
  std::string Caption;
  TSetupsItemKind Kind = TSetupsItemKind::Study;
  int Tag = 0;
  bool Visible = true;
};

const std::vector<TSetupsMenuItem>& SetupsMenuItems();

}  // namespace vx
