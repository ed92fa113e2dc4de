/*
 * Builds the portfolio manager window and carries out its commands. The buttons and menu entries
 * lead to the same few methods, and the portfolio list object holds the current row that editing,
 * deleting and scanning work on. A row chosen in the grid is passed to that list by a signal; in
 * the other direction the grid is refilled from the list with signals blocked, so the two do not
 * feed back into each other. Editing and deleting both end in a fresh read of the table, whatever
 * their outcome.
 */
#include "portfolio/ui/frmVxfolio.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "platform/table/TableLock.h"
#include "portfolio/ui/frmASCII.h"
#include "portfolio/ui/frmPortEdit.h"
#include "portfolio/ui/frmSetStudies.h"

namespace vx {

namespace {

constexpr int kHelpContext = 2005;

// The hint must not be null, since its first character is read; an empty one leaves the button
// without a tooltip.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (*hint) b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfrmVxfolio::TfrmVxfolio(const TServices& Services, bool ScanMode, QWidget* Parent)
    : QMainWindow(Parent), services_(Services), scanMode_(ScanMode), notes_(this) {
  setObjectName("frmVxfolio");
  setWindowTitle("Portfolio Manager");
  auto* central = new QWidget(this);
  setCentralWidget(central);

  lblSelect = new QLabel(" &Select a Portfolio:", central);
  grdPortfolios = new QTableWidget(0, 1, central);
  grdPortfolios->setObjectName("grdPortfolios");
  grdPortfolios->setHorizontalHeaderLabels({"Name"});
  grdPortfolios->verticalHeader()->hide();
  grdPortfolios->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPortfolios->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPortfolios->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPortfolios->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The one column fills the grid beside its scroll bar.
  grdPortfolios->horizontalHeader()->setStretchLastSection(true);
  lblSelect->setBuddy(grdPortfolios);

  cmdNew = Button(central, "cmdNew", "&New...", "Make a new portfolio");
  cmdEdit = Button(central, "cmdEdit", "&Edit...", "Edit the selected portfolio");
  cmdDelete = Button(central, "cmdDelete", "&Delete...", "Delete the selected portfolio");
  cmdAscii = Button(central, "cmdAscii", "&ASCII Setup...", "Setup your ASCII files");
  cmdScanner = Button(central, "cmdScanner", "&Scanner", "Scan selected portfolio for setup hits");
  cmdHelp = Button(central, "cmdHelp", "Help", "");
  cmdClose = Button(central, "cmdClose", "Close", "");

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {cmdNew, cmdEdit, cmdDelete, cmdAscii, cmdScanner}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdClose);
  auto* left = new QVBoxLayout;
  left->addWidget(lblSelect);
  left->addWidget(grdPortfolios);
  auto* layout = new QHBoxLayout(central);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(cmdNew, &QPushButton::clicked, this, [this] { EditPortfolio(true); });
  connect(cmdEdit, &QPushButton::clicked, this, [this] { EditPortfolio(false); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { DeletePortfolio(); });
  connect(cmdAscii, &QPushButton::clicked, this, [this] { ShowAsciiSetup(); });
  connect(cmdScanner, &QPushButton::clicked, this, [this] { ShowScanner(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  // Only the new row is taken from the signal. This is how a user's choice reaches the list, so
  // the commands need not look at the grid.
  connect(grdPortfolios, &QTableWidget::currentCellChanged, this,
          [this](int row) { list_.SetCurrent(row); });
  BuildMenus();
  resize(420, 320);
  // Comes last because it fills the grid and may open a message box, so the widgets must already
  // exist.
  ReloadPortfolios();
}

void TfrmVxfolio::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("E&xit", this, &QWidget::close);
  QMenu* tools = menuBar()->addMenu("&Tools");
  tools->addAction("&Ascii Setup...", this, [this] { ShowAsciiSetup(); });
  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("&Contents", this, [] { ShowHelpContext(kHelpContext); });
}

// An empty string from the list means success. The grid is filled before the message shows, so it
// already matches the list while the box is open.
void TfrmVxfolio::ReloadPortfolios() {
  const std::string error = list_.Reload();
  FillGrid();
  if (!error.empty()) ShowMessageBox(error);
}

// Without the blocker, shrinking the row count could move the current cell and overwrite the
// list's current row before SelectRow reads it. For example, going from two rows to one with row 1
// current would report another row.
void TfrmVxfolio::FillGrid() {
  const QSignalBlocker block(grdPortfolios);
  grdPortfolios->setRowCount(int(list_.Rows().size()));
  for (int i = 0; i < int(list_.Rows().size()); ++i)
    grdPortfolios->setItem(
        i, 0, new QTableWidgetItem(QString::fromStdString(list_.Rows()[std::size_t(i)].Name)));
  SelectRow(list_.Current());
}

// A negative row, meaning no selection, leaves the grid alone. When called from FillGrid the
// blockers nest: this one restores the blocked state it found.
void TfrmVxfolio::SelectRow(int Row) {
  const QSignalBlocker block(grdPortfolios);
  if (Row >= 0) grdPortfolios->setCurrentCell(Row, 0);
}

// Number 0 opens the editor on a new portfolio. Exceptions from building the editor as well as
// from running it end in a message box.
void TfrmVxfolio::EditPortfolio(bool IsNew) {
  const int32_t number = IsNew ? 0 : list_.CurrentNo();
  try {
    TfrmPortEdit editor(number, this);
    ExecModal(editor);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  ReloadPortfolios();
}

void TfrmVxfolio::DeletePortfolio() {
  try {
    // The temporary works on the list's current portfolio and shows its busy notes through the
    // window's own notes object.
    TVXPortfolio(list_).DeleteWithConfirmation(&notes_);
  } catch (const TableWaitGivenUp&) {
    // Given up while another program held the tables: nothing was deleted.
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  ReloadPortfolios();
}

void TfrmVxfolio::ShowAsciiSetup() {
  TfrmASCII dialog(this);
  ExecModal(dialog);
}

void TfrmVxfolio::ShowScanner() {
  // The dialog holds references to the services and this list, so it scans the portfolio selected
  // here.
  TfrmSetStudies dialog(services_, list_, this);
  ExecModal(dialog);
}

void TfrmVxfolio::RunScanMode() {
  if (!scanMode_ || scanned_) return;
  // Set before the modal dialog opens, so a second call returns at once, even one made while the
  // scanner is still showing.
  scanned_ = true;
  hide();
  ShowScanner();
  close();
}

}  // namespace vx
