// The chart colours dialog over VX.INI: what it reads, what "Defaults" and "Cancel" leave alone,
// and what OK writes.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/services/ScriptedPrompt.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/ini/IniFile.h"
#include "tools/colors/ui/ChartColorsForm.h"

namespace vx {

namespace {

struct ColorsTest : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  std::string Ini() const { return root.File("VX.INI"); }
  // Turns a control's name into its table row, which is also its place in Combos and in
  // TChartColors. The result is -1 for an unknown name and must not be used as an index then.
  int Index(const char* control) const {
    const auto& s = ChartColorSettings();
    for (int i = 0; i < kChartColorCount; ++i)
      if (std::string(s[i].Control) == control) return i;
    return -1;
  }
};

// Keys of a section as the file holds them, in any case.
int KeysLike(const std::string& ini, const std::string& section, const std::string& key) {
  // Counts the matches instead of looking the key up, since a lookup that ignores case could not
  // tell one spelling in the file from two.
  int n = 0;
  for (const std::string& k : IniFile(ini).ReadSection(section)) {
    std::string a = k, b = key;
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    n += a == b;
  }
  return n;
}

}  // namespace

// The file exists but has neither colour section, so the colours shown come from the table's
// Default column. "2 or B" therefore has to be aqua; yellow would mean the reset column was used.
TEST_F(ColorsTest, WithoutTheSectionsTheDialogShowsTheDefaultsAndOkWritesEveryKey) {
  root.Write("VX.INI", "[Other]\r\nA=1\r\n");
  TChartColorsForm form(nullptr, Ini());
  form.show();
  const TChartColors shown = form.Colors();
  const struct {
    const char* Control;
    int32_t Color;
    const char* Caption;
  } expected[] = {{"BackgroundCombobox", 0xFFFFFF, "White"},
                  {"BarsCombobox", 0x000000, "Black"},
                  {"Period1ColorCombo", 0x008080, "Olive"},
                  {"SwingUpColorCombo", 0x008000, "Green"},
                  {"SwingDownColorCombo", 0x0000FF, "Red"},
                  {"ReferenceColorCombo", 0x808080, "Gray"},
                  {"CandleUpCombo", 0xC0C0C0, "Silver"},
                  {"W2_1_ColorCombo", 0xFFFF00, "Aqua"},
                  {"W3_1_ColorCombo", 0x00FFFF, "Yellow"},
                  {"WC_3_ColorCombo", 0xFF00FF, "Fuchsia"}};
  for (const auto& e : expected) {
    const int i = Index(e.Control);
    // Stops the test before a -1 could index the arrays below.
    ASSERT_GE(i, 0) << e.Control;
    EXPECT_EQ(shown[i], e.Color) << e.Control;
    EXPECT_EQ(form.Combos[i]->currentText().toStdString(), e.Caption) << e.Control;
  }
  form.OKButton->click();
  // Twelve and eleven make up the 23 rows, so colours nobody touched are saved as well.
  EXPECT_EQ(IniFile(Ini()).ReadSection("Colors").size(), 12u);
  EXPECT_EQ(IniFile(Ini()).ReadSection("WaveBand").size(), 11u);
  EXPECT_EQ(ReadChartColors(Ini()), shown);
  // Saving must leave sections that hold no colours in place.
  EXPECT_EQ(IniFile(Ini()).ReadInteger("Other", "A", 0), 1);
}

TEST_F(ColorsTest, DefaultsThenCancelLeaveTheFileAsItWas) {
  // Both stored colours differ from their defaults: 255 is red where green is the default, and
  // 16711680 is 0xFF0000, blue, where aqua is. The comment line and the absent keys would give
  // away a rewrite of the file.
  const std::string text = "[Colors]\r\nSwingUp=255\r\n; kept\r\n[WaveBand]\r\nw2color1=16711680\r\n";
  root.Write("VX.INI", text);
  TChartColorsForm form(nullptr, Ini());
  form.show();
  const int w2 = Index("W2_1_ColorCombo");
  EXPECT_EQ(form.Combos[w2]->Color(), 0xFF0000);
  form.DefaultsButton->click();
  EXPECT_EQ(form.Combos[w2]->Color(), 0x00FFFF) << "\"Defaults\" makes \"2 or B\" yellow";
  EXPECT_EQ(form.Combos[Index("SwingUpColorCombo")]->Color(), 0x008000);
  form.CancelButton->click();
  // The whole text is compared, so even a save that only added missing keys would fail here.
  EXPECT_EQ(root.Read("VX.INI"), text);
}

TEST_F(ColorsTest, OneSwingUpKeyAndAnUnnamedColourWrittenBackAsItWas) {
  // 1193046 is 0x123456, which is not in the named list; its low byte 0x56 is the red of 86.
  root.Write("VX.INI", "[Colors]\r\nSwingUp=255\r\nChartBackground=1193046\r\n");
  TChartColorsForm form(nullptr, Ini());
  form.show();
  const int background = Index("BackgroundCombobox");
  EXPECT_EQ(form.Combos[background]->currentText().toStdString(), "Custom (86, 52, 18)");
  EXPECT_EQ(form.Combos[Index("SwingUpColorCombo")]->currentText().toStdString(), "Red");
  form.Combos[Index("SwingUpColorCombo")]->SetColor(0x800000);  // navy
  form.OKButton->click();
  // The table reads "SwingUp" but writes "swingUp"; saving has to replace the existing key, not
  // add a second one beside it.
  EXPECT_EQ(KeysLike(Ini(), "Colors", "swingup"), 1);
  EXPECT_EQ(IniFile(Ini()).ReadInteger("Colors", "SWINGUP", 0), 0x800000);
  // Read as text to check that the number went through the drop-down's item data and back to the
  // file unchanged.
  EXPECT_EQ(IniFile(Ini()).ReadString("Colors", "ChartBackground", ""), "1193046");
  // Shown again, the unnamed colour is one extra item, not two.
  form.show();
  // The second show reads the saved file and sets the same unnamed colour again: sixteen named
  // items plus one make 17.
  EXPECT_EQ(form.Combos[background]->count(), static_cast<int>(NamedColors().size()) + 1);
}

}  // namespace vx
