// The chart window's dialogs on its bars, driven through their widgets: "GenTick Setup" before
// every tick-bar chart, "Auto Update Options" from the auto-update button's right press, "Set
// What-If Bar Prices" over the provisional bar, the bar list and the CSV exports.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "charts/window/ui/AutoUpdateOptions.h"
#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "core/chart/Charts.h"
#include "charts/window/ui/frmGenTick.h"
#include "core/ui/PriceEdit.h"
#include "platform/testsupport/Restore.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/window/ui/SetBarPrices.h"
#include "charts/window/ui/tests/WindowFixtures.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Lines(const std::string& text) {
  int n = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

// Types over the field's text, as a user does.
void Type(QAbstractSpinBox* field, const char* text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, QString::fromLatin1(text));
}

template <class T>
T& As(QDialog& d) {
  return *dynamic_cast<T*>(&d);
}

struct BarDialogsTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  FakeHost host;
  std::unique_ptr<TChartChildWindow> win;

  TChartChildWindow& Open(int chartNo, const std::string& vendor = "") {
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(640, 500);
    win->show();
    auto r = Daily(chartNo);
    r.Vendor = vendor;
    EXPECT_TRUE(win->OpenChart(r));
    return *win;
  }
  ~BarDialogsTest() override { win.reset(); }
};

// ---- GenTick Setup ----

TEST_F(BarDialogsTest, GenTickSetupBeforeEveryTickChart) {
  const int no = root.AddDaily("ES", 60);
  modal.Steps.push_back([](QDialog& d) {
    auto& f = As<TfrmGenTick>(d);
    EXPECT_EQ(f.windowTitle(), "GenTick Setup");
    // Without [GenTick]: 10 bars per day, merge on at 10 percent.
    EXPECT_TRUE(f.optBarsPerDay->isChecked());
    EXPECT_EQ(f.inpBarsPerDay->value(), 10);
    EXPECT_EQ(f.inpMinutesPerBar->value(), 10);
    EXPECT_TRUE(f.chkExtendLastBar->isChecked());
    EXPECT_EQ(f.inpExtendPct->value(), 10);
    // Bars per day: the minutes and the merge controls are off.
    EXPECT_TRUE(f.inpBarsPerDay->isEnabled());
    EXPECT_FALSE(f.inpMinutesPerBar->isEnabled());
    EXPECT_FALSE(f.chkExtendLastBar->isEnabled());
    EXPECT_FALSE(f.inpExtendPct->isEnabled());
    EXPECT_TRUE(f.grpHowManyBars->isHidden());
    // 50 is refused: the dialog stays open with the value as typed.
    Type(f.inpBarsPerDay, "50");
    f.cmdOK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.inpBarsPerDay->value(), 50);
    Type(f.inpBarsPerDay, "20");
    f.cmdOK->click();
    EXPECT_FALSE(f.isVisible());
  });
  Open(no, "GT");
  ASSERT_EQ(modal.Shown.size(), 1u);
  EXPECT_TRUE(win->ChartBox->TickBars.IsDay);
  EXPECT_TRUE(win->ChartBox->TickBars.IsBarsPerDay);
  EXPECT_EQ(win->ChartBox->TickBars.BarsPerDay, 20);
  EXPECT_EQ(win->ChartBox->TickBars.ExtendPct, 99);  // always 99 per day
  EXPECT_EQ(win->windowTitle(), "ES (20 bpd)");
  // The five keys, in their order.
  const std::string desk = ReadAll(root.root.Str() + "VxDesk.Ini");
  size_t at = desk.find("[GenTick]");
  ASSERT_NE(at, std::string::npos);
  for (const char* key : {"Extend last bar=", "Extend Percent=10", "Is Bars per day=",
                          "Bars per day=20", "Minutes per bar=10"}) {
    const size_t next = desk.find(key, at);
    ASSERT_NE(next, std::string::npos) << key;
    at = next;
  }

  // The next tick chart asks again; minutes per bar turn the merge controls on.
  modal.Steps.push_back([](QDialog& d) {
    auto& f = As<TfrmGenTick>(d);
    EXPECT_EQ(f.inpBarsPerDay->value(), 20);
    f.optMinutesPerBar->click();
    EXPECT_FALSE(f.inpBarsPerDay->isEnabled());
    EXPECT_TRUE(f.inpMinutesPerBar->isEnabled());
    EXPECT_TRUE(f.inpExtendPct->isEnabled());
    Type(f.inpMinutesPerBar, "5");
    Type(f.inpExtendPct, "30 %");
    f.cmdOK->click();
  });
  Open(no, "GT");
  EXPECT_EQ(modal.Shown.size(), 2u);
  EXPECT_FALSE(win->ChartBox->TickBars.IsBarsPerDay);
  EXPECT_EQ(win->ChartBox->TickBars.BarsPerDay, 5);
  EXPECT_EQ(win->ChartBox->TickBars.ExtendPct, 30);

  // Cancel: no chart, the settings as they were. Another vendor: no dialog.
  modal.Steps.push_back([](QDialog& d) { As<TfrmGenTick>(d).cmdCancel->click(); });
  win = std::make_unique<TChartChildWindow>(&host);
  auto r = Daily(no);
  r.Vendor = "GT";
  EXPECT_FALSE(win->OpenChart(r));
  Open(no, "TXT");
  EXPECT_EQ(modal.Shown.size(), 3u);
}

