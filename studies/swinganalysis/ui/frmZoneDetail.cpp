/*
 * Two dialogs that show a price or a time report as a few labels and a small grid, with buttons
 * that open the full list behind a row. Both build their widgets through the same helpers, so grid
 * columns mean the same in each: caption, count, then five figures from minimum to maximum. The
 * dialogs keep only a pointer to the caller's report, which must stay alive as long as the dialog
 * can be filled or clicked. The price dialog fills when it is given a report, while the time
 * dialog fills on show, or at once if it is already visible.
 */
#include "core/ui/QtText.h"
#include "studies/swinganalysis/ui/frmZoneDetail.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"
#include "studies/swinganalysis/PRZReport.h"
#include "studies/swinganalysis/TRZReport.h"
#include "studies/swinganalysis/ui/frmZoneGrid.h"

namespace vx {

namespace {

// Value columns wide enough for their texts ("Wed 25-Mar-20" in the time detail).
QTableWidget* DetailGrid(QWidget* parent, int rows, int valueWidth = 78) {
  auto* g = new QTableWidget(rows, 7, parent);
  g->setObjectName("grdZoneDet");
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::NoSelection);
  g->setColumnWidth(0, 64);
  for (int c = 1; c < 7; ++c) g->setColumnWidth(c, c == 1 ? 64 : valueWidth);
  // The height is fixed to exactly the rows asked for, using the section size of the hidden
  // vertical header, plus 4 pixels.
  g->setFixedHeight(rows * g->verticalHeader()->defaultSectionSize() + 4);
  // Two columns of 64 and five value columns: 522 pixels at the default width of 78, 652 at 104.
  g->setMinimumWidth(64 * 2 + valueWidth * 5 + 4);
  return g;
}

// Puts a new item in the cell; the table owns it and deletes the one it replaces, so a cell can be
// set again on every refill.
void Set(QTableWidget* g, int row, int column, const std::string& text) {
  auto* item = new QTableWidgetItem(Q(text));
  item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                     : Qt::AlignRight | Qt::AlignVCenter);
  g->setItem(row, column, item);
}

// Row 0: "Type", "# Swings", " Min", "<lower>%", "Median", "<upper>%", " Max".
void Headings(QTableWidget* g, int zonePercent) {
  // The upper heading mirrors the lower one: a zonePercent of 20 gives "20%" and "80%".
  const std::string cells[] = {"Type",   "# Swings", " Min", std::to_string(zonePercent) + "%",
                               "Median", std::to_string(100 - zonePercent) + "%", " Max"};
  for (int c = 0; c < 7; ++c) Set(g, 0, c, cells[c]);
}

QLabel* Value(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

// The two "More detail" buttons and Close under the labels and the grid.
void LayOutDetail(QDialog* dialog, QLayout* form, QTableWidget* grid, const char* moreCaption,
                  QPushButton*& retrace, QPushButton*& alternate, QPushButton*& close) {
  // The pointers are references to the dialog's own members, so the caller can connect the buttons
  // only after this call.
  retrace = new QPushButton(moreCaption, dialog);
  alternate = new QPushButton(moreCaption, dialog);
  close = new QPushButton("Close", dialog);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(retrace);
  buttons->addWidget(alternate);
  buttons->addStretch();
  buttons->addWidget(close);
  // Constructing the layout on the dialog installs it, and the dialog then owns the nested form
  // and button layouts.
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(form);
  layout->addWidget(grid);
  layout->addLayout(buttons);
}

}  // namespace

