/*
 * Runs the dialog that edits one portfolio's charts. Each user action is handed to model_, and the
 * Show methods then refill the widgets from what the model holds, so the widgets carry no state of
 * their own that a save depends on. Selections travel to the model as row numbers, which is why
 * the lists must be refilled in the model's order after a change. Build creates and connects the
 * widgets and has to run before the first Show call. Saving, closing and the enabled state of the
 * buttons are also decided by the model.
 */
#include "portfolio/ui/frmPortEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/frmNewName.h"
#include "platform/table/TableLock.h"
#include "portfolio/DataSources.h"

namespace vx {

namespace {

constexpr int kFailureHelpContext = 2006;

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // In a QDialog, Enter would otherwise press an auto-default button, so confirming a path in
  // txtPath would trigger a button as well.
  b->setAutoDefault(false);
  return b;
}

// The result is in ascending order and counts from 0: with the first and third rows selected it is
// {0, 2}. The model takes these numbers as positions, so they must be read before the list is
// refilled.
std::vector<int> SelectedRows(QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// Refills a list and selects one row. A select of -1 selects nothing, and a row past the end is
// ignored: with 3 captions, 2 selects the last one and 3 does nothing. Callers can therefore pass
// on a row number without checking it against the new length.
void FillList(QListWidget* list, const std::vector<TChartRec>& charts, int select) {
  const QSignalBlocker block(list);
  list->clear();
  for (const std::string& caption : ChartCaptions(charts))
    list->addItem(QString::fromStdString(caption));
  if (select >= 0 && select < list->count()) {
    list->setCurrentRow(select);
    // SelectedRows looks at the selection and not at the current row, so the row is selected
    // explicitly as well.
    list->item(select)->setSelected(true);
  }
}

// The busy cursor while the library lists a folder or a chart list.
struct TWaitCursor {
  // Qt keeps override cursors on a stack, so each push needs its own pop. Leaving the pop to the
  // destructor keeps the two paired even when a model call throws.
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// model_ receives the address of notes_, so notes_ must stay declared ahead of model_ in the
// class. The model is complete before Build runs, because Build already reads the data source
// index and the configuration panels from it.
TfrmPortEdit::TfrmPortEdit(int32_t PortfolioNo, QWidget* Parent)
    : QDialog(Parent), notes_(this), model_(PortfolioNo, &notes_) {
  setObjectName("frmPortEdit");
  Build();
  setWindowTitle(QString::fromStdString(model_.Caption));
  ShowFolder();
  ShowListed();
  ShowAvailable();
}

void TfrmPortEdit::Build() {
  resize(760, 520);
  auto* typeBox = new QGroupBox("1. Data &Type:", this);
  cboDataType = new QComboBox(typeBox);
  cboDataType->setObjectName("cboDataType");
  // The items follow the order of DataSources(), so a combo index can be used as the model's
  // DataSourceIndex and the other way round.
  for (const TDataSourceRec& s : DataSources()) cboDataType->addItem(s.Name);
  cboDataType->setMaxVisibleItems(kDataSourceCount);
  // Set before the signal is connected further down, so opening the dialog doesn't count as the
  // user choosing a data source.
  cboDataType->setCurrentIndex(model_.DataSourceIndex);
  (new QVBoxLayout(typeBox))->addWidget(cboDataType);

  lblDrive = new QLabel("2. Drive", this);
  txtPath = new QLineEdit(this);
  txtPath->setObjectName("txtPath");
  lblFolder = new QLabel("3. &Folder", this);
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath("/");
  dlbCharts = new QTreeView(this);
  dlbCharts->setObjectName("dlbCharts");
  dlbCharts->setModel(folders_);
  // The file system model also has size, type and date columns; only the name in column 0 stays
  // visible.
  for (int c = 1; c < folders_->columnCount(); ++c) dlbCharts->hideColumn(c);
  dlbCharts->header()->hide();
  lblFolder->setBuddy(dlbCharts);
  lstTC2000 = new QListWidget(this);
  lstTC2000->setObjectName("lstTC2000");
  // Without mouse tracking itemEntered comes only while a button is held down, and the tool tip
  // set from it would not follow the pointer.
  lstTC2000->setMouseTracking(true);
  lstTC2000->hide();

  auto* configBox = new QGroupBox("Load / Save Data Type and Path", this);
  auto* configLayout = new QGridLayout(configBox);
  rbLoad = new QRadioButton("Load", configBox);
  rbSave = new QRadioButton("Save", configBox);
  rbLoad->setChecked(true);
  configLayout->addWidget(rbLoad, 0, 0);
  configLayout->addWidget(rbSave, 0, 1);
  // The arrays count from 0 while captions, object names and cmdConfigClick count from 1: n = 1
  // gives "cmdConfig2" and the call cmdConfigClick(2).
  for (int n = 0; n < 3; ++n) {
    cmdConfig[n] = Button(configBox, ("cmdConfig" + std::to_string(n + 1)).c_str(),
                          std::to_string(n + 1).c_str());
    cmdConfig[n]->setFixedWidth(28);
    pnlConfig[n] = new QLabel(QString::fromStdString(model_.ConfigPanels[n]), configBox);
    pnlConfig[n]->setFrameShape(QFrame::Panel);
    pnlConfig[n]->setFrameShadow(QFrame::Sunken);
    configLayout->addWidget(cmdConfig[n], n + 1, 0);
    configLayout->addWidget(pnlConfig[n], n + 1, 1);
    connect(cmdConfig[n], &QPushButton::clicked, this, [this, n] { cmdConfigClick(n + 1); });
  }

  auto* left = new QVBoxLayout;
  left->addWidget(typeBox);
  left->addWidget(lblDrive);
  left->addWidget(txtPath);
  left->addWidget(lblFolder);
  // The tree and the TC2000 list occupy the same part of the column; ShowFolder shows one and
  // hides the other.
  left->addWidget(dlbCharts, 1);
  left->addWidget(lstTC2000, 1);
  left->addWidget(configBox);

  lblAvailable = new QLabel(this);
  lstAvailableCharts = new QListWidget(this);
  lstAvailableCharts->setObjectName("lstAvailableCharts");
  lstAvailableCharts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lblAvailable->setBuddy(lstAvailableCharts);
  cmdAdd = Button(this, "cmdAdd", "A&dd");
  cmdAddAll = Button(this, "cmdAddAll", "Add Al&l");
  lblPortfolio = new QLabel(this);
  lstPortfolioCharts = new QListWidget(this);
  lstPortfolioCharts->setObjectName("lstPortfolioCharts");
  lstPortfolioCharts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lblPortfolio->setBuddy(lstPortfolioCharts);
  cmdRemove = Button(this, "cmdRemove", "&Remove");
  cmdRemoveAll = Button(this, "cmdRemoveAll", "Re&move All");
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(cmdAdd);
  addRow->addWidget(cmdAddAll);
  addRow->addStretch();
  auto* removeRow = new QHBoxLayout;
  removeRow->addWidget(cmdRemove);
  removeRow->addWidget(cmdRemoveAll);
  removeRow->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(lblAvailable);
  right->addWidget(lstAvailableCharts, 1);
  right->addLayout(addRow);
  right->addWidget(lblPortfolio);
  right->addWidget(lstPortfolioCharts, 1);
  right->addLayout(removeRow);

  cmdSave = Button(this, "cmdSave", "&Save Portfolio");
  cmdSaveAs = Button(this, "cmdSaveAs", "Save Portfolio &As...");
  cmdClose = Button(this, "cmdClose", "Close");
  cmdHelp = Button(this, "cmdHelp", "Help");
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  for (QPushButton* b : {cmdSave, cmdSaveAs, cmdClose, cmdHelp}) bottom->addWidget(b);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 2);
  columns->addLayout(right, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);

  connect(cboDataType, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.SelectDataSource(cboDataType->itemText(index).toStdString());
    InitAvailCharts();
  });
  connect(txtPath, &QLineEdit::returnPressed, this, [this] { ChooseFolder(txtPath->text()); });
  // The selection model exists only once setModel has run, so this connection has to come after
  // it. The signal also arrives when ShowFolder moves the current index itself, and showingFolder_
  // keeps that from being taken as a choice by the user.
  connect(dlbCharts->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (!showingFolder_) FolderChosen(folders_->filePath(index));
          });
  connect(lstTC2000, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    TWaitCursor wait;
    model_.ChooseTC2000List(lstTC2000->row(item));
    ShowAvailable();
  });
  connect(lstTC2000, &QListWidget::itemEntered, this,
          [this](QListWidgetItem* item) { lstTC2000->setToolTip(item->text()); });
  connect(lstAvailableCharts, &QListWidget::itemDoubleClicked, this, [this] { cmdAddClick(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAddClick(); });
  connect(cmdAddAll, &QPushButton::clicked, this, [this] { cmdAddAllClick(); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemoveClick(); });
  connect(cmdRemoveAll, &QPushButton::clicked, this, [this] { cmdRemoveAllClick(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSaveClick(); });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAsClick(); });
  // Goes through the overridden reject, so the model is asked before the window closes.
  connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp, &QPushButton::clicked, this,
          [this] { ShowHelpContext(model_.IsNew ? 2020 : 2030); });
}