TEST(TickEntryField, SpinnersWrapWithinTheRange) {
  TTickEntryField field(kBarsPerDayRange);
  EXPECT_TRUE(field.isAccelerated());
  field.setValue(40);
  field.stepBy(1);
  EXPECT_EQ(field.value(), 2);
  field.stepBy(-1);
  EXPECT_EQ(field.value(), 40);
  field.setValue(50);  // typed out of range: the spinner comes back into it
  field.stepBy(1);
  EXPECT_EQ(field.value(), 2);
}

// ---- Auto Update Options ----

TEST_F(BarDialogsTest, AutoUpdateOptionsFromTheButtonsRightPress) {
  Open(root.AddDaily("ES", 60));
  win->SetTopPanelVisible(true);
  EXPECT_EQ(win->UpdateFrequency, 10);
  EXPECT_EQ(win->UpdateUnitSeconds, 1);
  const std::string ini = GetVXIniPath();
  // Cancel changes neither the window nor VX.INI.
  const std::string before = ReadAll(ini);
  modal.Steps.push_back([](QDialog& d) {
    auto& f = As<TAutoUpdateOptionsForm>(d);
    f.FrequencySpinEdit->setValue(99);
    f.cmdCancel->click();
  });
  Press(win->AutoUpdateButton, {4, 4}, Qt::RightButton);
  ASSERT_EQ(modal.Shown.size(), 1u);
  EXPECT_EQ(win->UpdateFrequency, 10);
  EXPECT_EQ(ReadAll(ini), before);
  EXPECT_FALSE(win->AutoUpdateButton->isChecked());  // a right press is no click

  // 10 seconds shown; minutes chosen: 600000 ms, Interval=60 before Frequency=10.
  modal.Steps.push_back([](QDialog& d) {
    auto& f = As<TAutoUpdateOptionsForm>(d);
    EXPECT_EQ(f.windowTitle(), "Auto Update Options");
    EXPECT_EQ(f.FrequencySpinEdit->value(), 10);
    EXPECT_EQ(f.FrequencySpinEdit->minimum(), 1);
    EXPECT_EQ(f.FrequencySpinEdit->maximum(), 9999);
    EXPECT_EQ(f.UnitsComboBox->currentText(), "Seconds");
    f.UnitsComboBox->setCurrentIndex(f.UnitsComboBox->findText(QStringLiteral("Minutes")));
    f.cmdOK->click();
  });
  win->DataFeed().SetAutoUpdate(true);
  Press(win->AutoUpdateButton, {4, 4}, Qt::RightButton);
  EXPECT_EQ(win->DataFeed().AutoUpdatePeriodMs(), 600000);
  EXPECT_EQ(win->AutoUpdateTimer->interval(), 600000);
  EXPECT_TRUE(win->AutoUpdateTimer->isActive());
  const std::string after = ReadAll(ini);
  ASSERT_NE(after.find("Interval=60"), std::string::npos);
  EXPECT_LT(after.find("Interval=60"), after.find("Frequency=10"));
  // Windows opened later take the new default.
  TChartChildWindow later(&host);
  EXPECT_EQ(later.DataFeed().AutoUpdatePeriodMs(), 600000);

  // A unit of 7 seconds shows "Seconds" and becomes 1.
  win->UpdateUnitSeconds = 7;
  modal.Steps.push_back([](QDialog& d) {
    auto& f = As<TAutoUpdateOptionsForm>(d);
    EXPECT_EQ(f.UnitsComboBox->currentText(), "Seconds");
    f.cmdOK->click();
  });
  win->EditAutoUpdateOptions();
  EXPECT_EQ(win->UpdateUnitSeconds, 1);
  win->DataFeed().SetAutoUpdate(false);
}

