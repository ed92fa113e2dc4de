// Ratio sets: a panel's rows from and to the desk file and set files, the set buttons' copying
// of a chosen set into a section, and the option dialogs' OK and refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/Vxdesk.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/ini/IniFile.h"
#include "tools/ratiosets/RatioDialogModel.h"
#include "tools/ratiosets/SelectSetModel.h"

namespace vx {

namespace {

struct RatioSets : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  void Desk(const std::string& text) { root.Write("VxDesk.Ini", text); }
  std::string Desk() { return root.Read("VxDesk.Ini"); }
  std::string Key(const std::string& section, const std::string& key) {
    return IniFile(root.File("VxDesk.Ini")).ReadString(section, key, "<none>");
  }
  static TRatiosPanelOptions Gann() {
    TRatiosPanelOptions o;
    o.RatioCount = 4;
    o.EditCount = 2;
    o.DecimalDigits = 3;
    o.HasWidthControl = o.HasColorControl = o.HasSets = true;
    o.DefaultWidth = 3;
    o.DefaultColor = 128;
    o.IniSection = "GannOptions";
    o.FileExtension = "ga";
    return o;
  }
};

TEST_F(RatioSets, PanelRowsFromTheDeskFile) {
  Desk("[GannOptions]\nR1=1,4.000x1.000\nR2=1,\nWidth2=1\nColor2=255\nR3=0,2.5\nWidth3=3\n");
  TRatiosPanelModel panel(Gann());
  // Before loading, rows 2, 4, ... are ticked.
  EXPECT_FALSE(panel.Row(0).Checked);
  EXPECT_TRUE(panel.Row(1).Checked);
  panel.LoadFromIni();
  struct Case {
    const char* name;
    int row;
    bool checked;
    std::vector<std::string> values;
    int width, color;
  } cases[] = {
      {"price x time", 0, true, {"4.000", "1.000"}, 3, 128},
      {"\"1,\" leaves the row", 1, true, {"0.000", "0.000"}, 3, 128},
      {"no x fills both edits", 2, false, {"2.500", "2.500"}, 3, 128},
      {"no key: unticked zeros", 3, false, {"0.000", "0.000"}, 3, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panel.Row(c.row).Checked, c.checked);
    EXPECT_EQ(panel.Row(c.row).Values, c.values);
    EXPECT_EQ(panel.Row(c.row).Width, c.width);
    EXPECT_EQ(panel.Row(c.row).Color, c.color);
  }
  // Loading is a row change: the set label clears.
  EXPECT_EQ(panel.CurrentSetName(), "");
  ASSERT_TRUE(panel.SaveToIni());
  EXPECT_EQ(Key("GannOptions", "R1"), "1,4.000x1.000");
  EXPECT_EQ(Key("GannOptions", "R3"), "0,2.500x2.500");
  EXPECT_EQ(Key("GannOptions", "Width4"), "3");
  EXPECT_EQ(Key("GannOptions", "Color2"), "128");
  EXPECT_TRUE(TRatioList::CreateGann().Items(0).Enabled);
  EXPECT_FLOAT_EQ(TRatioList::CreateGann().Items(0).Value, 4);
}

TEST_F(RatioSets, SetFiles) {
  Desk("[GannOptions]\nR1=1,4.000x1.000\nColor1=255\n");
  TRatiosPanelModel panel(Gann());
  panel.LoadFromIni();
  const std::string file = root.File("VXSets/Mine.ga");
  panel.WriteSetFile(file);
  const std::string xml = root.Read("VXSets/Mine.ga");
  EXPECT_NE(xml.find("<VX4 version=\"4.01\">"), std::string::npos);
  EXPECT_NE(xml.find("<row selected=\"1\" value=\"4.000\" value1=\"1.000\" width=\"3\" "
                     "color=\"255\""),
            std::string::npos);

  // A short file with a comment between its rows changes only its rows.
  root.Write("VXSets/Short.ga",
             "<VX4><set><!-- kept --><row selected=\"1\" value=\"2\"/>text"
             "<row value=\"3\" width=\"x\"/></set></VX4>");
  TRatiosPanelModel other(Gann());
  other.SetCurrentSetName("Old");
  other.SetValue(3, 0, "9.000");
  ASSERT_TRUE(other.ReadSetFile(root.File("VXSets/Short.ga")));
  EXPECT_TRUE(other.Row(0).Checked);
  EXPECT_EQ(other.Row(0).Values, (std::vector<std::string>{"2.000", "0.000"}));
  EXPECT_FALSE(other.Row(1).Checked);
  EXPECT_EQ(other.Row(1).Width, 1);  // not an integer: 1
  EXPECT_EQ(other.Row(3).Values[0], "9.000");
  EXPECT_EQ(other.CurrentSetName(), "");
  ASSERT_TRUE(other.ReadSetFile(file));
  EXPECT_EQ(other.Row(0).Values, (std::vector<std::string>{"4.000", "1.000"}));

  // A hand-edited value past sixty digits is shown whole, and reads back as itself.
  root.Write("VXSets/Huge.ga", "<VX4><set><row selected=\"1\" value=\"2e60\"/></set></VX4>");
  ASSERT_TRUE(other.ReadSetFile(root.File("VXSets/Huge.ga")));
  const std::string huge = other.Row(0).Values[0];
  EXPECT_EQ(huge.size(), 61u + 4u) << huge;
  EXPECT_EQ(std::stod(huge), 2e60);

  EXPECT_FALSE(other.ReadSetFile(root.File("VXSets/Missing.ga")));
  root.Write("VXSets/Bad.ga", "<VX4><set>");
  EXPECT_FALSE(other.ReadSetFile(root.File("VXSets/Bad.ga")));
  ASSERT_EQ(prompt.Messages.size(), 2u);
  // What the short file's rows did not take is named (the set file is not written by a read).
  EXPECT_EQ(prompt.Messages[0].Text,
            "\"" + root.File("VXSets/Short.ga") +
                "\" was read in part; this was left out:\r\n"
                "line 1: the comment \"kept\" in <set> is not read\r\n"
                "line 1: the text \"text\" in <set> is not read\r\n"
                "line 1: the attribute width=\"x\" of <row> is no whole number");
  EXPECT_EQ(prompt.Messages[1].Text, "Unable to open \"" + root.File("VXSets/Bad.ga") +
                                         "\": line 1: Start-end tags mismatch");

  // A file without its set is no set: said so, and the rows stay as they were.
  root.Write("VXSets/Other.ga", "<VX4>\n<Set><row selected=\"1\" value=\"7.000\"/></Set></VX4>");
  EXPECT_FALSE(other.ReadSetFile(root.File("VXSets/Other.ga")));
  ASSERT_EQ(prompt.Messages.size(), 3u);
  EXPECT_EQ(prompt.Messages[2].Text,
            "Unable to open \"" + root.File("VXSets/Other.ga") + "\": it holds no \"set\" element");
  EXPECT_EQ(other.Row(0).Values[0], huge);
}

TEST_F(RatioSets, SetButtonsCopyTheChosenSetIntoTheSection) {
  Desk("[GannOptions]\nCurrentSet=Two\nColor1=8421504\nR3=1,3.000x1.000\n");
  root.Write("VXSets/Two.GA",
             "<VX4 version=\"4.01\"><set><row selected=\"1\" value=\"4.000\" value1=\"1.000\" "
             "width=\"3\" color=\"0\"/><row selected=\"0\" value=\"1.000\" value1=\"2.000\" "
             "color=\"255\"/></set></VX4>");
  root.Write("VXSets/One.ga", "<VX4/>");
  root.Write("VXSets/Other.al", "<VX4/>");
  TSelectSetModel button("ga", "GannOptions");
  EXPECT_EQ(button.CurrentSet(), "Two");
  const std::vector<TSetChoice> choices = button.Choices();
  ASSERT_EQ(choices.size(), 2u);  // its extension only, without regard to case
  EXPECT_EQ(choices[0].Name, "One");
  EXPECT_FALSE(choices[0].Current);
  EXPECT_EQ(choices[1].Name, "Two");
  EXPECT_TRUE(choices[1].Current);

  button.Choose(choices[1]);
  EXPECT_EQ(Key("GannOptions", "R1"), "1,4.000x1.000");  // the time is kept
  EXPECT_EQ(Key("GannOptions", "Width1"), "3");
  EXPECT_EQ(Key("GannOptions", "Color1"), "8421504");  // black is not copied
  EXPECT_EQ(Key("GannOptions", "R2"), "0,1.000x2.000");
  EXPECT_EQ(Key("GannOptions", "Width2"), "<none>");
  EXPECT_EQ(Key("GannOptions", "R3"), "1,3.000x1.000");  // beyond the set's rows
  const TRatioList gann = TRatioList::CreateGann();
  EXPECT_FLOAT_EQ(gann.Items(0).Value, 4);
  EXPECT_FLOAT_EQ(gann.Items(1).Value, 0.5f);

  // The Fib time button: three files of one name into three sections, its set into its own.
  root.Write("VXSets/Fast.fft", "<VX4><set><row selected=\"1\" value=\"0.618\"/></set></VX4>");
  root.Write("VXSets/Fast.ffa", "<VX4><set><row selected=\"1\" value=\"1.618\"/></set></VX4>");
  TSelectFibTimeSetModel fast("fft", "AnyNonBlank");
  fast.Choose(fast.Choices().at(0));
  EXPECT_EQ(Key("FibTimeAutoHHLLRatios", "R1"), "1,0.618");
  EXPECT_EQ(Key("FibTimeAutoRETRatios", "R1"), "<none>");
  EXPECT_EQ(Key("FibTimeAutoAPPRatios", "R1"), "1,1.618");
  EXPECT_EQ(Key("AnyNonBlank", "CurrentSet"), "Fast");
  EXPECT_EQ(Key("FibTimeAutoHHLLRatios", "CurrentSet"), "<none>");
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(RatioSets, DialogOkWritesTheKeysThenTheRows) {
  Desk("[Time2Ratios]\nR1=1,0.500\nCurrentSet=Mine\n");
  TRatioDialogModel time2(TRatioDialogKind::Time2);
  EXPECT_EQ(time2.Panel().CurrentSetName(), "Mine");
  EXPECT_EQ(time2.Panel().RowCount(), 18);
  time2.SetValue(time2.IndexOf("chkLongLines"), 1);
  time2.Panel().SetValue(0, 0, "0.382");  // a row change clears the set
  ASSERT_FALSE(time2.Accept());
  EXPECT_EQ(Key("Time2Ratios", "UseLongLines"), "True");
  EXPECT_EQ(Key("Time2Ratios", "R1"), "1,0.382");  // the panel's row, written last
  EXPECT_EQ(Key("Time2Ratios", "CurrentSet"), "");
  EXPECT_EQ(Key("Time2Ratios", "Width1"), "1");

  // The internal ratios (the last six rows) must not exceed 1.
  TRatioDialogModel internal(TRatioDialogKind::Time2);
  internal.Panel().UseInternal = true;
  internal.Panel().SetChecked(13, true);
  internal.Panel().SetValue(13, 0, "1.618");
  const std::string before = Desk();
  const auto refused = internal.Accept();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Row, 13);
  EXPECT_TRUE(refused->Message.empty());  // a beep, no message
  EXPECT_EQ(Desk(), before);
  internal.Panel().SetChecked(13, false);
  EXPECT_FALSE(internal.Accept());
  EXPECT_EQ(Key("Time2Ratios", "UseInternal"), "True");

  // A ticks-per-bar that is not whole: a message, nothing written.
  TRatioDialogModel gann(TRatioDialogKind::Gann);
  gann.SetText(gann.IndexOf("txtTicksPerBar"), "2.5");
  const std::string beforeGann = Desk();
  const auto ticks = gann.Accept();
  ASSERT_TRUE(ticks);
  EXPECT_FALSE(ticks->Message.empty());
  EXPECT_EQ(Desk(), beforeGann);
}

// Another program (another user's dialog) saves the section between this dialog's opening and
// its OK: the rows and switches changed here are written, the ones the other changed stay as it
// left them, and a row both changed, each its own way, is told with nothing written.
TEST_F(RatioSets, DialogOkIsMadeAgainstWhatTheDeskHolds) {
  const auto otherWrites = [this](const char* key, const char* value) {
    IniFile desk(root.File("VxDesk.Ini"));
    desk.WriteString("Time2Ratios", key, value);
    desk.UpdateFile();
  };
  struct Case {
    const char* name;
    const char* otherKey;
    const char* otherValue;
    int myRow;  // ticked and set to 0.786 here
    const char* refusal;
  } cases[] = {
      {"another row", "R3", "1,0.250", 5, nullptr},
      {"a switch", "UseLongLines", "True", 5, nullptr},
      {"a row's colour", "Color5", "255", 5, nullptr},
      {"the same row", "R5", "1,0.250", 5,
       "The section [Time2Ratios] of VxDesk.Ini was changed by another program. Reload it and "
       "edit again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk("[Time2Ratios]\nR1=1,0.500\n");
    TRatioDialogModel mine(TRatioDialogKind::Time2);
    otherWrites(c.otherKey, c.otherValue);
    const std::string before = Desk();
    mine.Panel().SetChecked(c.myRow - 1, true);
    mine.Panel().SetValue(c.myRow - 1, 0, "0.786");
    prompt.Messages.clear();
    const auto refused = mine.Accept();
    if (c.refusal) {
      ASSERT_TRUE(refused);
      ASSERT_FALSE(prompt.Messages.empty());
      EXPECT_EQ(prompt.Messages.back().Text, c.refusal);
      EXPECT_EQ(Desk(), before);
      continue;
    }
    EXPECT_FALSE(refused);
    EXPECT_EQ(Key("Time2Ratios", c.otherKey), c.otherValue);
    EXPECT_EQ(Key("Time2Ratios", "R" + std::to_string(c.myRow)), "1,0.786");
    EXPECT_EQ(Key("Time2Ratios", "R1"), "1,0.500");
  }
}

// A list read by its constructor and saved whole (the end-of-wave pages) writes the rows it
// changed and keeps the rows another program saved meanwhile; saved again, it still does not
// write over them.
TEST_F(RatioSets, AListSaveKeepsTheRowsAnotherProgramSaved) {
  const std::string section = kFibPriceRetSection;
  TRatioList list = TRatioList::CreateFibPrice(section);
  {
    IniFile desk(root.File("VxDesk.Ini"));
    desk.WriteString(section, "R4", "1,0.786");
    desk.UpdateFile();
  }
  list.Items(1).Enabled = true;
  ASSERT_TRUE(list.SaveToSection(section));
  EXPECT_EQ(Key(section, "R4"), "1,0.786");
  EXPECT_TRUE(TRatioList::CreateFibPrice(section).Items(1).Enabled);
  list.Items(2).Enabled = true;
  ASSERT_TRUE(list.SaveToSection(section));
  EXPECT_EQ(Key(section, "R4"), "1,0.786");
  EXPECT_TRUE(TRatioList::CreateFibPrice(section).Items(2).Enabled);
  // Changed here after all, the row is stale.
  list.Items(3).Enabled = false;
  list.Items(3).Value = 2;
  const std::string before = Desk();
  EXPECT_FALSE(list.SaveToSection(section));
  EXPECT_EQ(prompt.Messages.back().Text,
            "The section [" + section +
                "] of VxDesk.Ini was changed by another program. Reload it and edit again.");
  EXPECT_EQ(Desk(), before);
}

TEST_F(RatioSets, DialogTableAndItsRules) {
  // The automatic flag picks the automatic section.
  TRatioDialogModel app(TRatioDialogKind::PriceApp, true);
  EXPECT_EQ(app.Panel().Options().IniSection, kAutoFibPriceAppSection);
  app.SetValue(app.IndexOf("optPercent"), 1);
  ASSERT_FALSE(app.Accept());
  EXPECT_EQ(Key("AUTOFibPriceAppRatios", "Option"), "Percent");
  EXPECT_EQ(Key("FibPriceAppRatios", "Option"), "<none>");

  TRatioDialogModel gann(TRatioDialogKind::Gann);
  const int draw = gann.IndexOf("optDraw1x1");
  gann.SetValue(draw, 1);  // "Draw the 1x1"
  EXPECT_FALSE(gann.Enabled(gann.IndexOf("optDrawUp")));
  EXPECT_FALSE(gann.Enabled(gann.IndexOf("txtTicksPerBar")));
  gann.SetValue(draw, 0);
  EXPECT_TRUE(gann.Enabled(gann.IndexOf("txtTicksPerBar")));

  TRatioDialogModel angles(TRatioDialogKind::RetAngle);
  const int close = angles.IndexOf("DrawFromCloseCheckBox");
  angles.SetValue(close, 1);
  angles.SetValue(angles.IndexOf("AutoDrawCheckBox"), 1);
  EXPECT_EQ(angles.Value(close), 0);
  EXPECT_FALSE(angles.Enabled(close));

  // Every dialog of the table opens on a fresh root with its caption.
  for (const TRatioDialogSpec& spec : RatioDialogTable()) {
    TRatioDialogModel m(spec.Kind);
    EXPECT_EQ(m.Panel().RowCount(), spec.Panel.RatioCount) << spec.ClassName;
  }
  EXPECT_STREQ(RatioDialogSpec(TRatioDialogKind::RetAngle).Caption, "Range  Angle Options");
}

// A fresh desk: each dialog shows the rows its tool draws with, and OK keeps them for the tool.
TEST_F(RatioSets, DialogsOnAFreshDeskShowAndKeepTheToolsRows) {
  using K = TRatioDialogKind;
  struct Case {
    const char* name;
    K kind;
    int row;
    std::vector<std::string> shown;
    float (*tool)(int row);  // the value the tool reads after OK
    float value;
  } cases[] = {
      {"Gann price x time", K::Gann, 0, {"4.000", "1.000"},
       [](int r) { return TRatioList::CreateGann().Items(r).Value; }, 4.0f},
      {"Gann 1x4", K::Gann, 8, {"1.000", "4.000"},
       [](int r) { return TRatioList::CreateGann().Items(r).Value; }, 0.25f},
      {"fork, standard row", K::Andrews, 2, {"0.618"},
       [](int r) { return TAndrewsOptions().Items(r).Value; }, 0.618f},
      {"Babson past the ninth row", K::Babson, 9, {"4.236"},
       [](int r) { return TBabsonOptions().Items(r).Value; }, 4.236f},
      {"percent of price, blank-led", K::PricePct, 0, {"17.500"},
       [](int r) { return TRatioList::CreatePricePct().Items(r).Value; }, 17.5f},
      {"range angles", K::RetAngle, 8, {"0.875"},
       [](int r) { return TRatioList::CreateRetAngle().Items(r).Value; }, 0.875f},
      {"three-date time ratios", K::Time3, 17, {"4.236"},
       [](int r) { return TRatioList::CreateTime3().Items(r).Value; }, 4.236f},
      {"retracement", K::PriceRet, 10, {"4.236"},
       [](int r) { return TRatioList::CreateFibPrice(kFibPriceRetSection).Items(r).Value; },
       4.236f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root.File("VxDesk.Ini"));
    TRatioDialogModel m(c.kind);
    EXPECT_FALSE(m.Panel().Row(c.row).Checked);
    EXPECT_EQ(m.Panel().Row(c.row).Values, c.shown);
    ASSERT_FALSE(m.Accept());
    EXPECT_NEAR(c.tool(c.row), c.value, 1e-6);
  }
}

// A row's ratio, width or colour in the desk file that is no number the row holds: opening the
// retracement dialog names it with the file and the value as written, the dialog shows the
// default it names, and OK writes that default, nothing the user did not see.
TEST_F(RatioSets, TheRetDialogShowsTheDefaultsItNames) {
  const std::string section = kFibPriceRetSection;
  // The third row ticked at 0.618, width 3, red, but for the one value of the case.
  auto third = [](const char* ratio, const char* width, const char* color) {
    return std::string("R3=") + ratio + "\nWidth3=" + width + "\nColor3=" + color + "\n";
  };
  struct Case {
    const char* name;
    std::string rows;
    const char* named;  // in the message
    bool checked;
    std::string value;
    int width, color;
    const char* key;
    const char* saved;
  } cases[] = {
      {"a colour that is no number", third("1,0.618", "3", "red"), "[FibPriceRetRatios] Color3=red",
       true, "0.618", 3, 0, "Color3", "0"},
      {"a width the row's toggle does not hold", third("1,0.618", "5", "255"),
       "[FibPriceRetRatios] Width3=5 (a width is 1 or 3)", true, "0.618", 1, 255, "Width3", "1"},
      {"a ratio that is no number", third("1,abc", "3", "255"), "[FibPriceRetRatios] R3=1,abc",
       false, "0.618", 3, 255, "R3", "0,0.618"},
  };
  // One case: an assertion that fails ends it alone.
  auto run = [&](const Case& c) {
    Desk("[" + section + "]\n" + c.rows);
    prompt.Messages.clear();
    TRatioDialogModel ret(TRatioDialogKind::PriceRet);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    const std::string& said = prompt.Messages[0].Text;
    EXPECT_NE(said.find("VxDesk.Ini"), std::string::npos) << said;
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    const TRatiosPanelRow& row = ret.Panel().Row(2);
    EXPECT_EQ(row.Checked, c.checked);
    EXPECT_EQ(row.Values, std::vector<std::string>{c.value});
    EXPECT_EQ(row.Width, c.width);
    EXPECT_EQ(row.Color, c.color);

    ASSERT_FALSE(ret.Accept());
    EXPECT_EQ(Key(section, c.key), c.saved);
    // What the dialog wrote reads whole, as the tool draws it.
    prompt.Messages.clear();
    const TRatioList tool = TRatioList::CreateFibPrice(section);
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(tool.Items(2).Enabled, c.checked);
    EXPECT_EQ(tool.Items(2).Width, c.width);
    EXPECT_EQ(tool.Items(2).Color, c.color);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

}  // namespace

}  // namespace vx
