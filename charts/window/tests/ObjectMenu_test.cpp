// The object menu's items for objects standing alone, in groups and in price-time squares, the
// targets of the group commands, "Keep me" (never the root group), the alerts of formulas and of
// the cross-hair, and the repetition of held buttons on a timer the test advances.
#include <gtest/gtest.h>

#include "charts/window/ButtonRepeat.h"
#include "charts/window/ChartAlerts.h"
#include "core/dates/DateParts.h"
#include "charts/window/ObjectCommands.h"
#include "objects/tests/ObjectPane.h"
#include "objects/PriceTimeSquare.h"
#include "charts/window/tests/SimulatedTimer.h"
#include "objects/TextObjects.h"
#include "objects/Trend.h"

namespace vx {

using namespace vx;

namespace {

// A lone trend, a group of two trends and a text, and a square holding one line.
struct Objects : ::testing::Test {
  objtest::Pane pane{60};
  TLineSet& root = pane.objects.RootSet;
  TTrend* lone = nullptr;
  TLineSet* group = nullptr;
  TTrend* member = nullptr;
  TText* text = nullptr;
  TPTSqrLineSet* square = nullptr;
  TTrend* inSquare = nullptr;

  std::unique_ptr<TTrend> Trend(int bar1, float p1, int bar2, float p2) {
    auto t = TTrend::CreateAt(pane.View(), pane.At(bar1, p1));
    t->Point2 = pane.At(bar2, p2);
    t->Width = 1;
    return t;
  }
  void SetUp() override {
    lone = static_cast<TTrend*>(root.Add(Trend(5, 101, 20, 108)));
    auto g = std::make_unique<TLineSet>(pane.View());
    member = static_cast<TTrend*>(g->Add(Trend(25, 102, 35, 104)));
    g->Add(Trend(25, 106, 35, 108));
    text = static_cast<TText*>(
        g->Add(TText::Create(pane.View(), pane.At(30, 109), 40, 12, {"note"}, TFont{})));
    group = static_cast<TLineSet*>(root.Add(std::move(g)));
    auto sq = TPTSqrLineSet::Create(pane.View(), 0);
    sq->Point1 = pane.At(40, 101);
    sq->Point2 = pane.At(55, 109);
    inSquare = static_cast<TTrend*>(sq->Add(Trend(40, 101, 55, 109)));
    square = static_cast<TPTSqrLineSet*>(root.Add(std::move(sq)));
  }
};

TEST_F(Objects, MenuItemsFollowTheObjectAndItsGroup) {
  const TObjectMenuState l = ObjectMenuState(*lone, root, true);
  EXPECT_FALSE(l.Grouped);
  EXPECT_FALSE(l.EraseGroupEnabled);
  EXPECT_FALSE(l.KeepMeEnabled);
  EXPECT_FALSE(l.GroupColorVisible);
  EXPECT_FALSE(l.GroupThickVisible);
  EXPECT_TRUE(l.EraseEnabled);
  EXPECT_TRUE(l.ColorVisible);
  EXPECT_TRUE(l.CopyEnabled);
  EXPECT_TRUE(l.ThickVisible);
  EXPECT_FALSE(l.ThickChecked);
  EXPECT_TRUE(l.AlertEnabled);
  EXPECT_EQ(l.AlertCaption, "Make Trend line alert ...");
  EXPECT_FALSE(l.EditTextVisible);
  EXPECT_FALSE(l.MoveSelectionVisible);

  const TObjectMenuState m = ObjectMenuState(*member, root, true);
  EXPECT_TRUE(m.Grouped);
  EXPECT_TRUE(m.EraseGroupEnabled && m.KeepMeEnabled && m.GroupColorVisible && m.GroupThickVisible);
  EXPECT_FALSE(m.MoveSelectionVisible);  // neither the trend nor a plain group moves selections

  // The text: "Move Selection" by itself; "Edit..." only while the add-text window exists.
  const TObjectMenuState t = ObjectMenuState(*text, root, true);
  EXPECT_TRUE(t.MoveSelectionVisible);
  EXPECT_TRUE(t.EditTextVisible);
  EXPECT_FALSE(t.ThickVisible);
  EXPECT_FALSE(t.CopyEnabled);
  EXPECT_FALSE(ObjectMenuState(*text, root, false).EditTextVisible);

  // The square hit on its outline acts as its group: it cannot be erased or recoloured alone.
  const TObjectMenuState s = ObjectMenuState(*square, root, true);
  EXPECT_TRUE(s.Grouped);
  EXPECT_FALSE(s.EraseEnabled);
  EXPECT_FALSE(s.ColorVisible);
  EXPECT_TRUE(s.GroupColorVisible);
  EXPECT_FALSE(s.AlertEnabled);
  EXPECT_EQ(s.AlertCaption, "Alert");

  // A vertical trend offers no alert; a thick one is checked.
  lone->Point2 = pane.At(5, 108);
  lone->Width = 2;
  const TObjectMenuState v = ObjectMenuState(*lone, root, true);
  EXPECT_FALSE(v.AlertEnabled);
  EXPECT_EQ(v.AlertCaption, "Alert");
  EXPECT_TRUE(v.ThickChecked);
}

TEST_F(Objects, GroupCommandsFindTheirTargets) {
  EXPECT_EQ(&GroupOrObject(*lone, root), lone);
  EXPECT_EQ(&GroupOrObject(*text, root), group);
  EXPECT_EQ(&GroupOrObject(*square, root), square);
  EXPECT_EQ(&GroupOrObject(*inSquare, root), square);
  EXPECT_EQ(StyledGroup(*lone, root), nullptr);
  EXPECT_EQ(StyledGroup(*member, root), group);
  EXPECT_EQ(StyledGroup(*square, root), square);
  EXPECT_EQ(StyledGroup(*inSquare, root), square);
  const struct {
    int width, thick;
  } widths[] = {{1, 3}, {3, 1}, {2, 1}, {0, 1}};
  for (const auto& w : widths) EXPECT_EQ(ToggledWidth(w.width), w.thick) << w.width;
}

TEST_F(Objects, KeepMeNeverEmptiesTheRootGroup) {
  // In a group: the other members go.
  EXPECT_TRUE(KeepOnly(*member, root));
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->GetItem(0), member);
  EXPECT_EQ(root.Count(), 3);