// ---- What-if bar ----

TEST_F(BarDialogsTest, WhatIfBarMovesTheChartAsPricesAreTyped) {
  Open(root.AddDaily("ES", 300));
  TChart& chart = *win->ChartOf();
  const TBar lastReal = chart.GetLastRealBar();
  const int total = chart.GetTotalBarCount();
  const float futureClose = chart.GetBar(301).Close;

  modal.Steps.push_back([&](QDialog& d) {
    auto& f = As<TSetBarPricesForm>(d);
    EXPECT_EQ(f.windowTitle(), "Set What-If Bar Prices");
    EXPECT_EQ(chart.GetRealBarCount(), 301);
    EXPECT_TRUE(chart.ProvisionalBar);
    // A copy of the last bar; the decimal chart hides the denominator.
    EXPECT_DOUBLE_EQ(f.ClosePriceEdit->GetValue(), lastReal.Close);
    EXPECT_TRUE(f.denomLabel->isHidden());
    // The view ends at the new bar.
    EXPECT_EQ(win->ChartBox->View.LastBar, 301);
    // A typed low, open and close move the last bar before "Ok".
    f.LowPriceEdit->WholeBox()->setText(QStringLiteral("140"));
    f.OpenPriceEdit->WholeBox()->setText(QStringLiteral("142"));
    f.ClosePriceEdit->WholeBox()->setText(QStringLiteral("150"));
    EXPECT_FLOAT_EQ(chart.GetLastRealBar().Close, 150.0f);
    EXPECT_EQ(win->lastClose->text().toStdString(), chart.GetCloseText(301));
    // Prices that make no bar are not taken; "Ok" names the price and the dialog stays.
    const float high = chart.GetLastRealBar().High;
    f.HighPriceEdit->WholeBox()->setText(QStringLiteral("145"));
    EXPECT_FLOAT_EQ(chart.GetLastRealBar().High, high);
    f.cmdOK->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The close (150) is above the high (145).");
    EXPECT_TRUE(f.isVisible());
    f.HighPriceEdit->WholeBox()->setText(QStringLiteral("1"));
    f.cmdOK->click();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "The high (1) is below the low (140).");
    EXPECT_TRUE(f.isVisible());
    f.HighPriceEdit->WholeBox()->setText(QStringLiteral("155"));
    EXPECT_FLOAT_EQ(chart.GetLastRealBar().High, 155.0f);
    f.cmdOK->click();
  });
  win->EditWhatIfPrices();
  EXPECT_EQ(chart.GetRealBarCount(), 301);
  EXPECT_FLOAT_EQ(chart.GetLastRealBar().Close, 150.0f);

  // A second command edits the same bar.
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_DOUBLE_EQ(As<TSetBarPricesForm>(d).ClosePriceEdit->GetValue(), 150.0);
    As<TSetBarPricesForm>(d).cmdOK->click();
  });
  win->EditWhatIfPrices();
  EXPECT_EQ(chart.GetRealBarCount(), 301);

  // "Remove Bar": the real bars as they were, and the future bars after them.
  modal.Steps.push_back([](QDialog& d) { As<TSetBarPricesForm>(d).RemoveButton->click(); });
  win->EditWhatIfPrices();
  EXPECT_FALSE(chart.ProvisionalBar);
  EXPECT_EQ(chart.GetRealBarCount(), 300);
  EXPECT_EQ(chart.GetTotalBarCount(), total);
  EXPECT_EQ(chart.GetLastRealBar().Close, lastReal.Close);
  EXPECT_EQ(chart.GetLastRealBar().Date, lastReal.Date);
  EXPECT_EQ(chart.GetBar(301).Close, futureClose);
  EXPECT_EQ(chart.GetBar(301).High, futureClose);
  EXPECT_EQ(win->lastClose->text().toStdString(), chart.GetCloseText(300));
}

