// The rhythm zone windows on the demo chart: what stops them, the zone built again on a change
// of the discard field and on the marker reaching a later primary pivot (only then), the detail
// windows with their swing lists, and a long list printed over several pages.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/Printing.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "platform/testsupport/Restore.h"
#include "studies/swinganalysis/PRZReport.h"
#include "studies/swinganalysis/TRZReport.h"
#include "studies/swinganalysis/ui/RhythmZoneForms.h"
#include "studies/swinganalysis/ui/frmZoneDetail.h"
#include "studies/swinganalysis/ui/frmZoneGrid.h"
#include "studies/swinganalysis/ui/tests/SwingWindowFixtures.h"

namespace vx {

using namespace swingtest;

namespace {

struct ZoneWindows : ::testing::Test {
  DemoChart demo;
  std::vector<int> bars;  // the primary pivots' bars

  void Swings(double pct = 3, double refPct = 8) {
    demo.ManualSwings(pct, refPct);
    bars = demo.Pane().PrimaryPivotBars();
  }
  TfrmPriceRhythmZones* PriceForm() { return demo.win->findChild<TfrmPriceRhythmZones*>(); }
  TfrmTimeRhythmZones* TimeForm() { return demo.win->findChild<TfrmTimeRhythmZones*>(); }
  TPRZReport* Price() { return dynamic_cast<TPRZReport*>(demo.win->PrzColumn->Analysis.get()); }
  // The window lies over the chart's price pane (rising above it when taller), clear of the time
  // axis and of what is below.
  void ExpectOverThePricePane(QWidget& form) {
    QApplication::processEvents();
    const QRect window = form.frameGeometry();
    const QRect pane(demo.Pane().mapToGlobal(QPoint(0, 0)), demo.Pane().size());
    const QRect axis(demo.win->TimeAxis->mapToGlobal(QPoint(0, 0)), demo.win->TimeAxis->size());
    EXPECT_LT(window.bottom(), pane.bottom()) << window.y() << " " << window.height();
    EXPECT_GE(window.left(), pane.left());
    EXPECT_LE(window.right(), pane.right());
    EXPECT_FALSE(window.intersects(axis));
  }
};

}  // namespace

TEST_F(ZoneWindows, WhatStopsAZoneIsSaidAndNoWindowStays) {
  struct Case {
    const char* name;
    double pct, refPct;
    bool primary;     // primary swings loaded
    bool onPivot;     // the marker on a primary pivot
    const char* text;
  };
  const Case cases[] = {
      {"no primary swings", 3, 8, false, true, "Reference Pivots are not loaded"},
      {"reference finer than primary", 8, 2, true, true,
       "First Reference Pivot does not coincide with a Primary Pivot"},
      {"marker between pivots", 3, 8, true, false, "Markee is not positioned on a Primary Pivot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    demo.prompt.Messages.clear();
    Swings(c.pct, c.refPct);
    if (!c.primary) demo.Pane().Swings->ClearPrimary();
    ASSERT_TRUE(demo.Pane().HasReferenceSwings());
    demo.MarkerAt(c.onPivot ? bars[bars.size() - 2] : bars[bars.size() - 2] - 1);
    demo.win->ShowPriceRhythmZones();
    ASSERT_EQ(demo.prompt.Messages.size(), 1u);
    EXPECT_EQ(demo.prompt.Messages[0].Text, c.text);
    EXPECT_EQ(PriceForm(), nullptr);
    EXPECT_EQ(Price(), nullptr);
  }
}

TEST_F(ZoneWindows, PriceZoneFollowsTheDiscardAndTheMarkerOnLaterPivots) {
  Swings();
  demo.MarkerAt(bars[bars.size() - 3]);
  demo.win->ShowPriceRhythmZones();
  ASSERT_TRUE(demo.prompt.Messages.empty());
  TfrmPriceRhythmZones* form = PriceForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  ExpectOverThePricePane(*form);
  const TPRZReport* first = Price();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ZonePercent, 10);
  EXPECT_EQ(first->ProjectionBar, bars[bars.size() - 3]);
  const int retraceCount = first->RetStats->Count();
  ASSERT_GT(retraceCount, 10);

  // The discard field: a new zone at 20 %, fewer swings inside it.
  const int inside10 = first->RetStats->InsideCount;
  form->txtHighLowDiscard->setValue(20);
  const TPRZReport* second = Price();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ZonePercent, 20);
  EXPECT_LT(second->RetStats->InsideCount, inside10);

  // The marker between pivots changes nothing; on the next pivot the zone projects from there.
  demo.MarkerAt(bars[bars.size() - 2] - 1);
  EXPECT_EQ(Price(), second);
  demo.MarkerAt(bars[bars.size() - 2]);
  ASSERT_NE(Price(), nullptr);
  EXPECT_NE(Price(), second);
  EXPECT_EQ(Price()->ProjectionBar, bars[bars.size() - 2]);
  EXPECT_EQ(Price()->ZonePercent, 20);
  demo.win->update();
  QApplication::processEvents();
  SaveShot(*demo.win, "prz-chart.png");
  SaveShot(*form, "prz-window.png");

