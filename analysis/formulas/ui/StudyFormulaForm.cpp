/*
 * Lets the user pick a saved formula and adjust its clauses before it is used. Choosing a group
 * fills the second list, choosing a row there loads that formula's template into the clause frame,
 * and OK closes the dialog once the frame yields a formula text. The results are read from the
 * frame, not from the lists, so a template set from outside can be accepted without choosing any
 * row. PickStudyFormula wraps this in one modal call.
 */
#include "analysis/formulas/ui/StudyFormulaForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/formulas/ui/EditFormulaFrame.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"

namespace vx {

TGetStudyFormulaForm::TGetStudyFormulaForm(QWidget* parent, const std::string& listPath)
    : QDialog(parent),
      list_(std::make_unique<TFormulaList>(listPath.empty() ? TFormulaList("MyAlerts.xml")
                                                            : TFormulaList::AtPath(listPath))) {
  setObjectName(QStringLiteral("GetStudyFormulaForm"));
  setWindowTitle(QStringLiteral("My Alerts"));

  auto* groupLabel = new QLabel(QStringLiteral("Group"), this);
  GroupListBox = new QListWidget(this);
  GroupListBox->setObjectName(QStringLiteral("GroupListBox"));
  groupLabel->setBuddy(GroupListBox);
  auto* alertLabel = new QLabel(QStringLiteral("Alert"), this);
  AlertsListBox = new QListWidget(this);
  AlertsListBox->setObjectName(QStringLiteral("AlertsListBox"));
  alertLabel->setBuddy(AlertsListBox);

  EditFormulaFrame = new TEditFormulaFrame(this);
  // Equal minimum and maximum fix the row's height, so extra height goes to the two lists.
  EditFormulaFrame->setMinimumHeight(30);
  EditFormulaFrame->setMaximumHeight(30);

  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  SyntaxButton = new QPushButton(QStringLiteral("Syntax"), this);
  SyntaxButton->setObjectName(QStringLiteral("SyntaxButton"));

  auto* lists = new QGridLayout;
  lists->addWidget(groupLabel, 0, 0);
  lists->addWidget(alertLabel, 0, 1);
  lists->addWidget(GroupListBox, 1, 0);
  lists->addWidget(AlertsListBox, 1, 1);
  lists->setColumnStretch(0, 2);
  lists->setColumnStretch(1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {OkButton, CancelButton, HelpButton, SyntaxButton}) buttons->addWidget(b);
  auto* main = new QVBoxLayout(this);
  main->addLayout(lists, 1);
  main->addWidget(EditFormulaFrame);
  main->addLayout(buttons);
  resize(560, 340);

  for (const std::string& g : list_->ListGroups())
    GroupListBox->addItem(QString::fromStdString(g));
  // Connected after the groups are added, so filling the list cannot call GroupClicked.
  connect(GroupListBox, &QListWidget::currentRowChanged, this,
          [this](int row) { GroupClicked(row); });
  connect(AlertsListBox, &QListWidget::currentRowChanged, this,
          [this](int row) { FormulaClicked(row); });
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // Must come before GetFormula: a value still in an open editor is not yet in its clause.
    EditFormulaFrame->HideEditors();
    // A saved formula whose template fits no clause (one written into the file by hand) gives
    // nothing to test: said here, naming it, and the list stays open for another choice.
    if (GetFormula().empty() && AlertsListBox->currentItem()) {
      ShowMessageBox("The formula \"" + AlertsListBox->currentItem()->text().toStdString() +
                     "\" fits none of the clause templates, so there is no condition to test.");
      return;
    }
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(SyntaxButton, &QPushButton::clicked, this,
          [] { ShowHelpContext(kSyntaxHelpContext); });
}

TGetStudyFormulaForm::~TGetStudyFormulaForm() = default;

void TGetStudyFormulaForm::GroupClicked(int row) {
  // Clearing and refilling would otherwise report row changes and call FormulaClicked halfway. The
  // frame keeps the formula it shows until a row is chosen.
  const QSignalBlocker block(AlertsListBox);
  AlertsListBox->clear();
  if (row < 0) return;
  for (const auto& [caption, index] :
       list_->ListCaptions(GroupListBox->item(row)->text().toStdString())) {
    auto* item = new QListWidgetItem(QString::fromStdString(caption), AlertsListBox);
    // The row counts only this group's formulas, so the item carries its index in the whole list:
    // row 1 of a group may be the third formula of the file.
    item->setData(Qt::UserRole, index);
  }
}

void TGetStudyFormulaForm::FormulaClicked(int row) {
  if (row < 0) return;
  const int index = AlertsListBox->item(row)->data(Qt::UserRole).toInt();
  EditFormulaFrame->Clear();
  SetTemplate(list_->GetSyntaxFormula(index));
}

void TGetStudyFormulaForm::SetTemplate(const std::string& text) {
  EditFormulaFrame->SetTemplate(text);
  EditFormulaFrame->Render();
}

// Both texts are built anew from the frame's clauses, so they hold the user's edits rather than
// the text passed to SetTemplate.
std::string TGetStudyFormulaForm::GetTemplate() const { return EditFormulaFrame->GetTemplate(); }
std::string TGetStudyFormulaForm::GetFormula() const { return EditFormulaFrame->GetFormula(); }

// The two output strings are written only on OK; after Cancel the caller's values stand as they
// were.
bool PickStudyFormula(QWidget* owner, const std::string& tmpl, std::string& chosenTemplate,
                      std::string& formula) {
  TGetStudyFormulaForm form(owner);
  form.SetTemplate(tmpl);
  const bool ok = ExecModal(form) == QDialog::Accepted;
  if (ok) {
    chosenTemplate = form.GetTemplate();
    formula = form.GetFormula();
  }
  // Handles the events still waiting, such as repaints, before control returns to the caller; the
  // form is destroyed only after this.
  QCoreApplication::processEvents();
  return ok;
}

}  // namespace vx
