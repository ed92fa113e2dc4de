// The tutorials menu: "Tutorials/Tutorials.xml" of the root folder as nested Help menu items, in
// document order. Every element is an item named by the element ("_" shown as a blank); an
// element with a URL attribute opens its page.
#pragma once

#include <string>
#include <vector>

namespace vx {

class IProgramLauncher;

struct TTutorialItem {
  std::string Caption;
  int Tag = -1;  // the index of its address; -1: clicking it does nothing
  std::vector<TTutorialItem> Items;
};

struct TTutorialsMenu {
  std::vector<TTutorialItem> Items;  // the items added to the Help menu (the root element)
  std::vector<std::string> Addresses;
};

// A missing or unreadable file gives no items, without a message.
TTutorialsMenu LoadTutorialsMenu();
TTutorialsMenu ReadTutorialsMenu(const std::string& path);

// Opens the address of the item's Tag below the root's "Tutorials" folder. An address that
// leaves the folder (absolute or through "..") or names no file shows "Unabled to launch browser.
// Error code #2"; a page the browser did not take, "#0".
void OpenTutorial(IProgramLauncher& launcher, const std::vector<std::string>& addresses, int tag);

}  // namespace vx