// Brings the left column in line with the model. In TC2000 mode only the chart lists are filled
// and the path box and tree keep their old content while hidden; otherwise both are set to the
// model's folder.
void TfrmPortEdit::ShowFolder() {
  const bool tc2000 = model_.TC2000Mode;
  lblDrive->setText(QString::fromStdString(model_.DriveLabel()));
  for (QWidget* w : {static_cast<QWidget*>(txtPath), static_cast<QWidget*>(lblFolder),
                     static_cast<QWidget*>(dlbCharts)})
    w->setVisible(!tc2000);
  lstTC2000->setVisible(tc2000);
  if (tc2000) {
    const QSignalBlocker block(lstTC2000);
    lstTC2000->clear();
    for (const std::string& l : model_.TC2000Lists) lstTC2000->addItem(QString::fromStdString(l));
    return;
  }
  const QString folder = QString::fromStdString(model_.Folder);
  txtPath->setText(folder);
  // A flag is used instead of blocking the selection model's signals, because the tree view itself
  // relies on those signals to follow the current index.
  showingFolder_ = true;
  const QModelIndex index = folders_->index(folder);
  dlbCharts->setCurrentIndex(index);
  dlbCharts->scrollTo(index);
  dlbCharts->expand(index);
  showingFolder_ = false;
}

