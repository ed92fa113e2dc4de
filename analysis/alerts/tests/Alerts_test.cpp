// The alert model: which bars reach which alerts, the conditions by kind, the queued firing and
// its faults, live quotes and subscriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "analysis/alerts/tests/AlertFixtures.h"
#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/AtomicFile.h"
#include "platform/testsupport/AtomicSaveHook.h"

namespace vx {
namespace {

using alerttest::AlertWorld;
using alerttest::BarOf;

const double kDay = double(EncodeDate(2024, 3, 18));

TEST(AlertSymbols, ReportedSymbolReachesTheAlertsOfItsContract) {
  struct Row {
    const char* name;
    const char* alert;
    const char* reported;
    bool matches;
  };
  const Row rows[] = {
      {"same", "ES", "ES", true},
      {"case_ignored", "es", "ES", true},
      {"contract_month_and_year", "ESH5", "ES", true},
      {"contract_after_blank", "ES 03-25", "ES", true},
      {"contract_year_only", "ES25", "ES", true},
      {"shorter_alert", "E", "ES", false},
      {"other_stock_after", "AAPL", "A", false},
      {"other_stock_before", "MA", "A", false},
      {"month_letter_then_letter", "EUR", "E", false},
      {"month_letter_alone", "ESH", "ES", false},
      {"empty_alert", "", "ES", false},
      {"empty_reported", "ES", "", false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(AlertSymbolMatches(r.alert, r.reported), r.matches) << r.name;
}

TEST(AlertList, BarOfOneSymbolFiresOnlyItsAlerts) {
  AlertWorld w;
  for (const char* s : {"ES", "es", "ESH5", "E", "", "AAPL"})
    ASSERT_NE(w.Add(akLastBar, s, "cl > 100"), nullptr) << s;
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + 0.5, 101, 102, 100, 101));
  EXPECT_EQ(w.host.posted.size(), 3u);
  w.host.RunPosted();
  std::string fired;
  for (int i = 0; i < w.list->Count(); ++i)
    fired += w.list->Item(i)->Triggered ? "1" : "0";
  EXPECT_EQ(fired, "111000");
  EXPECT_EQ(w.list->Item(0)->TriggerTime, kDay + 0.5);
  EXPECT_EQ(w.list->Item(0)->TriggerTimeText(), "3/18/2024 12:00:00 PM");
  // A fired alert is not tested again until re-armed.
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + 0.6, 101, 102, 100, 101));
  EXPECT_TRUE(w.host.posted.empty());
  w.list->Item(0)->Rearm();
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + 0.6, 101, 102, 100, 101));
  EXPECT_EQ(w.host.posted.size(), 1u);
}

TEST(AlertList, FullChartAlertsNeedTheirIntervalAndAChart) {
  AlertWorld w;
  // Closes 10 .. 50 on daily bars: the last close is 50.
  auto chart = formulatest::ChartOfCloses({10, 20, 30, 40, 50});
  TAlertPane pane{chart.get(), nullptr};
  TAlert* daily = w.Add(akFullChart, "ES", "CL > 45", "Daily");
  TAlert* gartley = w.Add(akGartley222, "ES", ";swings;1;99", "Daily");
  ASSERT_NE(daily, nullptr);
  ASSERT_NE(gartley, nullptr);
  const TBar last = chart->GetBar(5);
  w.list->CheckNewBar("ES", "Weekly", &pane, last);
  w.list->CheckNewBar("ES", "Daily", nullptr, last);  // the bar feed: no chart
  w.host.RunPosted();
  EXPECT_FALSE(daily->Triggered);
  EXPECT_FALSE(gartley->Triggered);
  w.list->CheckNewBar("ES", "DAILY", &pane, last);
  w.host.RunPosted();
  EXPECT_TRUE(daily->Triggered);
  EXPECT_EQ(daily->TriggerTime, last.Date);
  EXPECT_FALSE(gartley->Triggered);  // no swings on the pane
}

