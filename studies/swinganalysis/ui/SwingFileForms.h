// The swing-file dialogs: "Open Swings" (one of a chart's swing files, to load as its primary or
// reference swings) and "Delete Swing Files" (portfolio, chart, swing file; the file's row and
// its pivots go after a question).
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableWidget;

namespace vx {

class TfrmOpenSwings : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOpenSwings(QWidget* parent = nullptr);
  // "Load Primary Swing File" or "Load Reference Swing File" for the chart's files (the
  // periodicity is not used).
  void PrepareForPrimary(int chartNo, char periodicity);
  void PrepareForReference(int chartNo, char periodicity);
  // OK (also a double click): with files the dialog closes; with none the beep and "The Swings
  // list is empty.", and the dialog stays.
  void OkClick();
  int GetSelectedSwingsNo() const;

  QTableWidget* grdSwings;
  QPushButton *cmdOk, *CancelButton, *cmdHelp;
  std::function<void()> Beep;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  int chartNo_ = 0;
  bool mayClose_ = false;
};

class TDeleteSwingsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDeleteSwingsForm(QWidget* parent = nullptr);
  void PrepareForDelete();
  // "Are you sure you want to delete X?"; on Yes the file's pivots and its row go.
  void DeleteClick();
  // The current rows' numbers (0: none).
  int CurrentPortfolio() const;
  int CurrentChart() const;
  int CurrentSwingsNo() const;
  void SelectPortfolio(int row);
  void SelectChart(int row);

  QTableWidget* grdPortfolios;
  QListView *grdCharts, *grdSwings;
  QLineEdit *edtChartSearch, *edtSwingSearch;
  QPushButton *cmdDelete, *cmdHelp, *cmdClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillCharts();
  void FillSwings();
  void UpdateDelete();
  QStandardItemModel *charts_, *swings_;
  QSortFilterProxyModel *chartFilter_, *swingFilter_;
};

}  // namespace vx
