// The list of keyboard shortcuts the main window answers, as "Show &Keyboard Shortcuts..." shows
// it: a heading, a dashed rule, then each key and what it does with the actions in one column,
// related keys grouped and the groups separated by empty lines. The keys themselves are handled
// by the main window; this only lists them.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct TKeyShortcut {
  const char* Keys;    // "[Ctrl]+[O]"
  const char* Action;  // "Open Workspace"
};

// The 49 shortcuts in the order shown, groups in turn.
const std::vector<std::vector<TKeyShortcut>>& KeyShortcutGroups();

// The memo's text, lines ending "\n".
std::string KeyShortcutsText();

}  // namespace vx
