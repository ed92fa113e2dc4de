// The portfolio editor: the data source and folder (or TC2000 chart list) on the left, the charts
// available there and the charts of the portfolio on the right, saved into the tables. A thin
// window over TPortEditModel.
#pragma once

#include <QDialog>

#include "portfolio/PortEditModel.h"
#include "portfolio/ui/VXMessage.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace vx {

class TfrmPortEdit : public QDialog {
  Q_OBJECT
 public:
  // PortfolioNo 0 or less: a new portfolio. An unknown number fails with "Unable to find record".
  explicit TfrmPortEdit(int32_t PortfolioNo, QWidget* Parent = nullptr);

  TPortEditModel& Model() { return model_; }
  TBusyNotes& Notes() { return notes_; }

  // The folder list shows Path (as typing it into the path box and pressing Enter does).
  void ChooseFolder(const QString& Path);

  QComboBox* cboDataType = nullptr;
  QLabel* lblDrive = nullptr;
  QLineEdit* txtPath = nullptr;
  QLabel* lblFolder = nullptr;
  QTreeView* dlbCharts = nullptr;
  QListWidget* lstTC2000 = nullptr;
  QRadioButton* rbLoad = nullptr;
  QRadioButton* rbSave = nullptr;
  QPushButton* cmdConfig[3] = {};
  QLabel* pnlConfig[3] = {};
  QLabel* lblAvailable = nullptr;
  QListWidget* lstAvailableCharts = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdAddAll = nullptr;
  QLabel* lblPortfolio = nullptr;
  QListWidget* lstPortfolioCharts = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdRemoveAll = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdSaveAs = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdHelp = nullptr;

 public slots:
  void reject() override;

 private:
  void Build();
  void InitAvailCharts();
  void ShowFolder();
  void ShowAvailable(int Select = -1);
  void ShowListed(int Select = -1);
  void SetButtons();
  void FolderChosen(const QString& Path);
  void cmdAddClick();
  void cmdAddAllClick();
  void cmdRemoveClick();
  void cmdRemoveAllClick();
  void cmdSaveClick();
  void cmdSaveAsClick();
  void cmdConfigClick(int N);
  void ShowSaveFailures(const std::vector<std::string>& Failures);

  TBusyNotes notes_;
  TPortEditModel model_;
  QFileSystemModel* folders_ = nullptr;
  bool showingFolder_ = false;
};

}  // namespace vx