TEST(SetBarPrices, DenominatorLabelOfFractions) {
  TBar bar;
  bar.Close = 101.5f;
  TSetBarPricesForm form;
  form.SetBar(bar, 32, nullptr);
  form.show();
  EXPECT_EQ(form.denomLabel->text(), "1/32");
  EXPECT_FALSE(form.denomLabel->isHidden());
  EXPECT_EQ(form.ClosePriceEdit->Denominator(), 32);
  EXPECT_DOUBLE_EQ(form.ClosePriceEdit->GetValue(), 101.5);
  EXPECT_FALSE(form.RemoveRequested());
}

// Each of the four boxes takes only a price a chart shows, read from what it holds as the user
// left it: a whole part of more digits than the box's number holds, a price above 1e+09 and an
// emptied box (letters never reach it) are refused on "Ok" naming the box, which keeps what was
// typed and gets the focus. From the key that makes a box refused on, the bar holds the prices it
// had when the dialog opened (eleven nines typed gave a bar of 9, two billion a high the scale
// could not show and the box then read "0"; the nine nines typed on the way are no price anyone
// meant either).
TEST(SetBarPrices, EachBoxTakesOnlyAPriceAChartShows) {
  const std::string outside = "is outside what a chart shows (from 1e-06 to 1e+09).";
  enum class How { Typed, Set };  // key by key as a user types; the whole text at once, as pasted
  struct Case {
    const char* name;
    int denominator;
    How how;
    const char* entered;  // nullptr: the box's good price
    const char* kept;     // what the whole part's box holds after it (nullptr: as entered)
    std::string refusal;  // after the field's name; empty: taken
  };
  const Case cases[] = {
      {"too many digits", 100, How::Typed, "99999999999", nullptr,
       ": \"99999999999.50\" " + outside},
      {"too many digits, 32nds", 32, How::Typed, "99999999999", nullptr,
       ": \"99999999999'16\" " + outside},
      {"above the range", 100, How::Typed, "2000000000", nullptr, ": \"2000000000.50\" " + outside},
      {"just above the range", 100, How::Typed, "1000000000", nullptr,
       ": \"1000000000.50\" " + outside},
      {"letters typed", 100, How::Typed, "abc", "", " is empty: type a number."},
      {"nan typed", 100, How::Typed, "nan", "", " is empty: type a number."},
      {"inf typed", 100, How::Typed, "inf", "", " is empty: type a number."},
      {"emptied", 100, How::Typed, "", "", " is empty: type a number."},
      {"letters pasted", 100, How::Set, "abc", "", " is empty: type a number."},
      {"nan pasted", 100, How::Set, "nan", "", " is empty: type a number."},
      {"inf pasted", 100, How::Set, "inf", "", " is empty: type a number."},
      {"eleven nines pasted", 100, How::Set, "99999999999", nullptr,
       ": \"99999999999.50\" " + outside},
      {"good price", 100, How::Typed, nullptr, nullptr, ""},
      {"good price, 32nds", 32, How::Typed, nullptr, nullptr, ""},
      {"good price set", 100, How::Set, nullptr, nullptr, ""},
  };
  struct Box {
    const char* label;
    TPriceEdit* TSetBarPricesForm::*edit;
    float TBar::*price;
    const char* good;  // a whole part that makes a bar with the others
  };
  const Box boxes[] = {{"Open", &TSetBarPricesForm::OpenPriceEdit, &TBar::Open, "150"},
                       {"High", &TSetBarPricesForm::HighPriceEdit, &TBar::High, "250"},
                       {"Low", &TSetBarPricesForm::LowPriceEdit, &TBar::Low, "60"},
                       {"Close", &TSetBarPricesForm::ClosePriceEdit, &TBar::Close, "140"}};
  auto prices = [](const TBar& bar) {
    return std::vector<float>{bar.Open, bar.High, bar.Low, bar.Close};
  };
  for (const Box& b : boxes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(b.label) + ": " + c.name);
      const std::string entered = c.entered ? c.entered : b.good;
      const std::string kept = c.kept ? c.kept : entered;
      TScriptedPrompt prompt;
      TBar bar;  // every price x.50: the fraction boxes hold 50 (or 16 of 32)
      bar.Open = 100.5f;
      bar.High = 300.5f;
      bar.Low = 50.5f;
      bar.Close = 100.5f;
      int changes = 0;
      TSetBarPricesForm form;
      form.SetBar(bar, c.denominator, [&] { ++changes; });
      form.show();
      TPriceEdit* edit = form.*b.edit;
      QLineEdit* whole = edit->WholeBox();
      // Each change of the box: whenever it holds no price, the bar is the one the dialog
      // opened on.
      const std::vector<float> opened = prices(bar);
      bool refused = false;
      auto step = [&](const std::function<void()>& change) {
        change();
        // Refused: an empty box, or a whole part that makes a price past 1e+09.
        const std::string text = whole->text().toStdString();
        refused = text.empty() || std::stod(text) + 0.5 > 1e9;
        if (refused) {
          EXPECT_EQ(prices(bar), opened) << text;
        }
      };
      if (c.how == How::Typed) {
        whole->selectAll();
        step([&] { QTest::keyClick(whole, Qt::Key_Delete); });
        for (char key : entered) step([&] { QTest::keyClicks(whole, QString(QChar(key))); });
      } else {
        step([&] { whole->setText(QString::fromStdString(entered)); });
      }
      EXPECT_EQ(whole->text().toStdString(), kept);
      form.cmdOK->click();
      if (c.refusal.empty()) {
        EXPECT_TRUE(prompt.Messages.empty());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(bar.*b.price, std::stof(entered) + 0.5f);
        EXPECT_GE(changes, 1);
        continue;
      }
      // "Ok" names the box, the dialog stays on it, and the bar is still the one it opened on.
      EXPECT_TRUE(refused);
      ASSERT_EQ(prompt.Messages.size(), 1u);
      EXPECT_EQ(prompt.Messages[0].Text, b.label + c.refusal);
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(form.focusWidget(), whole);
      EXPECT_EQ(whole->text().toStdString(), kept);
      EXPECT_EQ(prices(bar), opened);
    }
  }
}

