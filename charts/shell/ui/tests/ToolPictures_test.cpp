// Each drawing tool of the dock drawn by clicks on the demo S&P 500 chart in the real chart
// window, left as a picture in the build's root folder (root/Export/tools/<tool>.png) for a
// person to look at; and the two label palettes beside a chart with their labels placed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "core/chart/Charts.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/ui/ScriptedModal.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"
#include <QCheckBox>
#include "objects/LineSet.h"
#include "tools/labels/ui/frmAddText.h"
#include "tools/labels/ui/frmPivotLabels.h"

namespace vx {

using namespace wintest;
using B = TToolButton;

namespace {

struct ToolPictures : DemoMainWindow {
  QString dir = out + "/tools";
  // A few rows of each tool ticked, as a user keeps them.
  void BeforeStart() override {
    services.RegressionFit = &vx::RegressionLine;
    root.root.Write("VxDesk.Ini",
                    "[AndrewsOptions]\nR1=1,0.382\nR2=1,0.618\nR3=0,0.786\n"
                    "[BabsonOptions]\nR1=0,0.382\nR2=1,0.500\n"
                    "[RegressionOptions]\nShowSDBands=1\n"
                    "[GannOptions]\nR1=0,4x1\nR3=1,2x1\nR5=1,1x1\nR7=1,1x2\n"
                    "[PTSquareHorizontalRatios]\nR1=1,0.382\nR2=1,0.500\nR3=1,0.618\n"
                    "[PTSquareVerticalRatios]\nR2=1,0.500\n"
                    "[PTSquareAngleRatios]\nR4=1,1.000\n"
                    "[RetAngleRatios]\nR1=0,0.125\nR4=1,0.382\nR5=1,0.500\nR6=1,0.618\n"
                    "[PriceCounts]\nR1=1,13\nR5=1,89\nR6=1,144\n"
                    "[PricePctRatios]\nR1=0, 17.5\nR2=1, 25.0\nR4=1, 50.0\n");
  }
  QToolButton* Dock(B b) { return main->ToolButtons().Dock()->Button(b); }
  QPoint At(int bar, float price) {
    return {Pane()->ColumnOfBar(bar), Pane()->View.PriceToRow(price)};
  }
  // The group written as the pane's objects and read back: the same members, their points bit
  // for bit, and the same text when written again.
  static void SamePoints(const TLine& a, const TLine& b, const char* name) {
    EXPECT_STREQ(a.XmlTag(), b.XmlTag()) << name;
    for (auto [x, y] : {std::pair{&a.Point1, &b.Point1}, std::pair{&a.Point2, &b.Point2}}) {
      EXPECT_EQ(std::memcmp(&x->Date, &y->Date, sizeof x->Date), 0) << name;
      EXPECT_EQ(std::memcmp(&x->Price, &y->Price, sizeof x->Price), 0) << name;
    }
    const auto* sa = dynamic_cast<const TLineSet*>(&a);
    const auto* sb = dynamic_cast<const TLineSet*>(&b);
    ASSERT_EQ(sa != nullptr, sb != nullptr) << name;
    if (!sa) return;
    ASSERT_EQ(sa->Count(), sb->Count()) << name;
    for (int i = 0; i < sa->Count(); ++i) SamePoints(*sa->GetItem(i), *sb->GetItem(i), name);
  }
  void ReadsBackEqual(const char* name) {
    pugi::xml_document doc, again;
    pugi::xml_node node = doc.append_child("objects");
    Pane()->RootSet().WriteMembers(node);
    TLineSet back(&Pane()->Objects);
    back.ReadMembers(node);
    ASSERT_EQ(back.Count(), Pane()->RootSet().Count()) << name;
    for (int i = 0; i < back.Count(); ++i)
      SamePoints(*Pane()->RootSet().GetItem(i), *back.GetItem(i), name);
    back.WriteMembers(again.append_child("objects"));
    std::ostringstream first, second;
    doc.save(first);
    again.save(second);
    EXPECT_EQ(first.str(), second.str()) << name;
  }
  // Clicks the points in turn until the tool has committed its drawing; how many it took.
  int Draw(const std::vector<QPoint>& points) {
    const int before = Pane()->RootSet().Count();
    int clicks = 0;
    for (const QPoint& p : points) {
      Move(Pane(), p);
      Click(Pane(), p);
      QApplication::processEvents();
      ++clicks;
      if (Pane()->RootSet().Count() > before) return clicks;
    }
    return 0;
  }
};

TEST_F(ToolPictures, EachToolDrawnOnTheDemoChart) {
  QDir().mkpath(dir);
  TChart& chart = *Pane()->GetChart();
  const int last = chart.GetRealBarCount() - 1;
  Pane()->View.SetRange(last - 160, last + 20);
  Pane()->Refresh();
  // The February top, the March low and the April rebound's last bar.
  int top = last - 60, low = last - 60;
  for (int i = last - 60; i <= last; ++i) {
    if (chart.GetBar(i).High > chart.GetBar(top).High) top = i;
    if (chart.GetBar(i).Low < chart.GetBar(low).Low) low = i;
  }
  const QPoint a = At(top, chart.GetBar(top).High), b = At(low, chart.GetBar(low).Low),
               c = At(last - 2, chart.GetBar(last - 2).High);
  const QPoint before = At(top - 40, chart.GetBar(top - 40).Low);
  struct Case {
    B button;
    const char* name;
    std::vector<QPoint> points;
  } cases[] = {
      {B::AndrewsLine, "andrews", {before, a, b}},
      {B::BabsonLine, "babson", {before, a, b}},
      {B::RegressionLines, "regression", {before, c, c}},
      {B::GannAngles, "gann-angles", {b, c, c}},
      {B::PTSquares, "price-time-square", {b, At(low + 20, chart.GetBar(top).High), c}},
      {B::Box, "box", {a, b, c}},
      {B::RetAngles, "range-angles", {before, a, b}},
      {B::PriceCounts, "price-counts", {b, c, c}},
      {B::PctPrice, "percent-of-price", {b, a, c}},
  };
  for (const Case& k : cases) {
    Pane()->RootSet().Clear();
    Pane()->Refresh();
    Dock(k.button)->click();
    ASSERT_NE(CurrentLineTool(), nullptr) << k.name;
    EXPECT_GT(Draw(k.points), 0) << k.name << " drew nothing";
    Dock(B::Arrow)->click();
    // The ticked rows were drawn (the box alone has no members).
    ASSERT_EQ(Pane()->RootSet().Count(), 1) << k.name;
    const auto* group = dynamic_cast<TLineSet*>(Pane()->RootSet().GetItem(0));
    ASSERT_NE(group, nullptr) << k.name;
    EXPECT_EQ(group->Count() > 0, k.button != B::Box) << k.name;
    ReadsBackEqual(k.name);
    Chart()->RepaintChart();
    QApplication::processEvents();
    EXPECT_TRUE(Chart()->grab().save(dir + "/" + k.name + ".png")) << k.name;
  }
}

TEST_F(ToolPictures, BothPalettesAndTheirLabels) {
  QDir().mkpath(dir);
  TChart& chart = *Pane()->GetChart();
  const int last = chart.GetRealBarCount() - 1;
  Pane()->View.SetRange(last - 120, last + 10);
  Pane()->Refresh();
  Pane()->RootSet().Clear();

  Dock(B::PivotLabels)->click();
  auto* pivots = dynamic_cast<TfrmPivotLabels*>(main->ToolWindows().PivotLabels);
  ASSERT_NE(pivots, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(pivots->isVisible());
  int placed = 0;
  for (int k = 0; k < 3; ++k) {
    const int bar = last - 100 + 30 * k;
    pivots->Button(k)->click();  // "1", "2", "3" of the first group
    const QPoint p = At(bar, k % 2 ? chart.GetBar(bar).Low : chart.GetBar(bar).High);
    Move(Pane(), p);
    Click(Pane(), p);
    QApplication::processEvents();
    placed = Pane()->RootSet().Count();
  }
  EXPECT_EQ(placed, 3);
  // One palette's session at a time: its picture kept where it stood, then it is closed.
  QApplication::processEvents();
  const QPixmap pivotsShot = pivots->grab();
  const QPoint pivotsAt = main->mapFromGlobal(pivots->frameGeometry().topLeft());
  pivots->CloseButton()->click();
  QApplication::processEvents();

  Dock(B::AddText)->click();
  auto* text = dynamic_cast<TfrmAddText*>(main->ToolWindows().AddText);
  ASSERT_NE(text, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(text->isVisible());
  text->Memo()->setPlainText("Wave 3 low\nwatch the retest");
  text->ContinueButton()->click();
  QApplication::processEvents();
  const QPoint t = At(last - 40, chart.GetBar(last - 40).Low);
  Move(Pane(), t);
  Click(Pane(), t);
  QApplication::processEvents();
  EXPECT_GT(Pane()->RootSet().Count(), placed);
  ReadsBackEqual("labels and text");
  Chart()->RepaintChart();
  QApplication::processEvents();

  // The palettes float over the main window: drawn into its picture where they stand.
  QImage shot = main->grab().toImage();
  QPainter paint(&shot);
  paint.drawPixmap(pivotsAt, pivotsShot);
  const QPoint textAt = main->mapFromGlobal(text->frameGeometry().topLeft());
  paint.drawPixmap(textAt.x() + pivotsShot.width() + 8, textAt.y(), text->grab());
  paint.end();
  EXPECT_TRUE(shot.save(dir + "/palettes.png"));
}

// Each tool with a dialog on its button's right press: one more row ticked there, OK, and the
// next drawing has more lines.
TEST_F(ToolPictures, AnOptionChangedInTheButtonsDialogIsDrawn) {
  TChart& chart = *Pane()->GetChart();
  const int last = chart.GetRealBarCount() - 1;
  Pane()->View.SetRange(last - 160, last + 20);
  Pane()->Refresh();
  int top = last - 60, low = last - 60;
  for (int i = last - 60; i <= last; ++i) {
    if (chart.GetBar(i).High > chart.GetBar(top).High) top = i;
    if (chart.GetBar(i).Low < chart.GetBar(low).Low) low = i;
  }
  const QPoint a = At(top, chart.GetBar(top).High), b = At(low, chart.GetBar(low).Low),
               c = At(last - 2, chart.GetBar(last - 2).High);
  const QPoint before = At(top - 40, chart.GetBar(top - 40).Low);
  struct Case {
    B button;
    const char* name;
    int row;  // the unticked row ticked in the dialog
    std::vector<QPoint> points;
  } cases[] = {
      {B::GannAngles, "gann-angles", 0, {b, c, c}},
      {B::AndrewsLine, "andrews", 2, {before, a, b}},
      {B::BabsonLine, "babson", 0, {before, a, b}},
      {B::RetAngles, "range-angles", 0, {before, a, b}},
      {B::PctPrice, "percent-of-price", 0, {b, a, c}},
  };
  TScriptedModal modal;
  for (const Case& k : cases) {
    auto lines = [&] {
      Pane()->RootSet().Clear();
      Dock(k.button)->click();
      EXPECT_GT(Draw(k.points), 0) << k.name;
      Dock(B::Arrow)->click();
      const auto* group = dynamic_cast<TLineSet*>(Pane()->RootSet().GetItem(0));
      return group ? group->Count() : -1;
    };
    const int before = lines();
    bool shown = false;
    modal.Steps.push_back([&](QDialog& d) {
      auto* form = dynamic_cast<TfrmRatioOptions*>(&d);
      ASSERT_NE(form, nullptr) << k.name;
      shown = true;
      ASSERT_FALSE(form->Panel()->CheckBox(k.row)->isChecked()) << k.name;
      form->Panel()->CheckBox(k.row)->click();
      form->OkButton()->click();
    });
    Mouse(Dock(k.button), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown) << k.name;
    EXPECT_GT(lines(), before) << k.name;
  }
}

}  // namespace
}  // namespace vx
