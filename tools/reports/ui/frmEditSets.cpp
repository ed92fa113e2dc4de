/*
 * Lets the user view and change sets in a table of text cells, one tab for each kind. Editor owns
 * the rows, the current kind and the unsaved flag; the table widget is only a picture of them.
 * Loading, saving and changing tabs follow one path: ReadGrid copies the cells into Editor.Grid,
 * Editor acts on them, and ShowGrid builds the table again from the result. Leaving that first
 * copy out would lose what was typed since the last one. filling_ is up while the code itself
 * changes widgets, so that the signal handlers take only the user's changes for edits.
 */
#include "tools/reports/ui/frmEditSets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/GridPrint.h"
#include "core/ui/HelpService.h"
#include "core/ui/Printing.h"

namespace vx {

namespace {
// Column 1 red and column 2 navy, both on light yellow.
const QColor kDataBack(255, 255, 232);
}  // namespace

TfrmEditSets::TfrmEditSets(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmEditSets"));
  setWindowTitle(QStringLiteral("Create and Edit Sets"));
  OvcNotebook1 = new QTabBar(this);
  // A tab's index is used as the kind's number, both in SelectKind(page) and in
  // setCurrentIndex(Editor.Kind()), so the table must list the kinds in the order of their
  // numbers.
  for (const TSetKindInfo& k : SetKindTable()) OvcNotebook1->addTab(QString::fromLatin1(k.Caption));
  Grid = new QTableWidget(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(20);
  lblSetName = new QLabel(this);
  lblSetName->setObjectName(QStringLiteral("lblSetName"));
  auto* hint = new QLabel(
      QStringLiteral("Distributions: use integers 0 to 4      Weights: use integers  0 to 3"), this);
  UseInternalRatiosCheckBox = new QCheckBox(QStringLiteral("* Show As Internal Ratios"), this);
  lblInternalHint =
      new QLabel(QStringLiteral("If checked, rows 13 to 18\nwill be used for internal ratios"), this);
  SetsFileListBox = new QListWidget(this);
  SetsFileListBox->setObjectName(QStringLiteral("SetsFileListBox"));
  SetsFileListBox->setMaximumWidth(170);
  cmdLoadSet = new QPushButton(QStringLiteral("&Load Set"), this);
  cmdSave = new QPushButton(QStringLiteral("&Save"), this);
  cmdSaveAs = new QPushButton(QStringLiteral("Save &As"), this);
  cmdDelete = new QPushButton(QStringLiteral("&Delete Set"), this);
  cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdHelp = MakeHelpButton(this, kHelpContext);

  SaveAsRow = new QWidget(this);
  auto* saveAs = new QHBoxLayout(SaveAsRow);
  saveAs->setContentsMargins(0, 0, 0, 0);
  SaveAsEdit = new QLineEdit(SaveAsRow);
  SaveAsEdit->setObjectName(QStringLiteral("SaveAsEdit"));
  lblExtension = new QLabel(SaveAsRow);
  DoSaveButton = new QPushButton(QStringLiteral("&Save"), SaveAsRow);
  DoCancelButton = new QPushButton(QStringLiteral("&Cancel"), SaveAsRow);
  saveAs->addWidget(new QLabel(QStringLiteral("Save as:"), SaveAsRow));
  saveAs->addWidget(SaveAsEdit, 1);
  saveAs->addWidget(lblExtension);
  saveAs->addWidget(DoSaveButton);
  saveAs->addWidget(DoCancelButton);

  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel(QStringLiteral("Current set:"), this));
  current->addWidget(lblSetName, 1);
  current->addWidget(UseInternalRatiosCheckBox);
  auto* side = new QVBoxLayout;
  side->addWidget(SetsFileListBox, 1);
  for (QPushButton* b : {cmdLoadSet, cmdSave, cmdSaveAs, cmdDelete, cmdPrint, cmdClose, cmdHelp})
    side->addWidget(b);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(current);
  left->addWidget(Grid, 1);
  left->addWidget(hint);
  left->addWidget(lblInternalHint);
  left->addWidget(SaveAsRow);
  body->addLayout(left, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(OvcNotebook1);
  layout->addLayout(body, 1);
  resize(900, 560);

  // The cells are read while Editor still stands on the old kind; after SelectKind they would land
  // in the rows of the new one.
  connect(OvcNotebook1, &QTabBar::currentChanged, this, [this](int page) {
    if (filling_) return;
    ReadGrid();
    // The tab bar has already moved when this runs, so a refused change must move it back.
    // filling_ keeps that move from entering this handler a second time.
    if (!Editor.SelectKind(page)) {
      filling_ = true;
      OvcNotebook1->setCurrentIndex(Editor.Kind());
      filling_ = false;
    }
    ShowKind();
  });
  connect(Grid, &QTableWidget::itemChanged, this, [this] {
    // Filling the table from code raises the same signal as typing does; without the test a
    // freshly loaded set would count as changed.
    if (!filling_) Editor.Modified = true;
  });
  connect(UseInternalRatiosCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    Editor.UseInternal = on;
    Editor.Modified = true;
  });
  // Shared by the button and the double click. With no line chosen it does nothing, and the grid
  // is shown again whatever LoadListed did, so the table keeps to Editor.Grid.
  auto load = [this] {
    if (!SetsFileListBox->currentItem()) return;
    ReadGrid();
    Editor.LoadListed(SetsFileListBox->currentItem()->text().toStdString());
    ShowGrid();
  };
  connect(cmdLoadSet, &QPushButton::clicked, this, load);
  connect(SetsFileListBox, &QListWidget::itemDoubleClicked, this, load);
  connect(cmdSave, &QPushButton::clicked, this, [this] {
    ReadGrid();
    // A save that does not go through opens the row that asks for a name, and DoSaveButton carries
    // on from there.
    if (!Editor.Save()) ShowSaveAsRow(true);
    ShowGrid();
  });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] { ShowSaveAsRow(true); });
  connect(DoCancelButton, &QPushButton::clicked, this, [this] { ShowSaveAsRow(false); });
  connect(DoSaveButton, &QPushButton::clicked, this, [this] {
    ReadGrid();
    // On failure the row stays open with the typed name. When Editor names a bad cell, the cursor
    // goes to it; its row and column count as the table's do, with the captions as row 0.
    if (!Editor.SaveAs(SaveAsEdit->text().trimmed().toStdString())) {
      if (Editor.BadCell) Grid->setCurrentCell(Editor.BadCell->Row, Editor.BadCell->Column);
      return;
    }
    ShowSaveAsRow(false);
    ShowList();
    lblSetName->setText(QString::fromStdString(Editor.SetName()));
  });
  connect(cmdDelete, &QPushButton::clicked, this, [this] {
    if (!SetsFileListBox->currentItem()) return;
    Editor.Delete(SetsFileListBox->currentItem()->text().toStdString());
    ShowList();
  });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintGrid(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

  // The tab and the check box take Editor's remembered state without their handlers running, which
  // is why ShowKind is called by hand below.
  filling_ = true;
  OvcNotebook1->setCurrentIndex(Editor.Kind());
  UseInternalRatiosCheckBox->setChecked(Editor.UseInternal);
  filling_ = false;
  ShowSaveAsRow(false);
  ShowKind();
}

