// The option dialogs on the offscreen platform, driven through their real controls: the pane's
// indicator follows the controls, OK stores the settings, Cancel puts back what was shown, the
// limits to the chart and the length sums, and the overlay dialogs on a price pane.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <fstream>
#include <sstream>

#include "charts/panes/ui/VxChartBox.h"
#include "core/settings/Folders.h"
#include "analysis/ui/IndicatorDialogs.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "core/ui/HelpService.h"
#include "core/ui/OptForm.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "analysis/indicators/PriceOverlays.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/Restore.h"
#include "analysis/tests/TestViews.h"

namespace vx {

using namespace vx;
using namespace indtest;

namespace {

// Stands in for a chart window's pane. The dialog works on Held through TakeAnalysis and
// SetAnalysis, so a test can look at the indicator after every change of a control. Held is
// declared after Drawn and so is destroyed first, while the pane it was built on still exists.
struct FakePane : IIndicatorPane {
  TestPane Drawn;
  std::unique_ptr<TVxAnalysis> Held;
  int Set = 0;
  // Ownership goes to the caller and Held is left null, just like a pane that has not shown
  // anything yet.
  std::unique_ptr<TVxAnalysis> TakeAnalysis() override { return std::move(Held); }
  void SetAnalysis(std::unique_ptr<TVxAnalysis> a) override {
    Held = std::move(a);
    ++Set;
  }
  IAnalysisPane* AnalysisPane() override { return &Drawn; }
  template <class T>
  T* As() const {
    // Null both for an empty pane and for one holding another kind of indicator, so a non-null
    // result also proves the kind.
    return dynamic_cast<T*>(Held.get());
  }
};

// The window side of the dialogs over a chart of the test's choice. In the tests it is declared
// before the panes and so outlives their indicators, which are built on its View.
struct FakeWindow : IIndicatorWindow {
  explicit FakeWindow(const TChart& chart) : View(chart) {}
  TestView View;
  int Closed = 0, Updates = 0;
  IAnalysisView& AnalysisView() override { return View; }
  int RealBarCount() const override { return View.RealBarCount(); }
  // Counts the request and leaves the pane as it is, so a test can tell a closed pane from one
  // that got its indicator back.
  void ClosePane(IIndicatorPane&) override { ++Closed; }
  void UpdateMainCommands() override { ++Updates; }
};

std::string DeskIni() { return RootPath(GetDeskIniName()); }

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the text
// is on disk before a dialog opens.
void WriteDeskIni(const std::string& text) { std::ofstream(DeskIni(), std::ios::trunc) << text; }

// Gives an empty string when the file is empty or cannot be opened.
std::string ReadDeskIni() {
  std::ifstream in(DeskIni());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Finds a control by its settings key, such as "RSILength". The dialog must be a
// TIndicatorFormDialog, as the static_cast does not check it; a control of another widget class
// than T comes back as null.
template <class T>
T* ControlOf(QDialog& d, const char* key) {
  return qobject_cast<T*>(static_cast<TIndicatorFormDialog&>(d).Control(key));
}

// Each test starts from an empty settings file, so the dialogs open with their built-in defaults
// unless the test writes settings first.
struct Dialogs : ::testing::Test {
  TScriptedPrompt prompt;
  TScriptedModal modal;
  void SetUp() override {
    DemoRoot();
    WriteDeskIni("");
  }
};

}  // namespace

TEST_F(Dialogs, RsiFollowsItsControlsAndOkStoresThem) {
  FakeWindow window(DemoChart());
  FakePane pane;  // a new pane
  // Steps are queued before the dialog is shown, because ShowIndicatorDialog returns only once the
  // dialog has ended; the checks on the open dialog have to run inside the step.
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Relative Strength Index");
    EXPECT_EQ(d.objectName(), "TfrmTIrsi");
    // Shown at once with the defaults.
    ASSERT_NE(pane.As<TTiRSIAnalysis>(), nullptr);
    EXPECT_EQ(pane.As<TTiRSIAnalysis>()->CaptionText(), "RSI 13,5 (80%-20%)");
    ControlOf<QSpinBox>(d, "RSILength")->setValue(21);
    // setValue signals the change synchronously, so the pane already holds the rebuilt indicator
    // here, without an event loop turn. Only the first number of the caption moves, from 13 to 21.
    EXPECT_EQ(pane.As<TTiRSIAnalysis>()->CaptionText(), "RSI 21,5 (80%-20%)");
    EXPECT_TRUE(pane.As<TTiRSIAnalysis>()->Ok);
    // A click toggles the box, so ending up with DrawEMA on also shows that it is off by default.
    ControlOf<QCheckBox>(d, "DrawEMA")->click();
    EXPECT_TRUE(pane.As<TTiRSIAnalysis>()->Parameters.DrawEMA);
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
  });
  EXPECT_EQ(ShowIndicatorDialog("rsi", window, pane), QDialog::Accepted);
  EXPECT_EQ(window.Closed, 0);
  // The commands are refreshed once for the whole dialog, not once for each control that changed.
  EXPECT_EQ(window.Updates, 1);
  const std::string ini = ReadDeskIni();
  EXPECT_NE(ini.find("[RSI]"), std::string::npos);
  EXPECT_NE(ini.find("RSILength=21"), std::string::npos) << ini;
  EXPECT_NE(ini.find("DrawEMA=1"), std::string::npos) << ini;
  ASSERT_NE(pane.As<TTiRSIAnalysis>(), nullptr);
  EXPECT_EQ(pane.As<TTiRSIAnalysis>()->Parameters.Length, 21);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Dialogs, CancelPutsBackWhatThePaneShowedOrClosesANewPane) {
  FakeWindow window(DemoChart());
  FakePane pane;
  // Length 14 and upper band 70 differ from the defaults 13 and 80, so the values read in the
  // dialog tell which source they came from.
  TRSIParams shown{14, 5, 70, 30, true, false};
  pane.Held = std::make_unique<TTiRSIAnalysis>(window.View, &pane.Drawn, shown);
  // Kept to compare identity: Cancel has to return this same object, not an equal one built again
  // from its parameters.
  TVxAnalysis* before = pane.Held.get();
  modal.Steps.push_back([&](QDialog& d) {
    // Loaded from the pane's indicator, not from the settings.
    EXPECT_EQ(ControlOf<QSpinBox>(d, "RSILength")->value(), 14);
    EXPECT_EQ(ControlOf<QSpinBox>(d, "UpperBand")->value(), 70);
    ControlOf<QSpinBox>(d, "RSILength")->setValue(21);
    // The dialog keeps the original alive while it shows its own, so the two addresses must
    // differ.
    EXPECT_NE(pane.Held.get(), before);
    static_cast<TIndicatorFormDialog&>(d).cmdCancel->click();
  });
  EXPECT_EQ(ShowIndicatorDialog("rsi", window, pane), QDialog::Rejected);
  EXPECT_EQ(pane.Held.get(), before);  // the very indicator it showed
  EXPECT_EQ(window.Closed, 0);
  EXPECT_EQ(ReadDeskIni().find("RSILength"), std::string::npos);  // nothing stored

  // A pane holding another indicator gets it back too; a new pane closes.
  pane.Held = std::make_unique<TTiADXAnalysis>(window.View, &pane.Drawn, TADXParams{14, 30});
  // The pane now holds an ADX while the MACD dialog opens on it, so the dialog has no settings of
  // its own kind to load from the pane but must still restore what it took.
  before = pane.Held.get();
  modal.Steps.push_back([&](QDialog& d) { d.reject(); });  // Escape
  ShowIndicatorDialog("macd", window, pane);
  EXPECT_EQ(pane.Held.get(), before);
  // Nothing is held here, so Cancel has nothing to put back and asks the window to close the pane.
  FakePane fresh;
  modal.Steps.push_back([&](QDialog& d) { d.reject(); });
  ShowIndicatorDialog("macd", window, fresh);
  // The count runs over all three dialogs on this window: the two on a filled pane add nothing,
  // the one on the empty pane adds one.
  EXPECT_EQ(window.Closed, 1);
}

