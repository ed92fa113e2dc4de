// The drawing tools on the demo S&P 500 chart as a trader meets them, by clicks in the main
// window: Babson lines with more lines drawn at once and kept once, a workspace read again
// without a second copy, the regression channel kept when the tool changes, the status panel
// saying what a tool waits for and given back when it is done, and the ratio tools' option
// dialogs showing the colours and rows the tools draw with and writing what the user picks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QLabel>
#include <QToolButton>
#include <pugixml.hpp>
#include <set>

#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "core/chart/Charts.h"
#include "core/chart/UndoManager.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/Win95ColorButton.h"
#include "objects/LineSet.h"
#include "objects/RegressionChannel.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/options/ui/LineOptionForms.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"

namespace vx {

using namespace wintest;
using B = TToolButton;

namespace {

constexpr int32_t kRed = 255, kBlue = 16711680, kFuchsia = 16711935;

struct ToolsDemo : DemoMainWindow {
  void BeforeStart() override {
    services.RegressionFit = &vx::RegressionLine;
    // The first row of every ratio tool unticked; Babson with more lines, in fuchsia.
    root.root.Write("VxDesk.Ini",
                    "[BabsonOptions]\nUpperLineCnt=2\nLowerLineCnt=1\nR2=1,0.500\nR5=1,1.000\n"
                    "Line Color=16711935\n"
                    "[AndrewsOptions]\nR1=0,0.382\nR2=1,0.618\n"
                    "[GannOptions]\nR1=0,4x1\nR5=1,1x1\n"
                    "[RetAngleRatios]\nR1=0,0.125\nR5=1,0.500\n"
                    "[PricePctRatios]\nR1=0, 17.5\nR4=1, 50.0\n"
                    "[Time2Ratios]\nR1=0,0.382\nR5=1,1.000\n"
                    "[Time3Ratios]\nR1=0,0.382\nR5=1,1.000\n"
                    "[RegressionOptions]\nShowSDBands=1\n");
  }
  QToolButton* Dock(B b) { return main->ToolButtons().Dock()->Button(b); }
  TChart& Bars() { return *Pane()->GetChart(); }
  int Day(int y, int m, int d) { return Bars().IndexOfDate(EncodeDate(y, m, d)); }
  QPoint At(int bar, float price) {
    return {Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price)};
  }
  QPoint Low(int bar) { return At(bar, Bars().GetBar(bar).Low); }
  QPoint High(int bar) { return At(bar, Bars().GetBar(bar).High); }
  void Show(int first, int last) {
    Pane()->View.SetRange(first, last);
    Pane()->Refresh();
    QApplication::processEvents();
  }
  void ClickAt(QPoint p) {
    Move(Pane(), p);
    Click(Pane(), p);
    QApplication::processEvents();
  }
  int Undos() { return Chart()->UndoManager->GetCount(); }
  void Activate() {
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
  }
  // A bar's high or low, found on the pane as it is when clicked (a time tool shows calendar
  // days, which moves the bars).
  struct TPivot {
    int Bar;
    bool High;
  };
  QPoint At(const TPivot& p) { return p.High ? High(p.Bar) : Low(p.Bar); }
  // Clicks the pivots in turn until the tool has committed its drawing; how many it took.
  int Draw(const std::vector<TPivot>& pivots) {
    const int before = Pane()->RootSet().Count();
    int clicks = 0;
    for (const TPivot& p : pivots) {
      ClickAt(At(p));
      ++clicks;
      if (Pane()->RootSet().Count() > before) return clicks;
    }
    return 0;
  }
  // Whether the pane's picture holds the colour within two pixels of the point.
  bool Shows(QPoint p, int32_t color) {
    Chart()->RepaintChart();
    QApplication::processEvents();
    const QImage image = Pane()->grab().toImage();
    const QRgb want = QColorOfWinColor(color).rgb();
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (image.rect().contains(p + QPoint(dx, dy)) &&
            (image.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == (want & 0xFFFFFF))
          return true;
    return false;
  }
  struct TDrawn {
    int32_t Line = -1;        // the colour of the group's first member
    std::set<int32_t> All;  // of every member
  };
  // The colours of an object and of every member below it.
  static void Colors(const TLine& object, std::set<int32_t>& out) {
    out.insert(object.Color);
    if (const auto* set = dynamic_cast<const TLineSet*>(&object))
      for (int i = 0; i < set->Count(); ++i) Colors(*set->GetItem(i), out);
  }
};

// Upper 2, lower 1, ratios 0.5 and 1.0: clicks on the 26-Dec-18 low, the 3-Jun-19 low and the
// 30-Apr-19 high draw the group at once, as one undo step, and a second try adds one more.
TEST_F(ToolsDemo, BabsonWithMoreLinesIsDrawnAndKeptOnce) {
  const int dec26 = Day(2018, 12, 26), jun3 = Day(2019, 6, 3), apr30 = Day(2019, 4, 30);
  Show(dec26 - 120, Bars().GetRealBarCount() + 10);
  const QString status = main->ReferenceSwingsLabel->text();
  Dock(B::BabsonLine)->click();
  const int undos = Undos();
  ClickAt(Low(dec26));
  EXPECT_EQ(main->ReferenceSwingsLabel->text(), "Click base line's end");
  ClickAt(Low(jun3));
  EXPECT_EQ(main->ReferenceSwingsLabel->text(), "Click to place parallel");
  ClickAt(High(apr30));
  // Done: the panel says again what it said before the tool.
  EXPECT_EQ(main->ReferenceSwingsLabel->text(), status);
  ASSERT_EQ(Pane()->RootSet().Count(), 1);
  EXPECT_EQ(Undos(), undos + 1);
  const auto* group = dynamic_cast<const TLineSet*>(Pane()->RootSet().GetItem(0));
  ASSERT_NE(group, nullptr);
  // Five parallels and the two division lines of each of their four spacings.
  EXPECT_EQ(group->Count(), 5 + 4 * 2);
  EXPECT_FALSE(group->IsOutOfRange());
  // The base line is on the picture, halfway between its clicks.
  const TLine* base = nullptr;
  for (int i = 0; i < group->Count(); ++i)
    if (group->GetItem(i)->Point1.Date == Bars().GetBar(dec26).Date) base = group->GetItem(i);
  ASSERT_NE(base, nullptr);
  const QPoint a(Pane()->ColumnOfBar(dec26), Pane()->View.PriceToRow(base->Point1.Price));
  const QPoint b(Pane()->ColumnOfBar(jun3), Pane()->View.PriceToRow(base->Point2.Price));
  EXPECT_TRUE(Shows((a + b) / 2, kFuchsia));
  Picture(*Chart(), "tools-babson-more-lines.png");

  // The workspace's chart element read again into the window: still one group.
  pugi::xml_document doc;
  pugi::xml_node parent = doc.append_child("window");
  Pane()->WriteXml(parent);
  std::string symbol;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Pane()->ReadXml(parent.first_child(), false, symbol));
    EXPECT_EQ(Pane()->RootSet().Count(), 1) << "read " << i + 1;
  }
}