  // The square on its outline: its lines go, it stays, and so does everything else.
  EXPECT_TRUE(KeepOnly(*square, root));
  EXPECT_EQ(square->Count(), 0);
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(root.GetItem(0), lone);

  // A lone object: nothing changes.
  EXPECT_FALSE(KeepOnly(*lone, root));
  EXPECT_EQ(root.Count(), 3);
}

std::string Clause(int kind, const std::string& text, const std::string& extra) {
  return std::string(1, '\1') + char(kind) + text + '\10' + extra + '\2';
}

TEST(ChartAlerts, PriceTimeAndFormulaConditions) {
  const TAlertChart chart{"SPX", "12345", true, "D"};
  const TAlertRequest p = PriceAlertRequest(chart, 2, 1234.5f);
  EXPECT_EQ(p.Kind, 1);
  EXPECT_EQ(p.Symbol, "SPX");
  EXPECT_EQ(p.WindowId, "12345");
  EXPECT_TRUE(p.Live);
  EXPECT_FALSE(p.SetupFlag || p.NoDialog);
  EXPECT_TRUE(p.Caption.empty() && p.Description.empty() && p.FormulaText.empty());
  EXPECT_EQ(p.Condition, Clause(4, "bar(", "") + Clause(5, "close", "") + Clause(4, ")", "") +
                             Clause(7, ">", "") + Clause(6, "1234.50", "2"));

  const double when = EncodeDate(2024, 3, 15) + (9 * 60 + 30) / 1440.0;
  const TAlertRequest t = TimeAlertRequest({"ES", "1", false, "5"}, true, when);
  EXPECT_EQ(t.Kind, 1);
  EXPECT_EQ(t.Condition, Clause(10, "time", "T") + Clause(7, ">", "") +
                             Clause(9, "3/15/2024 09:30AM", "T"));
  EXPECT_EQ(TimeAlertRequest(chart, false, EncodeDate(2024, 3, 15) + 0.6).Condition,
            Clause(10, "time", "F") + Clause(7, ">", "") + Clause(9, "3/15/2024", "F"));

  // A formula's number placeholders take the price format.
  const TAlertRequest f =
      FormulaAlertRequest(chart, -3, std::string("close > ma(\x13)"), "Cross", true);
  EXPECT_EQ(f.Kind, 4);
  EXPECT_TRUE(f.SetupFlag);
  EXPECT_EQ(f.Caption, "Cross");
  EXPECT_EQ(f.Condition, "close > ma(-3)");
  TFormulaItem item{"Mine", "", "", "x", ""};
  EXPECT_EQ(FormulaAlertCaption(item, true), "Mine");
  EXPECT_EQ(FormulaAlertCaption(item, false), "");
  item.Comment = "Why";
  EXPECT_EQ(FormulaAlertCaption(item, true), "Why");
}

TEST(ButtonRepeat, ActsAtOnceThenAfterASkippedTick) {
  simtime::SimulatedTimer timer(500);
  TButtonRepeat repeat(timer);
  std::vector<int> at;
  repeat.Press([&] { at.push_back(timer.Now()); });
  timer.Advance(450);
  EXPECT_EQ(at, (std::vector<int>{0, 200, 300, 400}));
  repeat.Release();
  timer.Advance(500);
  EXPECT_EQ(at.size(), 4u);
  EXPECT_FALSE(timer.Enabled());
}

TEST(ArrowRepeat, OneStepNowTheNextAfter500ThenEvery90) {
  simtime::SimulatedTimer timer(100);
  TArrowRepeat arrows(timer);
  std::vector<int> up, left;
  arrows.OnStep[adUp] = [&] { up.push_back(timer.Now()); };
  arrows.OnStep[adLeft] = [&] { left.push_back(timer.Now()); };
  arrows.Press(adUp);
  timer.Advance(1000);
  EXPECT_EQ(up, (std::vector<int>{0, 500, 590, 680, 770, 860, 950}));
  arrows.Release();
  timer.Advance(1000);
  EXPECT_EQ(up.size(), 7u);
  // Keys step once each; an arrow without a step does nothing.
  arrows.Key(adLeft);
  arrows.Key(adDown);
  EXPECT_EQ(left.size(), 1u);
  EXPECT_TRUE(arrows.Enabled(adRight));
  arrows.CanStep[adRight] = [] { return false; };
  EXPECT_FALSE(arrows.Enabled(adRight));
}

}  // namespace

}  // namespace vx