  // "Close PRZ": the column and the window go.
  form->cmdClosePrz->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(demo.win->PrzColumn->isHidden());
}

TEST(ZoneWindowsWholeChart, PriceDetailListsHighProjectionsHighestFirstAndPrintsEveryRow) {
  DemoChart demo(6000);  // the whole chart: the first pivot in 2000
  demo.ManualSwings(3, 8);
  const std::vector<int> bars = demo.Pane().PrimaryPivotBars();
  ASSERT_EQ(demo.Pane().FirstVisibleBar(), 1);
  // A high pivot to project from.
  TPivotRef ref;
  int highAt = static_cast<int>(bars.size()) - 2;
  demo.Pane().Swings->Pivots().GetPrimaryPivot(highAt + 1, ref);
  if (ref.Kind != 'H') --highAt;
  demo.MarkerAt(bars[std::size_t(highAt)]);
  demo.win->ShowPriceRhythmZones();
  auto* report = dynamic_cast<TPRZReport*>(demo.win->PrzColumn->Analysis.get());
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->ProjectionKind, 'H');

  TfrmZoneDetail detail;
  detail.ShowReport(*report);
  detail.show();
  SaveShot(detail, "prz-detail.png");
  EXPECT_EQ(detail.lblOverlap->text().toStdString(), report->OverlapText());

  TfrmZoneGrid grid;
  grid.ShowPriceStats(*report, *report->RetStats, report->ProjectFromText());
  ASSERT_EQ(grid.grdZone->rowCount(), report->RetStats->Count());
  ASSERT_GT(grid.grdZone->rowCount(), 100);
  // Highest projection first; the discarded rows are those of the list's two ends.
  auto value = [&](int row) { return grid.grdZone->item(row, 2)->text().toDouble(); };
  for (int r = 1; r < grid.grdZone->rowCount(); ++r) EXPECT_GE(value(r - 1), value(r)) << r;
  EXPECT_TRUE(grid.RowDiscarded(1));
  EXPECT_TRUE(grid.RowDiscarded(grid.grdZone->rowCount()));
  EXPECT_FALSE(grid.RowDiscarded(grid.grdZone->rowCount() / 2));
  grid.resize(420, 520);
  grid.show();
  SaveShot(grid, "prz-swings.png");

  // Printed: every row, over several pages under the same headings.
  const std::string pdf = demo.root.root.Str() + "zone.pdf";
  TScriptedModal modal;
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  }));
  EXPECT_TRUE(grid.Print());
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"QPrintDialog"});
  const int lines = grid.grdZone->rowCount() + 6;
  EXPECT_GE(wintest::PdfPages(pdf), lines / 66 + 1);
  EXPECT_GE(wintest::PdfPages(pdf), 2);
}

TEST_F(ZoneWindows, TimeZoneInItsPaneWithItsDetail) {
  Swings();
  demo.MarkerAt(bars[bars.size() - 3]);
  demo.win->ShowTimeRhythmZones(0);
  ASSERT_TRUE(demo.prompt.Messages.empty());
  TfrmTimeRhythmZones* form = TimeForm();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->Pane(), nullptr);
  ExpectOverThePricePane(*form);
  auto* report = dynamic_cast<TTRZReport*>(form->Pane()->Analysis.get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->ProjectionBar, bars[bars.size() - 3]);
  EXPECT_GT(report->RetraceMax, report->ProjectionDate);
  demo.win->update();
  QApplication::processEvents();
  SaveShot(*demo.win, "trz-chart.png");
  SaveShot(*form, "trz-window.png");

  // The marker on the next pivot: a new report from there.
  demo.MarkerAt(bars[bars.size() - 2]);
  auto* moved = dynamic_cast<TTRZReport*>(form->Pane()->Analysis.get());
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->ProjectionBar, bars[bars.size() - 2]);

  TTimeRhythmZoneDetailForm detail;
  detail.AttachReport(*moved);
  detail.show();
  SaveShot(detail, "trz-detail.png");
  ASSERT_TRUE(moved->HasOverlap());
  EXPECT_EQ(detail.lblOverlap->text().toStdString(),
            moved->DateText(moved->OverlapStart) + " - " + moved->DateText(moved->OverlapEnd));
  // Zones apart (a projection pivot where they are): "none", not a range from the null date.
  bool apart = false;
  for (std::size_t i = bars.size() - 3; i > bars.size() - 30 && !apart; --i) {
    demo.MarkerAt(bars[i]);
    auto* r = dynamic_cast<TTRZReport*>(form->Pane()->Analysis.get());
    if (!r || !r->UpdateDates() || r->HasOverlap()) continue;
    apart = true;
    detail.AttachReport(*r);
    EXPECT_EQ(detail.lblOverlap->text().toStdString(), "none");
  }
  EXPECT_TRUE(apart);

  // "Cancel TRZ": the pane closes with the window.
  form->cmdCancelTrz->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(demo.win->TimeStudyManager->HasPanes());
}

}  // namespace vx