// Loads the charts for a newly chosen data source. ShowFolder afterwards replaces the temporary
// connecting text with the model's own label.
void TfrmPortEdit::InitAvailCharts() {
  if (model_.DataSourceIndex == kTC2000v4Source) {
    lblDrive->setText("Connecting to TC2000");
    // The model call below keeps the event loop from running, so the label is painted at once
    // instead of waiting for the next paint event.
    lblDrive->repaint();
  }
  {
    TWaitCursor wait;
    model_.InitAvailCharts();
  }
  ShowFolder();
  ShowAvailable();
}

void TfrmPortEdit::ShowAvailable(int Select) {
  FillList(lstAvailableCharts, model_.Available(), Select);
  lblAvailable->setText(QString::fromStdString(model_.AvailableLabel()));
  SetButtons();
}

void TfrmPortEdit::ShowListed(int Select) {
  FillList(lstPortfolioCharts, model_.Listed(), Select);
  lblPortfolio->setText(QString::fromStdString(model_.PortfolioLabel()));
  SetButtons();
}

// Called from ShowAvailable and ShowListed, so the buttons follow changes in the model and not
// each click on a row.
void TfrmPortEdit::SetButtons() {
  const TPortEditButtons b = model_.Buttons();
  cmdAdd->setEnabled(b.Add);
  cmdAddAll->setEnabled(b.AddAll);
  cmdRemove->setEnabled(b.Remove);
  cmdRemoveAll->setEnabled(b.RemoveAll);
  cmdSave->setEnabled(b.Save);
  cmdSaveAs->setEnabled(b.SaveAs);
}