TEST_F(Dialogs, LengthsAreLimitedToTheChart) {
  // The stored length of 100 is more than a chart of 30 bars allows, so the dialog must lower it
  // on loading: 30 - 1 = 29.
  WriteDeskIni("[ADX]\nLength=100\n");
  auto chart = WaveChart(30);
  FakeWindow window(*chart);
  FakePane pane;
  modal.Steps.push_back([&](QDialog& d) {
    auto* length = ControlOf<QSpinBox>(d, "Length");
    EXPECT_EQ(length->value(), 29);
    EXPECT_EQ(length->maximum(), 29);
    length->stepBy(1);  // the spin button stops at 29
    EXPECT_EQ(length->value(), 29);
    // A reference level is not a number of bars, so its limit of 99 does not follow the chart.
    EXPECT_EQ(ControlOf<QSpinBox>(d, "Reference")->maximum(), 99);
  });
  ShowIndicatorDialog("adx", window, pane);
  // The VX Stochastic's lengths stop at the bar count less 2.
  modal.Steps.push_back([&](QDialog& d) {
    // 30 bars less 2 gives 28, one lower than the ADX length on the same chart.
    EXPECT_EQ(ControlOf<QSpinBox>(d, "SmoothB1")->maximum(), 28);
    EXPECT_EQ(ControlOf<QSpinBox>(d, "UpperBand")->maximum(), 99);
  });
  ShowIndicatorDialog("vxstoch", window, pane);
}

