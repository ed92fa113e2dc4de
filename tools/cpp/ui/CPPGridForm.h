// "Custom Price Projection": a chart window's price list of projected levels and its bins, with
// the highlighted bin of a click on the projection column, the removal of rows, the printed list
// and the saving of the study. The chart window owns it; the projection tools and the Fib price
// palette feed it through the grid interface.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "core/services/ToolServices.h"
#include "tools/cpp/CPPGrid.h"

class QCheckBox;
class QPushButton;
class QTableView;

namespace vx {

class TVxRollBar;

// A table over the study, shown again whole after each change.
class TCPPTableModel : public QAbstractTableModel {
 public:
  explicit TCPPTableModel(const TCPPGrid& grid, QObject* parent = nullptr)
      : QAbstractTableModel(parent), grid_(grid) {}
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 protected:
  const TCPPGrid& grid_;
};

// The price list: 13 columns, the last (the raw price) hidden; highlighted rows yellow.
class TCPPPriceListModel : public TCPPTableModel {
 public:
  using TCPPTableModel::TCPPTableModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
};

// The bins: low, high, count.
class TCPPBinModel : public TCPPTableModel {
 public:
  using TCPPTableModel::TCPPTableModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
};

class TCPPGridForm : public QWidget, public ICPPGridForm {
  Q_OBJECT
 public:
  TCPPGridForm(ICPPGridOwner& owner, QWidget* parent = nullptr);
  ~TCPPGridForm() override;

  TCPPGrid& Grid() { return grid_; }
  const TCPPGrid& Grid() const { return grid_; }

  // ---- ICPPGridForm ----
  // Shows the window with the bin holding the price highlighted and scrolled to.
  void ShowBinAtPrice(float price) override;
  void LoadStudy(int histogramNumber) override;
  void AddRow(const TCPPGridRow& row) override;
  void SortByRawPrice() override;
  void RebuildHistogram() override;
  void SetBinSize(double binSize) override;
  void Clear() override;
  // The name dialog (the study's name offered), then the save; false when cancelled or failed.
  bool SaveAs() override;
  bool IsModified() const override { return grid_.IsModified(); }
  // "Detail table...": the window.
  void ShowDetails() override;
  void CloseWindow() override { close(); }

  // ---- The window's handlers ----
  void PriceListHeaderClick(int column);
  void DeleteClick();
  void KeepClick();
  void PrintTableClick();
  // The lists, the buttons and the caption as the study stands.
  void Refresh();

  TVxRollBar* RollBar;
  QTableView* PriceListGrid;
  QTableView* HistogramGrid;
  QPushButton* cmdClose;
  QPushButton* cmdPrintTable;
  QCheckBox* PrintWithBorderCheckBox;
  QPushButton* DeleteButton;
  QPushButton* KeepButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ScrollToHighlight();
  ICPPGridOwner& owner_;
  TCPPGrid grid_;
  TCPPPriceListModel* prices_;
  TCPPBinModel* bins_;
};

}  // namespace vx
