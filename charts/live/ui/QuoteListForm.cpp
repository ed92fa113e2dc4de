/*
 * Shows a TQuoteListModel in a table and turns clicks, typing and menu choices into calls on it.
 * The model reports back through Model.Changed, which redraws one row or the whole grid, so the
 * table's items are a copy and the model holds the data. Model row 0 is the headings, so grid row
 * r is model row r + 1 throughout. Mouse presses pass through eventFilter() first, which sets the
 * model's current row before the grid reacts.
 */
#include "charts/live/ui/QuoteListForm.h"

#include "core/ui/ModalDialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/live/ui/GetSymbolForm.h"
#include "platform/canvas/QtColors.h"

namespace vx {

namespace {

// The symbol cells: letters typed come out in upper case; Enter enters the symbol.
class TSymbolDelegate : public QStyledItemDelegate {
 public:
  TSymbolDelegate(TQuoteListModel& model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    // textEdited comes from the user's edits and not from setText(), so the handler does not call
    // itself. setText() moves the cursor to the end, hence the saved position, which stays valid
    // because each character is replaced by exactly one. Characters from 128 up are left for the
    // toUpper() in setModelData().
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
      const int at = edit->cursorPosition();
      QString upper = text;
      for (QChar& c : upper)
        if (c.unicode() < 128) c = QChar(TQuoteListModel::SymbolCellKey(char(c.unicode())));
      edit->setText(upper);
      edit->setCursorPosition(at);
    });
    return edit;
  }

  // Writes to the quote model and leaves the table's own item model alone; the grid gets its text
  // from the quote model in ShowRow(). The added 1 skips the heading row: an edit in the top grid
  // row is model row 1.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const std::string text =
        static_cast<QLineEdit*>(editor)->text().trimmed().toUpper().toStdString();
    const int row = index.row() + 1;
    model_.CurrentRow = row;
    model_.SetCell(row, 0, text);
    model_.SetSymbolAtRow(row, text);
  }

 private:
  TQuoteListModel& model_;
};

}  // namespace

TQuoteListForm::TQuoteListForm(IShellHost* host, QWidget* parent) : TVxMDIBaseForm(host, parent) {
  setWindowTitle(QStringLiteral("Quotes"));
  QuoteGrid = new QTableWidget(this);
  QuoteGrid->setColumnCount(kQuoteColumns);
  QuoteGrid->setShowGrid(true);
  QuoteGrid->verticalHeader()->hide();
  QuoteGrid->verticalHeader()->setDefaultSectionSize(16);
  QuoteGrid->horizontalHeader()->setSectionsMovable(true);
  QuoteGrid->horizontalHeader()->setSectionsClickable(true);
  QuoteGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  QuoteGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
  QuoteGrid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
  QuoteGrid->setItemDelegateForColumn(0, new TSymbolDelegate(Model, this));
  // Mouse events of a scrolling view arrive at its viewport, so the filters are set there and not
  // on the table or the header.
  QuoteGrid->viewport()->installEventFilter(this);
  QuoteGrid->horizontalHeader()->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(QuoteGrid);
  resize(520, 360);

  connect(QuoteGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    // While ShowAll() changes the number of rows the grid may move its current cell by itself;
    // without the test that would overwrite the model's current row. A row of -1 means that no
    // cell is current.
    if (showing_ || row < 0) return;
    Model.CurrentRow = row + 1;
    Model.CurrentColumn = column;
  });
  connect(QuoteGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == 0) Model.SymbolCellClicked(row + 1);
  });
  // A column dragged to another place: the model moves the column, the grid shows it.
  connect(QuoteGrid->horizontalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int from, int to) {
            // The header's own move is undone and the model's column moved instead, so a column's
            // place on the screen stays equal to its number in the model. For a drag from 2 to 5,
            // moveSection(5, 2) puts the header back and MoveColumn(2, 5) moves the contents.
            // Without the blocker the move back would arrive here as another drag.
            QHeaderView* header = QuoteGrid->horizontalHeader();
            const QSignalBlocker block(header);
            header->moveSection(to, from);
            Model.MoveColumn(from, to);
          });
  connect(QuoteGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (!Model.CanSort(column)) return;
    // A click on the column sorted last turns the order round; another column starts ascending.
    // After a sort on column 1, clicks on 3, 3 and 5 sort ascending, descending, ascending.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    Model.Sort(column, sortAscending_);
  });

  // A negative row stands for the whole grid, headings included.
  Model.Changed = [this](int row) { row < 0 ? ShowAll() : ShowRow(row); };
  // The symbol is written only when the dialog is accepted; on false the caller's string is as it
  // was.
  AskSymbol = [this](std::string& symbol) {
    TGetSymbolForm form(this);
    if (ExecModal(form) != QDialog::Accepted) return false;
    symbol = form.GetSymbol();
    return true;
  };
  // popup() returns at once, so code after a PopupAt() call runs before the user has chosen
  // anything.
  PopupAt = [](QMenu* menu, const QPoint& at) { menu->popup(at); };
  BuildMenus();
  ShowAll();
}