TEST(AlertCompile, EveryCompilationTakesANewNameAndDropsTheOld) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "cl > 1");
  ASSERT_NE(a, nullptr);
  TVariables& table = w.shared->Table();
  EXPECT_EQ(table.NameOf(a->Compiled), "formula1");
  a->CompileFormula();
  EXPECT_EQ(table.NameOf(a->Compiled), "formula2");
  EXPECT_EQ(table.IndexOfName("formula1"), -1);
  // An empty text keeps what was compiled.
  a->Formula.clear();
  a->CompileFormula();
  EXPECT_EQ(table.NameOf(a->Compiled), "formula2");
  // A text that does not parse leaves no entry; the alert is marked and never fires.
  a->Formula = "cl >";
  a->CompileFormula();
  EXPECT_EQ(a->Compiled, nullptr);
  EXPECT_EQ(table.IndexOfName("formula3"), -1);
  EXPECT_EQ(table.IndexOfName("formula2"), -1);
  EXPECT_TRUE(a->HasError());
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay, 5, 5, 5, 5));
  EXPECT_TRUE(w.host.posted.empty());
  // Freed with its alert.
  a->Formula = "cl > 1";
  a->CompileFormula();
  EXPECT_EQ(table.NameOf(a->Compiled), "formula4");
  w.list->Delete(a);
  EXPECT_EQ(table.IndexOfName("formula4"), -1);
}

TEST(AlertCompile, LastBarAlertSeesTheAlertChartsFirstBar) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "CL(1)");
  ASSERT_NE(a, nullptr);
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay, 20, 21, 19, 20));
  TVariables& table = w.shared->Table();
  table.SetChart(&w.shared->AlertChart());
  EXPECT_EQ(a->Compiled->Evaluate(), 13);
  EXPECT_EQ(w.shared->AlertChart().GetBar(1).Open, 5);
  EXPECT_EQ(w.shared->AlertChart().GetBar(1).Low, 11);
}

// The alert chart is bound once for the alerts of a bar: each must still see that bar whatever
// the alerts before it did, and nothing calculated on the bar before.
TEST(AlertList, EachAlertOfABarSeesThatBarAlone) {
  AlertWorld w;
  auto chart = formulatest::ChartOfCloses({10, 20, 30, 40, 50});
  TAlertPane pane{chart.get(), nullptr};
  TAlert* full = w.Add(akFullChart, "ES", "CL > 45", "Daily");  // binds the pane's chart
  TAlert* back = w.Add(akLastBar, "ES", "CL(1) > 12");          // 13 on the alert chart, 10 there
  TAlert* close = w.Add(akLastBar, "ES", "CL > 15");            // after a look one bar back
  TAlert* average = w.Add(akLastBar, "ES", "MA(2,Close,0,0) > 15");
  auto fired = [&] {
    w.host.RunPosted();
    std::string s;
    for (TAlert* a : {full, back, close, average}) s += a->Triggered ? "1" : "0";
    return s;
  };
  // Closes 13, 15: the average is 14.
  w.list->CheckNewBar("ES", "Daily", &pane, BarOf(kDay, 15, 16, 14, 15));
  EXPECT_EQ(fired(), "1100");
  back->Rearm();
  // Closes 13, 19: the average is 16. No chart is reported, so the alert chart stays bound.
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + 1, 19, 20, 18, 19));
  EXPECT_EQ(fired(), "1111");
}

TEST(AlertFaults, OneAlertsErrorLeavesTheNextFiring) {
  AlertWorld w;
  TAlert* bad = w.Add(akLastBar, "ES", "CL(2) > 0");
  TAlert* good = w.Add(akLastBar, "ES", "cl > 0");
  for (int i = 0; i < 2; ++i)
    w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + i, 20, 21, 19, 20));
  w.host.RunPosted();
  EXPECT_TRUE(good->Triggered);
  EXPECT_FALSE(bad->Triggered);
  EXPECT_EQ(bad->ErrorText(), "Series Bar Number out of Range: -1");
  ASSERT_EQ(w.host.messages.size(), 1u);  // shown once
  EXPECT_NE(w.host.messages[0].find("Series Bar Number out of Range: -1"), std::string::npos);
}

