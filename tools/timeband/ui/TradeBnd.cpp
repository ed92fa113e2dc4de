/*
 * Puts a time-band table editor on screen as a floating Qt window. Clicks, key presses and cell
 * edits go to Editor first, and the grid, the set-up buttons and the colours are then redrawn from
 * what Editor holds, so the widgets keep no table data of their own. The flag filling_ marks
 * changes the window makes to the grid itself, which the grid's signals would otherwise report as
 * the user's. Showing and hiding the widget, by whatever route, runs the editor's Show and Hide
 * and opens and ends the host's tool session.
 */
#include "tools/timeband/ui/TradeBnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/ui/RollBar.h"
#include "tools/ToolFormHost.h"

namespace vx {

namespace {
constexpr int kCountWidth = 54;
constexpr int kDateWidth = 70;
// $80FFFF, the chosen group's cells of the current row.
const QColor kGroupColour(255, 255, 128);
}  // namespace

TTradeBnd::TTradeBnd(QWidget* parent, IToolFormHost* host)
    : QWidget(parent, Qt::Tool), host_(host) {
  setObjectName(QStringLiteral("TradeBnd"));
  setWindowTitle(QStringLiteral("Time Bands"));
  RollBar = new TVxRollBar(this);
  RollBar->SetShowClose(false);
  RollBar->SetCaption(windowTitle());

  buttonStrip_ = new QWidget(this);
  buttonStrip_->setFixedHeight(24);
  // The loop index is the TBandSetup value, so button order, captions and column groups all follow
  // that enum.
  for (int i = 0; i < kBandSetups; ++i) {
    auto* b = new QToolButton(buttonStrip_);
    b->setText(QString::fromLatin1(BandSetupCaption(static_cast<TBandSetup>(i))));
    b->setCheckable(true);
    b->setAutoExclusive(true);
    SetupButtons[i] = b;
    connect(b, &QToolButton::clicked, this, [this, i] {
      Editor.ClickSetup(static_cast<TBandSetup>(i));
      ShowButtons();
      ColourCurrentRow();
    });
  }
  // Second names for the same four buttons, in the order of the enum.
  BullHighButton = SetupButtons[0];
  BullLowButton = SetupButtons[1];
  BearHighButton = SetupButtons[2];
  BearLowButton = SetupButtons[3];

  grdData = new QTableWidget(0, kTimeBandColumns, this);
  grdData->setObjectName(QStringLiteral("grdData"));
  QStringList captions;
  for (const char* c : TimeBandCaptions()) captions << QString::fromLatin1(c);
  grdData->setHorizontalHeaderLabels(captions);
  grdData->verticalHeader()->hide();
  grdData->verticalHeader()->setDefaultSectionSize(20);
  grdData->setSelectionMode(QAbstractItemView::SingleSelection);
  grdData->setSelectionBehavior(QAbstractItemView::SelectItems);
  grdData->horizontalHeader()->setSectionsClickable(true);
  grdData->horizontalHeader()->setHighlightSections(false);
  grdData->setColumnWidth(1, kDateWidth);
  // The market column fills what the other columns leave.
  grdData->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grdData->horizontalHeader()->setMinimumSectionSize(40);
  for (int c = 2; c < kTimeBandColumns; ++c) grdData->setColumnWidth(c, kCountWidth);
  // Key presses of the grid pass through eventFilter before the grid handles them.
  grdData->installEventFilter(this);

  NewRowButton = new QPushButton(QStringLiteral("&New Row"), this);
  DeleteRowButton = new QPushButton(QStringLiteral("&Delete Row"), this);
  SaveButton = new QPushButton(QStringLiteral("&Save"), this);
  CloseButton = new QPushButton(QStringLiteral("&Close"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NewRowButton);
  buttons->addWidget(DeleteRowButton);
  buttons->addStretch();
  buttons->addWidget(SaveButton);
  buttons->addWidget(CloseButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  // The roll bar is a child outside the layout, so the top margin keeps its height free.
  layout->setContentsMargins(4, 4 + TRollBar::kBarHeight, 4, 4);
  layout->setSpacing(3);
  layout->addWidget(buttonStrip_);
  layout->addWidget(grdData, 1);
  layout->addLayout(buttons);
  // The width comes to 70 + 16 * 54 + 170 = 1104 pixels; the last 170 are what the stretched
  // market column and the margins share.
  resize(kDateWidth + 16 * kCountWidth + 170, 260);

  // The set-up buttons are in no layout, so each change of a column's width or of the scroll
  // position has to move them by hand.
  connect(grdData->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this] { PlaceSetupButtons(); });
  connect(grdData->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { PlaceSetupButtons(); });
  connect(grdData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column != 0) return;
    // The flag starts as false and is flipped before the sort, so the first click sorts ascending
    // and the next one descending.
    sortAscending_ = !sortAscending_;
    Editor.SortByColumn(0, sortAscending_);
    ShowTable();
  });
  connect(grdData, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    // A refill also moves the current cell, and passing that on would overwrite the editor's own
    // position; the row is -1 when the grid has no current cell.
    if (filling_ || row < 0) return;
    Editor.SelectCell(row, column);
    ColourCurrentRow();
  });
  connect(grdData, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_) return;
    // A value comes back only when the editor refuses the text; otherwise the edit is already in
    // the table.
    if (const auto refusal = Editor.EditCell(item->row(), item->column(), item->text().toStdString())) {
      // The cell shows what it still holds; the message says what it takes.
      filling_ = true;
      // setText emits itemChanged again, so without the flag the restored text would be taken for
      // a second edit.
      item->setText(QString::fromStdString(Editor.Table.Cell(item->row(), item->column())));
      filling_ = false;
      ShowMessageBox(*refusal);
      return;
    }
    // Only edits that the shown band depends on are applied: a cell of the chosen group, or the
    // market name of the current row.
    if (Editor.IsGroupCell(item->row(), item->column()) ||
        (item->row() == Editor.CurrentRow && item->column() == 0))
      Editor.Apply();
  });
  connect(NewRowButton, &QPushButton::clicked, this, [this] {
    Editor.NewRow();
    ShowTable();
    grdData->setFocus();
  });
  connect(DeleteRowButton, &QPushButton::clicked, this, [this] {
    if (Editor.DeleteRow()) ShowTable();
  });
  connect(SaveButton, &QPushButton::clicked, this, [this] {
    Editor.Save();
    ShowTable();
  });
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    // The editor may decline to close, and then the window stays up with its table as it was.
    if (Editor.Close()) hide();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    if (Editor.Cancel()) hide();
  });
  // Changes that do not start in this window, such as a marker move, reach the widgets through
  // this callback.
  Editor.OnChanged = [this] {
    ShowButtons();
    ColourCurrentRow();
  };
}

