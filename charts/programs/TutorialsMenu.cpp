/*
 * Turns an XML file into nested menu items with a flat list of addresses beside them, and opens
 * the page chosen. An item holds only an index into that list, so Addresses must keep its order
 * for as long as the Tags are used. OpenTutorial checks the index, then the address, and hands the
 * launcher only an existing file below the Tutorials folder.
 */
#include "charts/programs/TutorialsMenu.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <pugixml.hpp>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "charts/programs/StartPrograms.h"

namespace vx {

namespace {

// The cast matters: toupper is undefined for a negative char, which a UTF-8 byte can be.
std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The events of the element's start, its attributes and its end, as the menu builder takes them:
// a URL waits for the next element end, which gives it to the item ended there.
void Walk(const pugi::xml_node& element, std::vector<TTutorialItem>& siblings, TTutorialsMenu& menu,
          int& pending) {
  // The reference stays valid through the recursion because the children are added to item.Items,
  // never to siblings.
  TTutorialItem& item = siblings.emplace_back();
  std::string caption = element.name();
  std::replace(caption.begin(), caption.end(), '_', ' ');
  item.Caption = caption;
  for (const pugi::xml_attribute& a : element.attributes())
    if (Upper(a.name()) == "URL") {
      menu.Addresses.push_back(a.value());
      pending = int(menu.Addresses.size()) - 1;
    }
  // The children come before the Tag is set, so an inner item can take the URL: in <A
  // URL="x"><B/></A> B ends first and gets Tag 0, while A keeps -1.
  for (const pugi::xml_node& child : element.children())
    if (child.type() == pugi::node_element) Walk(child, item.Items, menu, pending);
  if (pending >= 0) {
    item.Tag = pending;
    pending = -1;
  }
}

}  // namespace

TTutorialsMenu ReadTutorialsMenu(const std::string& path) {
  TTutorialsMenu menu;
  pugi::xml_document doc;
  // The extra flag trims the attribute values and folds runs of blanks in them to one.
  if (!doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_wnorm_attribute)) return menu;
  int pending = -1;
  for (const pugi::xml_node& root : doc.children())
    if (root.type() == pugi::node_element) Walk(root, menu.Items, menu, pending);
  return menu;
}

TTutorialsMenu LoadTutorialsMenu() {
  return ReadTutorialsMenu(RootPath("Tutorials/Tutorials.xml"));
}

void OpenTutorial(IProgramLauncher& launcher, const std::vector<std::string>& addresses, int tag) {
  // The negative test must come first: an item without a page has Tag -1, which as size_t would be
  // a huge index.
  if (tag < 0 || std::size_t(tag) >= addresses.size()) return;
  std::string address = addresses[std::size_t(tag)];
  std::string fragment;
  const auto hash = address.find('#');
  // Split before the backslashes are turned, so the fragment stays as written: "a\b.htm#c" becomes
  // "a/b.htm" and "c".
  if (hash != std::string::npos) {
    fragment = address.substr(hash + 1);
    address.resize(hash);
  }
  std::replace(address.begin(), address.end(), '\\', '/');
  const std::filesystem::path relative(address);
  // Whole path parts are compared, so "a..b.htm" passes and "../b.htm" does not. An address of
  // only a fragment, such as "#top", is empty by now and is refused too.
  const bool leaves = address.empty() || relative.is_absolute() ||
                      std::any_of(relative.begin(), relative.end(),
                                  [](const std::filesystem::path& part) { return part == ".."; });
  const std::string path = leaves ? std::string() : RootPath("Tutorials/" + address);
  std::error_code ec;
  // With the error code given, a path that cannot be examined counts as no file instead of
  // throwing.
  if (leaves || !std::filesystem::is_regular_file(path, ec)) {
    ShowMessageBox("Unabled to launch browser. Error code #2");
    return;
  }
  if (!launcher.OpenLocalFile(path, fragment))
    ShowMessageBox("Unabled to launch browser. Error code #0");
}

}  // namespace vx