// A condition that cannot be tested says so once, naming the alert and its formula: one whose
// template (written into the file by hand) fits no clause and one that does not compile, when
// the list is read (with the file and their lines), and one that fails at a bar when it fails.
TEST(AlertFaults, AConditionThatCannotBeTestedSaysSoOnce) {
  AlertWorld w;
  std::ofstream(w.File(), std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><alerts>\n"
         "<barAlert symbol=\"ES\" interval=\"5\" syntaxFormula=\"CL &gt; 1\" formula=\"\" "
         "comment=\"Breakout\" />\n"
         "<barAlert symbol=\"NQ\" interval=\"5\" syntaxFormula=\"x\" formula=\"Sum(\" />\n"
         "<barAlert symbol=\"YM\" interval=\"5\" syntaxFormula=\"x\" formula=\"CL(2) &gt; 0\" />\n"
         "</alerts></VX4>\n";
  TScriptedPrompt& prompt = w.prompt;  // the reading's one message
  prompt.Messages.clear();
  TAlertList& list = w.Reopen();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_TRUE(w.host.messages.empty());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  const std::string& said = prompt.Messages[0].Text;
  EXPECT_EQ(said.rfind("\"" + w.File() + "\":\r\n"
                       "line 3: Alert ES - 5 (Breakout): its condition fits none of the clause "
                       "templates, so it can never be tested.\r\n"
                       "line 4: Alert NQ - 5 (Sum(): ",
                       0),
            0u)
      << said;
  EXPECT_TRUE(list.Item(0)->HasError());
  EXPECT_TRUE(list.Item(1)->HasError());
  for (int i = 0; i < 2; ++i)
    list.CheckNewBar("YM", "5", nullptr, BarOf(kDay + i, 20, 21, 19, 20));
  w.host.RunPosted();
  ASSERT_EQ(w.host.messages.size(), 1u);
  EXPECT_EQ(w.host.messages[0], "Alert YM - 5 (CL(2) > 0): Series Bar Number out of Range: -1");
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

// A condition that reads a bar before its average has a value is no firing: the 20-bar
// average five bars back has none at the last of 24 bars, and one at the last of 25.
TEST(AlertList, AConditionWithoutAValueOnTheChartDoesNotFire) {
  AlertWorld w;
  const std::string condition = "MA(20,Close,5,0) < CL";  // true of a 0 too
  TAlert* full = w.Add(akFullChart, "ES", condition, "Daily");
  TAlert* last = w.Add(akLastBar, "ES", condition, "Daily");  // on the alert chart's few bars
  ASSERT_NE(full, nullptr);
  ASSERT_NE(last, nullptr);
  std::vector<double> closes;  // 1, 2, 3, ...: the average below the last close
  for (int i = 1; i <= 25; ++i) closes.push_back(i);
  auto shorter = formulatest::ChartOfCloses({closes.begin(), closes.end() - 1});
  TAlertPane pane{shorter.get(), nullptr};
  w.list->CheckNewBar("ES", "Daily", &pane, shorter->GetBar(24));
  w.host.RunPosted();
  EXPECT_FALSE(full->Triggered);
  EXPECT_FALSE(last->Triggered);
  auto enough = formulatest::ChartOfCloses(closes);
  pane.Chart = enough.get();
  w.list->CheckNewBar("ES", "Daily", &pane, enough->GetBar(25));
  w.host.RunPosted();
  EXPECT_TRUE(full->Triggered);
  EXPECT_FALSE(last->Triggered);
}

TEST(AlertFaults, AlertGoneBeforeItsQueuedFiringIsSkipped) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "cl > 0");
  TAlert* b = w.Add(akLastBar, "ES", "cl > 0");
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay, 20, 21, 19, 20));
  ASSERT_EQ(w.host.posted.size(), 2u);
  w.list->Delete(a);
  w.host.RunPosted();
  ASSERT_EQ(w.list->Count(), 1);
  EXPECT_TRUE(b->Triggered);
  // The list itself gone: the queued call does nothing.
  w.list->Item(0)->Rearm();
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay, 20, 21, 19, 20));
  ASSERT_EQ(w.host.posted.size(), 1u);
  w.list.reset();
  w.host.RunPosted();
}