TTradeBnd::~TTradeBnd() {
  // The callback goes first, so that nothing Hide does can reach widgets that are being torn down.
  // Hide is called here because a derived hideEvent no longer runs once this destructor is done.
  Editor.OnChanged = nullptr;
  Editor.Hide();
}

// ---- ITimeBandWindow ----

void TTradeBnd::SetChartBox(ITimeBandPane* indicatorPane) {
  // The old pane's destroyed signal must not make the window forget the new pane. A pane that is
  // no QObject gives a null pointer here and is not watched.
  if (paneObject_) disconnect(paneObject_, nullptr, this, nullptr);
  Editor.SetChartBox(indicatorPane);
  // The pane may close while the window shows: then the window forgets the chart and hides.
  paneObject_ = dynamic_cast<QObject*>(indicatorPane);
  if (paneObject_) connect(paneObject_, &QObject::destroyed, this, [this] { Forget(); });
}

void TTradeBnd::SetSwings(TSwingsManager* swingsManager) { Editor.SetSwings(swingsManager); }

void TTradeBnd::SetChartWindow(ITimeBandChartWindow* window) {
  // Handled as the pane is: the former window is unhooked before the new one is watched.
  if (windowObject_) disconnect(windowObject_, nullptr, this, nullptr);
  Editor.SetChartWindow(window);
  windowObject_ = dynamic_cast<QObject*>(window);
  if (windowObject_) connect(windowObject_, &QObject::destroyed, this, [this] { Forget(); });
}

void TTradeBnd::SetBar(int markerBar) {
  Editor.SetBar(markerBar);
  ShowButtons();
  ColourCurrentRow();
}

void TTradeBnd::Show() {
  // Just above the pane, whose band stays in sight.
  if (QWidget* pane = dynamic_cast<QWidget*>(Editor.Pane()); pane && !isVisible()) {
    const QPoint top = pane->mapToGlobal(QPoint(0, 0));
    move(top.x(), std::max(0, top.y() - height() - 4));
  }
  show();
  raise();
  activateWindow();
}

void TTradeBnd::Forget() {
  // The editor drops its chart pointers at once, before the delayed hide below runs hideEvent and
  // with it Editor.Hide.
  Editor.ForgetChart();
  paneObject_ = nullptr;
  windowObject_ = nullptr;
  // The pane may be going with its whole chart window: the window hides (and the main window
  // leaves its floating-tool mode) once that is over.
  QTimer::singleShot(0, this, [this] { hide(); });
}

