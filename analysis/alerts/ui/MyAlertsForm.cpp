/*
 * Builds the dialog's widgets in code and passes the user's clicks to the model, then refills the
 * lists from it, so the widgets hold no alert data of their own beyond the shown text and each
 * entry's position. Choosing a group fills the alerts list, and choosing an alert shows its
 * comment. The edit panel is a second mode: while it is open both lists are disabled and the
 * handlers for editing, moving, deleting and closing do nothing. Handlers that change a list, a
 * selection or the panel end in UpdateActions, which works out the state of the buttons afresh.
 * SetCondition has to be called before the dialog is first shown, as only the first show looks at
 * the condition.
 */
#include "analysis/alerts/ui/MyAlertsForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/ui/EditFormulaFrame.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/QtText.h"

namespace vx {

namespace {
// An alerts row carries the entry's position in the whole list under this role, because the row
// number counts only the entries of the shown group.
constexpr int kIndexRole = Qt::UserRole;
}  // namespace

TMyAlertsForm::TMyAlertsForm(TFormulaList& list, QWidget* parent)
    : QDialog(parent), model_(list) {
  setWindowTitle("My Alerts");
  setFixedSize(600, 640);
  GroupsLabel = new QLabel("Alert groups", this);
  GroupsLabel->setGeometry(8, 8, 200, 18);
  AlertsLabel = new QLabel("Alerts", this);
  AlertsLabel->setGeometry(216, 8, 200, 18);
  GroupsListBox = new QListWidget(this);
  GroupsListBox->setGeometry(8, 28, 200, 300);
  AlertsListBox = new QListWidget(this);
  AlertsListBox->setGeometry(216, 28, 250, 300);
  CommentText = new QLabel(this);
  CommentText->setGeometry(8, 336, 458, 80);
  CommentText->setWordWrap(true);
  CommentText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  CommentText->setFrameShape(QFrame::StyledPanel);
  int y = 28;
  // Each call places a button at y and moves y down by 32, so the order of the calls is the order
  // on screen: Move Up at 28, Delete Group at 156 and, after the extra 16, Close at 204.
  auto button = [this, &y](const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setGeometry(476, y, 116, 26);
    y += 32;
    return b;
  };
  MoveUpButton = button("Move Up");
  MoveDownButton = button("Move Down");
  DeleteButton = button("Delete");
  EditButton = button("Edit...");
  DeleteGroupButton = button("Delete Group...");
  y += 16;
  CloseButton = button("Close");
  HelpButton = button("Help");
  CloseButton->setDefault(true);

  EditPanel = new QWidget(this);
  EditPanel->setGeometry(0, 426, 600, 214);
  auto* saveTo = new QLabel("Save to this group", EditPanel);
  saveTo->setGeometry(8, 4, 140, 22);
  GroupsCombobox = new QComboBox(EditPanel);
  GroupsCombobox->setEditable(true);
  GroupsCombobox->setGeometry(150, 4, 200, 24);
  auto* nameLabel = new QLabel("Name", EditPanel);
  nameLabel->setGeometry(8, 34, 140, 22);
  NameEdit = new QLineEdit(EditPanel);
  NameEdit->setGeometry(150, 34, 316, 24);
  auto* commentLabel = new QLabel("Comment", EditPanel);
  commentLabel->setGeometry(8, 64, 140, 22);
  CommentEdit = new QLineEdit(EditPanel);
  CommentEdit->setGeometry(150, 64, 316, 24);
  EditFormulaFrame = new TEditFormulaFrame(EditPanel);
  EditFormulaFrame->setGeometry(8, 96, 584, 76);
  SaveButton = new QPushButton("Save", EditPanel);
  SaveButton->setGeometry(300, 180, 90, 26);
  CancelButton = new QPushButton("Cancel", EditPanel);
  CancelButton->setGeometry(398, 180, 90, 26);
  PanelHelpButton = new QPushButton("Help", EditPanel);
  PanelHelpButton->setGeometry(496, 180, 90, 26);
  // Hidden before the signals are connected and the first UpdateActions runs, since PanelVisible
  // reads this state.
  EditPanel->hide();

  // itemClicked comes only from the user's click. Code that selects a group itself, as SaveClick
  // does, has to call FillEntries too.
  connect(GroupsListBox, &QListWidget::itemClicked, this, [this] { GroupClicked(); });
  connect(GroupsListBox, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  connect(AlertsListBox, &QListWidget::itemClicked, this, [this] { EntryClicked(); });
  connect(AlertsListBox, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  // With the panel open, the alerts list follows the group being typed or picked and shows the
  // names already in it. With it closed, a change of this text must leave the list alone.
  connect(GroupsCombobox, &QComboBox::currentTextChanged, this, [this](const QString& g) {
    if (PanelVisible()) FillEntries(g.toStdString());
    UpdateActions();
  });
  connect(NameEdit, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  connect(MoveUpButton, &QPushButton::clicked, this, [this] { MoveClick(-1); });
  connect(MoveDownButton, &QPushButton::clicked, this, [this] { MoveClick(1); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(DeleteGroupButton, &QPushButton::clicked, this, [this] { DeleteGroupClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    if (!PanelVisible()) accept();
  });
  connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(11017); });
  connect(PanelHelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(11018); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { PanelCancelClick(); });
  FillGroups();
  UpdateActions();
}

// Runs while the frame still exists: the child widgets are deleted later, by the QWidget
// destructor.
TMyAlertsForm::~TMyAlertsForm() { EditFormulaFrame->Clear(); }

void TMyAlertsForm::SetCondition(const std::string& clauseTemplate, const std::string& comment) {
  condition_ = clauseTemplate;
  conditionComment_ = comment;
}

// isHidden tells only whether the panel itself was hidden. isVisible would also be false while the
// dialog is not on screen yet.
bool TMyAlertsForm::PanelVisible() const { return !EditPanel->isHidden(); }

// A list can have a current item that is not selected, so both are checked. An empty string means
// no group.
std::string TMyAlertsForm::SelectedGroup() const {
  const QListWidgetItem* item = GroupsListBox->currentItem();
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

int TMyAlertsForm::SelectedEntry() const {
  const QListWidgetItem* item = AlertsListBox->currentItem();
  return item && item->isSelected() ? item->data(kIndexRole).toInt() : -1;
}

// Clearing the combo box loses the typed text, and adding the first item puts that item's name in
// its place, so the text is kept and put back. The signals are blocked meanwhile, or with the
// panel open each change would refill the alerts list.
void TMyAlertsForm::FillGroups() {
  const QString typed = GroupsCombobox->currentText();
  GroupsListBox->clear();
  GroupsCombobox->blockSignals(true);
  GroupsCombobox->clear();
  for (const std::string& g : model_.Groups()) {
    GroupsListBox->addItem(Q(g));
    GroupsCombobox->addItem(Q(g));
  }
  GroupsCombobox->setEditText(typed);
  GroupsCombobox->blockSignals(false);
}

// A selectRow outside the list, such as the default -1, leaves no entry selected.
void TMyAlertsForm::FillEntries(const std::string& group, int selectRow) {
  AlertsListBox->clear();
  for (const auto& [name, index] : model_.Entries(group)) {
    auto* item = new QListWidgetItem(Q(name), AlertsListBox);
    item->setData(kIndexRole, index);
  }
  if (selectRow >= 0 && selectRow < AlertsListBox->count()) {
    AlertsListBox->setCurrentRow(selectRow);
    AlertsListBox->item(selectRow)->setSelected(true);
  }
  UpdateActions();
}

void TMyAlertsForm::UpdateActions() {
  TMyAlertsModel::TSelection s;
  s.PanelVisible = PanelVisible();
  s.GroupSelected = !SelectedGroup().empty();
  // The model compares the row with the number of entries shown, so this is the row within the
  // group and not the position SelectedEntry returns. With 3 entries, row 2 is the last and cannot
  // move down.
  s.EntryRow = SelectedEntry() >= 0 ? AlertsListBox->currentRow() : -1;
  s.EntryCount = AlertsListBox->count();
  MoveUpButton->setEnabled(TMyAlertsModel::CanMoveUp(s));
  MoveDownButton->setEnabled(TMyAlertsModel::CanMoveDown(s));
  DeleteButton->setEnabled(TMyAlertsModel::CanDelete(s));
  EditButton->setEnabled(TMyAlertsModel::CanEdit(s));
  DeleteGroupButton->setEnabled(TMyAlertsModel::CanDeleteGroup(s));
  CloseButton->setEnabled(TMyAlertsModel::CanClose(s));
  // The open panel has a Help of its own, for what it edits: the dialog shows one Help.
  HelpButton->setVisible(!s.PanelVisible);
  SaveButton->setEnabled(TMyAlertsModel::CanSave(s.PanelVisible,
                                                 GroupsCombobox->currentText().toStdString(),
                                                 NameEdit->text().toStdString()));
}

void TMyAlertsForm::GroupClicked() {
  FillEntries(SelectedGroup());
  CommentText->clear();
}

void TMyAlertsForm::EntryClicked() {
  const int index = SelectedEntry();
  CommentText->setText(index >= 0 ? Q(model_.Comment(index)) : QString());
  UpdateActions();
}

void TMyAlertsForm::OpenPanel(const std::string& clauseTemplate) {
  EditPanel->show();
  EditPanel->raise();
  EditFormulaFrame->SetTemplate(clauseTemplate);
  // A template that cannot be rendered is reported, and the panel stays open so that the user can
  // still change it or cancel.
  try {
    EditFormulaFrame->Render();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  GroupsListBox->setEnabled(false);
  AlertsListBox->setEnabled(false);
  UpdateActions();
}

void TMyAlertsForm::ClosePanel() {
  EditFormulaFrame->Clear();
  EditPanel->hide();
  GroupsListBox->setEnabled(true);
  AlertsListBox->setEnabled(true);
  // Must come after the panel is hidden, since the buttons depend on PanelVisible.
  UpdateActions();
}

void TMyAlertsForm::EditClick() {
  const int index = SelectedEntry();
  if (index < 0 || PanelVisible()) return;
  NameEdit->setText(Q(model_.Name(index)));
  CommentEdit->setText(Q(model_.Comment(index)));
  // Set while the panel is still closed, so the change of text does not refill the alerts list and
  // drop the selection.
  GroupsCombobox->setEditText(Q(model_.Group(index)));
  OpenPanel(model_.Template(index));
}

void TMyAlertsForm::SaveClick() {
  if (!SaveButton->isEnabled()) return;
  EditFormulaFrame->HideEditors();
  const std::string group = GroupsCombobox->currentText().trimmed().toStdString();
  // Save is not told which entry the panel was opened from; it finds an entry to replace by group
  // and name. It returns false when the user declines to replace one.
  if (!model_.Save(group, NameEdit->text().toStdString(), CommentEdit->text().toStdString(),
                   EditFormulaFrame->GetTemplate()))
    return;  // the panel stays open
  // The group may be new, so the groups are read again before it is looked up.
  FillGroups();
  // MatchFixedString ignores case: after saving to "weekly" the row "Weekly" is found, and its
  // spelling is used from there on.
  const QList<QListWidgetItem*> found = GroupsListBox->findItems(Q(group), Qt::MatchFixedString);
  std::string shown = group;
  if (!found.isEmpty()) {
    GroupsListBox->setCurrentItem(found.front());
    found.front()->setSelected(true);
    shown = found.front()->text().toStdString();
  }
  FillEntries(shown);
  CommentText->clear();
  ClosePanel();
}

void TMyAlertsForm::PanelCancelClick() { ClosePanel(); }

void TMyAlertsForm::DeleteClick() {
  const int index = SelectedEntry();
  // The model asks its question only when an entry is selected and the panel is closed.
  if (index < 0 || PanelVisible() || !model_.Delete(index)) return;
  // Entries after the deleted one have moved up by one, so the positions stored in the rows are
  // out of date until the list is refilled.
  FillEntries(SelectedGroup());
  CommentText->clear();
}

void TMyAlertsForm::MoveClick(int delta) {
  const int row = AlertsListBox->currentRow();
  if (SelectedEntry() < 0 || PanelVisible()) return;
  // Move wants the row within the group and returns the row where the entry ends up, the same one
  // if it could not move. Selecting that row lets the user press the button again for the same
  // entry.
  const int to = model_.Move(SelectedGroup(), row, delta);
  FillEntries(SelectedGroup(), to);
}

void TMyAlertsForm::DeleteGroupClick() {
  // Taken as a copy first, because FillGroups clears the list and the selection with it.
  const std::string group = SelectedGroup();
  if (group.empty() || PanelVisible() || !model_.DeleteGroup(group)) return;
  FillGroups();
  AlertsListBox->clear();
  CommentText->clear();
  UpdateActions();
}

void TMyAlertsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get more than one show event, for example when it is restored after being
  // minimized; the condition must open the panel only once.
  if (shown_) return;
  shown_ = true;
  EditPanel->move(0, 426);
  if (!condition_.empty()) {
    // The group and name are left empty, so Save stays disabled until the user has filled in both.
    CommentEdit->setText(Q(conditionComment_));
    OpenPanel(condition_);
  }
}

}  // namespace vx
