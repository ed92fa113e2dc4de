// The option dialogs' rules without their windows: the regression price-type codes, the trend
// line's end styles, the squaring dialog's enabling by the box determination, the count dialog's
// three set-ups, and the sets of three files the squaring and fast Fib time dialogs keep.
#include <gtest/gtest.h>

#include "platform/ini/IniFile.h"
#include "tools/counts/PriceTimeCountsModel.h"
#include "tools/gann/PTSqOptionsModel.h"
#include "tools/options/LevelOptionModels.h"
#include "tools/options/LineOptionModels.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

// Reads codes into items and items back into codes. The two are not exact inverses: several codes
// show "HL avg", but that item writes only 6.
TEST(RegressionPriceType, CodesAndItems) {
  struct Case {
    int code;
    const char* item;
  } cases[] = {{0, "HL avg"}, {1, "High"},  {2, "Low"},    {3, "Close"},     {4, "HL avg"},
               {5, "HL avg"}, {6, "HL avg"}, {7, "HLC avg"}, {129, "High"}, {135, "HLC avg"}};
  // The returned index is looked up in PriceItems, so a change to the order of either one fails
  // here. Code 129 is 128 + 1 and must show the same item as 1.
  for (const Case& c : cases)
    EXPECT_EQ(TRlOptionsModel::PriceItems()[size_t(TRlOptionsModel::IndexOfCode(c.code))],
              c.item)
        << c.code;
  const int written[] = {6, 7, 1, 2, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TRlOptionsModel::CodeOfIndex(i), written[i]) << i;
}

TEST(TrendLineType, EndStylesKeepTheirCase) {
  using E = TTrendLineTypeModel::TEnd;
  // The last three texts match no style exactly, "right" because of its small letter, and all must
  // come back as "None".
  struct Case {
    const char* text;
    E end;
    const char* written;
  } cases[] = {{"Both", E::Both, "Both"},   {"Right", E::Right, "Right"},
               {"Arrow", E::Arrow, "Arrow"}, {"right", E::Segment, "None"},
               {"None", E::Segment, "None"}, {"", E::Segment, "None"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TTrendLineTypeModel::EndOf(c.text), c.end) << c.text;
    EXPECT_STREQ(TTrendLineTypeModel::TextOf(TTrendLineTypeModel::EndOf(c.text)), c.written);
  }
}

// Adds nothing to ToolTest; it gives the tests below their group name.
struct Options : ToolTest {};

TEST_F(Options, SquaringEnablingByTheBoxDetermination) {
  using B = TPTSqOptionsModel::TBox;
  // The field up stands for both Up and Down, which are expected to be enabled together.
  struct Case {
    B box;
    bool up, price, time, reflect, perBar;
  } cases[] = {{B::UserDefined, true, true, true, false, false},
               {B::DrawBox, false, false, false, true, false},
               {B::PricePerBar, true, false, false, false, true}};
  // One model goes through all the cases, so each SetBox must also undo what the one before
  // enabled.
  TPTSqOptionsModel m;
  for (const Case& c : cases) {
    m.SetBox(c.box);
    const auto e = m.Enabling();
    // These three stay enabled whatever the box determination is.
    EXPECT_TRUE(e.PriceBy && e.Ticks && e.Whole);
    EXPECT_EQ(e.Up, c.up);
    EXPECT_EQ(e.Down, c.up);
    EXPECT_EQ(e.Price, c.price);
    EXPECT_EQ(e.Time, c.time);
    EXPECT_EQ(e.Reflect, c.reflect);
    EXPECT_EQ(e.PricePerBar, c.perBar);
  }
}

TEST_F(Options, SquaringKeepsBoxOnlyAndRefusesNumbersOutOfRange) {
  // The desk file is written before the model is made, because the model takes its box and set
  // name from it on construction.
  Desk("[PTSquareOptions]\nDefine1x1=PricePerBar\nBoxOnly=1\nCurrentSet=box\n");
  TPTSqOptionsModel m;
  EXPECT_EQ(m.Box, TPTSqOptionsModel::TBox::PricePerBar);
  EXPECT_EQ(m.SetName, "box");
  m.Options.Time = 10000;
  // A value in the optional is a refusal, so 10000 is out of range for Time; 100 passes below.
  EXPECT_TRUE(m.Accept().has_value());
  m.Options.Time = 100;
  m.SetBox(TPTSqOptionsModel::TBox::UserDefined);
  m.Horizontal.SetChecked(0, true);  // a row change: the set is no longer the set
  EXPECT_FALSE(m.Accept().has_value());
  // Opened after the accepted save, so the checks see what reached the file.
  const IniFile ini(RootPath("VxDesk.Ini"));
  // The user-defined box is stored under the word "Spec".
  EXPECT_EQ(ini.ReadString("PTSquareOptions", "Define1x1", ""), "Spec");
  // BoxOnly was not touched through the model, yet it has to survive the save.
  EXPECT_EQ(ini.ReadString("PTSquareOptions", "BoxOnly", ""), "1");
  // The default "x" tells a key stored empty from a key that is absent, which would read as "x".
  EXPECT_EQ(ini.ReadString("PTSquareOptions", "CurrentSet", "x"), "");
  // Only the leading tick of the row is compared; the values after it are left open.
  EXPECT_EQ(ini.ReadString("PTSquareHorizontalRatios", "R1", "").substr(0, 2), "1,");
}

