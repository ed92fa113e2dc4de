// The tools' option dialogs as a user works them offscreen: the squaring dialog's enabling and
// its sets of three files, the regression, parallel, count, fast Fib time, day-level and bar
// label dialogs, and Cancel leaving the desk file as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/ui/tests/DialogPicture.h"
#include "core/settings/Folders.h"
#include "core/ui/ScriptedModal.h"
#include "platform/ini/IniFile.h"
#include "tools/counts/ui/frmPriceTimeCounts.h"
#include "tools/gann/ui/frmPTSqOptions.h"
#include "tools/labels/ui/frmBarLabel.h"
#include "tools/options/ui/LevelOptionForms.h"
#include "tools/options/ui/LineOptionForms.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

struct Forms : ToolTest {
  std::string Key(const std::string& section, const std::string& key) {
    return IniFile(root.File("VxDesk.Ini")).ReadString(section, key, "<none>");
  }
};

// Whether a line edit shows all of its text: the text and the edit's own two-pixel margins fit
// in the part of the edit its style leaves for text.
bool ShowsWholeText(const QLineEdit& edit) {
  QStyleOptionFrame o;
  o.initFrom(&edit);
  o.rect = edit.rect();
  o.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, &edit);
  const QRect text = edit.style()->subElementRect(QStyle::SE_LineEditContents, &o, &edit);
  return edit.fontMetrics().horizontalAdvance(edit.text()) + 4 <= text.width();
}

