// The bar list "Bars": the visible real bars of a price pane in a grid of nine columns (texts made
// as rows come into view), the chart's bar counts, its highest high and lowest low with their
// dates, and the export of the listed bars as CSV.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "charts/window/BarListModel.h"

class QLabel;
class QPushButton;
class QTableView;

namespace vx {

class TVxChartBox;

// The grid's rows over the bar list's model.
class TBarListTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TBarListTableModel(TBarListModel& model, QObject* parent = nullptr)
      : QAbstractTableModel(parent), model_(model) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  TBarListModel& model_;
};

class TBrowseBarListForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBrowseBarListForm(QWidget* parent = nullptr);

  // The pane whose bars are listed (set before the form shows).
  TVxChartBox* ChartBox = nullptr;
  TBarListModel Bars;

  QTableView* BarDisplayGrid;
  TBarListTableModel* GridModel;
  QLabel *BarCountLabel, *lowlabel, *highLabel;
  QPushButton *ExportButton, *cmdClose;

  void FillBarList();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Shows the bar list of the pane, modal.
void ShowBarList(TVxChartBox& box, QWidget* owner = nullptr);

}  // namespace vx
