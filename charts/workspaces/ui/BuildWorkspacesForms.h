#pragma once
// The two batch builder dialogs: workspaces from the charts of a portfolio, and workspaces of
// live charts from a symbol list file. Both write into a group folder chosen through the
// workspace manager (TScreenManager::ChooseGroupFolder).
#include <QDialog>
#include <string>

#include "charts/workspaces/WorkspaceBuilders.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace vx {

// Widgets the two builders share: destination, template list, count label, build and close.
class TBuilderFormBase : public QDialog {
  Q_OBJECT
 public:
  // Keeps the workspace manager and shows the dialog modally.
  void ShowBuilder(TWorkspaceGroupChooser* Manager);
  void SetManager(TWorkspaceGroupChooser* Manager) { this->Manager = Manager; }
  // "Select Group...": the chosen folder becomes the destination.
  void ChooseGroup();
  // The template file to use, or empty when "Use an indicator template" is off.
  std::string SelectedTemplate() const;

  QLabel* GroupNameText = nullptr;
  QPushButton* SelectGroupButton = nullptr;
  QCheckBox* useTemplateCheckBox = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QLabel* SelectedCountLabel = nullptr;
  QPushButton* CopyOneButton = nullptr;
  QPushButton* CopyAllButton = nullptr;
  QPushButton* RemoveOneButton = nullptr;
  QPushButton* RemoveAllButton = nullptr;
  QPushButton* BuildButton = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdClose = nullptr;

 protected:
  TBuilderFormBase(QWidget* parent, int HelpContext);
  void showEvent(QShowEvent* event) override;
  virtual void FormShow() = 0;
  virtual void SetDestination(const std::string& Folder) = 0;
  virtual void UpdateActions() = 0;
  virtual void Build() = 0;
  void FillTemplates();
  QLayout* DestinationRow();
  QLayout* TemplateColumn();
  QLayout* ButtonRow();
  QLayout* MoveButtons();

 private:
  TWorkspaceGroupChooser* Manager = nullptr;
  int Help;
  bool Shown = false;
};

class TBuildWorkspacesForm : public TBuilderFormBase {
  Q_OBJECT
 public:
  explicit TBuildWorkspacesForm(QWidget* parent = nullptr);

  bool IsChartListed(const std::string& Name) const { return Model.IsChartListed(Name); }
  void UpdateSelectedCount();

  TBuildWorkspacesModel Model;
  QComboBox* PortfolioComboBox = nullptr;
  QTableWidget* ChartsGrid = nullptr;
  QLabel* ChartsCountLabel = nullptr;
  QListWidget* ChosenList = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void FormShow() override;
  void SetDestination(const std::string& Folder) override { Model.Destination = Folder; }
  void UpdateActions() override;
  void Build() override;

 private:
  void PortfolioChanged(int Index);
  void CopyOne();
  void CopyAll();
  void RemoveOne();
  void RemoveAll();
  void ShowChosen(int Select);
};

class TBuildQuoteComWorkspacesForm : public TBuilderFormBase {
  Q_OBJECT
 public:
  explicit TBuildQuoteComWorkspacesForm(QWidget* parent = nullptr);

  void FillIntervalCombos();
  void SaveIntervalChoices();
  void AddSymbolRow(const std::string& Symbol);
  void UpdateSelectedCount();
  // "Browse...": choose a symbol list file and load it.
  void Browse();

  TQuoteComBuildModel Model;
  QPushButton* BrowseButton = nullptr;
  QLabel* FilenameText = nullptr;
  QListWidget* ListBox1 = nullptr;
  QTableWidget* SymbolGrid = nullptr;
  QLineEdit* BarsToGetEdit = nullptr;
  QCheckBox* AllSessionsCheckBox = nullptr;
  QComboBox* Interval1ComboBox = nullptr;
  QComboBox* Interval2ComboBox = nullptr;
  QComboBox* Interval3ComboBox = nullptr;
  QComboBox* Interval4ComboBox = nullptr;

  void done(int Result) override;

 protected:
  void FormShow() override;
  void SetDestination(const std::string& Folder) override { Model.Destination = Folder; }
  void UpdateActions() override;
  void Build() override;

 private:
  void ShowRows(int Select);
};

}  // namespace vx