// Changed holds this form's pointer; dropping it keeps the model from calling into a form whose
// parts are being destroyed.
TQuoteListForm::~TQuoteListForm() { Model.Changed = nullptr; }

void TQuoteListForm::BuildMenus() {
  PopupMenu1 = new QMenu(this);
  AddSymbolAction = PopupMenu1->addAction(QStringLiteral("Add Symbol..."));
  InsertRowAction = PopupMenu1->addAction(QStringLiteral("Insert Symbol Above"));
  DeleteSymbolAction = PopupMenu1->addAction(QStringLiteral("Delete Symbol"));
  PopupMenu1->addSeparator();
  ChangeColumnAction = PopupMenu1->addAction(QStringLiteral("Change Column"));
  InsertColumnAction = PopupMenu1->addAction(QStringLiteral("Add Column"));
  PopupMenu1->addSeparator();
  DeleteColumnAction = PopupMenu1->addAction(QStringLiteral("Delete Column"));
  PopupMenu1->addSeparator();
  HelpItem = PopupMenu1->addAction(QStringLiteral("Help"));
  // Kept from the menu's design, hidden and without a command.
  for (const char* hidden : {"Save", "Save As...", "Open...", "Save Column Headings as Default"})
    PopupMenu1->addAction(QString::fromLatin1(hidden))->setVisible(false);
  PopupMenu1->addSeparator()->setVisible(false);
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

  connect(AddSymbolAction, &QAction::triggered, this, [this] { AddSymbolCommand(); });
  connect(InsertRowAction, &QAction::triggered, this, [this] { Model.InsertRowAbove(); });
  connect(DeleteSymbolAction, &QAction::triggered, this, [this] { Model.DeleteSymbol(); });
  connect(ChangeColumnAction, &QAction::triggered, this, [this] { ColumnMenuCommand(false); });
  connect(InsertColumnAction, &QAction::triggered, this, [this] { ColumnMenuCommand(true); });
  connect(DeleteColumnAction, &QAction::triggered, this,
          [this] { Model.DeleteColumn(Model.CurrentColumn); });
  connect(HelpItem, &QAction::triggered, this, [this] {
    if (ShowHelp) ShowHelp(HelpContext);
  });

  PopupMenu2 = new QMenu(this);
  QMenu* info = PopupMenu2->addMenu(QStringLiteral("Info "));
  QMenu* value = PopupMenu2->addMenu(QStringLiteral("Value"));
  for (const TQuoteColumnItem& item : QuoteColumnMenu()) {
    // The space at the end of "Info " is part of the comparison; an item with any other menu text
    // lands under "Value".
    QMenu* menu = std::string(item.Menu) == "Info " ? info : value;
    QAction* a = menu->addAction(QString::fromLatin1(item.Caption));
    a->setData(item.Code);
    a->setVisible(item.Visible);
    // Copied into the lambda, which runs long after this loop's item has gone out of scope.
    const std::string caption = item.Caption;
    const int code = item.Code;
    connect(a, &QAction::triggered, this,
            [this, caption, code] { Model.ChooseColumn(caption, code); });
  }
}

// The host is kept twice, for the model's calls and for FormActivate(), which does without it when
// it is null.
void TQuoteListForm::SetQuoteRecords(TQuoteRecordList* records, IQuoteListHost* listHost) {
  Model.Records = records;
  Model.Host = listHost;
  listHost_ = listHost;
}

void TQuoteListForm::Setup() { Model.Setup(); }

// Captions as well as enabling come from the model, so its current row and column must be set
// before this runs.
void TQuoteListForm::UpdateActions() {
  const auto apply = [](QAction* action, const TQuoteAction& state) {
    action->setEnabled(state.Enabled);
    action->setText(QString::fromStdString(state.Caption));
  };
  apply(DeleteSymbolAction, Model.DeleteSymbolAction());
  apply(InsertRowAction, Model.InsertRowAction());
  apply(InsertColumnAction, Model.InsertColumnAction());
  apply(ChangeColumnAction, Model.ChangeColumnAction());
  apply(DeleteColumnAction, Model.DeleteColumnAction());
}

void TQuoteListForm::AddSymbolCommand() {
  std::string symbol;
  if (AskSymbol && AskSymbol(symbol)) Model.AddSymbol(symbol);
  // Runs after a cancelled dialog too, and puts the grid's current cell in the symbol column of
  // the model's current row.
  QuoteGrid->setCurrentCell(Model.CurrentRow - 1, 0);
}

