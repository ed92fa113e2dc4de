// The windows of the Fibonacci price tools as a user works them: the ratio option dialogs and
// the end-of-wave dialogs (captions, OK, Cancel, refusals) and the Fib price palette (its
// settings, modes, buttons and close rules).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdesk.h"
#include "core/ui/RollBar.h"
#include "core/ui/ScriptedModal.h"
#include "platform/ini/IniFile.h"
#include "tools/fibprice/tests/RecordingCPPGrid.h"
#include "tools/fibprice/FibPriceTools.h"
#include "tools/fibprice/WaveTools.h"
#include "tools/fibprice/ui/EndOfWaveDialogs.h"
#include "tools/fibprice/ui/FibPriceForm.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

// Fixture for the dialog tests. A test queues a step in modal before it opens a dialog, and the
// step then plays the user on that dialog.
struct Windows : ToolTest {
  TScriptedModal modal;
  std::string DeskText() { return root.Read("VxDesk.Ini"); }
  std::string Key(const std::string& section, const std::string& key) {
    return IniFile(root.File("VxDesk.Ini")).ReadString(section, key, "<none>");
  }
  template <class T>
  static T* Find(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(name);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value; a
    // missing control still comes back as null.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

// Runs three ratio dialogs in turn on one settings file: a cancelled one, one whose OK is first
// refused, and one for the automatic section.
TEST_F(Windows, RatioDialogsOkCancelAndRefusals) {
  Desk("[RetAngleRatios]\nR1=1,0.125\n");
  const std::string before = DeskText();
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Range  Angle Options");
    auto* automatic = Find<QCheckBox>(d, "AutoDrawCheckBox");
    auto* fromClose = Find<QCheckBox>(d, "DrawFromCloseCheckBox");
    // Ticked first on purpose: ticking "automatic" afterwards must both clear this box and disable
    // it.
    fromClose->click();
    automatic->click();
    EXPECT_FALSE(fromClose->isChecked());
    EXPECT_FALSE(fromClose->isEnabled());
    // Changes a ratio as well, so that Cancel has something to throw away.
    static_cast<TfrmRatioOptions&>(d).Panel()->CheckBox(1)->click();
    static_cast<TfrmRatioOptions&>(d).CancelButton()->click();
  });
  EXPECT_EQ(RunRatioDialog(TRatioDialogKind::RetAngle, nullptr), QDialog::Rejected);
  EXPECT_EQ(DeskText(), before);  // Cancel writes nothing

  // Time ratios with two dates: an internal ratio above 1 keeps the dialog open.
  modal.Steps.push_back([&](QDialog& d) {
    auto& dialog = static_cast<TfrmRatioOptions&>(d);
    EXPECT_EQ(d.windowTitle(), "Time Projection Ratios Using 2 Dates");
    TVxRatiosSetup* panel = dialog.Panel();
    panel->InternalBox()->click();
    panel->CheckBox(13)->setChecked(true);
    panel->Edit(13)->setText("1.618");
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the test emits
    // it by hand.
    emit panel->Edit(13)->textEdited("1.618");
    dialog.OkButton()->click();
    // The refusal shows in two ways: the dialog is still open and the file has not changed.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(DeskText(), before);
    panel->CheckBox(13)->click();  // unticked: OK writes
    dialog.OkButton()->click();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(RunRatioDialog(TRatioDialogKind::Time2, nullptr), QDialog::Accepted);
  EXPECT_EQ(Key("Time2Ratios", "UseInternal"), "True");
  // The panel counts rows from 0 and the file from 1, so row 13 is R14. The leading 0 is the
  // cleared tick; the ratio is kept although it is above 1.
  EXPECT_EQ(Key("Time2Ratios", "R14"), "0,1.618");

  // The automatic flag: the APP dialog edits the automatic section.
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Alternate Price Projection Ratios - APP");
    Find<QRadioButton>(d, "optPercent")->click();
    static_cast<TfrmRatioOptions&>(d).OkButton()->click();
  });
  RunRatioDialog(TRatioDialogKind::PriceApp, nullptr, true);
  EXPECT_EQ(Key("AUTOFibPriceAppRatios", "Option"), "Percent");
  EXPECT_EQ(Key("AUTOFibPriceAppRatios", "R1"), "0,0.382");  // the tool's own first row
  // The plain section must stay unwritten when the automatic one is edited.
  EXPECT_EQ(Key("FibPriceAppRatios", "Option"), "<none>");
  EXPECT_EQ(modal.Shown,
            (std::vector<std::string>{"TfrmRaoptions", "TfrmTratio2dates", "TfrmPriceRatioApp"}));
}