TEST_F(Options, CountDialogSetUps) {
  struct Case {
    // A pointer to the member function lets one loop run all three set-ups, each on a new model so
    // that nothing carries over.
    void (TPriceTimeCountsModel::*setup)();
    const char* caption;
    const char* section;
    const char* extension;
    int help;
    bool longLines, countBy;
  } cases[] = {
      {&TPriceTimeCountsModel::SetupPriceCounts, "Price Counts", "PriceCounts", "PC", 5120, false,
       true},
      {&TPriceTimeCountsModel::SetupCDTimeCounts, "Time Projections Using CD Counts",
       "CDTimeCounts", "CDC", 6030, true, false},
      {&TPriceTimeCountsModel::SetupTDTimeCounts, "Time Projections Using Bar Counts",
       "TDTimeCounts", "TDC", 6030, true, false},
  };
  for (const Case& c : cases) {
    TPriceTimeCountsModel m;
    (m.*c.setup)();
    EXPECT_EQ(m.Caption, c.caption);
    EXPECT_EQ(m.Panel.Options().IniSection, c.section);
    EXPECT_EQ(m.Panel.Options().FileExtension, c.extension);
    // The number of rows is the same in all three set-ups.
    EXPECT_EQ(m.Panel.RowCount(), 36);
    EXPECT_EQ(m.HelpContext, c.help);
    EXPECT_EQ(m.LongLinesShown, c.longLines);
    EXPECT_EQ(m.CountByShown, c.countBy);
  }
  TPriceTimeCountsModel m;
  m.SetupCDTimeCounts();
  // A name of 40 characters is accepted, but only its first 31 are stored.
  m.Panel.SetCurrentSetName(std::string(40, 'n'));
  ASSERT_FALSE(m.Accept());  // written
  EXPECT_EQ(IniFile(RootPath("VxDesk.Ini")).ReadString("CDTimeCounts", "CurrentSet", ""),
            std::string(31, 'n'));
}