TEST(AlertFiring, EachFiringSavesAndSoundsOnceThenFlashesOrPopsUp) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "cl > 0");
  TAlert* b = w.Add(akLastBar, "ES", "cl > 0");
  a->Sound = "ding.wav";
  b->Sound = "../../etc/chime.wav";
  int saves = 0;
  {
    TScopedAtomicSaveHook hook([&](const std::string&) { ++saves; });
    w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay, 20, 21, 19, 20));
    w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + 1, 20, 21, 19, 20));  // queued again
    w.host.RunPosted();
  }
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(w.host.sounds, (std::vector<std::string>{"/snd/ding.wav", "/snd/chime.wav"}));
  EXPECT_EQ(w.host.flashes, 2);
  EXPECT_EQ(a->TriggerTime, kDay);  // the bar that met the condition, not a later one

  // Popping up: one dialog at a time, in the triggered look; OK re-arms and saves.
  w.host.popUp = true;
  a->Rearm();
  b->Rearm();
  w.list->CheckNewBar("ES", "5", nullptr, BarOf(kDay + 2, 20, 21, 19, 20));
  w.host.RunPosted();
  ASSERT_EQ(w.host.forms.size(), 1u);
  alerttest::FakeForm& first = *w.host.forms[0];
  EXPECT_TRUE(first.triggeredLook);
  EXPECT_EQ(first.caption, "Alert: ES - Daily");
  EXPECT_TRUE(b->Triggered);
  first.formula = "cl > 50";
  first.done(true);
  w.host.RunPosted();
  EXPECT_FALSE(a->Triggered);
  EXPECT_EQ(a->Formula, "cl > 50");
  ASSERT_EQ(w.host.forms.size(), 2u);  // the second one only now
  w.host.forms[1]->done(false);
  w.host.RunPosted();
  EXPECT_TRUE(b->Triggered);
  EXPECT_FALSE(w.list->PopupOpen());
}

TEST(AlertFaults, FailedSaveKeepsTheOldFile) {
  AlertWorld w;
  w.Add(akLastBar, "ES", "cl > 0");
  const std::string before = ReadWholeFile(w.File());
  {
    TScopedAtomicSaveHook hook([](const std::string&) { throw std::runtime_error("disk full"); });
    w.Add(akLastBar, "NQ", "cl > 0");
  }
  EXPECT_EQ(ReadWholeFile(w.File()), before);
  ASSERT_EQ(w.host.messages.size(), 1u);
  EXPECT_NE(w.host.messages[0].find("disk full"), std::string::npos);
}

TEST(AlertLive, EverySubscriptionIsTriedAndTheFailedOnesAgainLater) {
  AlertWorld w;
  w.host.client->failingCalls = {2};
  for (const char* s : {"ES", "NQ", "CL"}) w.Add(akLastBar, s, "cl > 0", "5", true);
  EXPECT_TRUE(w.list->Item(0)->Connected);
  EXPECT_FALSE(w.list->Item(1)->Connected);
  EXPECT_TRUE(w.list->Item(2)->Connected);
  EXPECT_TRUE(w.list->HasDisconnected());
  w.list->Resubscribe();
  EXPECT_FALSE(w.list->HasDisconnected());
  EXPECT_EQ(w.host.client->calls, 4);  // only the failed one again
  // Reading the file: the same, each alert on its own.
  w.host.client->failingCalls = {5};
  TAlertList& list = w.Reopen();
  EXPECT_FALSE(list.Item(0)->Connected);
  EXPECT_TRUE(list.Item(1)->Connected);
  EXPECT_TRUE(list.Item(2)->Connected);
  // Not subscribing: a live alert counts as not connected; a non-live one always is.
  w.Add(akLastBar, "YM", "cl > 0", "5", false);
  TAlertList& quiet = w.Reopen(false);
  EXPECT_FALSE(quiet.Item(0)->Connected);
  EXPECT_TRUE(quiet.Item(3)->Connected);
}