// A chart too short for any setting: each length stays at its field's lowest value (never 0 or
// less, which the library refuses with a message), so the dialogs show no library error and the
// pane draws nothing.
TEST_F(Dialogs, AChartOfOneBarKeepsTheLengthsInTheirRange) {
  // With one bar the usual limit of bars less 1 would be 0, and the VX Stochastic's bars less 2
  // would be -1; with two bars they would be 1 and 0. The field's minimum has to win over these.
  for (int bars : {1, 2}) {
    auto chart = ChartOfCloses(std::vector<float>(size_t(bars), 100.0f));
    FakeWindow window(*chart);
    const std::pair<const char*, const char*> lengths[] = {
        {"adx", "Length"}, {"rsi", "RSILength"}, {"vxstoch", "LengthA"}, {"bollP", "Length"},
        {"hvr", "Long"}};  // a volatility needs two returns at least
    for (const auto& [name, key] : lengths) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(bars) + " bars");
      FakePane pane;
      // The key is copied by an init capture because C++17 does not let a lambda capture a
      // structured binding directly.
      modal.Steps.push_back([&, key = key](QDialog& d) {
        auto* length = ControlOf<QSpinBox>(d, key);
        // Compared with the field's own minimum, not with 1, since the minimum differs between the
        // indicators.
        EXPECT_EQ(length->value(), length->minimum());
        EXPECT_GE(length->value(), 1);
        d.reject();
      });
      // The prompt is shared by all rounds of both loops, so earlier messages would otherwise be
      // blamed on this indicator.
      prompt.Messages.clear();
      ShowIndicatorDialog(name, window, pane);
      for (const auto& m : prompt.Messages)
        EXPECT_EQ(m.Text.find("called from"), std::string::npos) << m.Text;
    }
  }
}