// ---- Showing and hiding ----

void TTradeBnd::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // sessionOpen_ pairs each BeginToolFormSession with one EndToolFormSession, even if show events
  // follow one another without a hide between them.
  if (host_ && !sessionOpen_) {
    host_->BeginToolFormSession();
    sessionOpen_ = true;
  }
  // The editor comes first, since ShowTable copies whatever table it holds at that moment.
  Editor.Show();
  ShowTable();
}

void TTradeBnd::hideEvent(QHideEvent* event) {
  Editor.Hide();
  if (host_ && sessionOpen_) {
    sessionOpen_ = false;
    host_->EndToolFormSession();
  }
  QWidget::hideEvent(event);
}

void TTradeBnd::closeEvent(QCloseEvent* event) {
  // Closed by the window system: as "&Close".
  if (!Editor.Close()) event->ignore();
  else QWidget::closeEvent(event);
}

void TTradeBnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceSetupButtons();
}

bool TTradeBnd::eventFilter(QObject* watched, QEvent* event) {
  // The down arrow on the last row appends a row, as the grid did (not while a cell's editor,
  // which has the focus then, hands the key on).
  if (watched == grdData && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down && QApplication::focusWidget() == grdData &&
        grdData->currentRow() == grdData->rowCount() - 1) {
      // The column is kept across the append: ShowTable places the current cell from the editor's
      // CurrentColumn, not from the grid's. It is -1 without a current cell, hence the lower bound
      // of 0.
      const int column = std::max(0, grdData->currentColumn());
      Editor.AppendRow();
      Editor.CurrentColumn = column;
      ShowTable();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- From the editor ----

void TTradeBnd::PlaceSetupButtons() {
  QHeaderView* header = grdData->horizontalHeader();
  // Header positions count from the grid's viewport and button positions from the strip, so this
  // offset converts one into the other.
  const int left = grdData->geometry().left() - buttonStrip_->geometry().left() + grdData->frameWidth();
  for (int i = 0; i < kBandSetups; ++i) {
    const int first = BandGroupStart(static_cast<TBandSetup>(i));
    // The position already allows for horizontal scrolling. Four columns of 54 pixels make w 216,
    // and the button takes 214 of them, starting one pixel in.
    const int x = header->sectionViewportPosition(first);
    int w = 0;
    for (int c = first; c < first + 4; ++c) w += header->sectionSize(c);
    SetupButtons[i]->setGeometry(left + x + 1, 0, w - 2, buttonStrip_->height());
  }
}

void TTradeBnd::ShowTable() {
  filling_ = true;
  const TTimeBandTable& table = Editor.Table;
  grdData->setRowCount(table.RowCount());
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < kTimeBandColumns; ++c) {
      QTableWidgetItem* item = grdData->item(r, c);
      // Items are made once and reused on later refills; only their text is replaced.
      if (!item) {
        item = new QTableWidgetItem;
        grdData->setItem(r, c, item);
      }
      item->setText(QString::fromStdString(table.Cell(r, c)));
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  // An empty table is left out because std::clamp needs an upper bound not below the lower one,
  // and here it would be -1.
  if (table.RowCount() > 0)
    grdData->setCurrentCell(std::clamp(Editor.CurrentRow, 0, table.RowCount() - 1),
                            std::clamp(Editor.CurrentColumn, 0, kTimeBandColumns - 1));
  filling_ = false;
  ColourCurrentRow();
  ShowButtons();
}

// Setting a background emits itemChanged too, hence the flag. It is false on return whatever it
// was before, so a caller that is still filling must finish first, as ShowTable does.
void TTradeBnd::ColourCurrentRow() {
  filling_ = true;
  for (int r = 0; r < grdData->rowCount(); ++r)
    for (int c = 2; c < kTimeBandColumns; ++c)
      if (QTableWidgetItem* item = grdData->item(r, c))
        item->setBackground(Editor.IsGroupCell(r, c) ? QBrush(kGroupColour) : QBrush());
  filling_ = false;
}

// setChecked does not emit clicked, so bringing the buttons up to date never runs ClickSetup.
void TTradeBnd::ShowButtons() {
  for (int i = 0; i < kBandSetups; ++i) {
    SetupButtons[i]->setEnabled(Editor.Enabled[i]);
    SetupButtons[i]->setChecked(Editor.Down && static_cast<int>(*Editor.Down) == i);
  }
  DeleteRowButton->setEnabled(Editor.Table.RowCount() > 0);
}

}  // namespace vx
