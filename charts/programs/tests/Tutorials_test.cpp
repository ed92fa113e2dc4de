// The tutorials menu from Tutorials.xml and the opening of its pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "charts/programs/ui/QtProgramLauncher.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "charts/programs/TutorialsMenu.h"

namespace vx {

using namespace vx;

namespace {

// Stands in for the desktop: both open calls record what they were given and answer Result, so a
// test can read the requests in Opened and make opening fail by clearing Result.
struct FakeLauncher : IProgramLauncher {
  std::vector<std::string> Opened;
  bool Result = true;
  int StartDetached(const std::string&, const std::vector<std::string>&) override { return 33; }
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return Result;
  }
  bool OpenLocalFile(const std::string& path, const std::string& fragment) override {
    // Path and fragment are joined with '#', so one string shows both; an empty fragment leaves
    // the bare path.
    Opened.push_back(path + (fragment.empty() ? "" : "#" + fragment));
    return Result;
  }
};

// The address attribute is spelt URL, url and Url, one address is padded with spaces, names carry
// underscores, and one item has no address at all.
const char* const kTutorials =
    "<?xml version=\"1.0\"?>\n"
    "<Tutorials>\n"
    "  <Getting_Started URL=\"start.htm\"/>\n"
    "  <Drawing_Tools>\n"
    "    <Trend_Lines url=\"tools/trend.htm#first\"/>\n"
    "    <Fibonacci Url=\"  tools/fib.htm  \"/>\n"
    "  </Drawing_Tools>\n"
    "  <Coming_Soon/>\n"
    "</Tutorials>\n";

// Writes the tree depth first as nested brackets, so one comparison checks captions, tags and
// order. A leaf with tag 0 becomes "[Getting Started 0]"; children follow their parent's tag
// inside its brackets.
std::string Outline(const std::vector<TTutorialItem>& items) {
  std::string s;
  for (const auto& i : items) {
    s += "[" + i.Caption + " " + std::to_string(i.Tag);
    if (!i.Items.empty()) s += " " + Outline(i.Items);
    s += "]";
  }
  return s;
}

}  // namespace

TEST(Tutorials, NestedItemsInDocumentOrder) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  root.Write("Tutorials/Tutorials.xml", kTutorials);
  const TTutorialsMenu menu = LoadTutorialsMenu();
  // A tag is the index of the item's address in Addresses, and -1 marks an item without one:
  // Fibonacci has tag 2, and Addresses[2] is its trimmed address.
  EXPECT_EQ(Outline(menu.Items),
            "[Tutorials -1 [Getting Started 0][Drawing Tools -1 [Trend Lines 1][Fibonacci 2]]"
            "[Coming Soon -1]]");
  EXPECT_EQ(menu.Addresses,
            (std::vector<std::string>{"start.htm", "tools/trend.htm#first", "tools/fib.htm"}));

  // The Help menu: submenus for items with items; items with an address open it.
  QMenu help;
  std::vector<int> opened;
  AddTutorialsMenu(&help, menu, [&](int tag) { opened.push_back(tag); });
  ASSERT_EQ(help.actions().size(), 1);
  QMenu* tutorials = help.actions()[0]->menu();
  ASSERT_TRUE(tutorials);
  ASSERT_EQ(tutorials->actions().size(), 3);
  EXPECT_EQ(tutorials->actions()[0]->text(), "Getting Started");
  QMenu* tools = tutorials->actions()[1]->menu();
  ASSERT_TRUE(tools);
  // Triggered out of menu order, so the expected {2, 0} shows that each action passes its own tag.
  tools->actions()[1]->trigger();
  tutorials->actions()[0]->trigger();
  tutorials->actions()[2]->trigger();  // no address: nothing
  EXPECT_EQ(opened, (std::vector<int>{2, 0}));
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST(Tutorials, MissingOrBrokenFilesGiveNoItemsAndNoMessage) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  EXPECT_TRUE(LoadTutorialsMenu().Items.empty());
  // The load above ran before the file was written; this text leaves its elements open, so it is
  // not well-formed XML.
  root.Write("Tutorials/Tutorials.xml", "<Tutorials><Broken URL=\"x.htm\">");
  EXPECT_TRUE(LoadTutorialsMenu().Items.empty());
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST(Tutorials, PagesStayInTheTutorialsFolder) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  root.Write("Tutorials/tools/trend.htm", "<html/>");
  FakeLauncher launcher;
  // By index: 0 a page with a fragment, 1 a climb out of the folder, 2 an absolute path, 3 a page
  // that was not written, 4 page 0 with a backslash, 5 an empty address.
  const std::vector<std::string> addresses{"tools/trend.htm#first", "../VX.INI",
                                           "/etc/passwd",           "tools/none.htm",
                                           "tools\\trend.htm",      ""};
  OpenTutorial(launcher, addresses, 0);
  EXPECT_EQ(launcher.Opened,
            std::vector<std::string>{root.File("Tutorials/tools/trend.htm") + "#first"});
  EXPECT_TRUE(prompt.Messages.empty());
  for (int tag : {1, 2, 3, 5}) {
    prompt.Messages.clear();
    OpenTutorial(launcher, addresses, tag);
    ASSERT_EQ(prompt.Messages.size(), 1u) << tag;
    EXPECT_EQ(prompt.Messages[0].Text, "Unabled to launch browser. Error code #2") << tag;
  }
  // Still the one entry from tag 0: the refused addresses never reached the launcher.
  EXPECT_EQ(launcher.Opened.size(), 1u);
  OpenTutorial(launcher, addresses, 4);  // a Windows separator is a folder separator
  EXPECT_EQ(launcher.Opened.back(), root.File("Tutorials/tools/trend.htm"));

  // The page exists here and the launcher itself refuses, which is reported with code 0 instead of
  // 2.
  launcher.Result = false;
  prompt.Messages.clear();
  OpenTutorial(launcher, addresses, 0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unabled to launch browser. Error code #0");
  OpenTutorial(launcher, addresses, 99);  // no such tag: nothing
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

}  // namespace vx