// Brings the window in line with Editor's kind after a tab change or at the start. The internal
// ratio box and its hint are shown for CT2 alone.
void TfrmEditSets::ShowKind() {
  const bool ct2 = Editor.Kind() == skCT2;
  UseInternalRatiosCheckBox->setVisible(ct2);
  lblInternalHint->setVisible(ct2);
  lblExtension->setText(QStringLiteral(".") +
                        QString::fromLatin1(SetKindInfo(Editor.Kind()).Extension));
  ShowList();
  ShowGrid();
}

void TfrmEditSets::ShowList() {
  SetsFileListBox->clear();
  for (const std::string& n : Editor.Files()) SetsFileListBox->addItem(QString::fromStdString(n));
}

// Builds the table anew from Editor.Grid. The longest row sets the column count and shorter rows
// are filled up with empty cells: rows of 3 and 5 cells give 5 columns, the last two of the first
// row blank.
void TfrmEditSets::ShowGrid() {
  filling_ = true;
  const TGridRows& g = Editor.Grid;
  size_t columns = 0;
  for (const TGridRow& r : g) columns = std::max(columns, r.size());
  Grid->clear();
  Grid->setRowCount(static_cast<int>(g.size()));
  Grid->setColumnCount(static_cast<int>(columns));
  for (size_t r = 0; r < g.size(); ++r)
    for (size_t c = 0; c < columns; ++c) {
      auto* item = new QTableWidgetItem(c < g[r].size() ? QString::fromStdString(g[r][c]) : QString());
      item->setTextAlignment(Qt::AlignCenter);
      if (r > 0 && (c == 1 || c == 2)) {
        item->setBackground(kDataBack);
        item->setForeground(c == 1 ? QColor(255, 0, 0) : QColor(0, 0, 128));
      }
      // The caption row and the row labels are the set's own.
      if (r == 0 || c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      Grid->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  const int kind = Editor.Kind();
  for (int c = 0; c < static_cast<int>(columns); ++c) {
    int w = 56;
    if (kind == skBLR) w = 50;
    // Column 1 of these two kinds is wider than the rest, 38 against 29; BLR has 50 throughout and
    // the other kinds 56.
    if (kind == skBLC || kind == skBLT) w = c == 1 ? 38 : 29;
    Grid->setColumnWidth(c, w);
  }
  lblSetName->setText(QString::fromStdString(Editor.SetName()));
  filling_ = false;
}

// Copies the cells back into Editor.Grid, as far as both have rows. A row shorter than the table
// grows to its full width, so a row of 3 under 5 columns comes back as 5 cells with two empty
// ones. It leaves Modified alone.
void TfrmEditSets::ReadGrid() {
  TGridRows& g = Editor.Grid;
  for (int r = 0; r < Grid->rowCount() && r < static_cast<int>(g.size()); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) {
      TGridRow& row = g[static_cast<size_t>(r)];
      if (static_cast<size_t>(c) >= row.size()) row.resize(static_cast<size_t>(c) + 1);
      const QTableWidgetItem* item = Grid->item(r, c);
      // A cell without an item counts as empty text.
      row[static_cast<size_t>(c)] = item ? item->text().toStdString() : std::string();
    }
}

// While the row is open the tabs and the other set commands are off, so the extension shown beside
// the name still belongs to the current kind.
void TfrmEditSets::ShowSaveAsRow(bool on) {
  SaveAsRow->setVisible(on);
  for (QWidget* w : {static_cast<QWidget*>(cmdLoadSet), static_cast<QWidget*>(cmdSave),
                     static_cast<QWidget*>(cmdSaveAs), static_cast<QWidget*>(cmdDelete),
                     static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(OvcNotebook1)})
    w->setEnabled(!on);
  if (on) {
    // The current name is proposed only when the set has a file; otherwise the field starts empty.
    SaveAsEdit->setText(Editor.CurrentFile().empty() ? QString()
                                                     : QString::fromStdString(Editor.SetName()));
    SaveAsEdit->setFocus();
  }
}

void TfrmEditSets::PrintGrid() {
  QPrinter& printer = ProgramPrinter();
  if (!RunPrintDialog(printer)) return;
  ReadGrid();
  TGridPrintJob job;
  job.Title = Editor.SetName();
  job.Rows = Editor.Grid;
  job.Borders = true;
  // Row 0 decides how many columns are aligned; the test keeps an empty grid from being indexed.
  job.Alignments.assign(job.Rows.empty() ? 0 : job.Rows[0].size(), TCellAlign::Centre);
  PrintGridOn(printer, job);
}

// Closing in any way asks first when the set is not saved (the window stays on Cancel).
void TfrmEditSets::reject() {
  // The cells go to Editor before it judges whether anything would be lost. Skipping
  // QDialog::reject leaves the dialog open; the Close button and the title bar get here too, since
  // QDialog's close event calls reject.
  ReadGrid();
  if (Editor.ConfirmLeave()) QDialog::reject();
}

}  // namespace vx
