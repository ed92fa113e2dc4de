// The small dialog that asks for a symbol: a combo box of the recent symbols, OK only while the
// trimmed text is not empty.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;

namespace vx {

class TGetSymbolForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGetSymbolForm(QWidget* parent = nullptr);
  // The trimmed text of the symbol box.
  std::string GetSymbol() const;

  QComboBox* SymbolComboBox;
  QPushButton *OKButton, *CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateOk();
};

}  // namespace vx
