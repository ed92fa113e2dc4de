/*
 * Builds a dialog around an editable combo box and keeps its OK button in step with the text. Each
 * show refills the box from the ini list "Symbols", and each change of the text runs UpdateOk(),
 * which tests the same trimmed string that GetSymbol() gives the caller.
 */
#include "charts/live/ui/GetSymbolForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/Vxini.h"

namespace vx {

TGetSymbolForm::TGetSymbolForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Symbol"));
  SymbolComboBox = new QComboBox(this);
  SymbolComboBox->setEditable(true);
  // Enter in the box would otherwise add the typed text to the items.
  SymbolComboBox->setInsertPolicy(QComboBox::NoInsert);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Symbol"), this));
  row->addWidget(SymbolComboBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(SymbolComboBox, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  UpdateOk();
}

std::string TGetSymbolForm::GetSymbol() const {
  return SymbolComboBox->currentText().trimmed().toStdString();
}

void TGetSymbolForm::UpdateOk() { OKButton->setEnabled(!GetSymbol().empty()); }

void TGetSymbolForm::showEvent(QShowEvent* event) {
  std::vector<std::string> symbols;
  bool sorted = false;
  ReadIniList("Symbols", symbols, sorted);
  // Filling an emptied combo box makes its first item current and shows it, so the text is saved
  // here and put back after the loop. An empty text stays empty, which leaves OK disabled.
  const QString text = SymbolComboBox->currentText();
  SymbolComboBox->clear();
  for (const auto& s : symbols) SymbolComboBox->addItem(QString::fromStdString(s));
  SymbolComboBox->setEditText(text);
  UpdateOk();
  QDialog::showEvent(event);
}

}  // namespace vx