TEST_F(Dialogs, SettingsThatNeedMoreBarsStopTheRebuildAndOk) {
  // The second oscillator's lengths add up to 13 + 8 + 5 + 5 = 31, within the 39 that 40 bars
  // allow, so the refusals below come from the first one alone.
  WriteDeskIni("[STOCHRSI]\nRSILength2=13\nStochasticLength2=8\nMA1Length2=5\nMA2Length2=5\n");
  auto chart = WaveChart(40);
  FakeWindow window(*chart);
  FakePane pane;
  modal.Steps.push_back([&](QDialog& d) {
    auto& form = static_cast<TIndicatorFormDialog&>(d);
    auto* shown = pane.As<TTiStochRSIAnalysis>();
    ASSERT_NE(shown, nullptr);
    // The preset fills four lengths of the first oscillator: 34 + 21 + 13 + 13 = 81, while the
    // limit is 40 - 1 = 39.
    form.Button("34 21 13  13")->click();  // 81 > 39
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Settings exceeds number of bars.");
    EXPECT_EQ(pane.As<TTiStochRSIAnalysis>(), shown);  // keeps the last valid indicator
    form.cmdOk->click();
    EXPECT_EQ(prompt.Messages.size(), 2u);  // once for the click
    EXPECT_TRUE(d.isVisible());
    // The second oscillator's preset leaves the first's lengths as they are.
    ControlOf<QWidget>(d, "Oscillator")->findChildren<QRadioButton*>()[1]->click();
    form.Button("8  5  3  3")->click();
    EXPECT_EQ(ControlOf<QSpinBox>(d, "RSILength2")->value(), 8);
    // The refused 34 stays in its field; only the pane keeps the last valid indicator. That is why
    // the next change is refused as well.
    EXPECT_EQ(ControlOf<QSpinBox>(d, "RSILength")->value(), 34);
    EXPECT_EQ(prompt.Messages.size(), 3u);  // oscillator 1 still needs 81 bars
    form.Button("13  8  5  5")->click();    // nothing for oscillator 1
    ControlOf<QWidget>(d, "Oscillator")->findChildren<QRadioButton*>()[0]->click();
    // Now the first oscillator needs 8 + 5 + 3 + 3 = 19 bars and the second 31. Each sum is held
    // against 39 by itself: together they make 50, and the rebuild still goes through.
    form.Button("8  5  3  3")->click();
    EXPECT_NE(pane.As<TTiStochRSIAnalysis>(), shown);
    EXPECT_EQ(pane.As<TTiStochRSIAnalysis>()->CaptionText(), "VXOSC 8,5,3,3 (80%-20%) 13,8,5,5");
    form.cmdOk->click();
  });
  EXPECT_EQ(ShowIndicatorDialog("vxOscillator", window, pane), QDialog::Accepted);
  // The equals sign matters: without it the search would also match the second oscillator's key,
  // RSILength2.
  EXPECT_NE(ReadDeskIni().find("RSILength=8"), std::string::npos);
}

TEST_F(Dialogs, TextAFieldDoesNotAcceptStopsTheRebuild) {
  FakeWindow window(DemoChart());
  FakePane pane;
  modal.Steps.push_back([&](QDialog& d) {
    auto* shown = pane.As<TTiMACDAnalysis>();
    // The text goes in through the spin box's inner editor, because setValue takes numbers only
    // and could not leave the field empty.
    auto* edit = ControlOf<QSpinBox>(d, "Slow")->findChild<QLineEdit*>();
    edit->setText("");
    EXPECT_EQ(pane.As<TTiMACDAnalysis>(), shown);
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
    EXPECT_TRUE(d.isVisible());
    edit->setText("21");
    EXPECT_NE(pane.As<TTiMACDAnalysis>(), shown);
    EXPECT_EQ(pane.As<TTiMACDAnalysis>()->CaptionText(), "MACD 5,21,5");
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
  });
  EXPECT_EQ(ShowIndicatorDialog("macd", window, pane), QDialog::Accepted);
  // Unlike settings that exceed the bars, an unfinished field is refused without a message.
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Dialogs, VolumeAndOpenInterestShareTheirSettings) {
  FakeWindow window(DemoChart());
  FakePane pane;
  modal.Steps.push_back([&](QDialog& d) {
    ControlOf<QSpinBox>(d, "Length")->setValue(30);
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
  });
  ShowIndicatorDialog("vol", window, pane);
  // A new pane, so the dialog has no indicator to load from and the 30 must come from the settings
  // that the volume dialog stored.
  FakePane other;
  modal.Steps.push_back(
      [&](QDialog& d) { EXPECT_EQ(ControlOf<QSpinBox>(d, "Length")->value(), 30); });
  ShowIndicatorDialog("opInt", window, other);
}