// Checks the ticks that "Defaults" leaves on a page and what OK writes for a dialog with several
// pages.
TEST_F(Windows, EndOfWaveDialogs) {
  TfrmEOW2 wave2;
  EXPECT_EQ(wave2.windowTitle(), "End of Wave 2 Price Projections");
  // Box 12 belongs to the first user row; "Defaults" must clear it again, so it is missing from
  // the list below.
  wave2.Box(0, 12)->setChecked(true);
  wave2.DefaultsButton(0)->click();
  std::vector<QString> ticked;
  for (int tag = 1; tag <= 16; ++tag)
    if (wave2.Box(0, tag)->isChecked()) ticked.push_back(wave2.Box(0, tag)->text());
  EXPECT_EQ(ticked, (std::vector<QString>{"0.500", "0.618", "0.786"}));

  TfrmEOW4 wave4;
  ASSERT_EQ(wave4.Pages()->count(), 3);
  EXPECT_EQ(wave4.Pages()->tabText(2), "Ret W1-3");
  // Tag 16 is the last user row. Its field is locked on this page, yet its ratio is still saved as
  // R16 below.
  EXPECT_FALSE(wave4.Field(2, 16)->isEnabled());
  EXPECT_DOUBLE_EQ(wave4.Field(2, 12)->value(), 4.236);
  wave4.OkButton()->click();
  EXPECT_EQ(Key("FibWave4RetW1_3", "R16"), "0,0.236");
  // Nothing was edited in this dialog, so this second section shows that OK writes more than the
  // page in view.
  EXPECT_EQ(Key("FibWave4AppW2", "R16"), "0,0.000");
}

// Stands in for the main window: the flags are set by a test to steer the palette, and the
// counters record which requests reached the host.
struct FakeHost : IFibPriceHost {
  SpyPane* pane = nullptr;
  TRecordingCPPGrid grid;
  bool autoFib = false, swings = false, hot = false;
  int ended = 0, arrows = 0, forgotten = 0, docks = 0;
  IToolPane* ActiveToolPane() override { return pane; }
  ICPPGridForm* ActiveCPPGrid() override { return &grid; }
  bool AutoFibTicked() const override { return autoFib; }
  void SuppressChartPopup() override {}
  void DisableDockButtons() override { ++docks; }
  bool ActiveHasPrimarySwings() const override { return swings; }
  bool IsHotPivotsOn() const override { return hot; }
  void HotPivotsClick() override { hot = !hot; }
  void RefreshActiveChart() override {}
  void EndToolFormSession() override { ++ended; }
  // Drops the current tool as well as counting, so a test sees no tool left after the call.
  void ArrowClick() override {
    ++arrows;
    CurrentLineTool().reset();
  }
  void ForgetSavedHistogram() override { ++forgotten; }
  void RepaintPriceStudy() override {}
};

// The order of the members matters: palette keeps a reference to host, so host is made before it
// and destroyed after it. The pane is assigned in the constructor's body, so host.pane is still
// null while the palette is being built.
struct Palette : Windows {
  SpyPane s{30};
  FakeHost host;
  TfrmFibPrice palette{host};
  Palette() { host.pane = &s; }
  // The current tool outlives a single test, so it is dropped here while the pane it may draw on
  // still exists.
  ~Palette() override { CurrentLineTool().reset(); }
};