// The channel after its second click looks finished; choosing the arrow, the right button on
// the pane or the right button on the tool's own button keeps it.
TEST_F(ToolsDemo, RegressionChannelIsKeptWhenTheToolChanges) {
  const int last = Bars().GetRealBarCount() - 1;
  Show(last - 160, last + 20);
  TScriptedModal modal;  // the options dialog of the right button: cancelled
  struct Case {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"arrow", [&] { Dock(B::Arrow)->click(); }},
      {"right button on the pane",
       [&] { Mouse(Pane(), QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton); }},
      {"right button on its button",
       [&] {
         Mouse(Dock(B::RegressionLines), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton,
               Qt::RightButton);
       }},
  };
  for (const Case& k : cases) {
    Pane()->RootSet().Clear();
    Dock(B::RegressionLines)->click();
    const int undos = Undos();
    ClickAt(Low(last - 120));
    EXPECT_EQ(main->ReferenceSwingsLabel->text(), "Click the fit's last bar") << k.name;
    Move(Pane(), High(last - 40));
    ClickAt(High(last - 40));
    EXPECT_EQ(main->ReferenceSwingsLabel->text(), "Click to keep channel") << k.name;
    EXPECT_EQ(Pane()->RootSet().Count(), 0) << k.name;
    k.leave();
    QApplication::processEvents();
    EXPECT_FALSE(CurrentLineTool()) << k.name;
    ASSERT_EQ(Pane()->RootSet().Count(), 1) << k.name;
    const auto* channel = dynamic_cast<const TLineSet*>(Pane()->RootSet().GetItem(0));
    ASSERT_NE(channel, nullptr) << k.name;
    EXPECT_EQ(channel->Count(), 3) << k.name;  // the line and its two bands
    EXPECT_EQ(channel->GetItem(0)->Extension, 1) << k.name;
    EXPECT_EQ(Undos(), undos + 1) << k.name;
    EXPECT_EQ(Pane()->Objects.XorObjects().size(), 0u) << k.name;
    if (k.name == cases[0].name) {
      Chart()->RepaintChart();
      Picture(*Chart(), "tools-regression-kept.png");
    }
  }
}

