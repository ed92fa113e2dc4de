/*
 * Runs two modal dialogs in which the user collects charts or symbols, picks a group folder and
 * has a model write the workspaces. The base class owns the shared widgets and leaves what depends
 * on the model to virtual hooks: first fill, destination, button states and the build. User
 * actions change the model first; the lists are then redrawn from it and UpdateActions sets the
 * buttons again. A build asks about existing workspaces, runs under a wait cursor, reports its
 * outcome and redraws the list.
 */
#include "charts/workspaces/ui/BuildWorkspacesForms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "core/ui/FileDialogs.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/HelpService.h"
#include "charts/workspaces/WorkspaceDialogRules.h"
#include "core/ui/QtText.h"

namespace vx {

namespace {

// The hourglass for the time of a build, restored on every way out.
struct WaitCursor {
  // Qt stacks override cursors, so this call needs exactly one matching restore, which the
  // destructor makes.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The parent widget owns the button, so callers never delete it.
QPushButton* SmallButton(const QString& Text, const QString& Hint, QWidget* Parent) {
  auto* b = new QPushButton(Text, Parent);
  b->setToolTip(Hint);
  b->setFixedWidth(36);
  return b;
}

}  // namespace

// ---- shared parts ----

TBuilderFormBase::TBuilderFormBase(QWidget* parent, int HelpContext)
    : QDialog(parent), Help(HelpContext) {
  // The widgets get the dialog as parent and are deleted with it. They are only created here; the
  // derived constructors decide where they go by calling the layout helpers.
  GroupNameText = new QLabel(this);
  GroupNameText->setObjectName("GroupNameText");
  GroupNameText->setMinimumWidth(160);
  GroupNameText->setFrameShape(QFrame::StyledPanel);
  SelectGroupButton = new QPushButton("Select Group...", this);
  useTemplateCheckBox = new QCheckBox("Use an indicator template", this);
  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName("FileListBox1");
  SelectedCountLabel = new QLabel(this);
  CopyOneButton = SmallButton(">", "", this);
  CopyAllButton = SmallButton(">>", "Select All", this);
  RemoveOneButton = SmallButton("<", "", this);
  RemoveAllButton = SmallButton("<<", "Remove All", this);
  BuildButton = new QPushButton("Build", this);
  cmdHelp = new QPushButton("Help", this);
  cmdClose = new QPushButton("Close", this);
  connect(SelectGroupButton, &QPushButton::clicked, this, &TBuilderFormBase::ChooseGroup);
  // The template list can be used only while the box is ticked.
  connect(useTemplateCheckBox, &QCheckBox::toggled, FileListBox1, &QWidget::setEnabled);
  connect(BuildButton, &QPushButton::clicked, this, [this] {
    if (BuildButton->isEnabled()) Build();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [this] {
    ShowHelpContext(Help);
  });
  // reject() ends in done(), where the symbol list form saves its interval choices.
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TBuilderFormBase::ShowBuilder(TWorkspaceGroupChooser* M) {
  SetManager(M);
  ExecModal(*this);
}

// Qt sends a show event each time the dialog appears again, so the flag limits FormShow to the
// first one and later shows keep the user's choices. The base constructor could not make this
// call, since a virtual call there does not reach the derived form.
void TBuilderFormBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (Shown) return;
  Shown = true;
  FormShow();
}

void TBuilderFormBase::ChooseGroup() {
  if (!Manager) return;
  const std::string folder = Manager->ChooseGroupFolder();
  // An empty folder means that nothing was chosen; the earlier destination and its label stay.
  if (folder.empty()) return;
  // The destination must be in the model before UpdateActions asks the model whether it can build.
  SetDestination(folder);
  GroupNameText->setText(Q(FolderDisplayName(folder)));
  UpdateActions();
}

void TBuilderFormBase::FillTemplates() {
  FileListBox1->clear();
  for (const std::string& name : ListTemplateFiles(GetTemplatesFolder()))
    FileListBox1->addItem(Q(name));
  useTemplateCheckBox->setChecked(false);
  useTemplateCheckBox->setEnabled(FileListBox1->count() > 0);
  if (FileListBox1->count() > 0) FileListBox1->setCurrentRow(0);
  // Unticking a box that is already off emits no toggled signal, so the list has to be disabled
  // here as well.
  FileListBox1->setEnabled(false);
}

// FillTemplates preselects the first row, so a current item alone does not mean that a template is
// wanted; the box decides.
std::string TBuilderFormBase::SelectedTemplate() const {
  if (!useTemplateCheckBox->isChecked() || !FileListBox1->currentItem()) return {};
  return GetTemplatesFolder() + "/" + S(FileListBox1->currentItem()->text());
}

// The layout helpers return layouts without a parent; the layout they are added to takes
// ownership. Here the group name gets all spare width.
QLayout* TBuilderFormBase::DestinationRow() {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Destination", this));
  row->addWidget(GroupNameText, 1);
  row->addWidget(SelectGroupButton);
  return row;
}

QLayout* TBuilderFormBase::TemplateColumn() {
  auto* col = new QVBoxLayout;
  col->addWidget(useTemplateCheckBox);
  col->addWidget(FileListBox1);
  // The low limit leaves the spare height to the chart or symbol lists above.
  FileListBox1->setMaximumHeight(90);
  return col;
}

QLayout* TBuilderFormBase::ButtonRow() {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(BuildButton);
  row->addWidget(cmdHelp);
  row->addWidget(cmdClose);
  return row;
}

// Stretch above and below keeps the four buttons centred beside the lists.
QLayout* TBuilderFormBase::MoveButtons() {
  auto* col = new QVBoxLayout;
  col->addStretch(1);
  for (QPushButton* b : {CopyOneButton, CopyAllButton, RemoveOneButton, RemoveAllButton})
    col->addWidget(b);
  col->addStretch(1);
  return col;
}

// ---- from a portfolio ----

TBuildWorkspacesForm::TBuildWorkspacesForm(QWidget* parent) : TBuilderFormBase(parent, 2090) {
  setWindowTitle("Build workspaces from portfolio");
  setObjectName("BuildWorkspacesForm");
  PortfolioComboBox = new QComboBox(this);
  ChartsGrid = new QTableWidget(0, 1, this);
  ChartsGrid->setObjectName("ChartsGrid");
  ChartsGrid->setHorizontalHeaderLabels({"Chart"});
  ChartsGrid->horizontalHeader()->setStretchLastSection(true);
  ChartsGrid->verticalHeader()->hide();
  // The row height follows the font: text height plus 4 pixels.
  ChartsGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  ChartsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ChartsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ChartsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ChartsCountLabel = new QLabel(this);
  ChosenList = new QListWidget(this);
  ChosenList->setObjectName("ChosenList");
  ChosenList->installEventFilter(this);  // the Delete key removes the selected entry

  connect(PortfolioComboBox, &QComboBox::currentIndexChanged, this,
          &TBuildWorkspacesForm::PortfolioChanged);
  // The cell arguments can be dropped because the click has already made that row current, and
  // CopyOne reads the current row.
  connect(ChartsGrid, &QTableWidget::cellDoubleClicked, this, [this] { CopyOne(); });
  connect(ChosenList, &QListWidget::currentRowChanged, this, &TBuildWorkspacesForm::UpdateActions);
  connect(CopyOneButton, &QPushButton::clicked, this, &TBuildWorkspacesForm::CopyOne);
  connect(CopyAllButton, &QPushButton::clicked, this, &TBuildWorkspacesForm::CopyAll);
  connect(RemoveOneButton, &QPushButton::clicked, this, &TBuildWorkspacesForm::RemoveOne);
  connect(RemoveAllButton, &QPushButton::clicked, this, &TBuildWorkspacesForm::RemoveAll);

  auto* portfolio = new QHBoxLayout;
  portfolio->addWidget(new QLabel("Portfolio", this));
  portfolio->addWidget(PortfolioComboBox, 1);
  auto* lists = new QGridLayout;
  lists->addLayout(portfolio, 0, 0);
  lists->addWidget(new QLabel("Charts to build", this), 0, 2);
  lists->addWidget(ChartsGrid, 1, 0);
  lists->addLayout(MoveButtons(), 1, 1);
  lists->addWidget(ChosenList, 1, 2);
  lists->addWidget(ChartsCountLabel, 2, 0);
  lists->addWidget(SelectedCountLabel, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(TemplateColumn());
  layout->addLayout(DestinationRow());
  layout->addLayout(ButtonRow());
  resize(560, 520);
  // Sets the buttons for the still empty model. The virtual call is fine here, as this class's own
  // part is already under construction.
  UpdateActions();
}

// Delete acts only while the remove button is enabled, so key and button follow the same
// condition. Returning true keeps the key press from the list; all other events go on to the base
// class.
bool TBuildWorkspacesForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ChosenList && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete && RemoveOneButton->isEnabled()) {
    RemoveOne();
    return true;
  }
  return TBuilderFormBase::eventFilter(Watched, Event);
}

void TBuildWorkspacesForm::FormShow() {
  try {
    Model.Load();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  Model.Destination.clear();
  GroupNameText->clear();
  {
    // The first item added to an empty combo box becomes current and would signal
    // PortfolioChanged(0). That would replace the model's portfolio before it is read below, so
    // signals are blocked while filling.
    const QSignalBlocker block(PortfolioComboBox);
    PortfolioComboBox->clear();
    for (const auto& p : Model.Portfolios()) PortfolioComboBox->addItem(Q(p.Name));
  }
  PortfolioComboBox->setCurrentIndex(Model.Portfolio());
  // setCurrentIndex signals only on a change. With portfolio 0 the first item is already current
  // and nothing would fill the grid, hence the direct call; for another index the grid is just
  // filled twice with the same rows.
  PortfolioChanged(Model.Portfolio());
  FillTemplates();
  UpdateSelectedCount();
  UpdateActions();
}

// Grid rows stand in the order of PortfolioCharts, and CopyOne passes the row number to the model
// as the chart's index, so the grid must not be sorted or filtered by itself. An empty combo box
// gives Index -1.
void TBuildWorkspacesForm::PortfolioChanged(int Index) {
  Model.SetPortfolio(Index);
  ChartsGrid->setRowCount(0);
  for (const auto& c : Model.PortfolioCharts()) {
    const int row = ChartsGrid->rowCount();
    ChartsGrid->insertRow(row);
    ChartsGrid->setItem(row, 0, new QTableWidgetItem(Q(c.Name)));
  }
  if (ChartsGrid->rowCount() > 0) ChartsGrid->setCurrentCell(0, 0);
  ChartsCountLabel->setText(Q(Model.ChartsCountText()));
  UpdateActions();
}

void TBuildWorkspacesForm::CopyOne() {
  // A double click in the grid gets here without passing the button, so its enabled state is no
  // protection.
  if (!Model.CanCopy()) return;
  Model.CopyOne(ChartsGrid->currentRow());
  ShowChosen(ChosenList->currentRow());
}

void TBuildWorkspacesForm::CopyAll() {
  if (!Model.CanCopy()) return;
  Model.CopyAll();
  ShowChosen(ChosenList->currentRow());
}

// The model removes the entry and returns the row to select afterwards.
void TBuildWorkspacesForm::RemoveOne() { ShowChosen(Model.RemoveOne(ChosenList->currentRow())); }

void TBuildWorkspacesForm::RemoveAll() {
  Model.RemoveAll();
  ShowChosen(-1);
}

// Rebuilds the list from the model. Callers work out Select before the call, since clear() drops
// the current row. A row past the end selects nothing: with 3 entries, Select 3 becomes -1.
void TBuildWorkspacesForm::ShowChosen(int Select) {
  ChosenList->clear();
  for (const auto& c : Model.Chosen()) ChosenList->addItem(Q(c.Name));
  ChosenList->setCurrentRow(Select < ChosenList->count() ? Select : -1);
  UpdateSelectedCount();
  // If the current row was -1 and stays -1 the list sends no signal, so the buttons are refreshed
  // directly.
  UpdateActions();
}

void TBuildWorkspacesForm::UpdateSelectedCount() {
  SelectedCountLabel->setText(Q(Model.SelectedCountText()));
}

// The model decides about all buttons except the single remove, which needs a current row in the
// list; -1 means none.
void TBuildWorkspacesForm::UpdateActions() {
  CopyOneButton->setEnabled(Model.CanCopy());
  CopyAllButton->setEnabled(Model.CanCopy());
  RemoveOneButton->setEnabled(ChosenList->currentRow() >= 0);
  RemoveAllButton->setEnabled(Model.CanRemoveAll());
  BuildButton->setEnabled(Model.CanBuild());
}

void TBuildWorkspacesForm::Build() {
  TExistingWorkspaces existing = TExistingWorkspaces::Skip;
  // A false answer leaves before anything is built; otherwise the answer about existing workspaces
  // is in existing.
  if (!AskAboutExistingWorkspaces(Model.Destination, Model.ExistingWorkspaces(), existing)) return;
  const std::string templateFile = SelectedTemplate();
  {
    WaitCursor wait;
    Model.Build(templateFile, existing);
  }
  ShowMessageBox(BuildClosingText(Model.Outcome));
  ShowChosen(Model.Chosen().empty() ? -1 : ChosenList->currentRow());
}

// ---- from a symbol list ----

TBuildQuoteComWorkspacesForm::TBuildQuoteComWorkspacesForm(QWidget* parent)
    : TBuilderFormBase(parent, 2095) {
  setWindowTitle("Build Workspaces");
  setObjectName("BuildQuoteComWorkspacesForm");
  BrowseButton = new QPushButton("Browse...", this);
  FilenameText = new QLabel(this);
  FilenameText->setFrameShape(QFrame::StyledPanel);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  SymbolGrid = new QTableWidget(0, 7, this);
  SymbolGrid->setObjectName("SymbolGrid");
  // The column order is that of a row in Model.Rows, which ShowRows copies by index: symbol, bars,
  // sessions, then four intervals.
  SymbolGrid->setHorizontalHeaderLabels(
      {"Symbol", "Bars", "A", "Int 1", "Int 2", "Int 3", "Int 4"});
  const char* hints[] = {"Symbol",     "Bars to get", "All sessions", "Interval 1",
                         "Interval 2", "Interval 3",  "Interval 4"};
  for (int c = 0; c < 7; ++c) SymbolGrid->horizontalHeaderItem(c)->setToolTip(hints[c]);
  SymbolGrid->verticalHeader()->hide();
  SymbolGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  // A larger minimum would keep FormShow from making the sessions column only 14 pixels wide.
  SymbolGrid->horizontalHeader()->setMinimumSectionSize(8);
  SymbolGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SymbolGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SymbolGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  BarsToGetEdit = new QLineEdit("500", this);
  BarsToGetEdit->setMaximumWidth(60);
  AllSessionsCheckBox = new QCheckBox("All sessions", this);
  Interval1ComboBox = new QComboBox(this);
  Interval1ComboBox->setEditable(true);  // a further interval can be typed
  Interval2ComboBox = new QComboBox(this);
  Interval3ComboBox = new QComboBox(this);
  Interval4ComboBox = new QComboBox(this);

  connect(BrowseButton, &QPushButton::clicked, this, &TBuildQuoteComWorkspacesForm::Browse);
  connect(ListBox1, &QListWidget::currentRowChanged, this,
          &TBuildQuoteComWorkspacesForm::UpdateActions);
  connect(SymbolGrid, &QTableWidget::currentCellChanged, this,
          &TBuildQuoteComWorkspacesForm::UpdateActions);
  connect(CopyOneButton, &QPushButton::clicked, this, [this] {
    // The button is enabled only with a current, non-empty symbol, so this check also keeps
    // currentItem() below from being null.
    if (!CopyOneButton->isEnabled()) return;
    AddSymbolRow(S(ListBox1->currentItem()->text()));
    ShowRows(SymbolGrid->currentRow());
  });
  connect(CopyAllButton, &QPushButton::clicked, this, [this] {
    // Each symbol gets the bars, sessions and intervals set in the form at this moment.
    for (const std::string& symbol : Model.Symbols) AddSymbolRow(symbol);
    ShowRows(SymbolGrid->currentRow());
  });
  connect(RemoveOneButton, &QPushButton::clicked, this, [this] {
    const int row = SymbolGrid->currentRow();
    Model.RemoveRow(row);
    // Selects the row that moved up, or the new last one: removing row 2 of three leaves two rows,
    // and min(2, 1) gives 1. With no rows left the result is -1.
    ShowRows(std::min(row, int(Model.Rows.size()) - 1));
  });
  connect(RemoveAllButton, &QPushButton::clicked, this, [this] {
    Model.RemoveAll();
    ShowRows(-1);
  });

  auto* file = new QHBoxLayout;
  file->addWidget(BrowseButton);
  file->addWidget(FilenameText, 1);
  auto* lists = new QHBoxLayout;
  lists->addWidget(ListBox1, 1);
  lists->addLayout(MoveButtons());
  lists->addWidget(SymbolGrid, 2);
  auto* choices = new QGridLayout;
  choices->addWidget(new QLabel("Bars to get", this), 0, 0);
  choices->addWidget(BarsToGetEdit, 1, 0);
  choices->addWidget(AllSessionsCheckBox, 1, 1);
  QComboBox* combos[] = {Interval1ComboBox, Interval2ComboBox, Interval3ComboBox,
                         Interval4ComboBox};
  // Columns 0 and 1 hold bars and sessions, so the intervals take columns 2 to 5.
  for (int i = 0; i < 4; ++i) {
    choices->addWidget(new QLabel(QString("Interval %1").arg(i + 1), this), 0, 2 + i);
    choices->addWidget(combos[i], 1, 2 + i);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file);
  layout->addLayout(lists, 1);
  layout->addLayout(choices);
  layout->addWidget(SelectedCountLabel);
  layout->addLayout(TemplateColumn());
  layout->addLayout(DestinationRow());
  layout->addLayout(ButtonRow());
  resize(640, 560);
  UpdateActions();
}

void TBuildQuoteComWorkspacesForm::FormShow() {
  Model.Destination.clear();
  GroupNameText->clear();
  FillIntervalCombos();
  SymbolGrid->setColumnWidth(1, 40);
  SymbolGrid->setColumnWidth(2, 14);
  for (int c = 3; c <= 6; ++c) SymbolGrid->setColumnWidth(c, 64);
  // Column 0 takes what the others leave, now and whenever the grid is resized.
  SymbolGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  FillTemplates();
  UpdateSelectedCount();
  UpdateActions();
}

void TBuildQuoteComWorkspacesForm::FillIntervalCombos() {
  const std::vector<std::string> items = TQuoteComBuildModel::IntervalItems();
  const std::array<std::string, 4> saved = TQuoteComBuildModel::SavedIntervalChoices();
  QComboBox* combos[] = {Interval1ComboBox, Interval2ComboBox, Interval3ComboBox,
                         Interval4ComboBox};
  for (int i = 0; i < 4; ++i) {
    QComboBox* c = combos[i];
    c->clear();
    // "None" must stay at index 0 of combo boxes 2 to 4, because AddSymbolRow takes any index
    // above 0 as a real interval.
    if (i > 0) c->addItem("None");
    for (const std::string& item : items) c->addItem(Q(item));
    // A first run shows daily charts and nothing more.
    const QString want =
        saved[size_t(i)].empty() ? (i == 0 ? "Daily" : "None") : Q(saved[size_t(i)]);
    // A text that is not in the list gives -1 and so no selection, which AddSymbolRow treats like
    // "None" in combo boxes 2 to 4.
    c->setCurrentIndex(c->findText(want));
  }
}

// Saves texts rather than positions, so a choice is found again even if the list of intervals has
// changed its order.
void TBuildQuoteComWorkspacesForm::SaveIntervalChoices() {
  TQuoteComBuildModel::SaveIntervalChoices(
      {S(Interval1ComboBox->currentText()), S(Interval2ComboBox->currentText()),
       S(Interval3ComboBox->currentText()), S(Interval4ComboBox->currentText())});
}

// Accepting, rejecting and closing the window all pass through done(), so the choices are saved on
// each of these ways out.
void TBuildQuoteComWorkspacesForm::done(int Result) {
  SaveIntervalChoices();
  TBuilderFormBase::done(Result);
}

void TBuildQuoteComWorkspacesForm::AddSymbolRow(const std::string& Symbol) {
  // "None" at index 0 and no selection at -1 both become an empty string. The first combo box is
  // read by its text instead, because a typed interval has no index of its own. For example Daily,
  // None, 15, None gives "Daily", "", "15", "".
  auto optional = [](QComboBox* c) {
    return c->currentIndex() > 0 ? S(c->currentText()) : std::string();
  };
  Model.AddSymbolRow(Symbol, S(BarsToGetEdit->text()), AllSessionsCheckBox->isChecked(),
                     {S(Interval1ComboBox->currentText()), optional(Interval2ComboBox),
                      optional(Interval3ComboBox), optional(Interval4ComboBox)});
}

void TBuildQuoteComWorkspacesForm::Browse() {
  const std::string file =
      ExecuteOpenFileDialog(this, TQuoteComBuildModel::SymbolFolder(), "All files|*.*", "", "");
  // Empty means that no file was chosen; the list shown so far stays.
  if (file.empty()) return;
  if (!Model.LoadSymbolList(file)) {
    // Leaving after the message keeps the file name and list on screen as they were.
    ShowMessageBox("Unable to read \"" + file + "\".");
    return;
  }
  FilenameText->setText(Q(std::filesystem::path(file).filename().string()));
  ListBox1->clear();
  for (const std::string& s : Model.Symbols) ListBox1->addItem(Q(s));
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  UpdateActions();
}

// Redraws all rows from the model; setItem deletes the item it replaces. Unlike ShowChosen, a
// Select outside the rows picks the last row: after the first symbol is added to an empty grid,
// Select is -1 and row 0 becomes current.
void TBuildQuoteComWorkspacesForm::ShowRows(int Select) {
  SymbolGrid->setRowCount(int(Model.Rows.size()));
  for (int r = 0; r < int(Model.Rows.size()); ++r)
    for (int c = 0; c < 7; ++c)
      SymbolGrid->setItem(r, c, new QTableWidgetItem(Q(Model.Rows[size_t(r)][size_t(c)])));
  if (Select >= 0 && Select < SymbolGrid->rowCount())
    SymbolGrid->setCurrentCell(Select, 0);
  else if (SymbolGrid->rowCount() > 0)
    SymbolGrid->setCurrentCell(SymbolGrid->rowCount() - 1, 0);
  UpdateSelectedCount();
  UpdateActions();
}

void TBuildQuoteComWorkspacesForm::UpdateSelectedCount() {
  SelectedCountLabel->setText(Q(Model.SelectedCountText()));
}

void TBuildQuoteComWorkspacesForm::UpdateActions() {
  const QListWidgetItem* symbol = ListBox1->currentItem();
  CopyOneButton->setEnabled(symbol && !symbol->text().isEmpty());
  CopyAllButton->setEnabled(ListBox1->count() > 0);
  // After a removal the grid holds more rows than the model until ShowRows shrinks it, so the
  // current row is checked against the model too.
  RemoveOneButton->setEnabled(SymbolGrid->currentRow() >= 0 &&
                              SymbolGrid->currentRow() < int(Model.Rows.size()));
  RemoveAllButton->setEnabled(!Model.Rows.empty());
  BuildButton->setEnabled(Model.CanBuild());
}

void TBuildQuoteComWorkspacesForm::Build() {
  TExistingWorkspaces existing = TExistingWorkspaces::Skip;
  if (!AskAboutExistingWorkspaces(Model.Destination, Model.ExistingWorkspaces(), existing)) return;
  // The template path is read once, before the build, and applies to every workspace of this run.
  const std::string templateFile = SelectedTemplate();
  {
    WaitCursor wait;
    Model.Build(templateFile, existing);
  }
  ShowMessageBox(BuildClosingText(Model.Outcome));
  // Shows the rows the model holds after the build and keeps the selection where that row still
  // exists.
  ShowRows(SymbolGrid->currentRow());
}

}  // namespace vx