// The dialog ended while a price is typed in its focused edit, as when the program ends with it
// open: the edit finishes editing as the window goes and must not reach the dialog's prices or
// edits, which its members held.
TEST(SetBarPrices, EndedWhileAPriceIsTypedEndsCleanly) {
  TBar bar;
  bar.Open = 100;
  bar.High = 110;
  bar.Low = 90;
  bar.Close = 105;
  for (const char* edited : {"OpenPriceEdit", "ClosePriceEdit"}) {
    SCOPED_TRACE(edited);
    auto* form = new TSetBarPricesForm;
    form->SetBar(bar, 100, [] {});
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QLineEdit* box = form->findChild<TPriceEdit*>(QString::fromLatin1(edited))->FractionBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "25");
    ASSERT_TRUE(box->hasFocus());
    delete form;
  }
}

// ---- Bar list and CSV ----

TEST_F(BarDialogsTest, BarListOfTheVisibleRealBars) {
  Open(root.AddDaily("ES", 300));
  TChart& chart = *win->ChartOf();
  // The view reaches 20 bars into the future.
  win->ChartBox->View.SetRange(251, 320);
  const std::string exported = root.root.Str() + "Export/visible.csv";
  prompt.Files.push_back(exported);
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = As<TBrowseBarListForm>(d);
    EXPECT_EQ(f.windowTitle(), "ES");
    EXPECT_EQ(f.BarCountLabel->text(), "300 bars, 50 visible");
    EXPECT_EQ(f.GridModel->rowCount(), 50);
    EXPECT_EQ(f.GridModel->columnCount(), 9);
    EXPECT_EQ(f.GridModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), " Date");
    EXPECT_EQ(f.GridModel->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), " Op Int");
    EXPECT_EQ(f.GridModel->data(f.GridModel->index(0, 0), Qt::DisplayRole).toString().toStdString(),
              chart.GetBarLongDateText(251));
    // Closes rise by one a bar: each change follows one blank.
    EXPECT_EQ(f.GridModel->data(f.GridModel->index(0, 5), Qt::DisplayRole).toString().toStdString(),
              " " + chart.GetNetChangeText(251));
    // The highest high over all real bars with its date, two blanks between.
    float high = 0;
    int highBar = 0;
    for (int i = 1; i <= 300; ++i)
      if (chart.GetHigh(i) > high) high = chart.GetHigh(i), highBar = i;
    EXPECT_EQ(f.highLabel->text().toStdString(),
              "high " + chart.FormatPrice(false, false, high) + "  " +
                  chart.GetBarLongDateText(highBar));
    // The last bars are in view: row 50 - 16 on top, unless the grid shows more rows than that.
    const int shown = f.BarDisplayGrid->viewport()->height() / 17;
    EXPECT_EQ(f.BarDisplayGrid->rowAt(0), std::min(50 - 16, 50 - shown));
    // Every column fits beside the row scroll bar, so no column scroll bar covers the last bar
    // once the grid has laid out its scroll bars.
    QApplication::processEvents();
    EXPECT_FALSE(f.BarDisplayGrid->horizontalScrollBar()->isVisible());
    EXPECT_LE(f.BarDisplayGrid->visualRect(f.GridModel->index(49, 8)).bottom(),
              f.BarDisplayGrid->viewport()->height());
    EXPECT_LE(f.BarDisplayGrid->visualRect(f.GridModel->index(49, 8)).right(),
              f.BarDisplayGrid->viewport()->width());
    f.ExportButton->click();
    f.cmdClose->click();
  });
  ShowBarList(*win->ChartBox, win.get());
  ASSERT_EQ(modal.Shown.size(), 1u);
  const std::string csv = ReadAll(exported);
  EXPECT_EQ(Lines(csv), 51);
  EXPECT_TRUE(csv.starts_with("Date,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"));

  // "Export bars as CSV...": every real bar.
  const std::string all = root.root.Str() + "Export/all.csv";
  prompt.Files.push_back(all);
  win->DataFeed().ExportBarsAsCsv();
  EXPECT_EQ(Lines(ReadAll(all)), 301);
  EXPECT_TRUE(prompt.Messages.empty());
}

}  // namespace

}  // namespace vx