// A ticked ratio of 0 or below is refused by its row with the range; the edits show the whole
// values they hold.
TEST_F(Forms, RatioRowsRefuseWhatNoToolDrawsAndShowWholeValues) {
  Desk("[FibPriceExpRatios]\nR1=1,1.000\nR2=1,100\nR3=0,999999\nR4=0,-2\n");
  TfrmPriceRatioExp form;
  form.show();
  TVxRatiosSetup& rows = *form.Panel();
  EXPECT_EQ(rows.Edit(1)->text(), "100.000");
  EXPECT_EQ(rows.Edit(2)->text(), "999999.000");
  for (int row : {0, 1, 2, 3}) EXPECT_TRUE(ShowsWholeText(*rows.Edit(row))) << "row " << row + 1;

  auto type = [&](int row, const char* text) {
    QLineEdit* edit = rows.Edit(row);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  const std::string before = root.Read("VxDesk.Ini");
  type(0, "-1.5");
  form.OkButton()->click();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Row 1: -1.500 is out of range; enter a number above 0 up to 999999.999.");
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(root.Read("VxDesk.Ini"), before) << "nothing written";
  // An unticked row may hold anything: the tool does not draw it.
  type(0, "1.5");
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(Key("FibPriceExpRatios", "R1"), "1,1.500");
  EXPECT_EQ(Key("FibPriceExpRatios", "R3"), "0,999999.000");
}

// A dialog of ratio rows ended while a row's edit holds the focus with text typed in it, as when
// the program ends with the dialog open: the edit loses the focus as the window goes, and must
// not reach the dialog's model, which its members held.
TEST_F(Forms, ADialogEndedWhileARatioIsTypedInEndsCleanly) {
  struct Made {
    QWidget* Window;
    TVxRatiosSetup* Panel;
  };
  const struct {
    const char* What;
    std::function<Made()> Make;
  } cases[] = {
      {"price retracement ratios",
       [] {
         auto* d = new TfrmPriceRatioRet;
         return Made{d, d->Panel()};
       }},
      {"price counts",
       [] {
         auto* d = new TfrmPriceTimeCounts;
         d->SetupPriceCounts();
         return Made{d, d->Panel()};
       }},
      {"squaring price and time",
       [] {
         auto* d = new TfrmPTSqOptions;
         return Made{d, d->Panel(1)};
       }},
      {"fast FibT projections",
       [] {
         auto* d = new TFastFibTProjectionsForm;
         return Made{d, d->Panel(2)};
       }},
      {"a ratio panel with rows of its own",
       [] {
         auto* p = new TVxRatiosWithSetsSetup;
         return Made{p, p};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const Made made = c.Make();
    made.Window->show();
    made.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(made.Window));
    QLineEdit* edit = made.Panel->Edit(0);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "2");
    ASSERT_TRUE(edit->hasFocus());
    delete made.Window;
  }
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(Forms, SquaringEnablingAndItsSetsOfThreeFiles) {
  Desk("[PTSquareOptions]\nCurrentSet=old\n");
  const std::string sets = GetVXSetsFolder();
  {
    TfrmPTSqOptions form;
    form.show();
    static_cast<QRadioButton*>(form.Control("optUsePricePerBar"))->click();
    for (const char* name : {"txtPrice", "txtTime", "chkReflect"})
      EXPECT_FALSE(form.Control(name)->isEnabled()) << name;
    EXPECT_TRUE(form.Control("txtPricePerBar")->isEnabled());

    form.Panel(0)->CheckBox(2)->click();
    prompt.Files.push_back(sets + "box.pth");
    form.SaveSetClick();
    for (const char* ext : {"pth", "ptv", "pta"})
      EXPECT_TRUE(std::filesystem::exists(sets + "box." + ext)) << ext;
    EXPECT_EQ(form.SetLabel()->text(), "box");
    // A row's edit is no longer the set.
    form.Panel(1)->CheckBox(0)->click();
    EXPECT_EQ(form.SetLabel()->text(), "");
    form.OkButton()->click();
    EXPECT_EQ(Key("PTSquareOptions", "CurrentSet"), "");
    EXPECT_EQ(Key("PTSquareOptions", "Define1x1"), "PricePerBar");
  }
  // Without its .pta the other two panels load; an unparsable set leaves its panel.
  std::filesystem::remove(sets + "box.pta");
  std::ofstream(sets + "box.ptv", std::ios::trunc) << "\x01\x02 not a set";
  TfrmPTSqOptions form;
  form.Panel(0)->CheckBox(2)->setChecked(false);
  const bool vertical0 = form.Panel(1)->Model().Row(0).Checked;
  const bool angle0 = form.Panel(2)->Model().Row(0).Checked;
  prompt.Files.push_back(sets + "box.pth");
  form.LoadSetClick();
  EXPECT_TRUE(form.Panel(0)->CheckBox(2)->isChecked());
  EXPECT_EQ(form.Panel(1)->Model().Row(0).Checked, vertical0);
  EXPECT_EQ(form.Panel(2)->Model().Row(0).Checked, angle0);
}

TEST_F(Forms, RegressionPriceTypeAndDeviations) {
  Desk("[RegressionOptions]\nPriceType=0\n");
  TrlOptions form;
  form.show();
  EXPECT_EQ(form.PriceTypeBox()->currentText(), "HL avg");
  // The edits take nothing outside 0.1-9.99, and the model refuses it as well.
  form.UpperEdit()->setValue(12);
  EXPECT_DOUBLE_EQ(form.UpperEdit()->value(), 9.99);
  form.LowerEdit()->setValue(0.01);
  EXPECT_DOUBLE_EQ(form.LowerEdit()->value(), 0.1);
  form.Model().Options.UpperSDs = 10;
  EXPECT_TRUE(form.Model().Accept().has_value());
  form.OkButton()->click();
  EXPECT_EQ(Key("RegressionOptions", "PriceType"), "6");
  EXPECT_EQ(Key("RegressionOptions", "UpperSDs").substr(0, 4), "9.99");
}

TEST_F(Forms, ParallelAndCountsWriteTheirSections) {
  Desk("[ParallelOptions]\nMode=Copy\n");
  TfrmPLMethod parallel;
  parallel.show();
  parallel.OkButton()->click();
  EXPECT_EQ(Key("ParallelOptions", "Mode"), "New");

  TfrmPriceTimeCounts counts;
  counts.SetupCDTimeCounts();
  counts.show();
  EXPECT_EQ(counts.windowTitle(), "Time Projections Using CD Counts");
  counts.Panel()->CheckBox(0)->click();
  counts.OkButton()->click();
  EXPECT_NE(Key("CDTimeCounts", "R1"), "<none>");
  EXPECT_EQ(Key("PriceCounts", "R1"), "<none>");
}

TEST_F(Forms, FastFibTimeSetRoundTrips) {
  const std::string sets = GetVXSetsFolder();
  {
    TFastFibTProjectionsForm form;
    form.Panel(0)->CheckBox(3)->setChecked(true);
    form.Panel(2)->Edit(1)->clear();
    QTest::keyClicks(form.Panel(2)->Edit(1), "1.272");
    prompt.Files.push_back(sets + "myset.fft");
    form.SaveSetClick();
    ASSERT_FALSE(prompt.FileChoices.empty());
    EXPECT_EQ(prompt.FileChoices.back().DefaultExt, "fft");
    for (const char* ext : {"fft", "ffr", "ffa"})
      EXPECT_TRUE(std::filesystem::exists(sets + "myset." + ext)) << ext;
  }
  TFastFibTProjectionsForm form;
  form.Panel(0)->CheckBox(3)->setChecked(false);
  prompt.Files.push_back(sets + "myset.fft");
  form.LoadSetClick();
  EXPECT_TRUE(form.Panel(0)->CheckBox(3)->isChecked());
  EXPECT_EQ(form.Panel(2)->Edit(1)->text(), "1.272");
  EXPECT_EQ(form.SetLabel()->text(), "myset");
}

TEST_F(Forms, CancelLeavesTheDeskFileByteIdentical) {
  Desk("[Daily Pivot Levels]\nShowR1=1\n; a remark kept as written\n[ParallelOptions]\nMode=Copy\n");
  const std::string before = root.Read("VxDesk.Ini");
  TScriptedModal modal;
  auto cancel = [](QDialog& d) {
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
      if (c->isEnabled()) c->click();
    d.reject();
  };
  {
    TDailyPivotLevelsForm form;
    modal.Steps.push_back(cancel);
    EXPECT_EQ(ExecModal(form), QDialog::Rejected);
  }
  for (int i = 0; i < 4; ++i) modal.Steps.push_back(cancel);
  TfrmPTSqOptions square;
  TrlOptions regression;
  TfrmPLMethod parallel;
  TFastFibTProjectionsForm fast;
  for (QDialog* d : std::initializer_list<QDialog*>{&square, &regression, &parallel, &fast})
    EXPECT_EQ(ExecModal(*d), QDialog::Rejected);
  EXPECT_EQ(root.Read("VxDesk.Ini"), before);
}

TEST_F(Forms, BarLabelsOnAWeeklyChartHaveNoCalendarDays) {
  Desk("[BarLabelOptions]\nDeltaCD=Yes\n");
  struct Case {
    char periodicity;
    bool enabled;
  } cases[] = {{'W', false}, {'D', true}};
  for (const Case& c : cases) {
    TfrmBarLabel form(c.periodicity, true);
    auto* box = form.findChild<QCheckBox*>("ChkDeltaCD");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), " Number of CDs");
    EXPECT_EQ(box->isEnabled(), c.enabled) << c.periodicity;
    EXPECT_EQ(box->isChecked(), c.enabled) << c.periodicity;
  }
}

