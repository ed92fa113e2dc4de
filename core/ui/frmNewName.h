// Asks for the name under which a swing file or histogram of a chart (or a portfolio) is stored,
// shows the names there are already, and asks before one of them is replaced. It stores nothing
// itself.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/settings/NewNameRules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vx {

class TfrmNewName : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNewName(QWidget* parent = nullptr);

  void SetupForSwings(int chartNo);
  void SetupForHistogram(int chartNo, int reportType);
  void SetupForCPPHistogram(int chartNo, int reportType, const std::string& defaultName);
  // The names of every portfolio; the question speaks of destroying the existing portfolio.
  void SetupForPortfolios();

  // The existing name the typed text stands for (cut to the field size, any case).
  bool NameExists() const;
  void setVisible(bool visible) override;
  std::vector<std::string> ExistingNames() const { return names_; }

  QLabel* lblNewName = nullptr;
  QLabel* lblExistingNames = nullptr;
  QLineEdit* txtNewName = nullptr;
  QTableWidget* grdExistingNames = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FormShow();
  void grdExistingNamesCellClick(int row, int column);
  void cmdOkClick();
  void cmdCancelClick();
  void Setup(const QString& caption, const QString& newLabel, const QString& existingLabel);
  void SetNameText(const QString& name);

  bool MayClose = true;
  std::string TableName;
  vx::TNewNameKind kind_ = vx::TNewNameKind::SwingFile;
  int chartNo_ = 0;
  int reportType_ = -1;  // -1: no report type in the filter
  int nameWidth_ = 0;
  std::vector<std::string> names_;
};

}  // namespace vx