TEST_F(Dialogs, TheOscillatorsSignalBelongsToTheHistogram) {
  FakeWindow window(DemoChart());
  FakePane pane;
  modal.Steps.push_back([&](QDialog& d) {
    // The key names a container, and its radio buttons come in the order they were added: 0 is the
    // MA lines, 1 the histogram.
    auto radios = ControlOf<QWidget>(d, "DrawMAlines")->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[1]->text(), "Histogram");
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_TRUE(ControlOf<QSpinBox>(d, "Signal")->isEnabled());
    radios[0]->click();  // "MA lines"
    EXPECT_FALSE(ControlOf<QSpinBox>(d, "Signal")->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(d, "DrawSignal")->isEnabled());
    EXPECT_TRUE(pane.As<TTiMAOSCAnalysis>()->Parameters.MALines);
    // Help opens the dialog's topic (the root has no page for it: it says so).
    static_cast<TIndicatorFormDialog&>(d).cmdHelp->click();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, NoHelpText(1060));
  });
  ShowIndicatorDialog("maosc", window, pane);
}

namespace {

// Adds a real price pane with the demo chart. The base SetUp runs first, since the chart is opened
// from the demo root it prepares; a failed opening is fatal and keeps the test body from running.
struct OverlayDialogs : Dialogs {
  TVxChartBox box;
  void SetUp() override {
    Dialogs::SetUp();
    box.resize(600, 400);
    ASSERT_EQ(box.OpenChart(DemoChartNumber(), 'D'), 0);
  }
};

}  // namespace

TEST_F(OverlayDialogs, KeltnerShowsThePanesOverlayAndOkReplacesIt) {
  TTiTrueRangeMovingAverageAnalysis::Sets sets;
  // Set 0 of the overlay belongs to the controls ending in 1, such as Length1 and ATR1.
  sets[0].DrawBand = true;
  sets[0].ATR = 6000;  // more than the chart has: shown as it is, not limited
  sets[0].Length = 50;
  // 3.25 is exact in binary, so the float survives the way through the double spin box and can be
  // compared for equality.
  sets[0].UpperFactor = 3.25f;
  PutOverlay<TTiTrueRangeMovingAverageAnalysis>(box, sets);
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Keltner  Average True Range Bands");
    EXPECT_EQ(ControlOf<QSpinBox>(d, "Length1")->value(), 50);
    EXPECT_EQ(ControlOf<QDoubleSpinBox>(d, "UpperFactor1")->value(), 3.25);
    EXPECT_EQ(ControlOf<QSpinBox>(d, "ATR2")->maximum(), 999);
    ControlOf<QSpinBox>(d, "ATR1")->setValue(20);
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
  });
  EXPECT_EQ(ShowOverlayDialog("trma", &box), QDialog::Accepted);
  // Fetched again after the dialog, because OK puts a new overlay in the slot.
  auto* keltner = OverlayOf<TTiTrueRangeMovingAverageAnalysis>(box);
  ASSERT_NE(keltner, nullptr);
  EXPECT_EQ(keltner->Settings[0].ATR, 20);
  EXPECT_EQ(keltner->Settings[0].BandColor, 0x808000);
  EXPECT_TRUE(keltner->Ok);
  // Factors are stored with three decimals, so 3.25 is written as 3.250.
  EXPECT_NE(ReadDeskIni().find("UpperFactor1=3.250"), std::string::npos) << ReadDeskIni();
}