TfrmZoneDetail::TfrmZoneDetail(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Price Rhythm Zone Detail");
  lblSwingFile = Value(this, "lblSwingFile");
  lblSwingsUsed = Value(this, "lblSwingsUsed");
  lblProjectFromDate = Value(this, "lblProjectFromDate");
  lblOverlap = Value(this, "lblOverlap");
  auto* form = new QFormLayout;
  form->addRow("Swing file:", lblSwingFile);
  form->addRow("Swings used:", lblSwingsUsed);
  form->addRow("Project from:", lblProjectFromDate);
  form->addRow("Price overlap:", lblOverlap);
  grdZoneDet = DetailGrid(this, 4);
  // Placeholder headings until a report arrives; the next two lines replace "0%" and "100%" with
  // the bare numbers.
  Headings(grdZoneDet, 0);
  Set(grdZoneDet, 0, 5, "100");
  Set(grdZoneDet, 0, 3, "0");
  Set(grdZoneDet, 1, 0, " Ret%");
  Set(grdZoneDet, 3, 0, " Alt%");
  LayOutDetail(this, form, grdZoneDet, "More Detail...", cmdRetraceDetail, cmdAlternateDetail, cmdClose);
  connect(cmdRetraceDetail, &QPushButton::clicked, this, [this] { MoreDetail(true); });
  connect(cmdAlternateDetail, &QPushButton::clicked, this, [this] { MoreDetail(false); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Keeps the address of the report for the detail buttons and fills everything at once. Both
// statistics lists must already exist, as they are dereferenced without a test.
void TfrmZoneDetail::ShowReport(TPRZReport& report) {
  report_ = &report;
  lblSwingFile->setText(Q(report.SwingFileName()));
  lblSwingsUsed->setText(Q(report.SwingsUsedText()));
  lblProjectFromDate->setText(Q(report.ProjectFromText()));
  lblOverlap->setText(Q(report.OverlapText()));
  Headings(grdZoneDet, report.ZonePercent);
  // The keys passed to StatValueText, in the order of grid columns 2 to 6.
  static constexpr const char* kNames[] = {"Min", "Lwr", "Med", "Upr", "Max"};
  const std::pair<int, TRZStatList*> lists[] = {{1, report.RetStats.get()},
                                                {3, report.AltStats.get()}};
  for (const auto& [row, list] : lists) {
    Set(grdZoneDet, row, 0, " " + list->TypeCaption());
    Set(grdZoneDet, row, 1, std::to_string(list->InsideCount));
    for (int c = 0; c < 5; ++c) Set(grdZoneDet, row, c + 2, report.StatValueText(*list, kNames[c]));
  }
}

void TfrmZoneDetail::MoreDetail(bool retrace) {
  if (!report_) return;
  // The grid window lives on the stack and is gone when this method returns, so it has to run
  // modally.
  TfrmZoneGrid grid(this);
  grid.ShowPriceStats(*report_, retrace ? *report_->RetStats : *report_->AltStats,
                      report_->ProjectFromText());
  ExecModal(grid);
}

// ---- The time detail ----

TTimeRhythmZoneDetailForm::TTimeRhythmZoneDetailForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Time Rhythm Zone Detail");
  lblSwingFile = Value(this, "lblSwingFile");
  lblSwingsUsed = Value(this, "lblSwingsUsed");
  lblProjectFromDate = Value(this, "lblProjectFromDate");
  lblAlternateProjectFromDate = Value(this, "lblAlternateProjectFromDate");
  DaysFromLabel = Value(this, "DaysFromLabel");
  DaysFromLabel->setText("Days from H:");  // the label column's width before the first fill
  DaysFromHLLabel = Value(this, "DaysFromHLLabel");
  lblOverlap = Value(this, "lblOverlap");
  auto* form = new QFormLayout;
  form->addRow("Swing file:", lblSwingFile);
  form->addRow("Swings used:", lblSwingsUsed);
  form->addRow("Project from:", lblProjectFromDate);
  form->addRow("", lblAlternateProjectFromDate);
  form->addRow("Time overlap:", lblOverlap);
  form->addRow(DaysFromLabel, DaysFromHLLabel);
  // Five rows: headings, then a row of values with a row of dates below it for each of the two
  // lists.
  grdZoneDet = DetailGrid(this, 5, 104);
  LayOutDetail(this, form, grdZoneDet, "More detail...", cmdRetraceDetail, cmdAlternateDetail, cmdClose);
  connect(cmdRetraceDetail, &QPushButton::clicked, this, [this] { MoreDetail(true); });
  connect(cmdAlternateDetail, &QPushButton::clicked, this, [this] { MoreDetail(false); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

// A hidden dialog only stores the pointer, since showEvent will fill it; a visible one gets no
// such event and must be refilled here.
void TTimeRhythmZoneDetailForm::AttachReport(TTRZReport& report) {
  report_ = &report;
  if (isVisible()) Fill();
}

void TTimeRhythmZoneDetailForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Fill();
}

void TTimeRhythmZoneDetailForm::Fill() {
  // With no report or a list missing, the labels and cells keep what they had.
  if (!report_ || !report_->RetStats || !report_->AltStats) return;
  TTRZReport& r = *report_;
  // Comes first so that the overlap and projection dates read below are up to date.
  r.UpdateDates();
  // Both kinds are single characters, turned into strings for joining into the captions.
  const std::string kind(1, r.ProjectionKind), opp(1, r.OppositeKind());
  lblSwingFile->setText(Q(r.SwingFileName()));
  lblSwingsUsed->setText(Q(r.SwingsUsedText()));
  lblProjectFromDate->setText(Q(r.ProjectFromText()));
  lblAlternateProjectFromDate->setText(Q(r.AlternateProjectFromText()));
  DaysFromLabel->setText(Q("Days from " + kind + ":"));
  const int projectionBar = r.ProjectionBar;
  // Offsets are counted in bars from the projection bar: an overlap starting at bar 130 with the
  // projection at bar 120 shows 10.
  const int startBar = r.View.BarOfDate(r.OverlapStart) - projectionBar;
  const int endBar = r.View.BarOfDate(r.OverlapEnd) - projectionBar;
  DaysFromHLLabel->setText(QString("     %1            %2").arg(startBar).arg(endBar));
  lblOverlap->setText(r.HasOverlap()
                          ? Q(r.DateText(r.OverlapStart) + " - " + r.DateText(r.OverlapEnd))
                          : QString("none"));
  Headings(grdZoneDet, r.ZonePercent);
  // With kind H and opposite L the two captions read "H- L" and "L- L".
  Set(grdZoneDet, 1, 0, kind + "- " + opp);
  Set(grdZoneDet, 3, 0, opp + "- " + opp);
  const std::pair<int, TRZStatList*> lists[] = {{1, r.RetStats.get()}, {3, r.AltStats.get()}};
  for (const auto& [row, list] : lists) {
    Set(grdZoneDet, row, 1, std::to_string(list->InsideCount));
    // Same order as the headings, so index c lands in column c + 2.
    const TRZSwingStat* stats[] = {list->Min, list->Lower, list->Median, list->Upper, list->Max};
    for (int c = 0; c < 5; ++c) {
      // A figure that is null has neither a value nor a count to project a date from.
      if (!stats[c]) continue;
      const int count = stats[c]->GetCount();
      Set(grdZoneDet, row, c + 2, stats[c]->GetValueText());
      // The row tells which list is being filled, and so which projection turns the count into a
      // date; the date goes directly under its value.
      const double date = row == 1 ? r.RetraceDate(count) : r.AlternateDate(count);
      Set(grdZoneDet, row + 1, c + 2, r.DateText(date));
    }
  }
}

void TTimeRhythmZoneDetailForm::MoreDetail(bool retrace) {
  if (!report_ || !report_->RetStats || !report_->AltStats) return;
  TfrmZoneGrid grid(this);
  // The flag goes along with the list, because the list alone is not all that ShowTimeStats is
  // told about the choice.
  grid.ShowTimeStats(*report_, retrace ? *report_->RetStats : *report_->AltStats, retrace,
                     report_->ProjectFromText());
  ExecModal(grid);
}

}  // namespace vx
