// The time-projection report window: the set-up page (range from the marker, a set chooser and
// an edit button per kind of set, the set groups), the table page (the report table and the
// histogram as table views over the report, the score graph), the saves and prints of the
// histogram and the question on closing with an unsaved one. Made once when the main window
// starts; the report manager shows it for a new report.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/ToolServices.h"
#include "tools/reports/RunReportModel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QGroupBox;

class QPainter;
class QPrinter;

namespace vx {

class IReportHost;
class TReportTableModel;
class THistogramTableModel;
class TScoreGraphView;
class TVxRollBar;

class TfrmRunReport : public QWidget, public IRunReportForm {
  Q_OBJECT
 public:
  explicit TfrmRunReport(QWidget* parent = nullptr, IReportHost* host = nullptr);
  ~TfrmRunReport() override;

  TRunReportModel Report;

  // Shows the window for a report of the kind over the active chart, its histogram bound for
  // the pane.
  void ShowReport(int reportKind, int paneIndex);
  // Reads the sets and projects; the views follow. False after the message of a failed run.
  bool RunReport();
  // The histogram under a name the user gives (number -1 and no name when cancelled).
  int AskNameAndSaveHistogram(std::string* name = nullptr);
  void UpdateProjectionRange();
  void FillSetChoosers();
  void SelectSetGroup(const std::string& group);
  // The table page, which runs the report (or the run again when it shows already).
  void ShowTablePage();
  // The custom time projection builder, closed with the window.
  QPointer<QWidget> Builder;
  // "Save histogram and show below chart".
  void SaveAndShowHistogram();
  // A graph bar's date: the table in target order from its first row on or after the date.
  void ShowTableFrom(double date);
  // The printed page of the report, into a PDF file.
  bool PrintSummary(const QString& pdfFile);
  // The summary on a printer as its dialog left it (printer, copies, page, file).
  bool PrintSummary(QPrinter& printer);
  // The summary on a page of the size in dots, at the resolution.
  void PaintSummary(QPainter& p, QSize page, int dotsPerInch);
  // What the summary prints of the grids: the histogram's rows (numbered as the report numbers
  // them, 1 the first) in the order the grid shows them from its first row in view, and the
  // first table row in view.
  std::vector<int> SummaryHistogramRows() const;
  int SummaryTableFirstRow() const;

  // ---- IRunReportForm ----
  bool IsVisible() const override { return isVisible(); }
  void Close() override { close(); }
  void ReleaseHistogram(TVxAnalysis* analysis) override;
  TVxAnalysis* OwnHistogram() const { return own_; }

  TVxRollBar* RollBar;
  QTabWidget* Pages;
  QLabel *lblSwingFile, *lblProjectFrom, *lblBeginDate, *lblEndDate;
  QSpinBox *inpStart, *inpLength, *inpShowScoresAbove;
  std::array<QComboBox*, kSetKindCount> SetLists{};
  std::array<QPushButton*, kSetKindCount> EditButtons{};
  QComboBox* cboGroups;
  QLabel* lblGroups;
  QPushButton *cmdDefaultSets, *cmdBuildCTP, *cmdScoresOK;
  QGroupBox* grpCTP;
  QLabel *lblChart, *lblTableSwingFile, *lblTableProjectFrom, *lblRange;
  QTableView *grdTable, *HistogramDataGrid;
  TScoreGraphView* Graph;
  QPushButton *cmdSave, *LoadHistogramButton, *cmdPrint, *cmdPrintTable, *cmdCancel;
  // Shown by "Click to build a Custom Time Report...".
  std::function<void()> OnBuildCustomReport;
  // An edit button's set editor (the kind is remembered already).
  std::function<void(int setKind)> OnEditSets;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildSetupPage(QWidget* page);
  void BuildTablePage(QWidget* page);
  void PageChanged(int index);
  // The report run again where it shows (the table page, or its own pane below the chart).
  void RunAgain();
  void ShowOutputButtons(bool on);
  void ShowViews();
  void MarkerMoved(int bar);
  // A typed start or length: the range follows; a refused one is set back and its message shown.
  void RangeEdited(const std::optional<std::string>& refusal);
  // The active chart, its swings and their file's name, with the marker on the bar (the chart
  // window's marker when none is given); the labels follow. A Start or Length held to what the
  // new projection point takes is shown and said.
  void ReadChart(std::optional<int> markerBar = std::nullopt);
  void PrintTable();
  IReportHost* host_;
  TReportTableModel* tableModel_;
  THistogramTableModel* histogramModel_;
  TVxAnalysis* own_ = nullptr;
  // The own pane shows the report's histogram as it runs (saved under no name); else it shows
  // the stored histogram it was saved as.
  bool ownFollows_ = false;
  std::shared_ptr<void> markerToken_;
  std::string swingFile_;
  bool filling_ = false;
  bool sessionOpen_ = false;
  // The direction of each column's last sort, per grid: a column's first click sorts it
  // ascending, each further click turns it round.
  std::map<int, bool> tableAscending_, histogramAscending_;
};

}  // namespace vx
