/*
 * Shows the comparison of two picked swings in a small read-only grid with a prompt under it. The
 * model holds all the text, and the form only passes it events and copies its cells to the screen.
 * Starting sets the headings and clears, a picked bar goes to the model along with the active
 * chart's swings, and each of these ends by redrawing the whole grid.
 */
#include "studies/swinganalysis/ui/CompareTwoSwingsForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/OpenCharts.h"
#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/RollBar.h"
#include "tools/ToolFormHost.h"

namespace vx {

TCompareTwoSwingsForm::TCompareTwoSwingsForm(QWidget& owner, IToolFormHost* tools,
                                             IOpenCharts& charts)
    : TPickBarForm(&owner, tools, mmCompareSwings, "Compare Two Swings"), charts_(charts) {
  setObjectName("CompareTwoSwingsForm");
  ComparisonStringGrid = new QTableWidget(TCompareSwings::kRows, TCompareSwings::kColumns, this);
  ComparisonStringGrid->setObjectName("ComparisonStringGrid");
  ComparisonStringGrid->horizontalHeader()->hide();
  ComparisonStringGrid->verticalHeader()->hide();
  ComparisonStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ComparisonStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
  ComparisonStringGrid->setColumnWidth(0, 55);
  for (int c = 1; c < TCompareSwings::kColumns; ++c) ComparisonStringGrid->setColumnWidth(c, 68);
  // The width is 55 + 7 x 68 + 4 = 535 pixels, for the first column, seven others and the frame.
  // The 7 and the 4 rows are written out, so a change to kColumns or kRows has to be made here
  // too.
  ComparisonStringGrid->setFixedSize(55 + 7 * 68 + 4,
                                     4 * ComparisonStringGrid->verticalHeader()->defaultSectionSize() + 4);
  lblPrompt = new QLabel(this);
  lblPrompt->setObjectName("lblPrompt");
  ClearButton = new QPushButton("Clear", this);
  CloseButton = new QPushButton("Close", this);
  auto* panel = new QHBoxLayout;
  panel->addWidget(lblPrompt, 1);
  panel->addWidget(ClearButton);
  panel->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  // The top margin leaves room for the roll bar, which would otherwise cover the first row.
  layout->setContentsMargins(4, 4 + TRollBar::kBarHeight, 4, 4);
  layout->addWidget(ComparisonStringGrid);
  layout->addLayout(panel);
  connect(ClearButton, &QPushButton::clicked, this, [this] { Clear(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
}

// The headings only reach the model here; the redraw inside Clear brings them to the grid, so it
// comes second.
void TCompareTwoSwingsForm::Started(const TChart*, bool calendarDays) {
  model_.SetHeadings(calendarDays);
  Clear();
}

void TCompareTwoSwingsForm::Clear() {
  model_.Clear();
  Show();
}

void TCompareTwoSwingsForm::SelectSwingAtBar(int bar) {
  TVxChartBox* box = charts_.ActiveChartBox();
  const TChart* chart = box ? box->GetChart() : nullptr;
  // With no active price pane, chart or swings the pick is ignored, and the grid and prompt stay
  // as they were.
  if (!box || !chart || !box->Swings) return;
  model_.SelectSwingAtBar(*box->Swings, *chart, bar);
  Show();
}

void TCompareTwoSwingsForm::Show() {
  lblPrompt->setText(QString::fromStdString(model_.Prompt));
  for (int r = 0; r < TCompareSwings::kRows; ++r)
    for (int c = 0; c < TCompareSwings::kColumns; ++c) {
      auto* item = new QTableWidgetItem(
          QString::fromStdString(model_.Cells[std::size_t(r)][std::size_t(c)]));
      if (c > 0) item->setTextAlignment(Qt::AlignCenter);
      // The grid owns its items and deletes the one it replaces, so a fresh item per redraw does
      // not leak.
      ComparisonStringGrid->setItem(r, c, item);
    }
}

}  // namespace vx
