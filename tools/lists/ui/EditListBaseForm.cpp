/*
 * Shows a TEditListModel in a dialog and keeps the widgets a mirror of it. Each click or row
 * change alters Model first, and ShowList then redraws the list and the buttons from it. The model
 * is filled when the dialog is shown and written only by OK; Cancel just closes. The showing_ flag
 * separates the user's changes from those ShowList makes itself.
 */
#include "tools/lists/ui/EditListBaseForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"

namespace vx {

TEditListBaseForm::TEditListBaseForm(QWidget* parent) : QDialog(parent) {
  ListBox1 = new QListWidget(this);
  DeleteButton = new QPushButton(QStringLiteral("Delete"), this);
  MoveUpButton = new QPushButton(QStringLiteral("Move Up"), this);
  MoveDownButton = new QPushButton(QStringLiteral("Move Down"), this);
  SortedCheckBox = new QCheckBox(QStringLiteral("Sorted"), this);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  OKButton->setDefault(true);
  auto* side = new QVBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{DeleteButton, MoveUpButton, MoveDownButton, SortedCheckBox})
    side->addWidget(w);
  side->addStretch();
  side->addWidget(OKButton);
  side->addWidget(CancelButton);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(ListBox1, 1);
  layout->addLayout(side);
  resize(320, 300);

  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing and refilling the list box moves its current row too; without this check those
    // signals would overwrite Model.Selected in the middle of a redraw.
    if (showing_) return;
    Model.Selected = row;
    ShowList();
  });
  connect(DeleteButton, &QPushButton::clicked, this, [this] {
    Model.Delete();
    ShowList();
  });
  connect(MoveUpButton, &QPushButton::clicked, this, [this] {
    Model.MoveUp();
    ShowList();
  });
  connect(MoveDownButton, &QPushButton::clicked, this, [this] {
    Model.MoveDown();
    ShowList();
  });
  connect(SortedCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    // ShowList sets the box from the model, which must not come back as a new choice of the user.
    if (showing_) return;
    Model.SetSorted(on);
    ShowList();
  });
  connect(OKButton, &QPushButton::clicked, this, [this] {
    // Saved before closing, so the list is stored by the time Execute returns true.
    SaveList();
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The virtual operations are called here because calls from the constructor would not reach a
// derived form's versions. LoadList comes before ShowList, which draws what the model holds.
void TEditListBaseForm::showEvent(QShowEvent* event) {
  SetCaption();
  LoadList();
  ShowList();
  QDialog::showEvent(event);
}

void TEditListBaseForm::LoadList() { Model.Load(); }

void TEditListBaseForm::SaveList() { Model.Save(); }

void TEditListBaseForm::SetCaption() { setWindowTitle(QStringLiteral("Edit Symbol History")); }

void TEditListBaseForm::ShowList() {
  showing_ = true;
  ListBox1->clear();
  for (const auto& item : Model.Items()) ListBox1->addItem(QString::fromStdString(item));
  // The rows must exist before one can be made current; -1, for an empty list, leaves none
  // current.
  ListBox1->setCurrentRow(Model.Selected);
  SortedCheckBox->setChecked(Model.Sorted());
  DeleteButton->setEnabled(Model.CanDelete());
  MoveUpButton->setEnabled(Model.CanMoveUp());
  MoveDownButton->setEnabled(Model.CanMoveDown());
  showing_ = false;
}

bool TEditListBaseForm::Execute() { return ExecModal(*this) == QDialog::Accepted; }

}  // namespace vx