// Pictures of the dialogs as shown: every control whole and every caption drawn, kept in the
// tests' picture folder for a person to look at.
TEST_F(Forms, PicturesOfTheDialogs) {
  auto picture = [](QWidget& w, const char* name) { picturetest::CheckAndKeep(w, name); };
  TfrmPTSqOptions square;
  picture(square, "squaring-options.png");
  TfrmTrendLineType trend;
  picture(trend, "trend-line-type.png");
  TfrmPLMethod parallel;
  picture(parallel, "parallel-line-color.png");
  TrlOptions regression;
  picture(regression, "regression-options.png");
  TCycleAccordionForm accordion;
  picture(accordion, "cycle-accordion.png");
  TfrmPriceTimeCounts counts;
  counts.SetupPriceCounts();
  picture(counts, "price-counts-options.png");
  TLastDayProjectionForm lastDay;
  picture(lastDay, "previous-day-levels.png");
  TDailyPivotLevelsForm pivots;
  picture(pivots, "daily-pivot-levels.png");
  TFastFibTProjectionsForm fast;
  picture(fast, "fast-fibt-projections.png");
  TWaveBandOptionsForm bands;
  picture(bands, "wave-band-options.png");
  TfrmBarLabel labels('D', true);
  picture(labels, "bar-label-options.png");
}

}  // namespace
}  // namespace vx