void TfrmPortEdit::ChooseFolder(const QString& Path) { FolderChosen(Path); }

// Serves both the path box and the tree. When the model refuses the path, ShowFolder puts the
// model's folder back into both; the available charts are left alone.
void TfrmPortEdit::FolderChosen(const QString& Path) {
  if (!model_.SetFolder(Path.toStdString())) {
    ShowMessageBox("Path doesn't exist or is not accessible");
    ShowFolder();
    return;
  }
  {
    TWaitCursor wait;
    model_.FillAvailableCharts();
  }
  ShowFolder();
  ShowAvailable();
}

// The selected rows are collected before any refill, and the row returned by the model becomes the
// selection in the available list. Focus goes back there so that charts can be added one after
// another from the keyboard.
void TfrmPortEdit::cmdAddClick() {
  const int select = model_.Add(SelectedRows(lstAvailableCharts));
  ShowListed();
  ShowAvailable(select);
  lstAvailableCharts->setFocus();
}

void TfrmPortEdit::cmdAddAllClick() {
  const int select = model_.AddAll();
  ShowListed();
  ShowAvailable(select);
}

void TfrmPortEdit::cmdRemoveClick() {
  const int select = model_.Remove(SelectedRows(lstPortfolioCharts));
  ShowListed(select);
  lstPortfolioCharts->setFocus();
}

void TfrmPortEdit::cmdRemoveAllClick() {
  model_.RemoveAll();
  // Row 0 is only a wish: FillList ignores it when the list is empty.
  ShowListed(0);
}

void TfrmPortEdit::ShowSaveFailures(const std::vector<std::string>& Failures) {
  ShowFailures(this, "There were failures with the following files:", Failures,
               kFailureHelpContext);
}

// When the save throws, failures stays empty, but caption and list are still refreshed from the
// model. Giving up the wait for the tables is caught ahead of the general handler, so it brings no
// message box.
void TfrmPortEdit::cmdSaveClick() {
  std::vector<std::string> failures;
  try {
    failures = model_.Save();
  } catch (const TableWaitGivenUp&) {
    // The user gave the save up while another program held the tables: nothing was stored.
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  setWindowTitle(QString::fromStdString(model_.Caption));
  ShowListed();
  ShowSaveFailures(failures);
}

// Cancelling the dialog or leaving the name empty ends the method before the model is touched. The
// dialog object lives on after it closes, so the name and NameExists can still be read from it.
void TfrmPortEdit::cmdSaveAsClick() {
  TfrmNewName names(this);
  names.SetupForPortfolios();
  if (ExecModal(names) != QDialog::Accepted) return;
  const std::string name = names.txtNewName->text().toStdString();
  if (name.empty()) return;
  std::vector<std::string> failures;
  try {
    failures = model_.SaveAs(name, names.NameExists());
  } catch (const TableWaitGivenUp&) {
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  setWindowTitle(QString::fromStdString(model_.Caption));
  ShowListed();
  ShowSaveFailures(failures);
}

// N runs from 1 to 3, so N = 2 uses pnlConfig[1]. Loading changes the model first and then the
// widgets; saving only updates the text of its own panel.
void TfrmPortEdit::cmdConfigClick(int N) {
  const bool load = rbLoad->isChecked();
  model_.Config(N, load);
  if (load) {
    // The model already holds the loaded source. An unblocked index change would run
    // SelectDataSource and InitAvailCharts on top of it.
    const QSignalBlocker block(cboDataType);
    cboDataType->setCurrentIndex(model_.DataSourceIndex);
    ShowFolder();
    ShowAvailable();
  } else {
    pnlConfig[N - 1]->setText(QString::fromStdString(model_.ConfigPanels[N - 1]));
    // Saving applies to one click only; the next click on a number loads again unless Save is
    // chosen anew.
    rbLoad->setChecked(true);
  }
}

// Escape, the Close button and the window's close box all arrive here. Returning without calling
// the base method keeps the dialog open.
void TfrmPortEdit::reject() {
  if (model_.MayClose()) QDialog::reject();
}

}  // namespace vx