// Each ratio tool's dialog on its button's right press shows the line colour the tool draws
// with; red picked there, the first row ticked in blue, OK; opened again it shows them, and
// the next drawing has them.
TEST_F(ToolsDemo, OptionDialogsShowAndWriteWhatTheToolsDrawWith) {
  const int last = Bars().GetRealBarCount() - 1;
  Show(last - 160, last + 20);
  int top = last - 60, low = last - 60;
  for (int i = last - 60; i <= last; ++i) {
    if (Bars().GetBar(i).High > Bars().GetBar(top).High) top = i;
    if (Bars().GetBar(i).Low < Bars().GetBar(low).Low) low = i;
  }
  const TPivot a{top, true}, b{low, false}, c{last - 2, true}, before{top - 40, false};
  struct Case {
    B button;
    const char* name;
    bool lineColor;  // the dialog has a "Line color" button
    std::vector<TPivot> points;
  } cases[] = {
      {B::PctPrice, "percent of price", true, {b, a, c}},
      {B::FibTime2, "time ratios of two dates", true, {before, a, a}},
      {B::FibTime3, "time ratios of three dates", true, {before, a, b}},
      {B::RetAngles, "range angles", false, {before, a, b}},
      {B::GannAngles, "gann angles", false, {b, c, c}},
      {B::AndrewsLine, "andrews", true, {before, a, b}},
      {B::BabsonLine, "babson", true, {before, a, b}},
  };
  TScriptedModal modal;
  for (const Case& k : cases) {
    auto draw = [&] {
      Activate();
      Pane()->RootSet().Clear();
      Dock(k.button)->click();
      EXPECT_GT(Draw(k.points), 0) << k.name;
      Dock(B::Arrow)->click();
      TDrawn drawn;
      const auto* group = Pane()->RootSet().Count() == 1
                              ? dynamic_cast<const TLineSet*>(Pane()->RootSet().GetItem(0))
                              : nullptr;
      EXPECT_NE(group, nullptr) << k.name;
      if (!group || group->Count() == 0) return drawn;
      // The first member is drawn in the tool's line colour (a start level, the first date, the
      // median, the highest parallel).
      drawn.Line = group->GetItem(0)->Color;
      Colors(*group, drawn.All);
      return drawn;
    };
    auto rightPress = [&] {
      Mouse(Dock(k.button), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
      QApplication::processEvents();
    };
    const TDrawn drawn = draw();
    bool shown = false;
    modal.Steps.push_back([&](QDialog& d) {
      auto* form = dynamic_cast<TfrmRatioOptions*>(&d);
      ASSERT_NE(form, nullptr) << k.name;
      shown = true;
      auto* color = dynamic_cast<TWin95ColorButton*>(form->Control("LineColorButton"));
      ASSERT_EQ(color != nullptr, k.lineColor) << k.name;
      if (color) {
        EXPECT_EQ(color->Color(), drawn.Line) << k.name;
        color->click();
        auto* palette = color->findChild<TPopUpColorBox*>("PopUpColorBox");
        ASSERT_NE(palette, nullptr) << k.name;
        Move(palette, {8, 26});
        Click(palette, {8, 26});  // red
        EXPECT_EQ(color->Color(), kRed) << k.name;
      }
      TVxRatiosSetup& rows = *form->Panel();
      ASSERT_FALSE(rows.CheckBox(0)->isChecked()) << k.name;
      rows.CheckBox(0)->click();
      QComboBox* box = rows.ColorBox(0);
      const int blue = box->findData(kBlue);
      box->setCurrentIndex(blue);
      emit box->activated(blue);
      form->OkButton()->click();
    });
    rightPress();
    EXPECT_TRUE(shown) << k.name;
    Activate();  // back from the dialog, as the window system brings the main window back
    shown = false;
    modal.Steps.push_back([&](QDialog& d) {
      auto* form = dynamic_cast<TfrmRatioOptions*>(&d);
      ASSERT_NE(form, nullptr) << k.name;
      shown = true;
      if (auto* color = dynamic_cast<TWin95ColorButton*>(form->Control("LineColorButton"))) {
        EXPECT_EQ(color->Color(), kRed) << k.name;
      }
      EXPECT_TRUE(form->Panel()->CheckBox(0)->isChecked()) << k.name;
      EXPECT_EQ(form->Panel()->ColorBox(0)->currentData().toInt(), kBlue) << k.name;
      form->CancelButton()->click();
    });
    rightPress();
    EXPECT_TRUE(shown) << k.name;
    const TDrawn next = draw();
    if (k.button == B::AndrewsLine) {
      Chart()->RepaintChart();
      Picture(*Chart(), "tools-andrews.png");
    }
    EXPECT_EQ(next.All.count(kBlue), 1u) << k.name << ": the ticked row is not drawn in its colour";
    if (k.lineColor) {
      EXPECT_EQ(next.Line, kRed) << k.name << ": the line colour is not drawn";
    }
  }
}

// The line tools' own dialogs the same way: the trend line's colour and end, the regression
// channel's colour and upper deviations.
TEST_F(ToolsDemo, LineDialogsShowAndWriteWhatTheToolsDrawWith) {
  const int last = Bars().GetRealBarCount() - 1;
  Show(last - 160, last + 20);
  const TPivot from{last - 120, false}, to{last - 40, true};
  TScriptedModal modal;
  auto draw = [&](B button) -> const TLine* {
    Activate();
    Pane()->RootSet().Clear();
    Dock(button)->click();
    EXPECT_GT(Draw({from, to, to}), 0);
    Dock(B::Arrow)->click();
    return Pane()->RootSet().Count() == 1 ? Pane()->RootSet().GetItem(0) : nullptr;
  };
  auto rightPress = [&](B button, TScriptedModal::Step step) {
    bool shown = false;
    modal.Steps.push_back([&](QDialog& d) {
      shown = true;
      step(d);
    });
    Mouse(Dock(button), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    Activate();
  };
  auto pickRed = [](TWin95ColorButton* color) {
    color->click();
    auto* palette = color->findChild<TPopUpColorBox*>("PopUpColorBox");
    ASSERT_NE(palette, nullptr);
    Move(palette, {8, 26});
    Click(palette, {8, 26});
  };

  const TLine* trend = draw(B::TrendLine);
  ASSERT_NE(trend, nullptr);
  const int32_t trendColor = trend->Color;
  rightPress(B::TrendLine, [&](QDialog& d) {
    auto& form = dynamic_cast<TfrmTrendLineType&>(d);
    EXPECT_EQ(form.ColorButton()->Color(), trendColor);
    pickRed(form.ColorButton());
    form.Choice(TTrendLineTypeModel::TEnd::Right)->click();
    form.OkButton()->click();
  });
  rightPress(B::TrendLine, [&](QDialog& d) {
    auto& form = dynamic_cast<TfrmTrendLineType&>(d);
    EXPECT_EQ(form.ColorButton()->Color(), kRed);
    EXPECT_TRUE(form.Choice(TTrendLineTypeModel::TEnd::Right)->isChecked());
    form.CancelButton()->click();
  });
  trend = draw(B::TrendLine);
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(trend->Color, kRed);
  EXPECT_EQ(trend->Extension, 1);

  const auto* channel = dynamic_cast<const TLineSet*>(draw(B::RegressionLines));
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(channel->Count(), 3);
  const int32_t channelColor = channel->GetItem(0)->Color;
  rightPress(B::RegressionLines, [&](QDialog& d) {
    auto& form = dynamic_cast<TrlOptions&>(d);
    EXPECT_EQ(form.ColorButton()->Color(), channelColor);
    pickRed(form.ColorButton());
    form.UpperEdit()->setValue(3.5);
    form.OkButton()->click();
  });
  rightPress(B::RegressionLines, [&](QDialog& d) {
    auto& form = dynamic_cast<TrlOptions&>(d);
    EXPECT_EQ(form.ColorButton()->Color(), kRed);
    EXPECT_DOUBLE_EQ(form.UpperEdit()->value(), 3.5);
    form.CancelButton()->click();
  });
  channel = dynamic_cast<const TLineSet*>(draw(B::RegressionLines));
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(channel->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(channel->GetItem(i)->Color, kRed) << i;
  // The upper band lies 3.5 deviations above the line, the lower one 1 (as before) below it.
  const float up = channel->GetItem(1)->Point1.Price - channel->GetItem(0)->Point1.Price;
  const float down = channel->GetItem(0)->Point1.Price - channel->GetItem(2)->Point1.Price;
  EXPECT_NEAR(up / down, 3.5f, 1e-3);
}

}  // namespace
}  // namespace vx
