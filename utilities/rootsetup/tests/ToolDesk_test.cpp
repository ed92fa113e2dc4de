// A new root's desk: the drawing tools draw from their first use (the rows their dialogs show
// ticked, each value once; the end-of-wave pages as "Defaults" leaves them; bar labels with the
// date and price), the time bands find an empty table, and a desk a user has set up is kept.
#include <gtest/gtest.h>

#include <sstream>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdesk.h"
#include "core/tests/SavedGlobals.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/TempDir.h"
#include "tools/timeband/TimeBandEditor.h"
#include "utilities/rootsetup/DemoRoot.h"

namespace vx {
namespace {

struct RootSetup : GlobalsTest {
  TempDir dir;
  TScriptedPrompt prompt;
  std::string previous = GetRootFolder();
  void TearDown() override { SetRootFolder(previous); }
  void LayOut() {
    std::ostringstream out;
    ASSERT_EQ(LayOutRootFolder(dir.Str(), out), 0);
    SetRootFolder(dir.Str());
  }
};

std::vector<float> TickedValues(const TRatioList& list) {
  std::vector<float> values;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i).Enabled) values.push_back(list.Items(i).Value);
  return values;
}

TEST_F(RootSetup, ANewRootsToolsDrawFromTheirFirstUse) {
  LayOut();
  struct Case {
    const char* name;
    TRatioList list;
    std::vector<float> ticked;
  } cases[] = {
      {"RET", TRatioList::CreateFibPrice(kFibPriceRetSection),
       {0.382f, 0.5f, 0.618f, 0.786f, 1, 1.272f, 1.618f, 2, 2.618f, 3, 4.236f}},
      {"EXP", TRatioList::CreateFibPrice(kFibPriceExpSection),
       {0.382f, 0.5f, 0.618f, 0.786f, 1, 1.272f, 1.618f, 2, 2.618f, 3, 4.236f}},
      {"time 2 dates", TRatioList::CreateTime2(),
       {0.382f, 0.5f, 0.618f, 1, 1.618f, 2, 2.618f, 3, 4.236f}},
      {"fast Fib time", TRatioList::CreateFibTimeAutoRET(), {0.382f, 0.5f, 0.618f, 1, 1.618f}},
      {"Gann", TRatioList::CreateGann(), {4, 3, 2, 1.5f, 1, 2.0f / 3, 0.5f, 1.0f / 3, 0.25f}},
      {"percent of price", TRatioList::CreatePricePct(), {17.5f, 25, 35, 50, 75, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> ticked = TickedValues(c.list);
    ASSERT_EQ(ticked.size(), c.ticked.size());
    for (size_t i = 0; i < ticked.size(); ++i) EXPECT_NEAR(ticked[i], c.ticked[i], 1e-4) << i;
  }
  EXPECT_EQ(TRatioList::CreateFibPrice(kFibPriceRetSection).Items(0).Color, 16711680);
  EXPECT_EQ(TRatioList::CreateFibPrice(kFibPriceAppSection).Items(0).Color, 255);
  const TCountsList days = TCountsList::CreateCDTimeCounts();
  int counts = 0;
  for (int i = 0; i < days.Count(); ++i) counts += days.Items(i).Enabled;
  EXPECT_EQ(counts, 20);
  // The end-of-wave pages as "Defaults" leaves them, written into the desk.
  IniFile desk(RootPath(GetDeskIniName()));
  EXPECT_EQ(desk.ReadString("FibWave2RetW1", "R1", ""), "0,0.382");
  EXPECT_EQ(desk.ReadString("FibWave2RetW1", "R2", ""), "1,0.500");
  EXPECT_EQ(desk.ReadString("FibWave2RetW1", "R4", ""), "1,0.786");
  EXPECT_EQ(desk.ReadString("FibWave4RetW1_3", "R1", ""), "1,0.236");
  const TBarLabelOptions labels;
  EXPECT_TRUE(labels.Date);
  EXPECT_TRUE(labels.Price);
  EXPECT_TRUE(prompt.Messages.empty());

  // The time bands read their empty table without a word.
  EXPECT_EQ(dir.Read("sets/timeband.txt"), "");
  TTimeBandEditor bands;
  bands.Show();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(bands.Table.RowCount(), 0);
}

TEST_F(RootSetup, ADeskAUserSetUpIsKept) {
  const std::string own = "[FibPriceRetRatios]\nR1=0,0.382\n";
  dir.Write("VxDesk.Ini", own);
  dir.Write("sets/timeband.txt", "Mine,1,2,3\n");
  LayOut();
  EXPECT_EQ(dir.Read("VxDesk.Ini"), own);
  EXPECT_EQ(dir.Read("sets/timeband.txt"), "Mine,1,2,3\n");
  // Laid out again: nothing more is written.
  std::ostringstream out;
  LayOutRootFolder(dir.Str(), out);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vx