TEST_F(Palette, SettingsAndModes) {
  palette.ShowEndOfWaveMode();
  // isVisible is false for each child of a hidden window, so the palette must be on screen before
  // the checks below mean anything.
  palette.ShowAt(10, 10);
  const TFibPriceSettings& s = palette.Model().Settings;
  EXPECT_EQ(s.RetColor, 16711680);
  EXPECT_EQ(s.AppColor, 255);
  EXPECT_EQ(s.ExpColor, 32768);
  EXPECT_EQ(palette.height(), 202);
  EXPECT_EQ(palette.RollBar()->Caption(), "EOW");
  EXPECT_TRUE(palette.Control("chkLabelsOn")->isVisible());
  EXPECT_FALSE(palette.Control("BinSizeEdit")->isVisible());
  EXPECT_FALSE(palette.Control("cmdHotPivots")->isVisible());  // no swings

  palette.StartCustomPriceProjection();
  EXPECT_EQ(palette.height(), 288);
  EXPECT_EQ(palette.RollBar()->Caption(), "Cust Price Proj.");
  EXPECT_FALSE(palette.Control("chkLabelsOn")->isVisible());
  EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox*>(palette.Control("BinSizeEdit"))->value(), 0.25);
  // The recording grid starts with a width of 10, so 0.25 proves that the palette passed its own
  // width on.
  EXPECT_DOUBLE_EQ(host.grid.BinSize(), 0.25);

  // A bin width typed, a study left unsaved: Cancel keeps the palette, No closes it.
  static_cast<QDoubleSpinBox*>(palette.Control("BinSizeEdit"))->setValue(0.5);
  // The edit came from outside Refresh, so the guard let it through to the model and on to the
  // grid.
  EXPECT_DOUBLE_EQ(host.grid.BinSize(), 0.5);
  // One added row marks the grid as modified, which is what brings up the question on closing.
  host.grid.AddRow({});
  // Used up in order: Cancel answers the first click on "Close", No the second.
  prompt.Answers = {mrCancel, mrNo};
  static_cast<QPushButton*>(palette.Control("cmdClose"))->click();
  EXPECT_TRUE(palette.isVisible());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, kCppStudyChangedQuestion);
  static_cast<QPushButton*>(palette.Control("cmdClose"))->click();
  EXPECT_FALSE(palette.isVisible());
  EXPECT_EQ(host.forgotten, 1);
  // Closing also hides the window, yet the session ends only once, and the cancelled attempt does
  // not count.
  EXPECT_EQ(host.ended, 1);
  EXPECT_EQ(Key("CPP", "BinSize"), "0.500");
  EXPECT_EQ(Key("FibPrice", "RetColor"), "16711680");
  EXPECT_EQ(Key("FibPrice", "ShowAllProjections"), "0");
  palette.StartCustomPriceProjection();
  EXPECT_DOUBLE_EQ(palette.Model().BinSize, 0.5);  // the next projection's default
}

// Follows the current tool through a series of clicks, where each new button replaces the tool
// before it.
TEST_F(Palette, ButtonsMakeTheirTools) {
  palette.ShowAt(0, 0);
  palette.Button(TFibPaletteButton::RetDown)->click();
  auto* ret = dynamic_cast<TFibRetDnTool*>(CurrentLineTool().get());
  ASSERT_NE(ret, nullptr);
  EXPECT_FALSE(ret->Automatic);
  EXPECT_EQ(s.state.MouseMode, mmDrawingTool);
  // Puts one item on the overlay, so that the change to W3 below has something to remove.
  ret->FirstClick(s.pane.At(3, 100));
  EXPECT_EQ(s.Overlay(), 1u);
  // W3 while the retracement waits: the retracement goes, W3 alone is current.
  palette.Button(TFibPaletteButton::W3)->click();
  EXPECT_NE(dynamic_cast<TFibWave3Tool*>(CurrentLineTool().get()), nullptr);
  EXPECT_EQ(s.Overlay(), 0u);
  // Two tool buttons have been clicked by now, but the host was asked only once to disable the
  // dock buttons.
  EXPECT_EQ(host.docks, 1);
  EXPECT_TRUE(palette.Button(TFibPaletteButton::W3)->isChecked());
  EXPECT_FALSE(palette.Button(TFibPaletteButton::RetDown)->isChecked());

  // The main window's button with its "Auto" box ticked: an automatic retracement.
  host.autoFib = true;
  palette.PanelButtonClick(int(TFibPaletteButton::RetUp));
  auto* up = dynamic_cast<TFibRetUpTool*>(CurrentLineTool().get());
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(up->Automatic);
  // The "Auto" box is still ticked here, so only the origin of the click can make the difference.
  palette.Button(TFibPaletteButton::AppDown)->click();  // the palette's own: never automatic
  EXPECT_FALSE(dynamic_cast<TFibAppDnTool*>(CurrentLineTool().get())->Automatic);

  // A right click opens the tool's dialog; on the background the APP dialog.
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  // sendEvent delivers at once and passes through the palette's event filter, as a real press
  // would.
  QApplication::sendEvent(palette.Button(TFibPaletteButton::W5), &right);
  QApplication::sendEvent(&palette, &right);
  // Exactly one dialog for each press: had the press on W5 also reached the background, the APP
  // dialog would be listed twice.
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"TfrmEOW5", "TfrmPriceRatioApp"}));
}

}  // namespace

}  // namespace vx