TEST_F(OverlayDialogs, RemoveLeavesTheLinesUndrawnAndTheirBoxesClearedAsDefaults) {
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(ControlOf<QSpinBox>(d, "Length1")->value(), 34);
    EXPECT_TRUE(ControlOf<QCheckBox>(d, "DrawLine4")->isChecked());
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
  });
  ShowOverlayDialog("ma", &box);
  ASSERT_NE(OverlayOf<TTiMovingAverageLineAnalysis>(box), nullptr);
  EXPECT_TRUE(OverlayOf<TTiMovingAverageLineAnalysis>(box)->IsShowing());
  modal.Steps.push_back(
      [&](QDialog& d) { static_cast<TIndicatorFormDialog&>(d).Button("Remove")->click(); });
  // Remove ends the dialog as accepted. The overlay object stays in its slot, but with no line
  // switched on.
  EXPECT_EQ(ShowOverlayDialog("ma", &box), QDialog::Accepted);
  ASSERT_NE(OverlayOf<TTiMovingAverageLineAnalysis>(box), nullptr);
  EXPECT_FALSE(OverlayOf<TTiMovingAverageLineAnalysis>(box)->IsShowing());
  // With the slot empty the boxes can only come from the settings. DrawLine4 was checked when the
  // dialog first opened, so finding it cleared shows that Remove stored its choice.
  box.Overlays[osMovingAverage].reset();  // without an overlay the dialog reads the defaults
  modal.Steps.push_back([&](QDialog& d) {
    for (const char* key : {"DrawLine1", "DrawLine2", "DrawLine3", "DrawLine4"})
      EXPECT_FALSE(ControlOf<QCheckBox>(d, key)->isChecked()) << key;
  });
  ShowOverlayDialog("ma", &box);
}

TEST_F(OverlayDialogs, OkIsRefusedWhileAFieldIsNotAccepted) {
  modal.Steps.push_back([&](QDialog& d) {
    ControlOf<QDoubleSpinBox>(d, "Std2")->findChild<QLineEdit*>()->setText("");
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
    EXPECT_TRUE(d.isVisible());
  });
  // The step leaves the dialog open after the refused OK, so the scripted run ends it as rejected.
  EXPECT_EQ(ShowOverlayDialog("bollinger", &box), QDialog::Rejected);
  EXPECT_EQ(OverlayAnalysis(box, osBollinger), nullptr);
  EXPECT_EQ(ReadDeskIni().find("Std2"), std::string::npos);  // nothing stored
}

TEST_F(OverlayDialogs, BollingerAllNoneAndColouredCaptions) {
  modal.Steps.push_back([&](QDialog& d) {
    auto& form = static_cast<TIndicatorFormDialog&>(d);
    // Button gives null for a caption the dialog does not have; this dialog offers All and None
    // instead.
    EXPECT_EQ(form.Button("Remove"), nullptr);
    form.Button("None")->click();
    EXPECT_FALSE(ControlOf<QCheckBox>(d, "DrawBand5")->isChecked());
    form.Button("All")->click();
    EXPECT_TRUE(ControlOf<QCheckBox>(d, "DrawMiddleLine")->isChecked());
    EXPECT_NE(ControlOf<QCheckBox>(d, "DrawBand8")->styleSheet().indexOf("#fad60a"), -1);
    EXPECT_EQ(ControlOf<QSpinBox>(d, "Length")->maximum(), 5104);  // the chart's bars less 1
    // None followed by one click leaves just the first band on, which the checks on sets 0 and 1
    // rely on.
    form.Button("None")->click();
    ControlOf<QCheckBox>(d, "DrawBand")->click();
    form.cmdOk->click();
  });
  ShowOverlayDialog("bollinger", &box);
  auto* boll = OverlayOf<TTiBollingerAnalysis>(box);
  ASSERT_NE(boll, nullptr);
  EXPECT_TRUE(boll->Settings[0].DrawBand);
  EXPECT_FALSE(boll->Settings[1].DrawBand);
  // The colour number has red in its lowest byte, the reverse of the #rrggbb order in the style
  // sheet above.
  EXPECT_EQ(boll->Settings[0].BandColor, 0x0000FF);  // red
  const std::string ini = ReadDeskIni();
  EXPECT_NE(ini.find("DrawBand=1"), std::string::npos);
  EXPECT_NE(ini.find("DrawBand2=0"), std::string::npos);
  // Without an active chart only the settings change.
  modal.Steps.push_back([&](QDialog& d) { static_cast<TIndicatorFormDialog&>(d).cmdOk->click(); });
  // With a null box there is no pane to put the overlay on, yet OK is still accepted and writes
  // its section.
  EXPECT_EQ(ShowOverlayDialog("vma", nullptr), QDialog::Accepted);
  EXPECT_NE(ReadDeskIni().find("[VexicMovingAverageLines]"), std::string::npos);
}

}  // namespace vx
