// The alert window's model: groups and their states, and the commands by alert id.
#include <gtest/gtest.h>

#include "analysis/alerts/AlertWindowModel.h"
#include "analysis/alerts/tests/AlertFixtures.h"

namespace vx {
namespace {

using alerttest::AlertWorld;

TEST(AlertWindowModel, GroupsBySymbolAndSortWithChartStates) {
  AlertWorld w;
  w.Add(akLastBar, "es", "cl > 1", "5");
  w.Add(akFullChart, "ES", "cl > 1", "Daily", true);   // live: its own key
  w.Add(akLastBar, "ES", "cl > 1", "5");
  w.Add(akFullChart, "es", "cl > 1", "Weekly", false);  // not live: keyed by symbol
  w.Add(akFullChart, "NQ", "cl > 1", "Daily", false);
  w.host.openCharts = {"es,Weekly"};
  TAlertWindowModel model(*w.list);
  const auto groups = model.Groups();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].Key, "es");
  EXPECT_EQ(groups[0].State, 0);
  ASSERT_EQ(groups[0].Alerts.size(), 2u);  // es and ES share the group
  EXPECT_EQ(groups[1].Key, "ES:Daily");
  EXPECT_EQ(groups[1].State, 2);  // its chart is not open
  EXPECT_EQ(groups[2].Key, "es");
  EXPECT_EQ(groups[2].State, 1);  // a full-chart group apart from the last-bar one
  EXPECT_EQ(groups[3].Key, "NQ");
  EXPECT_EQ(groups[3].State, 2);
  w.host.openCharts.insert("ES,Daily");
  EXPECT_EQ(model.GroupState(groups[1].Alerts[0].Id), 1);
}

TEST(AlertWindowModel, PasteCopiesTheConditionToTheTargetsChart) {
  AlertWorld w;
  TAlert* from = w.Add(akFullChart, "ES", "CL > 2800", "Daily");
  from->UserFormula = "close above 2800";
  TAlertValues v;
  v.Symbol = "NQ";
  v.Interval = "5";
  v.Live = true;
  v.Scenario = "W3";
  v.Comment = "night session";
  v.Formula = "cl > 1";
  TAlert* to = w.list->AddAlert(akLastBar, v, true, false);
  TAlertWindowModel model(*w.list);
  ASSERT_TRUE(model.Paste(from->Id, to->Id));
  ASSERT_EQ(w.list->Count(), 3);
  const TAlert& made = *w.list->Item(2);
  EXPECT_EQ(made.Kind(), akFullChart);
  EXPECT_EQ(made.Formula, "CL > 2800");
  EXPECT_EQ(made.UserFormula, "close above 2800");
  EXPECT_EQ(made.Symbol, "NQ");
  EXPECT_EQ(made.Interval, "5");
  EXPECT_TRUE(made.Live);
  EXPECT_EQ(made.Scenario, "W3");
  EXPECT_EQ(made.Comment, "night session");
  EXPECT_TRUE(w.host.forms.empty());  // no dialog
  // The copied alert deleted: nothing to paste from.
  const uint64_t copied = from->Id;
  model.Delete(copied);
  EXPECT_FALSE(model.Exists(copied));
  EXPECT_FALSE(model.Paste(copied, to->Id));
  EXPECT_EQ(w.list->Count(), 2);
}

}  // namespace
}  // namespace vx