TEST(AlertLive, ChangedQuoteFiresALastBarAlertOnce) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "cl > 1234.50", "5", true);
  TAlert* chart = w.Add(akFullChart, "ES", "cl > 0", "5", true);
  ASSERT_TRUE(a->Connected);
  const int64_t stamp = quotes::StampOf(2024, 3, 18, 9, 30, 15);
  w.host.client->Quote("ES", 1230, 1236, 1229, 1234.25, stamp);
  w.host.RunPosted();
  EXPECT_FALSE(a->Triggered);
  w.host.client->Quote("ES", 1230, 1236, 1229, 1234.25, stamp);  // the same quote again
  w.host.client->Quote("ES", 1230, 1236, 1229, 1235, 0);         // no stamp
  EXPECT_TRUE(w.host.posted.empty());
  EXPECT_EQ(w.shared->AlertChart().GetBar(2).Close, 1234.25f);
  w.host.client->Quote("ES", 1230, 1236, 1229, 1235, stamp + 1);
  w.host.RunPosted();
  EXPECT_TRUE(a->Triggered);
  EXPECT_EQ(a->TriggerTimeText(), "3/18/2024 9:30:16 AM");
  EXPECT_FALSE(chart->Triggered);  // only last-bar alerts fire from quotes
  w.host.client->Quote("ES", 1230, 1236, 1229, 1240, stamp + 2);
  EXPECT_TRUE(w.host.posted.empty());
  for (auto* s : w.host.client->snapshots) EXPECT_EQ(s->reads, 0);
}

TEST(AlertGartley, RatioWithinTheRangeOfAFibonacciRatio) {
  struct Row {
    const char* name;
    float ratio;
    int range;
    bool holds;
  };
  const Row rows[] = {
      {"near_0_618_at_5", 0.60f, 5, true},  // |1 - 0.60/0.618| = 0.029
      {"between_at_5", 0.70f, 5, false},    // 0.133 from 0.618, 0.109 from 0.786
      {"between_at_15", 0.70f, 15, true},
      {"near_1_618_at_5", 1.65f, 5, true},
      {"far_above_at_5", 2.5f, 5, false},
      {"exact_at_0", 1.272f, 0, true},
  };
  for (const Row& r : rows) EXPECT_EQ(GartleyRatioHolds(r.ratio, r.range), r.holds) << r.name;
}

TEST(AlertGartley, PatternTextGivesSwingNameDegreeAndRange) {
  AlertWorld w;
  struct Row {
    const char* text;
    const char* swing;
    int degree, range;
  };
  const Row rows[] = {
      {"x;ES swings;2;7", "ES swings", 2, 7},
      {"x;ES swings", "ES swings", 1, 5},
      {"x;s;two;ten", "s", 1, 5},
      {"", "", 1, 99},  // nothing parsed: what the alert starts with
  };
  for (const Row& r : rows) {
    TAlertValues v;
    v.Symbol = "ES";
    v.Formula = r.text;
    TGartley222Alert g(v, *w.list);
    EXPECT_EQ(g.SwingName, r.swing) << r.text;
    EXPECT_EQ(g.Degree, r.degree) << r.text;
    EXPECT_EQ(g.RangePercent, r.range) << r.text;
  }
}

TEST(AlertList, UnknownKindMakesNothingAndCancelledDialogAddsNothing) {
  AlertWorld w;
  TAlertValues v;
  v.Symbol = "ES";
  v.Formula = "cl > 0";
  EXPECT_EQ(w.list->AddAlert(2, v, true, false), nullptr);
  EXPECT_EQ(w.list->AddAlert(0, v, false, false), nullptr);
  EXPECT_TRUE(w.host.forms.empty());
  w.host.scriptForm = [](alerttest::FakeForm& f) { f.ok = false; };
  EXPECT_EQ(w.list->AddAlert(akLastBar, v, false, true), nullptr);
  ASSERT_EQ(w.host.forms.size(), 1u);
  EXPECT_TRUE(w.host.forms[0]->fixedLook);
  EXPECT_EQ(w.list->Count(), 0);
  EXPECT_EQ(w.shared->Table().IndexOfName("formula1"), -1);  // freed with the alert
  // No dialog asked but no formula: the dialog all the same.
  v.Formula.clear();
  w.host.scriptForm = [](alerttest::FakeForm& f) { f.formula = "cl > 3"; };
  TAlert* a = w.list->AddAlert(akLastBar, v, true, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Formula, "cl > 3");
  EXPECT_NE(a->Compiled, nullptr);
}

}  // namespace
}  // namespace vx