// A fresh desk: the count, squaring and time-projection panels show the rows their tools draw
// with, and the count dialog's OK keeps them.
TEST_F(Options, FreshDeskPanelsShowTheToolsRows) {
  // No set-up is called here: a newly made model already shows the price counts, while the bar
  // counts need the call below.
  TPriceTimeCountsModel price;
  TPriceTimeCountsModel bars;
  bars.SetupTDTimeCounts();
  TPTSqOptionsModel square;
  TFastFibTProjectionsModel fib;
  // The panel is held by reference, so the models above must outlive the table. Rows count from 0:
  // row 11 is the twelfth angle.
  struct Case {
    const char* name;
    const TRatiosPanelModel& panel;
    int row;
    const char* shown;
  } cases[] = {
      {"price counts", price.Panel, 10, "15"},        {"bar counts", bars.Panel, 9, "144"},
      {"square horizontal", square.Horizontal, 0, "0.382"},
      {"square angles past the ninth", square.Angles, 11, "4.236"},
      {"auto time ratios", fib.App, 4, "1.618"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The default rows are offered with their values but not ticked.
    EXPECT_FALSE(c.panel.Row(c.row).Checked);
    EXPECT_EQ(c.panel.Row(c.row).Values, std::vector<std::string>{c.shown});
  }
  ASSERT_FALSE(bars.Accept());  // written
  // The tool's own list, created after OK, must hold the same 144 at index 9 that the dialog
  // showed.
  EXPECT_EQ(TCountsList::CreateTDTimeCounts().Items(9).Count, 144);
}

TEST_F(Options, SetsOfThreeFilesWithExtensionsOfAnyCase) {
  const std::string sets = GetVXSetsFolder();
  TPTSqOptionsModel square;
  // Different rows are ticked in the two panels, so a file loaded into the wrong panel would show.
  square.Horizontal.SetChecked(0, true);
  square.Vertical.SetChecked(1, true);
  // Only the .pth path is given; the names of the other two files are derived from it.
  square.SaveSet(sets + "box.pth");
  for (const char* ext : {"pth", "ptv", "pta"})
    EXPECT_TRUE(std::filesystem::exists(sets + "box." + ext)) << ext;
  EXPECT_EQ(square.SetName, "box");
  // Without its .pta (and with the .ptv named in capitals) the other two panels load; the
  // missing file is named and the dialog does not call the mixture "box".
  std::filesystem::remove(sets + "box.pta");
  // On a file system that tells case apart, box.PTV is found only if the extension is matched in
  // any case.
  std::filesystem::rename(sets + "box.ptv", sets + "box.PTV");
  TPTSqOptionsModel other;
  // Noted before loading, to show that the panel whose file is missing keeps its rows.
  const bool angle0 = other.Angles.Row(0).Checked;
  EXPECT_FALSE(other.LoadSet(sets + "box.pth"));
  EXPECT_TRUE(other.Horizontal.Row(0).Checked);
  EXPECT_TRUE(other.Vertical.Row(1).Checked);
  EXPECT_EQ(other.Angles.Row(0).Checked, angle0);
  EXPECT_NE(other.SetName, "box");
  // One missing file gives one message, and the file in capitals is not reported as missing.
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, MissingSetFilesText("box", "box.pta"));
  EXPECT_NE(prompt.Messages[0].Text.find("box.pta"), std::string::npos);
  // All three there again: the set's name shows.
  square.SaveSet(sets + "box.pth");
  EXPECT_TRUE(other.LoadSet(sets + "box.pth"));
  EXPECT_EQ(other.SetName, "box");

  TFastFibTProjectionsModel fib;
  // One change in each of the two sibling panels shows that .ffr and .ffa carry their own rows.
  fib.Ret.SetChecked(4, true);
  fib.App.SetValue(2, 0, "1.272");
  fib.SaveSet(sets + "myset.fft");
  for (const char* ext : {"fft", "ffr", "ffa"})
    EXPECT_TRUE(std::filesystem::exists(sets + "myset." + ext)) << ext;
  // A second model does the loading, so the values can only have come from the files.
  TFastFibTProjectionsModel back;
  back.LoadSet(sets + "myset.fft");
  EXPECT_TRUE(back.Ret.Row(4).Checked);
  EXPECT_EQ(back.App.Row(2).Values[0], "1.272");
  // Loading changes rows, yet the name must be there afterwards.
  EXPECT_EQ(back.Options.CurrentSet, "myset");
  // Turning the tick over, whatever it was, makes sure that the row really changes.
  back.HHLL.SetChecked(0, !back.HHLL.Row(0).Checked);  // a change empties the set's name
  EXPECT_EQ(back.Options.CurrentSet, "");
}

TEST(WaveBandOptions, BoxesOfEachBand) {
  // A plain table stands in for the pane's bands, so the test can see exactly which positions are
  // written.
  struct Bands : IWaveBandSelection {
    bool on[5][3] = {};
    bool IsPriceRangeSelected(int b, int r) const override { return on[b][r]; }
    void SetPriceRangeSelected(int b, int r, bool v) override { on[b][r] = v; }
  } bands;
  bands.on[1][2] = true;
  bands.on[0][1] = true;  // W2 has no typical range: left alone
  TWaveBandOptionsModel m(&bands);
  EXPECT_TRUE(m.Ticked[1][2]);
  // The band is on at this position, but without a box it is not copied into the ticks.
  EXPECT_FALSE(m.Ticked[0][1]);
  m.Ticked[1][2] = false;
  m.Ticked[4][0] = true;
  EXPECT_FALSE(m.Accept());  // never refused
  EXPECT_FALSE(bands.on[1][2]);
  EXPECT_TRUE(bands.on[4][0]);
  // Still on after Accept, which shows that a position without a box is not overwritten with the
  // model's false.
  EXPECT_TRUE(bands.on[0][1]);
  int boxes = 0;
  for (int b = 0; b < 5; ++b)
    for (int r = 0; r < 3; ++r) boxes += TWaveBandOptionsModel::HasBox(b, r);
  // Five minimums, and a typical and a maximum for each of W3, W5 and WC: 5 + 3 * 2 = 11.
  EXPECT_EQ(boxes, 11);
}

}  // namespace
}  // namespace vx