void TQuoteListForm::ColumnMenuCommand(bool addMode) {
  // Both commands open the same menu, and ChooseColumn() runs only once an item is picked, so the
  // choice between adding and changing has to wait in the model.
  Model.AddMode = addMode;
  PopupAt(PopupMenu2, QCursor::pos());
}

void TQuoteListForm::ShowRow(int row) {
  // Row 0, the headings, and rows the grid does not have are ignored; headings are drawn by
  // ShowAll() alone.
  if (row < 1 || row > QuoteGrid->rowCount()) return;
  showing_ = true;
  for (int c = 0; c < kQuoteColumns; ++c) {
    QTableWidgetItem* item = QuoteGrid->item(row - 1, c);
    // Cells of a new grid row have no item until one is set; the table then owns it, and later
    // calls reuse it.
    if (!item) {
      item = new QTableWidgetItem;
      QuoteGrid->setItem(row - 1, c, item);
    }
    item->setText(QString::fromStdString(Model.Cell(row, c)));
    item->setBackground(QColorOfColor(Model.CellColor(row, c)));
    item->setTextAlignment(Qt::AlignVCenter |
                           (Model.RightAligned(c) ? Qt::AlignRight : Qt::AlignLeft));
    // The flags are rebuilt on each call, so a cell that stops being editable loses its editor at
    // the next redraw.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Model.CellEditable(row, c)) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
  }
  showing_ = false;
}

void TQuoteListForm::ShowAll() {
  showing_ = true;
  // One less than the model's count, for the heading row: 11 model rows make 10 grid rows.
  QuoteGrid->setRowCount(Model.RowCount() - 1);
  QStringList headers;
  for (int c = 0; c < kQuoteColumns; ++c) headers << QString::fromStdString(Model.Cell(0, c));
  QuoteGrid->setHorizontalHeaderLabels(headers);
  // Cleared before the loop because ShowRow() sets and clears the same flag, so it could not stay
  // set across these calls.
  showing_ = false;
  for (int row = 1; row < Model.RowCount(); ++row) ShowRow(row);
}

void TQuoteListForm::showEvent(QShowEvent* event) {
  TVxMDIBaseForm::showEvent(event);
  // The window's first show; a window shown again (restored from an icon, its workspace shown
  // again) keeps the user's columns.
  if (!placed_) {
    placed_ = true;
    RestorePlacement(PlacementSection);
    Model.ShowDefaults();
  }
  UpdateCaption();
}

void TQuoteListForm::FormActivate() {
  TVxMDIBaseForm::FormActivate();
  if (listHost_) {
    listHost_->ClearActiveChartBox();
    listHost_->UpdateMainCommands();
  }
}

void TQuoteListForm::FormClose() {
  Model.Close();
  SavePlacement(PlacementSection);
  TVxMDIBaseForm::FormClose();
}

bool TQuoteListForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  // The second press of a double click has an event type of its own and leaves here, so it does
  // not count as another LeftButtonDown().
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease)
    return TVxMDIBaseForm::eventFilter(watched, event);
  auto* e = static_cast<QMouseEvent*>(event);
  const QPoint at = e->position().toPoint();
  if (watched == QuoteGrid->horizontalHeader()->viewport()) {
    if (t == QEvent::MouseButtonPress && e->button() == Qt::RightButton) {
      // Row 0 tells the model that the click was on a heading. The press is then swallowed, so the
      // header does not act on it.
      Model.RightButtonDown(0, QuoteGrid->horizontalHeader()->logicalIndexAt(at));
      UpdateActions();
      PopupAt(PopupMenu1, e->globalPosition().toPoint());
      return true;
    }
    return false;
  }
  if (watched != QuoteGrid->viewport()) return false;
  // rowAt() gives -1 below the last row, which makes row 0 here. As 0 means the headings to the
  // model, the right-button branch passes -1 instead.
  const int row = QuoteGrid->rowAt(at.y()) + 1;
  const int column = QuoteGrid->columnAt(at.x());
  if (e->button() == Qt::RightButton && t == QEvent::MouseButtonPress) {
    Model.RightButtonDown(row >= 1 ? row : -1, column);
    if (row >= 1 && column >= 0) QuoteGrid->setCurrentCell(row - 1, column);
    UpdateActions();
    PopupAt(PopupMenu1, e->globalPosition().toPoint());
    return true;
  }
  if (e->button() == Qt::LeftButton) {
    if (t == QEvent::MouseButtonPress) {
      // A press below the rows leaves the current row as it was. The event goes on to the grid
      // afterwards, which selects and edits as usual.
      if (row >= 1) Model.CurrentRow = row;
      Model.LeftButtonDown();
    } else {
      // The row under the pointer at release counts: pressed on row 2 and let go on row 5,
      // LeftButtonUp() finds CurrentRow at 5.
      if (row >= 1) Model.CurrentRow = row;
      Model.LeftButtonUp();
    }
  }
  return false;
}

}  // namespace vx
