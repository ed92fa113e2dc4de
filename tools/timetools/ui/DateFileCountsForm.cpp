/*
 * Lets the user choose a date file and its line options, and manage the files of the dates folder.
 * The list is read from the folder through the filter, and RefreshList reads it again after a
 * filter change, an edit or a deletion while keeping the selection by name. Accept copies the
 * widgets into Options and stores them, and the dialog closes as accepted only when that
 * succeeded. The caller gets just accepted or cancelled; the choice itself is in the stored
 * options.
 */
#include "tools/timetools/ui/DateFileCountsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/settings/Folders.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/Win95ColorButton.h"
#include "tools/ToolDialogs.h"
#include "tools/timetools/DateFile.h"
#include "tools/timetools/DateFileFolder.h"
#include "tools/timetools/ui/DateCountEditor.h"

namespace vx {

TDateFileCountsForm::TDateFileCountsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DateFileCountsForm"));
  setWindowTitle(QStringLiteral("Date Counts"));
  FilterComboBox = new QComboBox(this);
  // The order matters: the index goes to ListDateFiles as the filter and to the editor as the
  // extension of a new file. 1 is geo and 2 is helio in both, while 0 lists all files here and
  // means text there.
  FilterComboBox->addItems({QStringLiteral("All files"), QStringLiteral("Geo files (*.geo)"),
                            QStringLiteral("Helio files (*.hel)")});
  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  chkLabelsOn = new QCheckBox(QStringLiteral("Labels on"), this);
  chkLongLines = new QCheckBox(QStringLiteral("Long lines"), this);
  ColorButton = new TWin95ColorButton(this);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setDefault(true);
  cmdEdit = new QPushButton(QStringLiteral("Edit file"), this);
  cmdNew = new QPushButton(QStringLiteral("New File"), this);
  cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = MakeHelpButton(this, kHelpContext);

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Filter"), this));
  left->addWidget(FilterComboBox);
  left->addWidget(new QLabel(QStringLiteral("Date file"), this));
  left->addWidget(FileListBox1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(chkLabelsOn);
  right->addWidget(chkLongLines);
  auto* colour = new QHBoxLayout;
  colour->addWidget(new QLabel(QStringLiteral("Color"), this));
  colour->addWidget(ColorButton);
  colour->addStretch();
  right->addLayout(colour);
  right->addStretch();
  for (QPushButton* b : {cmdOK, cmdEdit, cmdNew, cmdDelete, cmdCancel, cmdHelp}) right->addWidget(b);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  resize(400, 320);

  // The folder is there before the list reads it (a failure leaves the list empty).
  GetDatesFolder();
  // Options holds the stored values from its construction, so the form opens with the last
  // accepted choice.
  chkLabelsOn->setChecked(Options.ShowLabels);
  chkLongLines->setChecked(Options.LongLines);
  ColorButton->SetColor(Options.LineColor);
  RefreshList();
  const std::string chosen = ResolveDateFilePath(Options.DataFileName);
  // Takes the name after the last slash: "Dates/moons.txt" gives "moons.txt". Without a slash
  // find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole string.
  const std::string base = chosen.substr(chosen.find_last_of('/') + 1);
  const auto found = FileListBox1->findItems(QString::fromStdString(base), Qt::MatchExactly);
  // A stored file that is no longer in the list leaves nothing selected.
  if (!base.empty() && !found.isEmpty()) FileListBox1->setCurrentItem(found.front());
  ShowButtons();

  // The signals are connected after the first fill and selection, so the constructor calls
  // ShowButtons itself.
  connect(FilterComboBox, &QComboBox::currentIndexChanged, this, [this] { RefreshList(); });
  connect(FileListBox1, &QListWidget::currentRowChanged, this, [this] { ShowButtons(); });
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdEdit, &QPushButton::clicked, this, [this] { Edit(false); });
  connect(cmdNew, &QPushButton::clicked, this, [this] { Edit(true); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TDateFileCountsForm::RefreshList() {
  // The name is copied before clear() deletes the items. A file that the new filter leaves out, or
  // that is gone, loses the selection.
  const QString current = FileListBox1->currentItem() ? FileListBox1->currentItem()->text() : QString();
  FileListBox1->clear();
  for (const std::string& n : ListDateFiles(FilterComboBox->currentIndex()))
    FileListBox1->addItem(QString::fromStdString(n));
  const auto found = FileListBox1->findItems(current, Qt::MatchExactly);
  if (!current.isEmpty() && !found.isEmpty()) FileListBox1->setCurrentItem(found.front());
  ShowButtons();
}

// OK, Edit and Delete act on the selected file and need one; New File and Cancel stay available
// with an empty list.
void TDateFileCountsForm::ShowButtons() {
  const bool selected = FileListBox1->currentItem() != nullptr;
  for (QPushButton* b : {cmdOK, cmdEdit, cmdDelete}) b->setEnabled(selected);
}

void TDateFileCountsForm::Accept() {
  // A double click arrives here as well as OK, so the selection is tested again rather than left
  // to the button state.
  if (!FileListBox1->currentItem()) return;
  Options.LongLines = chkLongLines->isChecked();
  Options.ShowLabels = chkLabelsOn->isChecked();
  Options.LineColor = ColorButton->Color();
  Options.DataFileName = DateFilePath(FileListBox1->currentItem()->text().toStdString());
  // When storing fails the form stays open, so the user can try again or cancel.
  if (!Options.Save()) {
    ShowMessageBox("The date file options were not saved.");
    return;
  }
  accept();
}

void TDateFileCountsForm::Edit(bool newFile) {
  TDateCountEditor editor(this);
  // The path of the selected file, or empty without one; Execute ignores it for a new file.
  const std::string path =
      FileListBox1->currentItem()
          ? DateFilePath(FileListBox1->currentItem()->text().toStdString())
          : std::string();
  // The result is not used: the editor's own buttons close it through reject, even after a save.
  // The list is therefore read again each time, which also shows a newly named file.
  editor.Execute(newFile, FilterComboBox->currentIndex(), path);
  RefreshList();
}

void TDateFileCountsForm::Delete() {
  if (!FileListBox1->currentItem()) return;
  const std::string name = FileListBox1->currentItem()->text().toStdString();
  if (!ConfirmDeleteQuoted(name)) return;
  if (!DeleteDateFile(name)) ShowMessageBox("\"" + name + "\" could not be deleted.");
  // Read again after a failure too, so the list shows what the folder really holds.
  RefreshList();
}

void RegisterDateCountsDialog(TToolDialogs& dialogs) {
  dialogs.Register(TToolDialog::DateCounts, [](const TToolDialogRequest& r) {
    // The form lives for this one call, so each opening starts from the stored options and the
    // folder as they are then.
    TDateFileCountsForm form(r.Owner);
    return ExecModal(form) == QDialog::Accepted ? TToolDialogResult::Accepted
                                                : TToolDialogResult::Cancelled;
  });
}

}  // namespace vx
