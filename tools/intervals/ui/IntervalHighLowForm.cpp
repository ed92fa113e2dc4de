/*
 * Shows the highs and lows of each week or month in a read-only grid and exports them. The
 * constructor lays out the widgets and ties both choices to Build, which refills Rows from the
 * pane's chart and copies them into the grid cell by cell. SaveAs writes from Rows, not from the
 * grid, so the export holds what the last Build produced. Each show starts again at the weekly
 * interval.
 */
#include "tools/intervals/ui/IntervalHighLowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/ui/HelpService.h"
#include "objects/PaneObjects.h"
#include "objects/view/ChartView.h"
#include "platform/grid/GridCsv.h"
#include "tools/LineTool.h"

namespace vx {

namespace {
// $E8FFFF, the high and the close columns.
const QColor kShaded(255, 255, 232);
}  // namespace

TIntervalHighLowForm::TIntervalHighLowForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("IntervalHighLowForm"));
  setWindowTitle(QStringLiteral("Interval High Low"));
  IntervalComboBox = new QComboBox(this);
  IntervalComboBox->addItems({QStringLiteral("Weekly"), QStringLiteral("Monthly")});
  ClosesButton = new QCheckBox(QStringLiteral("Use Closes"), this);
  Grid = new QTableWidget(0, 8, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(20);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The date columns are 100 pixels, or what the longest date needs in the font shown.
  const int dateWidth =
      std::max(100, Grid->fontMetrics().horizontalAdvance(QStringLiteral("Wed 30-Sep-2020")) + 12);
  // Even columns hold dates and odd ones prices, the same alternation in which Build fills its
  // cells.
  for (int c = 0; c < 8; c += 2) Grid->setColumnWidth(c, dateWidth);
  for (int c = 1; c < 8; c += 2) Grid->setColumnWidth(c, 70);
  SaveButton = new QPushButton(QStringLiteral("Save..."), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);

  auto* top = new QHBoxLayout;
  top->addWidget(IntervalComboBox);
  top->addWidget(ClosesButton);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveButton);
  buttons->addWidget(CloseButton);
  buttons->addWidget(HelpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Grid, 1);
  layout->addLayout(buttons);
  // Wide enough for all eight columns without a horizontal scroll bar: at the least date width
  // this is 400 + 280 + 40 = 720 pixels plus the frame on both sides.
  resize(4 * dateWidth + 4 * 70 + 2 * Grid->frameWidth() + 40, 420);

  // Connected only after the items were added, because filling an empty combo box moves its index
  // from -1 to 0 and would call Build from within the constructor.
  connect(IntervalComboBox, &QComboBox::currentIndexChanged, this, [this] { Build(); });
  connect(ClosesButton, &QCheckBox::toggled, this, [this] { Build(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(0); });
}

void TIntervalHighLowForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Going back from Monthly to Weekly fires the index signal. The flag swallows that Build, so the
  // explicit call below is the only one, and it also covers the case where the index was 0 already
  // and no signal came.
  building_ = true;
  IntervalComboBox->setCurrentIndex(0);
  building_ = false;
  Build();
}

void TIntervalHighLowForm::Build() {
  if (building_) return;
  const bool closes = ClosesButton->isChecked();
  const TIntervalKind kind =
      IntervalComboBox->currentIndex() == 1 ? TIntervalKind::Monthly : TIntervalKind::Weekly;
  // Cleared before the chart is looked up, so without a pane or chart the grid ends up with
  // captions and no rows.
  Rows.clear();
  const TChart* chart = pane_ ? pane_->Objects().Chart() : nullptr;
  if (chart) {
    const TChartView& view = pane_->Objects().ChartView;
    Rows = BuildIntervalRows(*chart, view.FirstBar, view.LastBar, kind, closes);
  }
  // The captions depend on the closes choice, so they are set again on every build.
  QStringList captions;
  for (const char* c : IntervalCaptions(closes)) captions << QString::fromLatin1(c);
  Grid->setHorizontalHeaderLabels(captions);
  Grid->setRowCount(static_cast<int>(Rows.size()));
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r) {
    const TIntervalRow& row = Rows[static_cast<size_t>(r)];
    // The pointers follow the column order, and the row they point into stays put while the cells
    // are filled.
    const std::string* cells[] = {&row.StartDate, &row.Start, &row.HighDate, &row.High,
                                  &row.LowDate,   &row.Low,   &row.LastDate, &row.Last};
    for (int c = 0; c < 8; ++c) {
      // The grid takes ownership in setItem and deletes the item that was in the cell before.
      auto* item = new QTableWidgetItem(QString::fromStdString(*cells[c]));
      if (c % 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const bool shaded = c == 2 || c == 3 || c == 6 || c == 7;
      item->setBackground(shaded ? kShaded : QColor(Qt::white));
      Grid->setItem(r, c, item);
    }
  }
  if (!Rows.empty()) Grid->scrollToBottom();
}

bool TIntervalHighLowForm::SaveAs() {
  TFileChoice choice;
  choice.Save = true;
  choice.Title = "Save";
  choice.InitialDir = GetExportFolder();
  choice.Filter = "*.csv|*.csv";
  choice.DefaultExt = "csv";
  choice.OverwritePrompt = true;
  const std::string path = CurrentMessagePrompt().ChooseFile(choice);
  if (path.empty()) return false;
  try {
    // Toggling the check box rebuilds Rows at once, so its state here agrees with the rows being
    // saved.
    SaveGridCsv(path, IntervalGrid(Rows, ClosesButton->isChecked()));
  } catch (const GridFileError& e) {
    ShowMessageBox("Unable to save " + path + MessageLineBreak + e.what());
    return false;
  }
  return true;
}

}  // namespace vx
